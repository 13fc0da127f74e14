// The inner loops of the big numbers. They work on limbs: single words, or pairs of words where the
// processor multiplies those in one step.
#pragma once

#include <bit>
#include <cstring>

#include "crypto/bignum/bignum.h"

// DoubleLimb<Limb> holds the product of two limbs with two more limbs added.
#ifdef __SIZEOF_INT128__
using WideLimb = uint64_t;
template <typename Limb>
using DoubleLimb = std::conditional_t<sizeof(Limb) == sizeof(BigWord), uint64_t, __uint128_t>;
#else
using WideLimb = BigWord;
template <typename Limb>
using DoubleLimb = uint64_t;
#endif

static_assert(std::endian::native == std::endian::little, "a wide limb is its words in memory");

template <typename Limb>
constexpr uint32_t kWordsPerLimb = sizeof(Limb) / sizeof(BigWord);

template <typename Limb>
constexpr uint32_t kLimbBits = 8 * sizeof(Limb);

// Sees the words of a number as limbs.
template <typename Limb>
class Limbs {
public:
    explicit Limbs(const BigNum& number) : words_(number.words) {}

    Limb operator[](size_t index) const {
        Limb limb = 0;
        std::memcpy(&limb, From(index).words_, sizeof limb);
        return limb;
    }

    // Stores the low half of `value` and gives the high half.
    Limb Put(size_t index, DoubleLimb<Limb> value) {
        const auto low = static_cast<Limb>(value);
        std::memcpy(From(index).words_, &low, sizeof low);
        return static_cast<Limb>(value >> kLimbBits<Limb>);
    }

    Limbs From(size_t index) const { return Limbs(words_ + index * kWordsPerLimb<Limb>); }

    // The first limb's words, for code that reads and writes limbs itself.
    BigWord* Words() const { return words_; }

private:
    explicit Limbs(BigWord* words) : words_(words) {}

    BigWord* words_;
};

// r += a * factor over `count` limbs; gives the carry. Nearly all the time of RSA is spent here. It
// stays out of line so that it has the few registers of the 32-bit processor to itself.
template <typename Limb>
[[gnu::noinline]] Limb Limbs_MulAdd(Limb factor, const Limbs<Limb> a, size_t count, Limbs<Limb> r) {
    Limb carry = 0;
#pragma GCC unroll 8
    for (size_t i = 0; i < count; ++i) {
        carry = r.Put(i, DoubleLimb<Limb>{a[i]} * factor + r[i] + carry);
    }
    return carry;
}

// r -= a * factor over `count` limbs; gives what is still to be taken off above them.
template <typename Limb>
Limb Limbs_MulSub(Limb factor, const Limbs<Limb> a, size_t count, Limbs<Limb> r) {
    Limb borrow = 0;
    for (size_t i = 0; i < count; ++i) {
        const DoubleLimb<Limb> product = DoubleLimb<Limb>{a[i]} * factor + borrow;
        const auto low = static_cast<Limb>(product);
        const Limb word = r[i];
        r.Put(i, word - low);
        borrow = static_cast<Limb>(product >> kLimbBits<Limb>) + (word < low);
    }
    return borrow;
}

// r = a - b over `count` limbs; gives the borrow, 0 or 1. r may be a.
template <typename Limb>
Limb Limbs_Sub(const Limbs<Limb> a, const Limbs<Limb> b, size_t count, Limbs<Limb> r) {
    Limb borrow = 0;
    for (size_t i = 0; i < count; ++i) {
        borrow = r.Put(i, DoubleLimb<Limb>{a[i]} - b[i] - borrow) & 1;
    }
    return borrow;
}

// r += a over `count` limbs; gives the carry.
template <typename Limb>
Limb Limbs_Add(const Limbs<Limb> a, size_t count, Limbs<Limb> r) {
    Limb carry = 0;
    for (size_t i = 0; i < count; ++i) carry = r.Put(i, DoubleLimb<Limb>{r[i]} + a[i] + carry);
    return carry;
}

// The high n limbs of r and `overflow` above them hold a value below 2m; puts it mod m into the low
// n limbs. Whether m has to be taken off tells of the key, so both values are computed and a mask,
// not a branch, picks one.
template <typename Limb>
void Limbs_TakeOffModulus(const Limbs<Limb> m, size_t n, Limb overflow, Limbs<Limb> r) {
    const Limbs<Limb> high = r.From(n);
    const Limb keepHigh = overflow - Limbs_Sub(high, m, n, r);
    for (size_t i = 0; i < n; ++i) r.Put(i, (high[i] & keepHigh) | (r[i] & ~keepHigh));
}

// From x with x*m = -1 in its low bits, one that holds for twice as many bits.
template <typename Limb>
Limb RefineConstant(Limb x, Limb m) {
    return x * (2 + x * m);
}

using Words = Limbs<BigWord>;

// Makes r `count` words of zero, to be filled and then trimmed.
int BigNum_Clear(uint32_t count, BigNum& r);

// The end of a product that is kept as columns of 64-bit sums: `columnValue(k)` is column k's value
// without what the column below carries into it, and `carry` is what column n gets from below. Puts
// columns n to 2n - 1 into the high n words of r, then takes m off as Limbs_TakeOffModulus does.
template <typename ColumnValue>
void Limbs_FinishColumns(ColumnValue columnValue, uint64_t carry, const BigNum& m, BigNum& r) {
    const uint32_t n = m.used;
    for (uint32_t k = n; k < 2 * n; ++k) {
        const uint64_t value = columnValue(k) + carry;
        r.words[k] = static_cast<BigWord>(value);
        carry = value >> kBigWordBits;
    }
    Limbs_TakeOffModulus(Words(m), n, static_cast<BigWord>(carry), Words(r));
}
