/*
 * Runs the SSL 2.0 handshake of client and server as a state machine. A received record goes to
 * SslV2_ProcessMessage, which finds the processor for the current state and type, lets it read the
 * fields into the context, and then has SslV2_AdvanceHandshake send the answers and set the next
 * state. A client starts through kStartV2ClientEvent instead. A client hello that settles on SSL
 * 3.0 is hashed and handed to the SSL 3.0 handshake.
 */
#include "ssl/handshake.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "ssl/alert.h"
#include "ssl/session_cache.h"
#include "ssl/v2/messages.h"
#include "ssl/v2/v2.h"

namespace {

// A row allows one message type in one state, and a pair without a row is SslError_Protocol.
// SERVER-HELLO has two rows, since a client that may still get SSL 3.0 waits in another state.
struct AcceptedMessage {
    SslState state;
    SslV2Message type;
    HandshakeProcessor process;
};

// ERROR and REQUEST-CERTIFICATE may come in any state, and nothing in them is read.
constexpr AcceptedMessage kAcceptedMessages[] = {
    {SslState_ServerReady, SslV2Message_ClientHello, SslV2_ProcessClientHello},
    {SslState_AwaitClientMasterKey, SslV2Message_ClientMasterKey, SslV2_ProcessClientMasterKey},
    {SslState_AwaitClientFinished, SslV2Message_ClientFinished, SslV2_ProcessClientFinished},
    {SslState_AwaitV2ServerHello, SslV2Message_ServerHello, SslV2_ProcessServerHello},
    {SslState_AwaitServerHelloAny, SslV2Message_ServerHello, SslV2_ProcessServerHello},
    {SslState_AwaitServerVerify, SslV2Message_ServerVerify, SslV2_ProcessServerVerify},
    {SslState_AwaitServerFinished, SslV2Message_ServerFinished, SslV2_ProcessServerFinished},
};

int RunProcessor(uint8_t type, ByteView fields, SslContext* context) {
    if (type == SslV2Message_Error || type == SslV2Message_RequestCertificate) return 0;
    const auto row = std::ranges::find_if(kAcceptedMessages, [&](const AcceptedMessage& accepted) {
        return accepted.state == context->state && accepted.type == type;
    });
    if (row == std::end(kAcceptedMessages)) return SslError_Protocol;

    // Only a hello can fail to negotiate.
    const int result = row->process(fields.size(), fields.data(), context);
    // The result of this send is dropped, so the caller still gets SslError_Negotiation.
    if (result == SslError_Negotiation) SslV2_SendError(SslV2ErrorCode_NoCipher, context);
    return result;
}

bool Ssl3MayFollow(const SslContext* context) {
    return context->version == SslVersion_Undetermined ||
           context->version == SslVersion_Ssl3WithSsl2Hello;
}

bool IsResumed(const SslContext* context) {
    return SslContext_TestFlag(context, SslFlag_Resumed);
}

int StartClient(SslContext* context) {
    if (Ssl3MayFollow(context)) RETURN_IF_ERROR(HandshakeHash_Init(context));
    RETURN_IF_ERROR(SslV2_SendMessage(SslV2_EncodeClientHello, context));

    // The version may change only after the send: SslV2_SendMessage hashes the hello while
    // Ssl3MayFollow holds, and with SslVersion_Ssl3 already set the hello would be missing from
    // the handshake hash.
    if (context->version == SslVersion_Ssl3WithSsl2Hello) {
        context->version = SslVersion_Ssl3;
        context->state = SslState_AwaitServerHello;
    } else if (context->version == SslVersion_Undetermined) {
        context->state = SslState_AwaitServerHelloAny;
    } else {
        context->state = SslState_AwaitV2ServerHello;
    }
    return 0;
}

int AfterClientMasterKey(SslContext* context) {
    // The keys come first, so that both messages below go out under them. The server sends its
    // FINISHED without waiting for the client's.
    RETURN_IF_ERROR(SslV2_DeriveKeys(context));
    RETURN_IF_ERROR(SslV2_SendMessage(SslV2_EncodeServerVerify, context));
    RETURN_IF_ERROR(SslV2_SendMessage(SslV2_EncodeServerFinished, context));
    context->state = SslState_AwaitClientFinished;
    return 0;
}

int AfterClientHello(SslContext* context) {
    // Any failure of the fetch counts as a miss and leads to a full handshake. The flag must be
    // settled before the hello is encoded, because SslV2_EncodeServerHello reads it.
    if (SessionCache_Fetch(&context->cachedEntry, context) == 0) {
        RETURN_IF_ERROR(SslV2_CheckResumption(context));
    }
    if (!IsResumed(context)) RETURN_IF_ERROR(SslV2_NewSessionId(context));
    RETURN_IF_ERROR(SslV2_SendMessage(SslV2_EncodeServerHello, context));

    if (!IsResumed(context)) {
        context->state = SslState_AwaitClientMasterKey;
        return 0;
    }
    // A resumed session gets no CLIENT-MASTER-KEY, so the cached secret takes its place and the
    // same steps follow at once.
    RETURN_IF_ERROR(Ssl_RestoreCachedSession(context));
    return AfterClientMasterKey(context);
}

int AfterServerHello(SslContext* context) {
    // This must precede SslV2_DeriveKeys, which hashes the master key set here and also switches
    // the write state. CLIENT-MASTER-KEY itself has to leave under the old state.
    RETURN_IF_ERROR(IsResumed(context) ? Ssl_RestoreCachedSession(context)
                                       : SslV2_SendMessage(SslV2_EncodeClientMasterKey, context));
    RETURN_IF_ERROR(SslV2_DeriveKeys(context));
    RETURN_IF_ERROR(SslV2_SendMessage(SslV2_EncodeClientFinished, context));
    context->state = SslState_AwaitServerVerify;
    return 0;
}

int AfterServerVerify(SslContext* context) {
    context->state = SslState_AwaitServerFinished;
    return 0;
}

// Each side gets here on the peer's FINISHED. The session is remembered last, because a client
// takes the session id from that message.
int AfterFinished(SslContext* context) {
    context->readState.ready = true;
    context->writeState.ready = true;
    SslContext_SetFlag(context, SslFlag_HandshakeDone, true);
    context->state = SslContext_ReadyState(context);
    Ssl_RememberSession(context);
    return 0;
}

}  // namespace

int SslV2_SendMessage(SslV2Encoder encode, SslContext* context) {
    ScopedBuffer body;
    RETURN_IF_ERROR(encode(&body, context));
    RETURN_IF_ERROR(SslV2_WriteRecord(body.Bytes(), context));
    return Ssl3MayFollow(context) ? HandshakeHash_Update(body.length, body.data, context) : 0;
}

int SslV2_SendError(SslV2ErrorCode code, SslContext* context) {
    ScopedBuffer body;
    RETURN_IF_ERROR(
        SslV2_BuildMessage(&body, SslV2Message_Error, [&](auto& message) { message.U16(code); }));
    return SslV2_WriteRecord(body.Bytes(), context);
}

int SslV2_ProcessMessage(const SslRecord& record, SslContext* context) {
    ByteReader message(record.body.Bytes());
    const auto type = message.U8();
    const auto fields = message.Rest();
    // A processor can therefore count on at least one byte of fields. An ERROR gets through
    // RunProcessor but has no case in SslV2_AdvanceHandshake, and so ends as SslError_Protocol.
    if (fields.empty()) return SslError_Protocol;
    RETURN_IF_ERROR(RunProcessor(type, fields, context));

    if (type == SslV2Message_ClientHello && context->version == SslVersion_Ssl3) {
        return Ssl_AcceptV2HelloAsV3(record, context);
    }
    return SslV2_AdvanceHandshake(type, context);
}

int SslV2_AdvanceHandshake(uint32_t event, SslContext* context) {
    switch (event) {
        case kStartV2ClientEvent: return StartClient(context);
        case SslV2Message_ClientHello: return AfterClientHello(context);
        case SslV2Message_ClientMasterKey: return AfterClientMasterKey(context);
        case SslV2Message_ServerHello: return AfterServerHello(context);
        case SslV2Message_ServerVerify: return AfterServerVerify(context);
        case SslV2Message_ClientFinished:
        case SslV2Message_ServerFinished: return AfterFinished(context);
        case SslV2Message_RequestCertificate:
            // The state stays as it was, so the handshake can go on after this answer.
            return SslV2_SendError(SslV2ErrorCode_NoCertificate, context);
        default: return SslError_Protocol;
    }
}

int Ssl_AcceptV2HelloAsV3(const SslRecord& record, SslContext* context) {
    // The hash starts with the message's type byte, without the record header, and must hold the
    // hello before the SSL 3.0 side adds its answers.
    RETURN_IF_ERROR(Ssl_FailOnError(HandshakeHash_Init(context), context));
    RETURN_IF_ERROR(Ssl_FailOnError(
        HandshakeHash_Update(record.body.length, record.body.data, context), context));
    return Ssl_AdvanceHandshake(HandshakeType_ClientHello, context);
}

int SslV2_CheckResumption(SslContext* context) {
    // A fetched entry that does not fit clears the flag, which makes the handshake a full one and
    // not a failure.
    SslContext_SetFlag(context, SslFlag_Resumed, Ssl_IsCachedSession(context));
    return 0;
}

int SslV2_NewSessionId(SslContext* context) {
    return Ssl_NewSessionId(context);
}
