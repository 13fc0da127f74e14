// Sessions kept for resumption, through the cache callbacks. Without SslFlag_Resumable nothing is
// stored, found or removed.
#pragma once

#include "ssl/session_entry.h"
#include "ssl/ssl.h"

constexpr uint32_t kNewSessionIdSize = 16;

// Replaces `sessionId` by a random one. Without memory it is left empty.
int Ssl_NewSessionId(SslContext* context);

int SessionCache_Store(SslContext* context);
int SessionCache_Remove(SslContext* context);

// Fills an empty buffer with an entry that the context may resume, or gives SslError_NoSession. An
// entry that is expired, damaged or of other settings is removed from the cache.
int SessionCache_Fetch(SslBuffer* entry, SslContext* context);

// SslError_NoSession unless the entry was stored by a context with the same protocol, side, offer
// and certificate.
int SessionCache_Match(SslContext* context, ByteView entry);

// Whether `cachedEntry` holds the session that `sessionId` names.
bool Ssl_IsCachedSession(const SslContext* context);

// SslError_Protocol when the server resumes the cached session with a suite other than its own
// (RFC 6101, 5.6.1.3); 0 for a new session.
int Ssl_CheckResumedSuite(uint16_t suiteId, const SslContext* context);

// Gives the context the session's secret and the peer's chain, on which the hooks decide anew.
int Ssl_RestoreSession(uint32_t length, const uint8_t* entry, SslContext* context);
int Ssl_RestoreCachedSession(SslContext* context);
