// The SSL 3.0 handshake: its state machine, and the frame around each message.
#pragma once

#include "ssl/layout.h"
#include "ssl/record.h"
#include "ssl/ssl.h"

// A message's type is also the event that tells the state machine of its arrival.
enum HandshakeType : uint8_t {
    HandshakeType_HelloRequest = 0,
    HandshakeType_ClientHello = 1,
    HandshakeType_ServerHello = 2,
    HandshakeType_Certificate = 11,
    HandshakeType_ServerKeyExchange = 12,
    HandshakeType_CertificateRequest = 13,
    HandshakeType_ServerHelloDone = 14,
    HandshakeType_CertificateVerify = 15,
    HandshakeType_ClientKeyExchange = 16,
    HandshakeType_Finished = 20,
};

// The event that makes a client send an SSL 3.0 hello.
constexpr uint32_t kStartClientEvent = 101;

// An encoder fills an empty record with one whole message. A processor checks and takes in the body
// of one; the state machine turns its error into an alert.
using HandshakeEncoder = int (*)(SslRecord* out, SslContext* context);
using HandshakeProcessor = int (*)(uint32_t length, const uint8_t* body, SslContext* context);

// Fills an empty record with a message whose body has this layout.
template <typename Layout>
int Ssl_BuildMessage(SslRecord* out, HandshakeType type, Layout body) {
    out->contentType = ContentType_Handshake;
    out->version = SslVersion_Ssl3;
    return Layout_Encode(&out->body, [&](auto& message) {
        message.U8(type);
        message.U24(Layout_Size(body));
        body(message);
    });
}

// The same for a body that is at hand.
inline int Ssl_WrapMessage(SslRecord* out, HandshakeType type, ByteView body) {
    return Ssl_BuildMessage(out, type, [&](auto& message) { message.Bytes(body); });
}

// Works out the offer, looks for a session to resume and, on a client, queues the first hello.
int Ssl_StartHandshake(SslContext* context);

// Splits a record into messages. Each is processed, then hashed, and then moves the machine on.
int Ssl_ProcessHandshakeRecord(const SslRecord& record, SslContext* context);

// Refuses a message that the state does not allow. A failure fails the context.
int Ssl_ProcessHandshakeMessage(uint32_t type, uint32_t length, const uint8_t* body,
                                SslContext* context);

// Sends what answers the event and enters the next state.
int Ssl_AdvanceHandshake(uint32_t event, SslContext* context);

// Encodes, hashes and queues a message. A failure to encode or to hash fails the context.
int Ssl_SendHandshakeMessage(HandshakeEncoder encode, SslContext* context);

// Makes the master secret and the pending states' keys, and frees the pre-master secret. A failure
// fails the context.
int Ssl_EstablishKeys(SslContext* context);

// Sends ChangeCipherSpec, switches the write direction to its pending state and sends Finished.
int Ssl_SendFinishedFlight(SslContext* context);

// Offers a new session to the cache. The connection does not depend on its being taken.
void Ssl_RememberSession(SslContext* context);

int Ssl_EncodeChangeCipherSpec(SslRecord* out, SslContext* context);
int Ssl_ProcessChangeCipherSpec(const SslRecord& record, SslContext* context);
