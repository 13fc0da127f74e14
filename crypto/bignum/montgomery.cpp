#include "base/result.h"
#include "crypto/bignum/bignum.h"
#include "crypto/bignum/limbs.h"

namespace {

// From x with x*m = -1 in its low bits, one that holds for twice as many bits.
template <typename Limb>
Limb RefineConstant(Limb x, Limb m) {
    return x * (2 + x * m);
}

template <typename Limb>
void Multiply(const Limbs<Limb> a, size_t aCount, const Limbs<Limb> b, size_t bCount,
              Limbs<Limb> r) {
    for (size_t i = 0; i < aCount; ++i) r.Put(i + bCount, Limbs_MulAdd(a[i], b, bCount, r.From(i)));
}

// Computes each cross product once; a second pass doubles their sum and adds the squares.
template <typename Limb>
void Square(const Limbs<Limb> a, size_t count, Limbs<Limb> r) {
    using Double = DoubleLimb<Limb>;
    for (size_t i = 0; i + 1 < count; ++i) {
        r.Put(i + count, Limbs_MulAdd(a[i], a.From(i + 1), count - 1 - i, r.From(2 * i + 1)));
    }
    Limb carry = 0;
    for (size_t i = 0; i < count; ++i) {
        const Double square = Double{a[i]} * a[i];
        const auto low = static_cast<Limb>(square);
        const auto high = static_cast<Limb>(square >> kLimbBits<Limb>);
        carry = r.Put(2 * i, Double{r[2 * i]} * 2 + low + carry);
        carry = r.Put(2 * i + 1, Double{r[2 * i + 1]} * 2 + high + carry);
    }
}

// Divides the 2n limbs of r by R modulo m, into its low n limbs.
template <typename Limb>
void Reduce(const Limbs<Limb> m, size_t n, Limb constant, Limbs<Limb> r) {
    // Adding multiples of m clears the low half.
    Limbs<Limb> high = r.From(n);
    Limb overflow = 0;
    for (size_t i = 0; i < n; ++i) {
        const Limb carry = Limbs_MulAdd<Limb>(r[i] * constant, m, n, r.From(i));
        overflow = high.Put(i, DoubleLimb<Limb>{high[i]} + carry + overflow);
    }

    // What is left is below 2m. Whether m has to be taken off tells of the key, so both values are
    // computed and a mask, not a branch, picks one.
    const Limb keepHigh = overflow - Limbs_Sub(high, m, n, r);
    for (size_t i = 0; i < n; ++i) r.Put(i, (high[i] & keepHigh) | (r[i] & ~keepHigh));
}

// Every length must be a whole number of limbs, and r must be zero.
template <typename Limb>
void MultiplyAndReduce(const BigNum& a, const BigNum& b, const BigNum& m, BigWord constant,
                       BigNum& r) {
    using View = Limbs<Limb>;
    constexpr uint32_t kWords = kWordsPerLimb<Limb>;
    if (&a == &b) {
        Square(View(a), a.used / kWords, View(r));
    } else {
        Multiply(View(a), a.used / kWords, View(b), b.used / kWords, View(r));
    }
    Reduce(View(m), m.used / kWords, RefineConstant<Limb>(constant, View(m)[0]), View(r));
}

bool IsOdd(const BigNum& a) {
    return a.used != 0 && a.words[0] % 2 != 0;
}

bool FillsWideLimbs(const BigNum& a) {
    return a.used % kWordsPerLimb<WideLimb> == 0;
}

}  // namespace

int BigNum_MontgomeryConstant(const BigNum& m, BigWord* constant) {
    if (!IsOdd(m)) return BigNumError_BadModulus;

    *constant = 1;
    for (uint32_t goodBits = 1; goodBits < kBigWordBits; goodBits *= 2) {
        *constant = RefineConstant(*constant, m.words[0]);
    }
    return 0;
}

int BigNum_ToMontgomery(const BigNum& a, const BigNum& m, BigNum& r) {
    if (BigNum_Compare(a, m) >= 0) return BigNumError_NotBelowModulus;

    BigNum shifted;
    RETURN_IF_ERROR(BigNum_Copy(a, shifted));
    RETURN_IF_ERROR(BigNum_ShiftLeftWords(m.used, shifted));
    return BigNum_Mod(shifted, m, r);
}

int BigNum_MontMul(const BigNum& a, const BigNum& b, const BigNum& m, BigWord constant, BigNum& r) {
    if (!IsOdd(m)) return BigNumError_BadModulus;
    if (a.used > m.used || b.used > m.used) return BigNumError_NotBelowModulus;

    RETURN_IF_ERROR(BigNum_Clear(2 * m.used, r));
    if (FillsWideLimbs(a) && FillsWideLimbs(b) && FillsWideLimbs(m)) {
        MultiplyAndReduce<WideLimb>(a, b, m, constant, r);
    } else {
        MultiplyAndReduce<BigWord>(a, b, m, constant, r);
    }
    r.used = m.used;
    BigNum_Trim(r);
    return 0;
}

int BigNum_MontSquare(const BigNum& a, const BigNum& m, BigWord constant, BigNum& r) {
    return BigNum_MontMul(a, a, m, constant, r);
}

int BigNum_FromMontgomery(const BigNum& a, const BigNum& m, BigWord constant, BigNum& r) {
    BigNum one;
    RETURN_IF_ERROR(BigNum_SetWord(1, one));
    return BigNum_MontMul(one, a, m, constant, r);
}
