// The frame around each message: a 12-byte header, then the payload. Operations give 1 or 0.
#pragma once

#include <array>
#include <cstdint>

#include "gateway_client/exchange/transport.h"
#include "gateway_client/variant.h"
#include "ssl/ssl.h"

// The header. Of a received one only the length is used.
struct SslsFrame {
    std::array<uint8_t, 8> preamble;
    uint32_t length;  // of the payload; big-endian on the wire
};

constexpr SslsFrame kRequestFrame = {.preamble = {'S', 'S', 'L', 'S', 3, kFrameVersion, 0, 0}};

// A true answer has a few hundred bytes. A header that announces more than this is refused at once.
constexpr uint32_t kMaxPayloadLength = 1024 * 1024;

// Through SSL. A received payload is a block for Mem_Free; null when it is empty or on failure.
int SslsFrame_Send(SslContext* context, SslsFrame* header, const uint8_t* payload, uint32_t length);
int SslsFrame_Receive(SslContext* context, SslsFrame* header, uint8_t** outPayload);

// The same in clear.
int SslsFrame_SendPlain(SocketId socket, SslsFrame* header, const uint8_t* payload,
                        uint32_t length);
int SslsFrame_ReceivePlain(SocketId socket, SslsFrame* header, uint8_t** outPayload);

// The same by the deadline of the SocketRef.
int SslsFrame_SendPlain(const SocketRef& ref, SslsFrame* header, const uint8_t* payload,
                        uint32_t length);
int SslsFrame_ReceivePlain(const SocketRef& ref, SslsFrame* header, uint8_t** outPayload);
