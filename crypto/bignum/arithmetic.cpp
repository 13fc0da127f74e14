/*
 * Adds, subtracts, multiplies and shifts numbers in place or into a result, on 32-bit words with
 * the least significant first. Additions lengthen the number by a zero word for the carry and trim
 * it afterwards; subtractions report a borrow that outlives the top word as a negative result. The
 * three-operand sum and difference copy a into r and go on in place, so r must be neither operand.
 */
#include <algorithm>

#include "base/result.h"
#include "crypto/bignum/bignum.h"
#include "crypto/bignum/limbs.h"

namespace {

// Puts zero words on top of a until it has `count`.
int Extend(uint32_t count, BigNum& a) {
    // `count` must not be below a.used, or the fill would get a reversed range. Failed growth
    // leaves a empty.
    RETURN_IF_ERROR(BigNum_Grow(count, a));
    std::fill(a.words + a.used, a.words + count, 0);
    a.used = count;
    return 0;
}

// Adds `carry` at a word and lets it run upward. There must be a word that absorbs it.
void AddCarry(BigWord carry, uint32_t from, BigNum& a) {
    for (uint32_t i = from; carry != 0; ++i) carry = Words(a).Put(i, uint64_t{a.words[i]} + carry);
}

// Subtracts `borrow` at a word, lets it run upward and trims a.
int SubBorrow(BigWord borrow, uint32_t from, BigNum& a) {
    for (uint32_t i = from; borrow != 0 && i < a.used; ++i) {
        // A difference below zero wraps in 64 bits and fills the high half with ones, which the
        // mask turns into a borrow of 1: 0 - 1 stores 0xFFFFFFFF and borrows 1.
        borrow = Words(a).Put(i, uint64_t{a.words[i]} - borrow) & 1;
    }
    BigNum_Trim(a);
    return borrow != 0 ? BigNumError_Negative : 0;
}

}  // namespace

int BigNum_AddWord(BigWord word, BigNum& a) {
    RETURN_IF_ERROR(Extend(a.used + 1, a));
    AddCarry(word, 0, a);
    BigNum_Trim(a);
    return 0;
}

int BigNum_SubWord(BigWord word, BigNum& a) {
    return SubBorrow(word, 0, a);
}

int BigNum_AddInPlace(const BigNum& b, BigNum& a) {
    // Read before Extend, which changes b.used when b and a are the same number.
    const uint32_t count = b.used;
    RETURN_IF_ERROR(Extend(std::max(a.used, count) + 1, a));
    AddCarry(Limbs_Add(Words(b), count, Words(a)), count, a);
    BigNum_Trim(a);
    return 0;
}

int BigNum_SubInPlace(const BigNum& b, BigNum& a) {
    // Length alone decides here, so both numbers must be in normal form.
    if (b.used > a.used) return BigNumError_Negative;
    return SubBorrow(Limbs_Sub(Words(a), Words(b), b.used, Words(a)), b.used, a);
}

int BigNum_Add(const BigNum& a, const BigNum& b, BigNum& r) {
    RETURN_IF_ERROR(BigNum_Copy(a, r));
    return BigNum_AddInPlace(b, r);
}

int BigNum_Sub(const BigNum& a, const BigNum& b, BigNum& r) {
    RETURN_IF_ERROR(BigNum_Copy(a, r));
    return BigNum_SubInPlace(b, r);
}

void BigNum_MulAddWord(BigWord word, const BigNum& a, uint32_t aFrom, uint32_t count, BigNum& r,
                       uint32_t rFrom) {
    const BigWord carry = Limbs_MulAdd(word, Words(a).From(aFrom), count, Words(r).From(rFrom));
    AddCarry(carry, rFrom + count, r);
}

int BigNum_Mul(const BigNum& a, const BigNum& b, BigNum& r) {
    RETURN_IF_ERROR(BigNum_Clear(a.used + b.used, r));
    // Row i finds word i + a.used still zero, so its carry fits there and runs no further.
    for (uint32_t i = 0; i < b.used; ++i) BigNum_MulAddWord(b.words[i], a, 0, a.used, r, i);
    BigNum_Trim(r);
    return 0;
}

int BigNum_ShiftLeftWords(uint32_t count, BigNum& a) {
    // Zero stays one word; shifting it would leave zero words on top.
    if (count == 0 || BigNum_IsWord(0, a)) return 0;

    // A length that wraps around is one that no memory holds.
    const uint32_t length = std::min(count, UINT32_MAX - a.used) + a.used;
    RETURN_IF_ERROR(Extend(length, a));
    std::shift_right(a.words, a.words + length, count);
    std::fill_n(a.words, count, 0);
    return 0;
}

int BigNum_ShiftLeftBits(uint32_t count, BigNum& a) {
    RETURN_IF_ERROR(BigNum_ShiftLeftWords(count / kBigWordBits, a));
    const uint32_t bits = count % kBigWordBits;
    if (bits == 0) return 0;

    RETURN_IF_ERROR(Extend(a.used + 1, a));
    BigWord carry = 0;
    for (uint32_t i = 0; i < a.used; ++i) {
        // The bits pushed out of a word enter the next one: 0x80000001 shifted by 3 stores 8 and
        // carries 4.
        carry = Words(a).Put(i, uint64_t{a.words[i]} << bits | carry);
    }
    BigNum_Trim(a);
    return 0;
}

void BigNum_ShiftRightWords(uint32_t count, BigNum& a) {
    count = std::min(count, a.used);
    // With count equal to a.used this moves nothing, and the fill alone makes the number zero.
    std::shift_left(a.words, a.words + a.used, count);
    std::fill_n(a.words + (a.used - count), count, 0);
    BigNum_Trim(a);
}

void BigNum_ShiftRightBits(uint32_t count, BigNum& a) {
    BigNum_ShiftRightWords(count / kBigWordBits, a);
    for (uint32_t i = 0; i < a.used; ++i) {
        const uint64_t above = i + 1 < a.used ? a.words[i + 1] : 0;
        // Goes upward because word i needs word i + 1 unshifted.
        Words(a).Put(i, (above << kBigWordBits | a.words[i]) >> count % kBigWordBits);
    }
    BigNum_Trim(a);
}

void BigNum_ClearBit(uint32_t bit, BigNum& a) {
    if (bit / kBigWordBits >= a.used) return;
    a.words[bit / kBigWordBits] &= ~(BigWord{1} << bit % kBigWordBits);
    BigNum_Trim(a);
}
