// The messages of an SSL 2.0 handshake.
#pragma once

#include "ssl/context.h"
#include "ssl/layout.h"

enum SslV2Message : uint8_t {
    SslV2Message_Error = 0,
    SslV2Message_ClientHello = 1,
    SslV2Message_ClientMasterKey = 2,
    SslV2Message_ClientFinished = 3,
    SslV2Message_ServerHello = 4,
    SslV2Message_ServerVerify = 5,
    SslV2Message_ServerFinished = 6,
    SslV2Message_RequestCertificate = 7,
};

enum SslV2ErrorCode : uint16_t {
    SslV2ErrorCode_NoCipher = 1,
    SslV2ErrorCode_NoCertificate = 2,
};

// An encoder fills an empty buffer with one whole message. A processor gets what follows the type.
using SslV2Encoder = int (*)(SslBuffer* body, SslContext* context);

// Fills an empty buffer with a message whose fields have this layout.
template <typename Layout>
int SslV2_BuildMessage(SslBuffer* body, SslV2Message type, Layout fields) {
    return Layout_Encode(body, [&](auto& message) {
        message.U8(type);
        fields(message);
    });
}

// Encodes and queues a message, and hashes it as long as an SSL 3.0 handshake may follow.
int SslV2_SendMessage(SslV2Encoder encode, SslContext* context);
int SslV2_SendError(SslV2ErrorCode code, SslContext* context);

int SslV2_EncodeClientHello(SslBuffer* body, SslContext* context);
int SslV2_ProcessClientHello(uint32_t length, const uint8_t* body, SslContext* context);
int SslV2_EncodeServerHello(SslBuffer* body, SslContext* context);
int SslV2_ProcessServerHello(uint32_t length, const uint8_t* body, SslContext* context);

int SslV2_EncodeClientMasterKey(SslBuffer* body, SslContext* context);
int SslV2_ProcessClientMasterKey(uint32_t length, const uint8_t* body, SslContext* context);

// Both fill an empty buffer. A client that could have spoken SSL 3.0 marks its block, and a server
// that could have too refuses a marked one: someone has tampered with the hellos (RFC 6101, E.2).
int SslV2_EncryptMasterKey(KeyObject* serverKey, ByteView secret, SslBuffer* encrypted,
                           SslContext* context);
int SslV2_DecryptMasterKey(KeyObject* ownKey, ByteView encrypted, SslBuffer* secret,
                           SslContext* context);

int SslV2_EncodeServerVerify(SslBuffer* body, SslContext* context);
int SslV2_ProcessServerVerify(uint32_t length, const uint8_t* body, SslContext* context);
int SslV2_EncodeClientFinished(SslBuffer* body, SslContext* context);
int SslV2_ProcessClientFinished(uint32_t length, const uint8_t* body, SslContext* context);
int SslV2_EncodeServerFinished(SslBuffer* body, SslContext* context);
int SslV2_ProcessServerFinished(uint32_t length, const uint8_t* body, SslContext* context);

// SSL 2.0 keeps its values in the fields of their SSL 3.0 counterparts.

inline ByteSpan SslV2_Challenge(SslContext* context) {
    return ByteSpan(context->clientRandom).last(context->v2ChallengeLength);
}

inline ByteSpan SslV2_ConnectionId(SslContext* context) {
    return ByteSpan(context->serverRandom).first(context->v2ConnectionIdLength);
}

inline ByteSpan SslV2_MasterKey(SslContext* context) {
    return ByteSpan(context->masterSecret).first(context->suite->cipher->keyLength);
}

// The IV of a block cipher.
inline ByteSpan SslV2_KeyArgument(SslContext* context) {
    const CipherSpec* cipher = context->suite->cipher;
    return ByteSpan(context->masterSecret).subspan(cipher->keyLength, cipher->ivLength);
}
