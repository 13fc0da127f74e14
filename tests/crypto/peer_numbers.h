// The peer's integers, by which the tests judge ours.
#pragma once

#include <cryptopp/integer.h>

#include "crypto/crypto.h"
#include "tests/support/hex.h"

using CryptoPP::Integer;

inline Integer ToInteger(ByteView bytes) {
    return {bytes.data(), bytes.size()};
}

// In `length` bytes, or else in as few as it takes.
inline ByteVector ToBytes(const Integer& value, size_t length = 0) {
    ByteVector bytes(length != 0 ? length : value.MinEncodedSize());
    value.Encode(bytes.data(), bytes.size());
    return bytes;
}

// Lets so many checks pass and cancels at the next one.
struct CancelAfter : CancelContext {
    explicit CancelAfter(int checks) : CancelContext{Check, this}, left(checks) {}
    static int Check(void* handle) { return static_cast<CancelAfter*>(handle)->left-- <= 0; }

    int left;
};
