// The TCP connection to the gateway, and the callbacks through which the SSL engine uses it.
#pragma once

#include <cstdint>

#include "gateway_client/exchange/socket.h"
#include "gateway_client/exchange/wait_limit.h"

// The engine's I/O handle. With `loop`, a callback moves every byte before it returns. Past the
// deadline, a callback fails before it waits.
struct SocketRef {
    SocketId socket = kInvalidSocket;
    bool loop = true;
    Deadline deadline;
};

inline bool SocketRef_GetLoopFlag(const SocketRef* ref) {
    return ref->loop;
}

// A connected socket for Socket_Close, or kInvalidSocket. `host` is a name or a dotted address.
// Connecting, and every send and receive on the socket, wait kGatewayWaitMilliseconds at most;
// connecting waits no longer than until the deadline.
SocketId Tcp_Connect(const char* host, uint16_t port, const Deadline& deadline = std::nullopt);

// An SslReadCallback and an SslWriteCallback; `ref` is a SocketRef. A peer that closes is
// SslError_PeerClosed before the first byte and SslError_Io after it.
int Socket_ReadCallback(uint32_t count, uint8_t* buffer, uint32_t* done, void* ref);
int Socket_WriteCallback(uint32_t count, const uint8_t* data, uint32_t* done, void* ref);
