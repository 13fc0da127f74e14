// The form in which the cache callbacks hold a session. An entry may have lain in a file, so it is
// read as outside input: one that is short or damaged gives SslError_NoSession.
#pragma once

#include <array>

#include "ssl/context.h"

using CertificateHash = std::array<uint8_t, kSha1DigestLength>;

// The flags that must be the same when a session is resumed.
constexpr uint32_t kSessionFlags = SslFlag_Server | SslFlag_RequestClientCertificate;

// The start of an entry, in host byte order. The peer's certificates and the offered suites follow.
struct SessionHeader {
    uint32_t sessionIdLength;
    std::array<uint8_t, kMaxSessionIdSize> sessionId;
    uint32_t created;  // by Clock_Now; unsigned, so good until 2106
    uint32_t version;
    uint16_t suiteId;
    std::array<uint8_t, kMasterSecretSize> masterSecret;
    uint16_t zero;
    int32_t chainResult;
    CertificateHash localCertificateHash;
    uint32_t certificateCount;
    uint32_t offeredSuitesLength;
    uint32_t certificatesLength;
    uint32_t flags;
};

// An entry whose lengths have all been checked. The views refer to its bytes.
struct SessionEntry {
    SessionHeader header;
    ByteView certificates;
    ByteView offeredSuites;

    ByteView SessionId() const { return ByteView(header.sessionId).first(header.sessionIdLength); }
};

// Fills an empty buffer with the context's session.
int SessionEntry_Encode(SslBuffer* out, const SslContext* context);
int SessionEntry_Decode(ByteView bytes, SessionEntry* entry);

// Appends the peer's certificates to `chain`. Those stored as an index are borrowed from `trusted`.
int SessionEntry_GetChain(const SessionEntry& entry, const CertificateNode* trusted,
                          CertificateNode** chain);

// Fills an empty buffer with a copy of the id.
int SessionEntry_GetSessionId(uint32_t length, const uint8_t* entry, SslBuffer* out);
int SessionEntry_GetVersion(uint32_t length, const uint8_t* entry, uint32_t* version);
int SessionEntry_GetSuite(uint32_t length, const uint8_t* entry, uint16_t* suite);

// The SHA-1 hash of a chain's end entity; zeros for an empty chain.
int Ssl_HashLocalCertificate(CertificateNode* chain, CertificateHash& hash);
