#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "gateway_client/exchange/socket.h"

namespace {

int Descriptor(SocketId socket) {
    return static_cast<int>(socket);
}

}  // namespace

int Winsock_Start() {
    return 0;
}

std::optional<uint32_t> Socket_Resolve(const char* host) {
    const addrinfo wanted = {.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &wanted, &found) != 0) return std::nullopt;
    const uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

SocketId Socket_Open(uint32_t waitMs) {
    const int opened = socket(AF_INET, SOCK_STREAM, 0);
    if (opened < 0) return kInvalidSocket;
    const int on = 1;
    setsockopt(opened, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    Socket_SetWait(opened, waitMs);
    return opened;
}

// A receive or send that waits longer fails with EWOULDBLOCK.
void Socket_SetWait(SocketId socket, uint32_t waitMs) {
    const auto wait = Socket_TimeValue<timeval>(waitMs);
    setsockopt(Descriptor(socket), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(Descriptor(socket), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
}

// A blocking connect waits as long as the system likes, so this one starts the connection without
// blocking, waits for its outcome, and makes the socket blocking again.
bool Socket_Connect(SocketId socket, uint32_t address, uint16_t port, uint32_t waitMs) {
    const int descriptor = Descriptor(socket);
    const sockaddr_in peer = {
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {address}};
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    const bool started =
        connect(descriptor, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0 ||
        errno == EINPROGRESS;

    pollfd writable = {.fd = descriptor, .events = POLLOUT};
    int error = 0;
    socklen_t errorSize = sizeof error;
    const bool connected =
        started && TEMP_FAILURE_RETRY(poll(&writable, 1, static_cast<int>(waitMs))) == 1 &&
        getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &errorSize) == 0 && error == 0;
    return fcntl(descriptor, F_SETFL, flags) == 0 && connected;
}

void Socket_ShutDown(SocketId socket) {
    shutdown(Descriptor(socket), SHUT_RDWR);
}

void Socket_Close(SocketId socket) {
    close(Descriptor(socket));
}

// A write to a peer that has gone must fail, not raise a signal.
ptrdiff_t Socket_Send(SocketId socket, ByteView bytes) {
    return TEMP_FAILURE_RETRY(send(Descriptor(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

ptrdiff_t Socket_Receive(SocketId socket, ByteSpan room) {
    return TEMP_FAILURE_RETRY(recv(Descriptor(socket), room.data(), room.size(), 0));
}

int Socket_LastError() {
    return errno;
}

bool Socket_IsWouldBlock(int error) {
    return error == EWOULDBLOCK;
}
