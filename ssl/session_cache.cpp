/*
 * Keeps sessions in the program's cache and brings them back for a later handshake. Storing
 * encodes the context under the key that CacheKey picks; fetching asks the cache, tests age and
 * settings, and drops an entry that fails. The entry in `cachedEntry` is compared with the session
 * id to tell a resumed session from a new one, and restoring puts its secret, verdict and peer
 * chain into the context. Whatever reads an entry decodes its bytes again.
 */
#include "ssl/session_cache.h"

#include "base/memory.h"
#include "base/result.h"
#include "ssl/chain.h"
#include "ssl/context.h"

namespace {

// An entry is still good at an age of exactly 86400 seconds. The 64-bit type keeps the sum with
// the 32-bit `created` from wrapping.
constexpr int64_t kSessionLifetimeSeconds = 24 * 60 * 60;

// Empty while there is nothing to look up or to keep.
ByteView CacheKey(const SslContext* context) {
    if (!SslContext_TestFlag(context, SslFlag_Resumable)) return {};
    return SslContext_IsServer(context) ? context->sessionId.Bytes() : context->peerId.Bytes();
}

// Only the split between SSL 2.0 and the rest counts: a context set to SslVersion_Ssl3Only (101)
// accepts a session of SslVersion_Ssl3 (0x0300), though the numbers differ, and one set to
// SslVersion_Ssl2 refuses it.
bool MaySpeak(uint32_t sessionVersion, const SslContext* context) {
    if (context->version == SslVersion_Undetermined) return true;
    return (sessionVersion == SslVersion_Ssl2) == (context->version == SslVersion_Ssl2);
}

int CheckUsable(ByteView entry, SslContext* context) {
    Wiped<SessionEntry> session;
    RETURN_IF_ERROR(SessionEntry_Decode(entry, &session));
    if (session.header.created + kSessionLifetimeSeconds < Clock_Now()) return SslError_NoSession;
    return SessionCache_Match(context, entry);
}

}  // namespace

int Ssl_NewSessionId(SslContext* context) {
    SslBuffer_Free(&context->sessionId);
    RETURN_IF_ERROR(SslBuffer_Alloc(&context->sessionId, kNewSessionIdSize));
    return SslContext_FillRandom(context, context->sessionId.Bytes());
}

int SessionCache_Store(SslContext* context) {
    const ByteView key = CacheKey(context);
    if (key.empty()) return 0;

    ScopedBuffer entry;
    RETURN_IF_ERROR(SessionEntry_Encode(&entry, context));
    return context->cacheAddCallback(key.size(), key.data(), entry.length, entry.data,
                                     context->cacheData);
}

int SessionCache_Remove(SslContext* context) {
    const ByteView key = CacheKey(context);
    if (key.empty()) return 0;
    return context->cacheDeleteCallback(key.size(), key.data(), context->cacheData);
}

int SessionCache_Fetch(SslBuffer* entry, SslContext* context) {
    const ByteView key = CacheKey(context);
    if (key.empty()) return SslError_NoSession;

    ScopedBuffer found;
    context->cacheGetCallback(key.size(), key.data(), &found, context->cacheData);
    if (!found.data) return SslError_NoSession;

    if (CheckUsable(found.Bytes(), context) != 0) {
        SessionCache_Remove(context);
        return SslError_NoSession;
    }
    found.MoveTo(entry);
    return 0;
}

int SessionCache_Match(SslContext* context, ByteView entry) {
    Wiped<SessionEntry> session;
    RETURN_IF_ERROR(SessionEntry_Decode(entry, &session));
    CertificateHash localHash;
    RETURN_IF_ERROR(Ssl_HashLocalCertificate(context->localChain, localHash));

    // Suites are compared as bytes, so the same ones in another order don't match. Two contexts
    // without a certificate do match here, both hashes being zeros.
    const bool matches = MaySpeak(session.header.version, context) &&
                         Bytes_Equal(session.offeredSuites, context->offeredSuites.Bytes()) &&
                         session.header.localCertificateHash == localHash &&
                         session.header.flags == (context->flags & kSessionFlags);
    return matches ? 0 : SslError_NoSession;
}

bool Ssl_IsCachedSession(const SslContext* context) {
    const ByteView sessionId = context->sessionId.Bytes();
    Wiped<SessionEntry> session;
    // An empty id never counts, or an entry stored with a zero-length id would pass for the
    // session of a context that has none.
    return !sessionId.empty() && SessionEntry_Decode(context->cachedEntry.Bytes(), &session) == 0 &&
           Bytes_Equal(session.SessionId(), sessionId);
}

int Ssl_CheckResumedSuite(uint16_t suiteId, const SslContext* context) {
    if (!Ssl_IsCachedSession(context)) return 0;
    Wiped<SessionEntry> session;
    RETURN_IF_ERROR(SessionEntry_Decode(context->cachedEntry.Bytes(), &session));
    return session.header.suiteId == suiteId ? 0 : SslError_Protocol;
}

int Ssl_RestoreSession(uint32_t length, const uint8_t* entry, SslContext* context) {
    Wiped<SessionEntry> session;
    RETURN_IF_ERROR(SessionEntry_Decode({entry, length}, &session));
    // The version must be negotiated by now: a decoded entry holds 2 or 0x0300, so a context still
    // at 0, 100 or 101 fails here.
    if (session.header.version != context->version) return SslError_Protocol;

    if (context->version == SslVersion_Ssl2) {
        RETURN_IF_ERROR(Ssl_SelectSuite(session.header.suiteId, context));
    }
    context->masterSecret = session.header.masterSecret;
    context->chainResult = session.header.chainResult;
    // SessionEntry_GetChain appends, so the old chain has to go first or its certificates would
    // stay in front. The hooks come last because they judge the restored chain.
    CertificateList_Free(std::exchange(context->peerChain, nullptr));
    RETURN_IF_ERROR(SessionEntry_GetChain(session, context->trustedList, &context->peerChain));
    return Ssl_ApplyVerifyHooks(context->chainResult, context);
}

int Ssl_RestoreCachedSession(SslContext* context) {
    const ByteView entry = context->cachedEntry.Bytes();
    return Ssl_RestoreSession(entry.size(), entry.data(), context);
}
