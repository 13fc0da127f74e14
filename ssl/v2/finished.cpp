// Each side proves that it has the keys by sending the other's nonce back under them.
#include "ssl/v2/messages.h"

namespace {

// The value follows the type with no length field of its own, so the receiver takes its size from
// the record.
int BuildMessageOf(SslBuffer* body, SslV2Message type, ByteView value) {
    return SslV2_BuildMessage(body, type, [&](auto& message) { message.Bytes(value); });
}

}  // namespace

int SslV2_EncodeServerVerify(SslBuffer* body, SslContext* context) {
    return BuildMessageOf(body, SslV2Message_ServerVerify, SslV2_Challenge(context));
}

// The client compares against the challenge that it drew for its own hello, so a server with other
// keys or another challenge fails here.
int SslV2_ProcessServerVerify(uint32_t length, const uint8_t* body, SslContext* context) {
    return Ssl_CheckProof({body, length}, SslV2_Challenge(context));
}

int SslV2_EncodeClientFinished(SslBuffer* body, SslContext* context) {
    return BuildMessageOf(body, SslV2Message_ClientFinished, SslV2_ConnectionId(context));
}

int SslV2_ProcessClientFinished(uint32_t length, const uint8_t* body, SslContext* context) {
    return Ssl_CheckProof({body, length}, SslV2_ConnectionId(context));
}

int SslV2_EncodeServerFinished(SslBuffer* body, SslContext* context) {
    return BuildMessageOf(body, SslV2Message_ServerFinished, context->sessionId.Bytes());
}

int SslV2_ProcessServerFinished(uint32_t length, const uint8_t* body, SslContext* context) {
    // The id is stored as sent, with only its length bounded. SslV2_ProcessMessage has already
    // refused an empty one.
    if (length > kMaxSessionIdSize) return SslError_Protocol;
    return SslBuffer_Assign(&context->sessionId, {body, length});
}
