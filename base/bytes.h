// Views of bytes, and big-endian numbers in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

using ByteView = std::span<const uint8_t>;
using ByteSpan = std::span<uint8_t>;

// Reads a big-endian number of `count` bytes, at most 4; 0 when `count` is 0.
uint32_t Bytes_GetBigEndian(const uint8_t* from, size_t count);

// Writes the low `count` bytes of `value` big-endian and gives the position after them.
uint8_t* Bytes_PutBigEndian(uint8_t* to, uint32_t value, size_t count);

// Same length and same bytes. For secrets use Mem_EqualInConstantTime.
bool Bytes_Equal(ByteView a, ByteView b);

// The same big-endian integer without its leading zero bytes; empty for zero.
ByteView Bytes_StripLeadingZeros(ByteView integer);

inline ByteView Bytes_OfText(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view Bytes_AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
