// The peer's MD5, for tests that work out what the toolkit derives with its own.
#pragma once

#include <cryptopp/md5.h>

#include "crypto/crypto.h"
#include "tests/support/hex.h"

inline ByteVector PeerMd5(std::initializer_list<ByteView> parts) {
    CryptoPP::Weak::MD5 hash;
    for (const ByteView part : parts) hash.Update(part.data(), part.size());
    ByteVector digest(kMd5DigestLength);
    hash.Final(digest.data());
    return digest;
}
