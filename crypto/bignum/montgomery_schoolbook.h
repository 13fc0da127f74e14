// The Montgomery product as a whole product and then its reduction, a row at a time. The portable
// form and the MULX form share this schedule and differ in how they add one row.
#pragma once

#include "crypto/bignum/limbs.h"

// Adds factor * a to the `count` limbs of r, 1 or more, and gives the carry, as Limbs_MulAdd does.
template <typename Limb>
using MulAddRow = Limb (*)(Limb factor, Limbs<Limb> a, size_t count, Limbs<Limb> r);

template <typename Limb, MulAddRow<Limb> MulAdd>
void Schoolbook_Multiply(const Limbs<Limb> a, size_t aCount, const Limbs<Limb> b, size_t bCount,
                         Limbs<Limb> r) {
    for (size_t i = 0; i < aCount; ++i) r.Put(i + bCount, MulAdd(a[i], b, bCount, r.From(i)));
}

// Computes each cross product once; a second pass doubles their sum and adds the squares.
template <typename Limb, MulAddRow<Limb> MulAdd>
void Schoolbook_Square(const Limbs<Limb> a, size_t count, Limbs<Limb> r) {
    using Double = DoubleLimb<Limb>;
    for (size_t i = 0; i + 1 < count; ++i) {
        r.Put(i + count, MulAdd(a[i], a.From(i + 1), count - 1 - i, r.From(2 * i + 1)));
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
template <typename Limb, MulAddRow<Limb> MulAdd>
void Schoolbook_Reduce(const Limbs<Limb> m, size_t n, Limb constant, Limbs<Limb> r) {
    // Adding multiples of m clears the low half.
    Limbs<Limb> high = r.From(n);
    Limb overflow = 0;
    for (size_t i = 0; i < n; ++i) {
        const Limb carry = MulAdd(r[i] * constant, m, n, r.From(i));
        overflow = high.Put(i, DoubleLimb<Limb>{high[i]} + carry + overflow);
    }

    Limbs_TakeOffModulus(m, n, overflow, r);
}

// The product of a and b, or the square of a where they are one number, reduced. Every length
// must be a whole number of limbs, and r must be zero.
template <typename Limb, MulAddRow<Limb> MulAdd>
void Schoolbook_MontgomeryProduct(const BigNum& a, const BigNum& b, const BigNum& m,
                                  BigWord constant, BigNum& r) {
    using View = Limbs<Limb>;
    constexpr uint32_t kWords = kWordsPerLimb<Limb>;
    if (&a == &b) {
        Schoolbook_Square<Limb, MulAdd>(View(a), a.used / kWords, View(r));
    } else {
        Schoolbook_Multiply<Limb, MulAdd>(View(a), a.used / kWords, View(b), b.used / kWords,
                                          View(r));
    }
    Schoolbook_Reduce<Limb, MulAdd>(View(m), m.used / kWords,
                                    RefineConstant<Limb>(constant, View(m)[0]), View(r));
}

// Whether a number's words make whole wide limbs.
inline bool FillsWideLimbs(const BigNum& a) {
    return a.used % kWordsPerLimb<WideLimb> == 0;
}
