#pragma once

#include "base/bytes.h"

// The bounds-checked cursor through which all outside bytes are read; numbers are big-endian.
//
// A read past the end gives zero or an empty view and fails the reader for good. So a parser reads
// a whole layout and asks once, with Ok() or Finished(), before it uses what it read.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : rest_(bytes) {}
    ByteReader(const uint8_t* data, size_t length) : rest_(data, length) {}

    ByteView Bytes(size_t count) {
        if (count > rest_.size()) {
            ok_ = false;
            rest_ = {};
            return {};
        }
        const ByteView taken = rest_.first(count);
        rest_ = rest_.subspan(count);
        return taken;
    }
    ByteView Rest() { return Bytes(rest_.size()); }

    // A number of `width` bytes, at most 4.
    uint32_t Number(size_t width) {
        const ByteView bytes = Bytes(width);
        return Bytes_GetBigEndian(bytes.data(), bytes.size());
    }
    uint8_t U8() { return static_cast<uint8_t>(Number(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Number(2)); }
    uint32_t U24() { return Number(3); }
    uint32_t U32() { return Number(4); }

    // A length of so many bits, then that many bytes.
    ByteView Vector8() { return Bytes(U8()); }
    ByteView Vector16() { return Bytes(U16()); }
    ByteView Vector24() { return Bytes(U24()); }
    ByteView Vector32() { return Bytes(U32()); }

    // The unread bytes, which stay unread.
    ByteView Peek() const { return rest_; }
    size_t Remaining() const { return rest_.size(); }
    bool AtEnd() const { return rest_.empty(); }  // also true once the reader has failed

    bool Ok() const { return ok_; }
    bool Finished() const { return ok_ && rest_.empty(); }

private:
    ByteView rest_;
    bool ok_ = true;
};
