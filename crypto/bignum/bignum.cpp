/*
 * Owns the storage of big numbers, converts them from and to big-endian bytes, and measures and
 * compares them. Results are built by BigNum_Clear, which reserves and zeroes the words that its
 * caller then fills. Lengths and comparisons look at the top word or the word count first, so they
 * depend on normal form, which BigNum_Trim restores after a conversion.
 */
#include "crypto/bignum/bignum.h"

#include <algorithm>
#include <utility>

#include "base/result.h"
#include "crypto/bignum/limbs.h"
#include "crypto/object/method.h"
#include "crypto/object/toolkit_memory.h"

namespace {

// The byte with this significance; zero above the top.
uint8_t ByteAt(uint32_t index, const BigNum& a) {
    // Byte 5, for example, is bits 8 to 15 of word 1.
    const uint32_t word = index / sizeof(BigWord);
    if (word >= a.used) return 0;
    return static_cast<uint8_t>(a.words[word] >> (8 * (index % sizeof(BigWord))));
}

}  // namespace

int BigNum_MapError(int code) {
    if (code < BigNumError_NoMemory || code > BigNumError_DoesNotFit) return code;
    switch (code) {
        case BigNumError_NoMemory: return MethodError_NoMemory;
        case BigNumError_BadModulus: return MethodError_BadModulus;
        case BigNumError_DoesNotFit: return MethodError_OutputTooSmall;
        default: return MethodError_BadData;
    }
}

BigNum::~BigNum() {
    BigNum_Free(*this);
}

void BigNum_Init(BigNum& a) {
    a.capacity = 0;
    a.used = 0;
    a.words = nullptr;
}

void BigNum_Free(BigNum& a) {
    Toolkit_Free(a.words);
    BigNum_Init(a);
}

int BigNum_Grow(uint32_t capacity, BigNum& a) {
    if (capacity <= a.capacity) return 0;

    // The limit is 134217727 words, whose bit count still fits 32 bits, even with the 7 that
    // BigNum_ByteLength adds.
    const bool addressable = capacity <= UINT32_MAX / kBigWordBits;  // so that bits can be counted
    void* words = addressable ? Toolkit_Realloc(a.words, capacity * sizeof(BigWord)) : nullptr;
    if (!words) {
        BigNum_Free(a);
        return BigNumError_NoMemory;
    }
    // `used` stays as it was and the added words are not set; Extend and BigNum_Clear fill them.
    a.words = static_cast<BigWord*>(words);
    a.capacity = capacity;
    return 0;
}

int BigNum_Reserve(uint32_t capacity, BigNum& a) {
    // Freeing first spares the reallocation from carrying over a value that is not needed.
    if (capacity > a.capacity) BigNum_Free(a);
    return BigNum_Grow(capacity, a);
}

int BigNum_Clear(uint32_t count, BigNum& r) {
    // A count of 0 still gives one word, so an empty number is copied as zero and empty input is
    // read as zero.
    count = std::max(count, 1u);
    RETURN_IF_ERROR(BigNum_Reserve(count, r));
    std::fill_n(r.words, count, 0);
    r.used = count;
    return 0;
}

int BigNum_Copy(const BigNum& from, BigNum& to) {
    RETURN_IF_ERROR(BigNum_Clear(from.used, to));
    std::copy_n(from.words, from.used, to.words);
    return 0;
}

int BigNum_SetWord(BigWord word, BigNum& r) {
    RETURN_IF_ERROR(BigNum_Clear(1, r));
    r.words[0] = word;
    return 0;
}

int BigNum_FromBytes(ByteView bytes, BigNum& r) {
    const size_t count = (bytes.size() + sizeof(BigWord) - 1) / sizeof(BigWord);
    RETURN_IF_ERROR(BigNum_Clear(static_cast<uint32_t>(count), r));
    for (size_t i = 0; i < count; ++i) {
        // Takes words from the end, so only the last group can be short: 01 02 03 04 05 gives
        // 0x02030405, then 0x01.
        const ByteView group = bytes.last(std::min(bytes.size(), sizeof(BigWord)));
        r.words[i] = Bytes_GetBigEndian(group.data(), group.size());
        bytes = bytes.first(bytes.size() - group.size());
    }
    BigNum_Trim(r);
    return 0;
}

int BigNum_ToBytes(const BigNum& a, uint32_t room, uint32_t* length, uint8_t* out) {
    if (a.used > 1 && a.words[a.used - 1] == 0) return BigNumError_NotNormal;
    // Tested here too, so that a lack of room is reported as NoRoom, not as DoesNotFit.
    if (BigNum_ByteLength(a) > room) return BigNumError_NoRoom;
    return BigNum_ToBytesFixed(a, BigNum_ByteLength(a), room, length, out);
}

int BigNum_ToBytesFixed(const BigNum& a, uint32_t length, uint32_t room, uint32_t* written,
                        uint8_t* out) {
    if (room < length || BigNum_ByteLength(a) > length) return BigNumError_DoesNotFit;
    for (uint32_t i = 0; i < length; ++i) out[i] = ByteAt(length - 1 - i, a);
    *written = length;
    return 0;
}

uint64_t Bytes_BitLength(ByteView bytes) {
    const ByteView digits = Bytes_StripLeadingZeros(bytes);
    // For 00 01 00 the digits are 01 00, which gives 16 - 7 = 9 bits.
    return digits.empty() ? 0 : uint64_t{8} * digits.size() - std::countl_zero(digits.front());
}

uint32_t BigNum_BitLength(const BigNum& a) {
    if (a.used == 0) return 0;
    // Setting the lowest bit makes zero count as one bit and changes no other length.
    return a.used * kBigWordBits - std::countl_zero(a.words[a.used - 1] | 1);
}

uint32_t BigNum_ByteLength(const BigNum& a) {
    return (BigNum_BitLength(a) + 7) / 8;
}

bool BigNum_IsWord(BigWord word, const BigNum& a) {
    return a.used == 0 ? word == 0 : a.used == 1 && a.words[0] == word;
}

int BigNum_Compare(const BigNum& a, const BigNum& b) {
    // An empty number therefore ranks below zero, although BigNum_IsWord takes both for zero.
    if (a.used != b.used) return a.used > b.used ? 1 : -1;
    for (uint32_t i = a.used; i-- > 0;) {
        if (a.words[i] != b.words[i]) return a.words[i] > b.words[i] ? 1 : -1;
    }
    return 0;
}
