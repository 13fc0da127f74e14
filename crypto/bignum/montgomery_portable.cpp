// The Montgomery product in plain C++: a whole product, then its reduction, on the widest words
// that the compiler multiplies.
#include <algorithm>

#include "crypto/bignum/limbs.h"
#include "crypto/bignum/montgomery_form.h"

namespace {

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

    Limbs_TakeOffModulus(m, n, overflow, r);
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

bool FillsWideLimbs(const BigNum& a) {
    return a.used % kWordsPerLimb<WideLimb> == 0;
}

void PortableProduct(const BigNum& a, const BigNum& b, const BigNum& m, BigWord constant, BigWord*,
                     BigNum& r) {
    std::fill_n(r.words, 2 * m.used, 0);
    if (FillsWideLimbs(a) && FillsWideLimbs(b) && FillsWideLimbs(m)) {
        MultiplyAndReduce<WideLimb>(a, b, m, constant, r);
    } else {
        MultiplyAndReduce<BigWord>(a, b, m, constant, r);
    }
}

bool RunsEverywhere() {
    return true;
}

uint32_t NoWork(uint32_t) {
    return 0;
}

}  // namespace

const MontgomeryForm kPortableMontgomery = {
    .name = "portable",
    .isAvailable = RunsEverywhere,
    .maxWords = UINT32_MAX,
    .workWords = NoWork,
    .product = PortableProduct,
};
