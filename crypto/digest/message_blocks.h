// How a digest cuts its message into blocks.
#pragma once

#include <algorithm>
#include <array>

#include "base/bytes.h"
#include "crypto/object/toolkit_memory.h"

// Continues a message of which `buffer` holds the last `waiting` bytes. Each block that is
// completed goes to `compress`, straight from `data` where it can, and the rest is left in
// `buffer`.
template <size_t kBlockLength, typename Compress>
void MessageBlocks_Feed(std::array<uint8_t, kBlockLength>& buffer, size_t waiting, ByteView data,
                        Compress compress) {
    if (waiting != 0) {
        const size_t taken = std::min(kBlockLength - waiting, data.size());
        Toolkit_MemCopy(buffer.data() + waiting, data.data(), taken);
        if (waiting + taken < kBlockLength) return;
        compress(buffer.data());
        data = data.subspan(taken);
    }
    for (; data.size() >= kBlockLength; data = data.subspan(kBlockLength)) compress(data.data());
    Toolkit_MemCopy(buffer.data(), data.data(), data.size());
}

// What MD5 and SHA-1 put between a message of `count` bytes and its 64-bit length, so that the
// length ends a block: a one bit, then zeros.
inline ByteView MessageBlocks_Padding(uint64_t count) {
    static constexpr std::array<uint8_t, 64> kPadding = {0x80};
    return ByteView(kPadding).first(kPadding.size() - (count + sizeof count) % kPadding.size());
}
