// The running hashes of the handshake messages. A context feeds three pairs with the same bytes;
// each serves one computation and is skipped from then on, so no hash state is ever copied.
#pragma once

#include <array>

#include "ssl/mac_spec.h"
#include "ssl/ssl.h"

struct HandshakeHashPair {
    SslBuffer md5;
    SslBuffer sha;
};

// An MD5 hash and then a SHA-1 hash: what SSL 3.0 signs, and the body of a Finished.
constexpr uint32_t kFinishedHashSize = kMd5DigestLength + kSha1DigestLength;
using FinishedHash = std::array<uint8_t, kFinishedHashSize>;

enum FinishedSender : uint32_t {
    FinishedSender_None = 0,             // for a CertificateVerify
    FinishedSender_Client = 0x434C4E54,  // "CLNT"
    FinishedSender_Server = 0x53525652,  // "SRVR"
};

// Both drop what was hashed before.
int HandshakeHash_Init(SslContext* context);
int HandshakeHash_InitPair(HandshakeHashPair* pair);

int HandshakeHash_Update(uint32_t length, const uint8_t* bytes, SslContext* context);
void HandshakeHash_Free(SslContext* context);

// The construction of RFC 6101, 5.6.9. It uses the pair up.
int Ssl_ComputeFinishedHash(FinishedHash& out, HandshakeHashPair* pair, FinishedSender sender,
                            SslContext* context);
