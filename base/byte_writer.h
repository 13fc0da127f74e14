#pragma once

#include "base/bytes.h"
#include "base/memory.h"

// The counterpart of ByteReader: a bounds-checked cursor that fills room which the caller provides.
//
// A write past the end, or a number too large for its width, fails the writer for good. So an
// encoder writes a whole layout and asks once, with Ok() or Finished().
class ByteWriter {
public:
    explicit ByteWriter(ByteSpan room) : room_(room) {}

    // The next `count` bytes for the caller to fill; empty when the writer fails.
    ByteSpan Reserve(size_t count) {
        ok_ = ok_ && count <= room_.size() - used_;
        if (!ok_) return {};
        used_ += count;
        return room_.subspan(used_ - count, count);
    }

    void Bytes(ByteView bytes) {
        const ByteSpan to = Reserve(bytes.size());
        Mem_Copy(to.data(), bytes.data(), to.size());
    }

    // A number of `width` bytes, at most 4.
    void Number(uint64_t value, size_t width) {
        ok_ = ok_ && value >> (8 * width) == 0;
        const ByteSpan to = Reserve(width);
        Bytes_PutBigEndian(to.data(), static_cast<uint32_t>(value), to.size());
    }
    void U8(uint64_t value) { Number(value, 1); }
    void U16(uint64_t value) { Number(value, 2); }
    void U24(uint64_t value) { Number(value, 3); }
    void U32(uint64_t value) { Number(value, 4); }

    // A length of so many bits, then the bytes.
    void Vector8(ByteView bytes) { Vector(bytes, 1); }
    void Vector16(ByteView bytes) { Vector(bytes, 2); }
    void Vector24(ByteView bytes) { Vector(bytes, 3); }
    void Vector32(ByteView bytes) { Vector(bytes, 4); }

    ByteSpan Written() const { return room_.first(used_); }

    bool Ok() const { return ok_; }
    bool Finished() const { return ok_ && used_ == room_.size(); }

private:
    void Vector(ByteView bytes, size_t width) {
        Number(bytes.size(), width);
        Bytes(bytes);
    }

    ByteSpan room_;
    size_t used_ = 0;
    bool ok_ = true;
};
