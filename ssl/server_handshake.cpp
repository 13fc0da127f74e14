/*
 * Decides what a server sends and which message it awaits once a client's message has been
 * processed. Ssl_AdvanceServerHandshake maps the message type to one step, and that step sends
 * what is due and sets the state. After a hello, SslFlag_Resumed, which Ssl_LookUpSession sets
 * earlier, splits the path: a resumed session goes straight to the server's Finished flight, a new
 * one through certificates and key exchange. Both paths come to wait for the client's
 * ChangeCipherSpec.
 */
#include "base/byte_reader.h"
#include "ssl/alert.h"
#include "ssl/context.h"
#include "ssl/handshake.h"
#include "ssl/key_derivation.h"
#include "ssl/key_exchange.h"
#include "ssl/messages.h"
#include "ssl/server.h"
#include "ssl/session_cache.h"
#include "ssl/suite_choice.h"

namespace {

int ResumeSession(SslContext* context) {
    RETURN_IF_ERROR(Ssl_FailOnError(Ssl_RestoreCachedSession(context), context));
    RETURN_IF_ERROR(Ssl_SendHandshakeMessage(Ssl_EncodeServerHello, context));
    // The key block depends on both randoms, and encoding the ServerHello draws the server's, so
    // the keys cannot be computed any earlier.
    RETURN_IF_ERROR(Ssl_FailOnError(Ssl_ComputeKeyBlock(context), context));
    RETURN_IF_ERROR(Ssl_SendFinishedFlight(context));
    context->state = SslState_AwaitChangeCipherSpec;
    return 0;
}

// Without memory for an id the handshake goes on, and its session is not cached.
int NameNewSession(SslContext* context) {
    // The id may still be the one that the client asked to resume. Sending it back would tell the
    // client that its session had been resumed.
    SslBuffer_Free(&context->sessionId);
    if (!SslContext_TestFlag(context, SslFlag_Resumable)) return 0;
    const int result = Ssl_NewSessionId(context);
    // An error that leaves no id buffer is dropped, and Ssl_EncodeServerHello then makes up an id.
    // An error with a buffer present is passed on and fails the context.
    return context->sessionId.data ? result : 0;
}

// A client that sees our chain grant step-up after its first, export, handshake starts a second
// one at once for a strong suite. That one we take unasked.
void AwaitStepUp(SslContext* context) {
    const bool first = !SslContext_TestFlag(context, SslFlag_HandshakeDone);
    const bool grants = SslContext_TestFlag(context, SslFlag_StepUpCertificate);
    // Written whether true or false, so that the answer of an earlier handshake does not linger.
    SslContext_SetFlag(context, SslFlag_StepUpPending,
                       first && grants && context->suite->exportable);
}

int StartNewSession(SslContext* context) {
    AwaitStepUp(context);
    RETURN_IF_ERROR(Ssl_FailOnError(NameNewSession(context), context));
    RETURN_IF_ERROR(Ssl_SendHandshakeMessage(Ssl_EncodeServerHello, context));

    const KeyExchangeKind keyExchange = context->suite->keyExchange;
    if (KeyExchange_IsCertified(keyExchange)) {
        RETURN_IF_ERROR(Ssl_SendHandshakeMessage(Ssl_EncodeCertificate, context));
    } else {
        // An anonymous server may not ask who its client is.
        SslContext_SetFlag(context, SslFlag_RequestClientCertificate, false);
    }
    // The client needs a ServerKeyExchange when no certificate carries the key to use: in an
    // anonymous exchange, or when a temporary key stands in for the certificate's.
    if (keyExchange == KeyExchangeKind_DhAnon || Ssl_UsesTempKey(context)) {
        RETURN_IF_ERROR(Ssl_SendHandshakeMessage(Ssl_EncodeServerKeyExchange, context));
    }

    // Read only after the anonymous branch has cleared the flag; otherwise the server would wait
    // for a certificate that it may not request.
    const bool asks = SslContext_TestFlag(context, SslFlag_RequestClientCertificate);
    if (asks) {
        RETURN_IF_ERROR(Ssl_SendHandshakeMessage(Ssl_EncodeCertificateRequest, context));
        SslContext_SetFlag(context, SslFlag_CertificateRequested, true);
    }
    RETURN_IF_ERROR(Ssl_SendHandshakeMessage(Ssl_EncodeServerHelloDone, context));
    context->state = asks ? SslState_AwaitClientCertificate : SslState_AwaitClientKeyExchange;
    return 0;
}

int AfterClientHello(SslContext* context) {
    return SslContext_TestFlag(context, SslFlag_Resumed) ? ResumeSession(context)
                                                         : StartNewSession(context);
}

int AfterCertificate(SslContext* context) {
    // A no_certificate warning leads here too, with no chain. The flag then stays false, and no
    // CertificateVerify is awaited later.
    SslContext_SetFlag(context, SslFlag_ClientCertificateReceived, context->peerChain != nullptr);
    context->state = SslState_AwaitClientKeyExchange;
    return 0;
}

int AfterClientKeyExchange(SslContext* context) {
    // If this fails the state does not move on, so a ChangeCipherSpec is never awaited without
    // keys.
    RETURN_IF_ERROR(Ssl_EstablishKeys(context));
    context->state = SslContext_TestFlag(context, SslFlag_ClientCertificateReceived)
                         ? SslState_AwaitCertificateVerify
                         : SslState_AwaitChangeCipherSpec;
    return 0;
}

int AfterCertificateVerify(SslContext* context) {
    context->state = SslState_AwaitChangeCipherSpec;
    return 0;
}

bool Lists(ByteView list, const SuiteListForm& form, uint16_t id) {
    // The form gives the entry size and the mapping to a suite id, so one loop serves hellos of
    // different layouts. The list must hold whole entries, which the caller checks.
    for (ByteReader entries(list); !entries.AtEnd();) {
        if (form.toSuiteId(entries.Number(form.entrySize)) == id) return true;
    }
    return false;
}

}  // namespace

int Ssl_LookUpSession(ByteView list, const SuiteListForm& form, SslContext* context) {
    SslBuffer& entry = context->cachedEntry;
    // A failed fetch counts as a miss: the flag stays unset and a full handshake follows.
    if (SessionCache_Fetch(&entry, context) != 0) return 0;
    if (!Ssl_IsCachedSession(context)) return SessionCache_Remove(context);

    uint16_t suite = 0;
    RETURN_IF_ERROR(SessionEntry_GetSuite(entry.length, entry.data, &suite));
    // The entry itself is still good, so it stays in the cache for a later hello that does list
    // its suite.
    if (!Lists(list, form, suite)) return 0;
    SslContext_SetFlag(context, SslFlag_Resumed, true);
    // Must run after Ssl_NegotiateSuite, whose choice would otherwise overwrite the session's
    // suite.
    return Ssl_SelectSuite(suite, context);
}

int Ssl_AdvanceServerHandshake(uint32_t event, SslContext* context) {
    switch (event) {
        case HandshakeType_ClientHello: return AfterClientHello(context);
        case HandshakeType_Certificate: return AfterCertificate(context);
        case HandshakeType_ClientKeyExchange: return AfterClientKeyExchange(context);
        case HandshakeType_CertificateVerify: return AfterCertificateVerify(context);
        default: return 0;
    }
}
