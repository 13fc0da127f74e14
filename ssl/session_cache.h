// Sessions kept for resumption, through the cache callbacks. Without SslFlag_Resumable nothing is
// stored, found or removed.
#pragma once

#include "ssl/ssl.h"

int SessionCache_Store(SslContext* context);
int SessionCache_Remove(SslContext* context);

// Fills an empty buffer with an entry that the context may resume, or gives SslError_NoSession.
int SessionCache_Fetch(SslBuffer* entry, SslContext* context);

// Fills an empty buffer with a copy of the id.
int SessionEntry_GetSessionId(uint32_t length, const uint8_t* entry, SslBuffer* out);
int SessionEntry_GetVersion(uint32_t length, const uint8_t* entry, uint32_t* version);

int Ssl_RestoreSession(uint32_t length, const uint8_t* entry, SslContext* context);
