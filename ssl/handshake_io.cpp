// Handshake messages on their way in and out: reassembly, admission by state, and hashing.
#include <algorithm>

#include "base/byte_reader.h"
#include "base/memory.h"
#include "base/result.h"
#include "ssl/alert.h"
#include "ssl/context.h"
#include "ssl/handshake.h"
#include "ssl/key_exchange.h"
#include "ssl/messages.h"
#include "ssl/server.h"

namespace {

// Sender and receiver share this body, so a ChangeCipherSpec from the peer must be exactly one
// byte of value 1.
constexpr uint8_t kChangeCipherSpecBody[] = {1};

template <SslState... states>
bool InState(const SslContext* context) {
    // True if the state equals one of those listed. Each instantiation is an ordinary function, so
    // the rule table can hold its address.
    return ((context->state == states) || ...);
}

bool AcceptsHelloRequest(const SslContext* context) {
    // A client admits the request in every state. Whether it acts on it is decided in
    // AfterHelloRequest.
    return !SslContext_IsServer(context);
}

bool AcceptsCertificateRequest(const SslContext* context) {
    // SslState_AwaitServerKeyExchange is included because an RsaExport server may skip that
    // message and ask at once. An anonymous server passes here too and is turned down in
    // AfterCertificateRequest.
    return InState<SslState_AwaitServerKeyExchange, SslState_AwaitServerHelloDone>(context) &&
           !SslContext_TestFlag(context, SslFlag_CertificateRequested);
}

// An export server whose certificate has a short key sends no ServerKeyExchange.
bool AcceptsServerHelloDone(const SslContext* context) {
    return context->state == SslState_AwaitServerHelloDone ||
           (context->state == SslState_AwaitServerKeyExchange &&
            context->suite->keyExchange == KeyExchangeKind_RsaExport);
}

int ProcessHelloRequest(uint32_t length, const uint8_t*, SslContext*) {
    return length == 0 ? 0 : SslError_Protocol;
}

// One row of the admission table. `accepts` looks at the state before `process` sees the body, so
// a processor can rely on its message being due.
struct MessageRule {
    HandshakeType type;
    bool (*accepts)(const SslContext* context);
    HandshakeProcessor process;
};

// A type without a row is answered with an UnexpectedMessage alert, so a new message needs one
// here besides its case in the state machine.
constexpr MessageRule kMessageRules[] = {
    {HandshakeType_HelloRequest, AcceptsHelloRequest, ProcessHelloRequest},
    {HandshakeType_ClientHello, InState<SslState_ServerReady>, Ssl_ProcessClientHello},
    {HandshakeType_ServerHello, InState<SslState_AwaitServerHello, SslState_AwaitServerHelloAny>,
     Ssl_ProcessServerHello},
    {HandshakeType_Certificate,
     InState<SslState_AwaitServerCertificate, SslState_AwaitClientCertificate>,
     Ssl_ProcessCertificate},
    {HandshakeType_ServerKeyExchange, InState<SslState_AwaitServerKeyExchange>,
     Ssl_ProcessServerKeyExchange},
    {HandshakeType_CertificateRequest, AcceptsCertificateRequest, Ssl_ProcessCertificateRequest},
    {HandshakeType_ServerHelloDone, AcceptsServerHelloDone, Ssl_ProcessServerHelloDone},
    {HandshakeType_CertificateVerify, InState<SslState_AwaitCertificateVerify>,
     Ssl_ProcessCertificateVerify},
    {HandshakeType_ClientKeyExchange, InState<SslState_AwaitClientKeyExchange>,
     Ssl_ProcessClientKeyExchange},
    {HandshakeType_Finished, InState<SslState_AwaitFinished>, Ssl_ProcessFinished},
};

AlertDescription AlertFor(int error) {
    // Two errors have an alert of their own. The rest, such as SslError_NoMemory, end in
    // CloseNotify.
    switch (error) {
        case SslError_Protocol: return AlertDescription_IllegalParameter;
        case SslError_Negotiation: return AlertDescription_HandshakeFailure;
        default: return AlertDescription_CloseNotify;
    }
}

// A HelloRequest may come at any time, so neither side hashes it.
int HashMessage(ByteView message, SslContext* context) {
    // Reading the first byte requires a message that is not empty. Received ones have at least
    // their four header bytes.
    if (message.front() == HandshakeType_HelloRequest) return 0;
    return Ssl_FailOnError(HandshakeHash_Update(message.size(), message.data(), context), context);
}

// Narrows `bytes` to what follows the last whole message.
int ProcessWholeMessages(ByteView& bytes, SslContext* context) {
    while (true) {
        ByteReader reader(bytes);
        const uint8_t type = reader.U8();
        const ByteView body = reader.Vector24();
        // A header or body that is cut short makes the reader fail before `bytes` moves. Of 10
        // bytes that begin with an empty ServerHelloDone, 4 are consumed, and the other 6 stay if
        // they announce a body of 20.
        if (!reader.Ok()) return 0;

        RETURN_IF_ERROR(Ssl_ProcessHandshakeMessage(type, body.size(), body.data(), context));
        // Hashing comes after processing, so that a Finished or CertificateVerify is checked
        // against the messages before it, and before the machine advances, so that the answer
        // covers it. The view takes in the header: with 50 bytes in hand and a Finished of 4 + 36,
        // 10 remain and the first 40 are hashed.
        RETURN_IF_ERROR(HashMessage(bytes.first(bytes.size() - reader.Remaining()), context));
        RETURN_IF_ERROR(Ssl_AdvanceHandshake(type, context));
        bytes = reader.Rest();
    }
}

// Growing copies what is held. Doubling keeps that linear in a message's length, however finely
// the peer cuts it up.
int AddToReassembly(ByteView bytes, SslContext* context) {
    SslBuffer& room = context->reassembly;
    const uint32_t held = context->reassemblyReceived;
    const uint32_t needed = held + bytes.size();
    // With 1000 bytes held in a full buffer and 10 more arriving, 1010 are needed and the room
    // grows to 2000, so the next 990 bytes need no further copy.
    if (needed > room.length) RETURN_IF_ERROR(SslBuffer_Resize(&room, std::max(needed, 2 * held)));

    Mem_Copy(room.data + held, bytes.data(), bytes.size());
    // The buffer's length is its capacity. This count alone says how many of its bytes are valid.
    context->reassemblyReceived = needed;
    return 0;
}

}  // namespace

int Ssl_ProcessHandshakeRecord(const SslRecord& record, SslContext* context) {
    SslBuffer& reassembly = context->reassembly;
    ByteView bytes = record.body.Bytes();
    // A buffer that is present means that an earlier record ended inside a message, so the new
    // bytes continue it.
    if (reassembly.data) {
        RETURN_IF_ERROR(Ssl_FailOnError(AddToReassembly(bytes, context), context));
        bytes = reassembly.Bytes().first(context->reassemblyReceived);
    }
    RETURN_IF_ERROR(ProcessWholeMessages(bytes, context));

    // Everything was consumed. The buffer must go, because Ssl_ProcessChangeCipherSpec takes its
    // presence to mean an unfinished message.
    if (bytes.empty()) return SslBuffer_Free(&reassembly);
    // No message was completed, so the held bytes already lie where they belong and the spare room
    // is kept.
    if (bytes.data() == reassembly.data) return 0;
    context->reassemblyReceived = bytes.size();
    return Ssl_FailOnError(SslBuffer_Assign(&reassembly, bytes), context);
}

int Ssl_ProcessHandshakeMessage(uint32_t type, uint32_t length, const uint8_t* body,
                                SslContext* context) {
    for (const MessageRule& rule : kMessageRules) {
        if (rule.type != type || !rule.accepts(context)) continue;

        const int result = rule.process(length, body, context);
        // The processor's own error is returned after the alert, so that the caller learns the
        // cause.
        if (result != 0) Ssl_Fail(AlertFor(result), context);
        return result;
    }
    return Ssl_Reject(AlertDescription_UnexpectedMessage, context);
}

int Ssl_SendHandshakeMessage(HandshakeEncoder encode, SslContext* context) {
    SslRecord record;
    RETURN_IF_ERROR(Ssl_FailOnError(encode(&record, context), context));
    // ChangeCipherSpec takes this path too, but it is not a handshake message and stays out of the
    // hashes.
    if (record.contentType == ContentType_Handshake) {
        // The whole message is hashed before it is split, so record boundaries do not affect the
        // result.
        RETURN_IF_ERROR(HashMessage(record.body.Bytes(), context));
        if (record.body.Bytes().front() == HandshakeType_HelloRequest) {
            SslContext_SetFlag(context, SslFlag_RenegotiationRequested, true);
        }
    }
    // A long message, such as a Certificate with a long chain, goes out over several records.
    return Ssl_WriteRecords(record.contentType, record.version, record.body.Bytes(),
                            kMaxRecordContent, context);
}

int Ssl_EncodeChangeCipherSpec(SslRecord* out, SslContext*) {
    out->contentType = ContentType_ChangeCipherSpec;
    out->version = SslVersion_Ssl3;
    return SslBuffer_Assign(&out->body, kChangeCipherSpecBody);
}

int Ssl_ProcessChangeCipherSpec(const SslRecord& record, SslContext* context) {
    // The start of a message came in the clear, so its end may not come under the new keys.
    const bool inMessage = context->reassembly.data != nullptr;
    // A ChangeCipherSpec that comes early, say while the client awaits the server's certificate,
    // is refused by the state test. Otherwise the read side could switch before its keys are made.
    if (!Bytes_Equal(record.body.Bytes(), kChangeCipherSpecBody) || inMessage ||
        !context->pendingReadState.ready || context->state != SslState_AwaitChangeCipherSpec) {
        return Ssl_Reject(AlertDescription_UnexpectedMessage, context);
    }
    // Records that follow are read under the new keys, so the peer's Finished is the first message
    // to prove them.
    RETURN_IF_ERROR(Ssl_FailOnError(
        CipherState_Activate(&context->readState, &context->pendingReadState), context));
    // The state is set here because ChangeCipherSpec is no event of Ssl_AdvanceHandshake.
    context->state = SslState_AwaitFinished;
    return 0;
}
