// One exchange with the gateway: one TCP connection, the mode byte, an SSL handshake unless the
// mode is in clear, one frame out and one frame back.
#pragma once

#include <cstdint>

#include "gateway_client/records.h"
#include "gateway_client/wire/wire_buffer.h"

// Sends the buffer's bytes and waits for the answer, which then takes their place. Gives
// GatewayCode_Ok, GatewayCode_KeyFile (before any connection is made), GatewayCode_CannotConnect or
// GatewayCode_ConnectionFailed; after a failure the buffer still holds the request. A gateway that
// does not take the connection, or falls silent on it, for kGatewayWaitMilliseconds gives the same
// codes as one that refuses it or cuts it.
//
// `requestLeft`, which may be null, tells whether the request began to go out: until then, with
// the handshake failed or the gateway's certificate refused, the gateway has nothing that it could
// act on.
int Gateway_Exchange(const char* host, uint16_t port, const char* keyFilePath, WireBuffer* buffer,
                     TransportMode mode, bool* requestLeft = nullptr);
