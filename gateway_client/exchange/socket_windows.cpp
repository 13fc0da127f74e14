#include <winsock.h>

#include "base/memory.h"
#include "gateway_client/exchange/socket.h"

int Winsock_Start() {
    constexpr WORD kVersion = MAKEWORD(1, 1);
    WSADATA granted;
    if (WSAStartup(kVersion, &granted) != 0) return 1;
    if (granted.wVersion == kVersion) return 0;
    WSACleanup();
    return 1;
}

std::optional<uint32_t> Socket_Resolve(const char* host) {
    uint32_t address = 0;
    const hostent* entry = gethostbyname(host);
    if (entry && entry->h_addrtype == AF_INET && entry->h_addr_list[0]) {
        Mem_Copy(&address, entry->h_addr_list[0], sizeof address);
        return address;
    }
    address = inet_addr(host);
    if (address == INADDR_NONE) return std::nullopt;
    return address;
}

SocketId Socket_Open(uint32_t waitMs) {
    const SOCKET opened = socket(AF_INET, SOCK_STREAM, 0);
    if (opened == INVALID_SOCKET) return kInvalidSocket;
    const BOOL on = TRUE;
    setsockopt(opened, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    Socket_SetWait(static_cast<SocketId>(opened), waitMs);
    return static_cast<SocketId>(opened);
}

// A receive or send that waits longer fails with WSAETIMEDOUT.
void Socket_SetWait(SocketId socket, uint32_t waitMs) {
    const DWORD wait = waitMs;
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
}

// A blocking connect waits as long as the system likes, so this one starts the connection without
// blocking, waits for its outcome, and makes the socket blocking again.
bool Socket_Connect(SocketId socket, uint32_t address, uint16_t port, uint32_t waitMs) {
    sockaddr_in peer = {.sin_family = AF_INET, .sin_port = htons(port)};
    peer.sin_addr.s_addr = address;
    u_long nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) == SOCKET_ERROR) return false;
    const bool started =
        connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != SOCKET_ERROR ||
        WSAGetLastError() == WSAEWOULDBLOCK;

    // Winsock tells a connection made by the socket's being writable, and one refused by an
    // exception.
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &writable);
    FD_SET(socket, &failed);
    auto wait = Socket_TimeValue<timeval>(waitMs);
    const bool connected = started && select(0, nullptr, &writable, &failed, &wait) > 0 &&
                           FD_ISSET(socket, &writable) && !FD_ISSET(socket, &failed);
    nonBlocking = 0;
    return ioctlsocket(socket, FIONBIO, &nonBlocking) != SOCKET_ERROR && connected;
}

void Socket_ShutDown(SocketId socket) {
    constexpr int kBothDirections = 2;  // Winsock 1.1 has no name for it
    shutdown(socket, kBothDirections);
}

void Socket_Close(SocketId socket) {
    closesocket(socket);
}

ptrdiff_t Socket_Send(SocketId socket, ByteView bytes) {
    return send(socket, Bytes_AsText(bytes).data(), static_cast<int>(bytes.size()), 0);
}

ptrdiff_t Socket_Receive(SocketId socket, ByteSpan room) {
    return recv(socket, reinterpret_cast<char*>(room.data()), static_cast<int>(room.size()), 0);
}

int Socket_LastError() {
    return WSAGetLastError();
}

bool Socket_IsWouldBlock(int error) {
    return error == WSAEWOULDBLOCK;
}
