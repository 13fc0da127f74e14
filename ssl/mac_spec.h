// The hashes behind record MACs, handshake hashes and key derivation.
#pragma once

#include <array>
#include <initializer_list>

#include "base/bytes.h"
#include "crypto/crypto.h"
#include "ssl/ssl.h"

constexpr uint32_t kMaxDigestLength = kSha1DigestLength;

// Each operation works on a cell of `contextSize` bytes that the caller provides.
struct MacSpec {
    uint32_t contextSize;
    uint32_t digestSize;
    uint32_t padSize;
    int (*init)(uint32_t size, uint8_t* cell);
    int (*update)(uint32_t size, uint8_t* cell, uint32_t length, const uint8_t* data);
    // Leaves the hash reset and usable.
    int (*final)(uint32_t size, uint8_t* cell, uint32_t capacity, uint8_t* output);
    int (*finalAndFree)(uint32_t size, uint8_t* cell, uint32_t capacity, uint8_t* output);
    int (*free)(uint32_t size, uint8_t* cell);
};

extern const MacSpec kNullMacSpec;
extern const MacSpec kMd5MacSpec;
extern const MacSpec kSha1MacSpec;

// Fills any slot of a null specification.
template <typename... Arguments>
int Ssl_NoOp(Arguments...) {
    return 0;
}

// The pads of RFC 6101, 5.2.3.1, of which a hash takes its first `padSize` bytes.
struct MacPads {
    std::array<uint8_t, 48> inner;
    std::array<uint8_t, 48> outer;
};

constexpr MacPads MacPads_Init() {
    MacPads pads{};
    pads.inner.fill(0x36);
    pads.outer.fill(0x5C);
    return pads;
}

inline constexpr MacPads kMacPads = MacPads_Init();

inline ByteView MacSpec_InnerPad(const MacSpec* spec) {
    return ByteView(kMacPads.inner).first(spec->padSize);
}

inline ByteView MacSpec_OuterPad(const MacSpec* spec) {
    return ByteView(kMacPads.outer).first(spec->padSize);
}

// A running hash in a buffer of its own. A failure leaves the buffer empty, and an empty one may be
// freed.
int MacSpec_NewContext(const MacSpec* spec, SslBuffer* hash);
int MacSpec_Update(const MacSpec* spec, SslBuffer* hash, std::initializer_list<ByteView> pieces);
void MacSpec_FreeContext(const MacSpec* spec, SslBuffer* hash);

// Hashes the pieces one after another into the front of `digest`, which may be one of them.
int MacSpec_Hash(const MacSpec* spec, std::initializer_list<ByteView> pieces, ByteSpan digest);

// Compares a MAC, a hash or a nonce with the one expected, in a time that does not depend on where
// they differ. Any difference, in length too, is SslError_Protocol.
int Ssl_CheckProof(ByteView received, ByteView expected);
