#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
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

SocketId Socket_Open() {
    const int opened = socket(AF_INET, SOCK_STREAM, 0);
    if (opened < 0) return kInvalidSocket;
    const int on = 1;
    setsockopt(opened, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return opened;
}

bool Socket_Connect(SocketId socket, uint32_t address, uint16_t port) {
    const sockaddr_in peer = {
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {address}};
    return connect(Descriptor(socket), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0;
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
