// The system's blocking TCP sockets over IPv4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/bytes.h"

using SocketId = intptr_t;
constexpr SocketId kInvalidSocket = -1;

// A wait of `waitMs` milliseconds as the system's timeval, which its socket calls take.
template <typename TimeValue>
TimeValue Socket_TimeValue(uint32_t waitMs) {
    using Seconds = decltype(TimeValue::tv_sec);
    using Microseconds = decltype(TimeValue::tv_usec);
    constexpr uint32_t kMillisecondsPerSecond = 1000;
    constexpr Microseconds kMicrosecondsPerMillisecond = 1000;
    TimeValue wait{};
    wait.tv_sec = static_cast<Seconds>(waitMs / kMillisecondsPerSecond);
    wait.tv_usec =
        static_cast<Microseconds>(waitMs % kMillisecondsPerSecond) * kMicrosecondsPerMillisecond;
    return wait;
}

// 0 when Winsock 1.1 is ready, else 1. A start is never undone, as the host may use Winsock too.
// Other systems have nothing to start.
int Winsock_Start();

// The first address of a name, or the value of a dotted address, in network byte order.
std::optional<uint32_t> Socket_Resolve(const char* host);

// A socket that sends each write at once (TCP_NODELAY): an exchange is made of small writes, which
// would otherwise each wait for the acknowledgement of the one before. Each of its sends and
// receives gives up after `waitMs` milliseconds, and fails then.
SocketId Socket_Open(uint32_t waitMs);

// Gives the later sends and receives another wait. The systems take a wait of 0 for none at all, so
// it must be 1 or more.
void Socket_SetWait(SocketId socket, uint32_t waitMs);

// Gives up, too, when the peer has not taken the connection within `waitMs`.
bool Socket_Connect(SocketId socket, uint32_t address, uint16_t port, uint32_t waitMs);
void Socket_ShutDown(SocketId socket);
void Socket_Close(SocketId socket);

// Both give the number of bytes moved: 0 when the peer has closed, -1 after an error.
ptrdiff_t Socket_Send(SocketId socket, ByteView bytes);
ptrdiff_t Socket_Receive(SocketId socket, ByteSpan room);

int Socket_LastError();
bool Socket_IsWouldBlock(int error);
