// 32-bit words at any alignment, for the inner loops of the primitives: each of these compiles to
// one or two instructions.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little);

inline uint32_t Word_LoadLittleEndian(const uint8_t* from) {
    uint32_t word = 0;
    std::memcpy(&word, from, sizeof word);
    return word;
}

inline void Word_StoreLittleEndian(uint8_t* to, uint32_t word) {
    std::memcpy(to, &word, sizeof word);
}

inline uint32_t Word_LoadBigEndian(const uint8_t* from) {
    return __builtin_bswap32(Word_LoadLittleEndian(from));
}

inline void Word_StoreBigEndian(uint8_t* to, uint32_t word) {
    Word_StoreLittleEndian(to, __builtin_bswap32(word));
}
