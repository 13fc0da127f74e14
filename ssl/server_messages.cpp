/*
 * Reads the client's ClientHello and CertificateVerify, and builds the server's ServerHello,
 * CertificateRequest, ServerHelloDone and HelloRequest. Processing a hello stores its random and
 * session id in the context, settles the suite and looks for a cached session; the ServerHello
 * encoder later reads the id and suite from there. The encoders only fill a record: sending it and
 * moving the state on are left to the handshake steps.
 */
#include <algorithm>

#include "base/byte_reader.h"
#include "ssl/context.h"
#include "ssl/handshake.h"
#include "ssl/key_exchange.h"
#include "ssl/messages.h"
#include "ssl/server.h"
#include "ssl/session_cache.h"
#include "ssl/suite_choice.h"
#include "ssl/toolkit.h"

namespace {

// With no session id, one suite and one compression method.
constexpr uint32_t kMinClientHelloSize = 41;
// A length byte and at least one method.
constexpr uint32_t kMinCompressionListSize = 2;

constexpr SuiteListForm kHelloSuites{
    .entrySize = 2, .toSuiteId = SuiteList_PlainId, .peerOrder = true};

int AppendName(SslBuffer* names, ByteView name) {
    // The list is rebuilt with the name behind a two-byte length, so a name of 3 bytes adds 5.
    // `names` is replaced only after success and keeps its old content on failure.
    ScopedBuffer longer;
    RETURN_IF_ERROR(Layout_Encode(&longer, [&](auto& list) {
        list.Bytes(names->Bytes());
        list.Vector16(name);
    }));
    longer.MoveTo(names);
    return 0;
}

// The names that the program gave, then the subjects of the trusted certificates.
int ListAuthorities(SslBuffer* names, const SslContext* context) {
    for (const CaNameNode* node = context->caNames; node; node = node->next) {
        RETURN_IF_ERROR(AppendName(names, node->name.Bytes()));
    }
    for (const CertificateNode* node = context->trustedList; node; node = node->next) {
        ScopedByteString subject;
        // The message carries encoded names. Those from `caNames` go in as they are, so they must
        // be encoded already; a subject is encoded here.
        RETURN_IF_ERROR(Der_Encode(node->record.subject, &subject));
        RETURN_IF_ERROR(AppendName(names, subject.View()));
    }
    return 0;
}

}  // namespace

int Ssl_TakeClientHello(ByteView sessionId, ByteView random, SslContext* context) {
    SslContext_ResetHandshake(context);
    context->clientRandom.fill(0);
    // A random shorter than the field ends up behind zeros: 16 bytes fill the last 16 of 32. It
    // must not be longer than the field, since the copy does not check.
    std::ranges::copy_backward(random, context->clientRandom.end());

    if (sessionId.empty() || !SslContext_TestFlag(context, SslFlag_Resumable)) return 0;
    return SslBuffer_Assign(&context->sessionId, sessionId);
}

int Ssl_ProcessClientHello(uint32_t length, const uint8_t* body, SslContext* context) {
    // Without RFC 5746 a server cannot tell a client's renegotiation from a handshake that an
    // attacker ran first and handed over (CVE-2009-3555), so it takes only one that it asked for,
    // or the step-up that comes before any data.
    if (SslContext_TestFlag(context, SslFlag_HandshakeDone) &&
        !SslContext_TestFlag(context, SslFlag_RenegotiationRequested | SslFlag_StepUpPending)) {
        return SslError_Negotiation;
    }
    if (length < kMinClientHelloSize) return SslError_Protocol;
    ByteReader message(body, length);
    // A client that offers a later version is not refused but answered with SSL 3.0.
    if (message.U16() < SslVersion_Ssl3) return SslError_Unsupported;
    context->version = SslVersion_Ssl3;

    const auto random = message.Bytes(kHelloRandomSize);
    const auto sessionId = message.Vector8();
    const auto suites = message.Vector16();
    // These checks come before Ssl_TakeClientHello, so a hello refused here has not reset the
    // handshake state. A suite list of 5 bytes, for instance, is refused because it does not
    // divide into entries of two.
    if (sessionId.size() > kMaxSessionIdSize || suites.empty() ||
        suites.size() % kHelloSuites.entrySize != 0 ||
        message.Remaining() < kMinCompressionListSize) {
        return SslError_Protocol;
    }
    RETURN_IF_ERROR(Ssl_TakeClientHello(sessionId, random, context));
    RETURN_IF_ERROR(Ssl_NegotiateSuite(suites, kHelloSuites, context));
    RETURN_IF_ERROR(Ssl_LookUpSession(suites, kHelloSuites, context));

    // Every client can do without compression. What follows the methods is for later protocols.
    const auto compressionMethods = message.Vector8();
    if (compressionMethods.empty()) return SslError_Protocol;
    // Must follow the reset in Ssl_TakeClientHello, and is reached only by a hello that passed
    // every check above.
    return HandshakeHash_Init(context);
}

int Ssl_EncodeServerHello(SslRecord* out, SslContext* context) {
    // Drawn anew for each ServerHello and kept in the context, because the key derivation needs
    // the same bytes.
    RETURN_IF_ERROR(Ssl_MakeRandom(context->serverRandom, context));

    // A session that will not be cached gets an id all the same.
    std::array<uint8_t, kNewSessionIdSize> passingId;
    ByteView sessionId = context->sessionId.Bytes();
    if (sessionId.empty()) {
        RETURN_IF_ERROR(SslContext_FillRandom(context, passingId));
        // The made-up id is not stored in the context, whose own id stays empty. For a resumed
        // session the context holds the id that the client named, and sending that confirms the
        // resumption.
        sessionId = passingId;
    }

    return Ssl_BuildMessage(out, HandshakeType_ServerHello, [&](auto& message) {
        message.U16(SslVersion_Ssl3);
        message.Bytes(context->serverRandom);
        message.Vector8(sessionId);
        message.U16(context->suiteId);
        message.U8(kNullCompression);
    });
}

int Ssl_EncodeCertificateRequest(SslRecord* out, SslContext* context) {
    constexpr std::array kTypes{kRsaSigningCertificateType};
    ScopedBuffer names;
    // Gathered before the message is built, so a failure leaves `out` untouched. With no names at
    // all the message carries an empty list.
    RETURN_IF_ERROR(ListAuthorities(&names, context));

    return Ssl_BuildMessage(out, HandshakeType_CertificateRequest, [&](auto& message) {
        message.Vector8(kTypes);
        message.Vector16(names.Bytes());
    });
}

int Ssl_EncodeServerHelloDone(SslRecord* out, SslContext*) {
    return Ssl_WrapMessage(out, HandshakeType_ServerHelloDone, {});
}

int Ssl_EncodeHelloRequest(SslRecord* out, SslContext*) {
    return Ssl_WrapMessage(out, HandshakeType_HelloRequest, {});
}

int Ssl_ProcessCertificateVerify(uint32_t length, const uint8_t* body, SslContext* context) {
    ByteReader message(body, length);
    const auto signature = message.Vector16();
    // Bytes left over after the signature make the message malformed.
    if (!message.Finished()) return SslError_Protocol;

    FinishedHash expected;
    // The client signs the handshake messages before this one, so `verifyHash` must not include
    // it. The hash is made like that of a Finished message but without a sender's label, hence
    // FinishedSender_None.
    RETURN_IF_ERROR(
        Ssl_ComputeFinishedHash(expected, &context->verifyHash, FinishedSender_None, context));
    // A certificate alone is public; this signature shows that the client holds its private key.
    return Ssl_CheckPeerSignature(signature, expected, context);
}
