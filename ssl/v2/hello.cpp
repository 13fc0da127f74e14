/*
 * Writes and reads the two hellos of SSL 2.0, which settle version, cipher, certificate and the
 * two nonces. The processors parse the whole message and check its lengths before they store a
 * nonce. The client's challenge goes to the end of clientRandom and the server's connection id to
 * the start of serverRandom, where the key derivation and the later proofs read them. The Resumed
 * flag decides whether the server's hello carries a certificate and a cipher.
 */
#include <algorithm>

#include "base/byte_reader.h"
#include "ssl/chain.h"
#include "ssl/server.h"
#include "ssl/session_cache.h"
#include "ssl/v2/cipher_kind.h"
#include "ssl/v2/messages.h"

namespace {

// A challenge or a connection id is at least this long, and ours are exactly so.
constexpr uint32_t kNonceSize = 16;

constexpr uint32_t kClientHelloFixedSize = 8;
// The fixed part is the version and three lengths of two bytes each. With one cipher spec and the
// shortest challenge that makes 8 + 3 + 16 = 27 bytes.
constexpr uint32_t kMinClientHelloSize = kClientHelloFixedSize + kCipherKindSize + kNonceSize;
constexpr uint8_t kX509CertificateType = 1;

// The cipher specs of a hello are SSL 3.0 suites behind a zero byte, SSL 2.0 kinds, or both.
constexpr SuiteListForm kSsl3Specs{.entrySize = kCipherKindSize, .toSuiteId = SuiteList_PlainId};
constexpr SuiteListForm kSsl2Specs{.entrySize = kCipherKindSize, .toSuiteId = SslV2_MapCipherKind};

// The upper bound is needed because a nonce is kept in the field of an SSL 3.0 random, and a
// longer one would not fit.
bool IsNonce(ByteView bytes) {
    return bytes.size() >= kNonceSize && bytes.size() <= kHelloRandomSize;
}

void WriteOfferedSpecs(auto& message, const SslContext* context) {
    const auto suites = SuiteList_Ids(context->offeredSuites);
    if (context->version != SslVersion_Ssl2) {
        // Writing 24 bits puts the zero byte in front of the suite: 0x0004 goes out as 00 00 04.
        for (const uint16_t id : suites) message.U24(id);
    }
    for (const uint16_t id : suites) {
        if (const uint32_t kind = SslV2_CipherKindOf(id); kind != kNoCipherKind) message.U24(kind);
    }
}

// Anything below SSL 3.0 is served as SSL 2.0: the client's number itself could pass for one of the
// engine's own settings.
int AgreeOnVersion(uint32_t clientVersion, SslContext* context) {
    // A client that names 0x0301 gets SSL 3.0. A context already set to SSL 2.0 stays so, whatever
    // the client names.
    const bool speaksSsl3 = clientVersion >= SslVersion_Ssl3;
    if (context->version == SslVersion_Ssl3WithSsl2Hello) {
        if (!speaksSsl3) return SslError_Protocol;
        context->version = SslVersion_Ssl3;
    } else if (context->version == SslVersion_Undetermined) {
        context->version = speaksSsl3 ? SslVersion_Ssl3 : SslVersion_Ssl2;
    }
    return 0;
}

int TakeServerOffer(uint8_t certificateType, ByteView certificate, ByteView specs,
                    SslContext* context) {
    if (certificateType != kX509CertificateType) return SslError_Negotiation;
    // The pointer is cleared before the old chain is freed, so a failed insert leaves no dangling
    // chain in the context.
    CertificateList_Free(std::exchange(context->peerChain, nullptr));
    RETURN_IF_ERROR(CertificateList_Insert(&context->peerChain, certificate));
    RETURN_IF_ERROR(Ssl_JudgePeerChain(context, ChainRole_EncipheringServer));
    return Ssl_NegotiateSuite(specs, kSsl2Specs, context);
}

}  // namespace

int SslV2_EncodeClientHello(SslBuffer* body, SslContext* context) {
    ScopedBuffer sessionId;
    if (const SslBuffer& entry = context->cachedEntry; entry.data) {
        RETURN_IF_ERROR(SessionEntry_GetSessionId(entry.length, entry.data, &sessionId));
    }

    context->clientRandom.fill(0);
    // The length is set first, since SslV2_Challenge cuts by it. The challenge fills the last 16
    // bytes of the random and the zeros stay in front, which is how SSL 3.0 pads a shorter
    // challenge.
    context->v2ChallengeLength = kNonceSize;
    const ByteSpan challenge = SslV2_Challenge(context);
    RETURN_IF_ERROR(SslContext_FillRandom(context, challenge));

    // One layout serves both to measure and to write, so the length field cannot differ from the
    // specs.
    const auto specs = [&](auto& message) { WriteOfferedSpecs(message, context); };
    return SslV2_BuildMessage(body, SslV2Message_ClientHello, [&](auto& message) {
        message.U16(context->version == SslVersion_Ssl2 ? SslVersion_Ssl2 : SslVersion_Ssl3);
        message.U16(Layout_Size(specs));
        message.U16(sessionId.length);
        message.U16(challenge.size());
        specs(message);
        message.Bytes(sessionId.Bytes());
        message.Bytes(challenge);
    });
}

int SslV2_ProcessClientHello(uint32_t length, const uint8_t* body, SslContext* context) {
    if (length < kMinClientHelloSize) return SslError_Protocol;
    ByteReader message(body, length);
    // The version is settled first because it decides below in which form the specs are read.
    RETURN_IF_ERROR(AgreeOnVersion(message.U16(), context));

    const auto specsLength = message.U16();
    const auto sessionIdLength = message.U16();
    const auto challengeLength = message.U16();
    const auto specs = message.Bytes(specsLength);
    const auto sessionId = message.Bytes(sessionIdLength);
    const auto challenge = message.Bytes(challengeLength);
    // One check covers all three lengths: the parts must end exactly where the message does.
    if (!message.Finished() || specs.size() % kCipherKindSize != 0 || !IsNonce(challenge) ||
        (!sessionId.empty() && sessionId.size() != kNewSessionIdSize)) {
        return SslError_Protocol;
    }
    RETURN_IF_ERROR(Ssl_TakeClientHello(sessionId, challenge, context));
    context->v2ChallengeLength = challenge.size();

    if (context->version != SslVersion_Ssl3) return Ssl_NegotiateSuite(specs, kSsl2Specs, context);

    // An SSL 3.0 client that names no suite of ours may still name an SSL 2.0 kind of one.
    const SuiteListForm* form = &kSsl3Specs;
    int result = Ssl_NegotiateSuite(specs, *form, context);
    if (result == SslError_Negotiation) {
        form = &kSsl2Specs;
        result = Ssl_NegotiateSuite(specs, *form, context);
    }
    RETURN_IF_ERROR(result);
    // The lookup reads the same specs again and so needs the form that matched. For SSL 2.0 the
    // cache is asked later, in AfterClientHello.
    return Ssl_LookUpSession(specs, *form, context);
}

int SslV2_EncodeServerHello(SslBuffer* body, SslContext* context) {
    context->v2ConnectionIdLength = kNonceSize;
    const ByteSpan connectionId = SslV2_ConnectionId(context);
    RETURN_IF_ERROR(SslContext_FillRandom(context, connectionId));

    const bool hit = SslContext_TestFlag(context, SslFlag_Resumed);
    // On a hit the certificate and the cipher are left out and their lengths are 0, because the
    // session already fixes both. Otherwise the hello names one kind, the server's choice.
    const ByteView certificate =
        hit ? ByteView() : CertificateList_Last(context->localChain)->der.View();

    return SslV2_BuildMessage(body, SslV2Message_ServerHello, [&](auto& message) {
        message.U8(hit);
        message.U8(hit ? 0 : kX509CertificateType);
        message.U16(SslVersion_Ssl2);
        message.U16(certificate.size());
        message.U16(hit ? 0 : kCipherKindSize);
        message.U16(connectionId.size());
        message.Bytes(certificate);
        if (!hit) message.U24(SslV2_CipherKindOf(context->suiteId));
        message.Bytes(connectionId);
    });
}

int SslV2_ProcessServerHello(uint32_t length, const uint8_t* body, SslContext* context) {
    ByteReader message(body, length);
    const bool hit = message.U8() != 0;
    const auto certificateType = message.U8();
    const auto version = message.U16();
    const auto certificateLength = message.U16();
    const auto specsLength = message.U16();
    const auto connectionIdLength = message.U16();
    if (!message.Ok() || version != SslVersion_Ssl2) return SslError_Protocol;
    // This ends the wait for an SSL 3.0 server: from here on Ssl3MayFollow is false and sent
    // messages are no longer hashed.
    context->version = SslVersion_Ssl2;

    const auto certificate = message.Bytes(certificateLength);
    const auto specs = message.Bytes(specsLength);
    const auto connectionId = message.Bytes(connectionIdLength);
    if (!message.Finished() || specs.size() % kCipherKindSize != 0 || !IsNonce(connectionId)) {
        return SslError_Protocol;
    }

    if (hit) {
        // A hit on a session that we never offered would skip the check of the certificate.
        if (!context->cachedEntry.data || !certificate.empty() || !specs.empty()) {
            return SslError_Protocol;
        }
    } else {
        RETURN_IF_ERROR(TakeServerOffer(certificateType, certificate, specs, context));
    }

    // The flag is set only after the checks, since AfterServerHello then restores the cached
    // session instead of sending a new key.
    SslContext_SetFlag(context, SslFlag_Resumed, hit);
    context->v2ConnectionIdLength = connectionId.size();
    // IsNonce has bounded the size, so the copy fits serverRandom.
    std::ranges::copy(connectionId, context->serverRandom.begin());
    return 0;
}
