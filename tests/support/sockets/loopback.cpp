#include "tests/support/sockets/loopback.h"

#include <cstdlib>
#include <random>
#include <utility>

#include SOCKET_API

namespace {

constexpr int kWaitSeconds = 60;
constexpr uint16_t kLowestPort = 20000;
constexpr uint16_t kHighestPort = 32767;
constexpr int kBindAttempts = 100;

enum class Direction { In, Out };

bool WaitFor(Direction direction, intptr_t socket) {
    fd_set sockets;
    FD_ZERO(&sockets);
    FD_SET(static_cast<SocketHandle>(socket), &sockets);
    timeval limit{.tv_sec = kWaitSeconds};
    return select(static_cast<int>(socket) + 1, direction == Direction::In ? &sockets : nullptr,
                  direction == Direction::Out ? &sockets : nullptr, nullptr, &limit) > 0;
}

// Calls `connect` or `bind` with the port's address.
template <typename Call>
bool Attach(Call call, intptr_t socket, uint16_t port) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return call(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Handshakes are made of small writes, which would otherwise wait for one another.
void SendWithoutDelay(intptr_t socket) {
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

}  // namespace

LoopbackConnection LoopbackConnection::To(uint16_t port) {
    LoopbackConnection connection(OpenSocket());
    if (!Attach(connect, connection.socket_, port)) return {};
    SendWithoutDelay(connection.socket_);
    return connection;
}

LoopbackConnection::LoopbackConnection(LoopbackConnection&& other) noexcept
    : socket_(std::exchange(other.socket_, kNoSocket)) {}

LoopbackConnection& LoopbackConnection::operator=(LoopbackConnection&& other) noexcept {
    std::swap(socket_, other.socket_);
    return *this;
}

void LoopbackConnection::Close() {
    if (IsOpen()) CloseSocket(std::exchange(socket_, kNoSocket));
}

bool LoopbackConnection::Send(ByteView bytes) {
    while (!bytes.empty()) {
        if (!IsOpen() || !WaitFor(Direction::Out, socket_)) return false;
        const auto sent = send(socket_, Bytes_AsText(bytes).data(), bytes.size(), kSendFlags);
        if (sent <= 0) return false;
        bytes = bytes.subspan(sent);
    }
    return true;
}

bool LoopbackConnection::SendLine(std::string_view line) {
    return Send(Bytes_OfText(std::string(line) + '\n'));
}

std::optional<size_t> LoopbackConnection::Receive(ByteSpan room) {
    if (!IsOpen() || !WaitFor(Direction::In, socket_)) return std::nullopt;
    const auto received = recv(socket_, reinterpret_cast<char*>(room.data()), room.size(), 0);
    if (received < 0) return std::nullopt;
    return received;
}

std::string LoopbackConnection::ReceiveLine() {
    std::string line;
    for (uint8_t next = 0; Receive({&next, 1}) == 1u && next != '\n';) {
        line += static_cast<char>(next);
    }
    return line;
}

LoopbackListener::LoopbackListener() : LoopbackListener(SOMAXCONN) {}

LoopbackListener::LoopbackListener(int queueLength) {
    std::random_device random;
    std::uniform_int_distribution<uint16_t> ports(kLowestPort, kHighestPort);
    for (int attempt = 0; attempt < kBindAttempts && port_ == 0; ++attempt) {
        const uint16_t port = ports(random);
        listening_ = LoopbackConnection(OpenSocket());
        if (Attach(bind, listening_.socket_, port) &&
            listen(listening_.socket_, queueLength) == 0) {
            port_ = port;
        }
    }
}

LoopbackConnection LoopbackListener::Accept() {
    if (port_ == 0 || !WaitFor(Direction::In, listening_.socket_)) return {};
    LoopbackConnection connection(accept(listening_.socket_, nullptr, nullptr));
    SendWithoutDelay(connection.socket_);
    return connection;
}

uint16_t AnnouncedPort(const char* name) {
    const char* text = std::getenv(name);
    return text ? static_cast<uint16_t>(std::atoi(text)) : 0;
}
