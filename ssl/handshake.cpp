// How a handshake starts, and what each event makes it send and wait for next.
#include "ssl/handshake.h"

#include "base/result.h"
#include "ssl/alert.h"
#include "ssl/chain.h"
#include "ssl/context.h"
#include "ssl/key_derivation.h"
#include "ssl/key_exchange.h"
#include "ssl/messages.h"
#include "ssl/server.h"
#include "ssl/session_cache.h"
#include "ssl/v2/v2.h"

namespace {

// An export server whose own chain grants step-up accepts strong suites from the start.
void StepUpServer(SslContext* context) {
    uint32_t grant = StepUpGrant_None;
    // Neither a failed check nor a missing grant is reported: the flags stay as they were and the
    // handshake goes on without step-up. The chain is verified only after a grant has been found
    // in it.
    if (Ssl_CheckStepUp(context, context->localChain, &grant) == 0 && grant != StepUpGrant_None &&
        Ssl_VerifyChain(context->localChain, context, ChainRole_EncipheringServer) == 0) {
        // Ssl_StartHandshake tests SslFlag_SteppedUp right after this call, so the strong suites
        // already count in the offer being built.
        SslContext_SetFlag(context, SslFlag_StepUpCertificate | SslFlag_SteppedUp, true);
    }
}

// A client that has stepped up must be shown a granting chain again.
int StepUpClient(SslContext* context) {
    uint32_t grant = StepUpGrant_None;
    RETURN_IF_ERROR(Ssl_CheckStepUp(context, context->peerChain, &grant));
    // In the second handshake the flag is set, and this returns before SslFlag_StepUpPending could
    // be raised again, which would make AfterFinished start yet another handshake.
    if (SslContext_TestFlag(context, SslFlag_SteppedUp)) {
        return grant != StepUpGrant_None ? 0 : SslError_Protocol;
    }
    if (grant != StepUpGrant_None) {
        // Nothing changes in the running handshake. AfterFinished acts on the pending flag once
        // this one is complete.
        SslContext_SetFlag(context, SslFlag_StepUpCertificate | SslFlag_StepUpPending, true);
    }
    return 0;
}

int BuildOffer(SslContext* context) {
    // `wanted` may point at this buffer, so it has to live until Ssl_BuildOfferedSuites has read
    // the list.
    ScopedBuffer defaults;
    const SslBuffer* wanted = &context->configuredSuites;
    if (!wanted->data) {
        RETURN_IF_ERROR(Ssl_BuildDefaultSuites(&defaults));
        wanted = &defaults;
    }
    SslBuffer_Free(&context->offeredSuites);
    RETURN_IF_ERROR(Ssl_BuildOfferedSuites(wanted, &context->offeredSuites, context));
    // An offer in which no suite is left ends the handshake here, before a hello is sent.
    return context->offeredSuites.length > 0 ? 0 : SslError_Negotiation;
}

bool CanUseCache(const SslContext* context) {
    return context->cacheAddCallback && context->cacheGetCallback && context->cacheDeleteCallback &&
           (SslContext_IsServer(context) || !context->peerId.Bytes().empty());
}

// A client resumes a session in the protocol that made it.
int FetchSession(SslContext* context) {
    SslBuffer& entry = context->cachedEntry;
    const int result = SessionCache_Fetch(&entry, context);
    // A miss is no failure: the version stays as it was and a full handshake follows. Other errors
    // stop the start of the handshake.
    if (result != 0) return result == SslError_NoSession ? 0 : result;
    // The entry's version replaces the configured one, and SendFirstHello chooses the hello by it,
    // so the fetch must come first. If the entry gives SslVersion_Ssl3, a client set to
    // SslVersion_Undetermined starts with an SSL 3.0 hello.
    return SessionEntry_GetVersion(entry.length, entry.data, &context->version);
}

int SendFirstHello(SslContext* context) {
    switch (context->version) {
        case SslVersion_Undetermined:
        case SslVersion_Ssl2:
        case SslVersion_Ssl3WithSsl2Hello:
            return SslV2_AdvanceHandshake(kStartV2ClientEvent, context);
        case SslVersion_Ssl3Only:
        case SslVersion_Ssl3: return Ssl_AdvanceHandshake(kStartClientEvent, context);
        default: return 0;
    }
}

int SendClientHello(SslContext* context) {
    RETURN_IF_ERROR(Ssl_SendHandshakeMessage(Ssl_EncodeClientHello, context));
    context->state = SslState_AwaitServerHello;
    return 0;
}

int ResumeSession(SslContext* context) {
    // The key block is made from the old session's master secret, so the session must be restored
    // first. No key exchange takes place.
    RETURN_IF_ERROR(Ssl_RestoreCachedSession(context));
    RETURN_IF_ERROR(Ssl_ComputeKeyBlock(context));
    // Ssl_RememberSession reads this flag and does not store the same session a second time.
    SslContext_SetFlag(context, SslFlag_Resumed, true);
    // In a resumed handshake the server sends its ChangeCipherSpec and Finished first. The client
    // sends its own from AfterFinished, where the pending write state is still ready.
    context->state = SslState_AwaitChangeCipherSpec;
    return 0;
}

int AfterServerHello(SslContext* context) {
    // The server agrees to resume by repeating the id that was offered.
    if (Ssl_IsCachedSession(context)) return Ssl_FailOnError(ResumeSession(context), context);

    // An anonymous Diffie-Hellman server has no certificate to show, so its key exchange message
    // comes next, while an RSA server shows its certificate first.
    switch (context->suite->keyExchange) {
        case KeyExchangeKind_None:
        case KeyExchangeKind_DhAnon:
        case KeyExchangeKind_DhAnonExport: context->state = SslState_AwaitServerKeyExchange; break;
        case KeyExchangeKind_Rsa:
        case KeyExchangeKind_RsaExport: context->state = SslState_AwaitServerCertificate; break;
        default: break;
    }
    return 0;
}

int AfterServerCertificate(SslContext* context) {
    // With plain RSA or fixed Diffie-Hellman the certificate already holds the key that the client
    // needs, so ServerHelloDone comes next. The other kinds send a key of their own in a
    // ServerKeyExchange. For RsaExport that message may be absent, and AcceptsServerHelloDone
    // allows for it.
    switch (context->suite->keyExchange) {
        case KeyExchangeKind_Rsa:
        case KeyExchangeKind_DhDss:
        case KeyExchangeKind_DhDssExport:
        case KeyExchangeKind_DhRsa:
        case KeyExchangeKind_DhRsaExport: context->state = SslState_AwaitServerHelloDone; break;
        case KeyExchangeKind_RsaExport:
        case KeyExchangeKind_DheDss:
        case KeyExchangeKind_DheDssExport:
        case KeyExchangeKind_DheRsa:
        case KeyExchangeKind_DheRsaExport:
        case KeyExchangeKind_Fortezza: context->state = SslState_AwaitServerKeyExchange; break;
        default: break;
    }
    return SslContext_TestFlag(context, SslFlag_StepUpAllowed) ? StepUpClient(context) : 0;
}

int AfterCertificate(SslContext* context) {
    // Both sides can receive a Certificate, so the role has to choose the handler.
    return SslContext_IsServer(context)
               ? Ssl_AdvanceServerHandshake(HandshakeType_Certificate, context)
               : AfterServerCertificate(context);
}

int AfterServerKeyExchange(SslContext* context) {
    // A CertificateRequest may still arrive in this state. It is admitted without a change of
    // state.
    context->state = SslState_AwaitServerHelloDone;
    return 0;
}

// An anonymous server may not ask who the client is.
int AfterCertificateRequest(SslContext* context) {
    if (!context->peerChain) return Ssl_Reject(AlertDescription_HandshakeFailure, context);
    // The answer waits until ServerHelloDone, since the server is still sending. The flag also
    // makes AcceptsCertificateRequest refuse a second request.
    SslContext_SetFlag(context, SslFlag_CertificateRequested, true);
    return 0;
}

int AnswerCertificateRequest(SslContext* context) {
    // The client's chain goes out only if the server accepts RSA certificates. Otherwise a warning
    // takes its place and the handshake continues, which leaves it to the server whether an
    // unidentified client will do.
    if (context->localChain && SslContext_TestFlag(context, SslFlag_RsaCertificateAccepted)) {
        return Ssl_SendHandshakeMessage(Ssl_EncodeCertificate, context);
    }
    return Ssl_SendAlert(AlertLevel_Warning, AlertDescription_NoCertificate, context);
}

int AfterServerHelloDone(SslContext* context) {
    if (SslContext_TestFlag(context, SslFlag_CertificateRequested)) {
        RETURN_IF_ERROR(AnswerCertificateRequest(context));
    }
    // The order is fixed: the client's Certificate goes before this message and its
    // CertificateVerify after it, because the signature covers the messages sent so far.
    RETURN_IF_ERROR(Ssl_SendHandshakeMessage(Ssl_EncodeClientKeyExchange, context));
    if (SslContext_TestFlag(context, SslFlag_SendCertificateVerify)) {
        // The server opens the pre-master secret while we sign: the two private-key operations of
        // the handshake run side by side rather than one after the other.
        const int flushed = Ssl_FlushWriteQueue(context);
        // SslError_WouldBlock only means that the transport took less than everything, so the
        // handshake goes on. Any other error ends it.
        if (flushed != SslError_WouldBlock) RETURN_IF_ERROR(flushed);
    }
    // This must follow ClientKeyExchange, as it frees the pre-master secret, and precede
    // CertificateVerify, whose hash takes in the master secret.
    RETURN_IF_ERROR(Ssl_EstablishKeys(context));
    if (SslContext_TestFlag(context, SslFlag_SendCertificateVerify)) {
        RETURN_IF_ERROR(Ssl_SendHandshakeMessage(Ssl_EncodeCertificateVerify, context));
    }
    RETURN_IF_ERROR(Ssl_SendFinishedFlight(context));
    context->state = SslState_AwaitChangeCipherSpec;
    return 0;
}

int AfterFinished(SslContext* context) {
    // By now Ssl_ProcessFinished has accepted the peer's hash and the message has itself been
    // hashed, so a Finished sent from here covers the peer's.
    context->readState.ready = true;
    // A server answers in a full handshake, and a client in a resumed one.
    if (context->pendingWriteState.ready) RETURN_IF_ERROR(Ssl_SendFinishedFlight(context));
    // Since the peer's Finished has been checked, a handshake that broke off earlier does not
    // reach the cache from here.
    Ssl_RememberSession(context);

    // A server's flag waits for the client's step-up.
    if (!SslContext_IsServer(context) && SslContext_TestFlag(context, SslFlag_StepUpPending)) {
        // The flag must be set before the restart, because Ssl_StartHandshake turns it into
        // SslFlag_StrongSuites. Returning here skips the callback, so the program hears only of
        // the handshake that follows.
        SslContext_SetFlag(context, SslFlag_SteppedUp, true);
        return Ssl_StartHandshake(context);
    }
    // State and flag are settled before the callback runs, and its result becomes the result of
    // this step.
    context->state = SslContext_ReadyState(context);
    SslContext_SetFlag(context, SslFlag_HandshakeDone, true);
    return context->doneCallback ? context->doneCallback(context->suiteId, context->doneData) : 0;
}

// RFC 6101, 5.6.1.1: a client that is negotiating already ignores the request. Starting again
// would leave both sides waiting for messages of different handshakes.
int AfterHelloRequest(SslContext* context) {
    return context->state == SslState_ClientReady ? Ssl_StartHandshake(context) : 0;
}

}  // namespace

int Ssl_StartHandshake(SslContext* context) {
    const bool server = SslContext_IsServer(context);
    context->state = SslContext_ReadyState(context);
    // The reset comes before the step-up and cache decisions, so that what they set belongs to the
    // new handshake.
    SslContext_ResetHandshake(context);

    if (server && SslContext_TestFlag(context, SslFlag_StepUpAllowed)) StepUpServer(context);
    if (SslContext_TestFlag(context, SslFlag_SteppedUp)) {
        SslContext_SetFlag(context, SslFlag_StrongSuites, true);
    }
    RETURN_IF_ERROR(BuildOffer(context));
    SslContext_SetFlag(context, SslFlag_Resumable, CanUseCache(context));
    // A server sends nothing yet: it stays in SslState_ServerReady, the one state in which a
    // ClientHello is admitted.
    if (server) return 0;

    RETURN_IF_ERROR(FetchSession(context));
    return SendFirstHello(context);
}

int Ssl_AdvanceHandshake(uint32_t event, SslContext* context) {
    // Messages that only a server receives go on to its own state machine. Certificate and
    // Finished can reach either side and are sorted out in their handlers.
    switch (event) {
        case kStartClientEvent: return SendClientHello(context);
        case HandshakeType_HelloRequest: return AfterHelloRequest(context);
        case HandshakeType_ServerHello: return AfterServerHello(context);
        case HandshakeType_Certificate: return AfterCertificate(context);
        case HandshakeType_ServerKeyExchange: return AfterServerKeyExchange(context);
        case HandshakeType_CertificateRequest: return AfterCertificateRequest(context);
        case HandshakeType_ServerHelloDone: return AfterServerHelloDone(context);
        case HandshakeType_Finished: return AfterFinished(context);
        case HandshakeType_ClientHello:
        case HandshakeType_ClientKeyExchange:
        case HandshakeType_CertificateVerify: return Ssl_AdvanceServerHandshake(event, context);
        default: return 0;
    }
}

int Ssl_EstablishKeys(SslContext* context) {
    RETURN_IF_ERROR(Ssl_FailOnError(Ssl_ComputeMasterSecret(context), context));
    // From here on the master secret is enough: the key block is derived from it.
    SslBuffer_Free(&context->preMasterSecret);
    return Ssl_FailOnError(Ssl_ComputeKeyBlock(context), context);
}

int Ssl_SendFinishedFlight(SslContext* context) {
    // ChangeCipherSpec has to leave under the old write state and Finished under the new one. Were
    // the switch made first, the peer would get a ChangeCipherSpec under keys that it does not yet
    // use.
    RETURN_IF_ERROR(Ssl_SendHandshakeMessage(Ssl_EncodeChangeCipherSpec, context));
    RETURN_IF_ERROR(Ssl_FailOnError(
        CipherState_Activate(&context->writeState, &context->pendingWriteState), context));
    RETURN_IF_ERROR(Ssl_SendHandshakeMessage(Ssl_EncodeFinished, context));
    context->writeState.ready = true;
    return 0;
}

void Ssl_RememberSession(SslContext* context) {
    // An empty id means that the server offers no resumption, so there is nothing to store the
    // session under.
    if (!context->sessionId.Bytes().empty() && !SslContext_TestFlag(context, SslFlag_Resumed)) {
        SessionCache_Store(context);
    }
}
