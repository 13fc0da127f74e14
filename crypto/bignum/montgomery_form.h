// The forms of the Montgomery product. Each computes the same function of its operands; they differ
// in the processors that run them and in how fast. One is chosen when the program starts.
#pragma once

#include <span>

#include "crypto/bignum/bignum.h"

// r = a*b/R mod m, for a and b below m, m odd and R = 2^(32n) with n = m.used. `constant` is
// -1/m mod 2^32. a and b may be the same number, and may have fewer words than m. r is none of
// them and has room for 2n words; the form writes the n low words and leaves the rest unspecified.
// `work` has the words that the form asks for. They are zero before the first product in them, and
// keep what the form leaves there from one product to the next with a modulus of the same length.
// Whether m is taken off at the end shows neither in the time nor in the memory that is touched.
using MontgomeryProduct = void (*)(const BigNum& a, const BigNum& b, const BigNum& m,
                                   BigWord constant, BigWord* work, BigNum& r);

struct MontgomeryForm {
    const char* name;
    bool (*isAvailable)();  // whether this processor runs it
    uint32_t maxWords;      // the longest modulus it takes
    uint32_t (*workWords)(uint32_t modulusWords);
    MontgomeryProduct product;
};

extern const MontgomeryForm kPortableMontgomery;
extern const MontgomeryForm kSse2Montgomery;
extern const MontgomeryForm kAvx2Montgomery;
extern const MontgomeryForm kMulxMontgomery;

// Every form, the one to prefer first. The portable form runs everywhere and takes any length.
std::span<const MontgomeryForm* const> Montgomery_Forms();

// The first available form in that order, chosen once.
const MontgomeryForm& Montgomery_ChosenForm();

// BigNum_MontMul, in a work area that the caller keeps for a run of products with one modulus, so
// that it is allocated once. It holds copies of the operands until it is freed. A modulus longer
// than the form takes goes to the portable form.
int BigNum_MontMulIn(BigNum& work, const BigNum& a, const BigNum& b, const BigNum& m,
                     BigWord constant, BigNum& r,
                     const MontgomeryForm& preferred = Montgomery_ChosenForm());

// BigNum_FromMontgomery in such a work area.
int BigNum_FromMontgomeryIn(BigNum& work, const BigNum& a, const BigNum& m, BigWord constant,
                            BigNum& r, const MontgomeryForm& preferred = Montgomery_ChosenForm());

// The form that takes products with m: the preferred one, or the portable form where m is longer
// than the preferred one takes.
const MontgomeryForm& Montgomery_FormFor(const MontgomeryForm& preferred, const BigNum& m);

// Makes `work` the work area of the form's products with a modulus of m's length, unless it is.
int Montgomery_PrepareWork(const MontgomeryForm& form, const BigNum& m, BigNum& work);

// BigNum_MontMulIn without its checks, for a run of products that the caller has set up once: the
// form is Montgomery_FormFor(m), `work` is prepared for it, a and b are below m, and r has room for
// 2n words. Between two products of an exponentiation the checks would cost a few percent.
inline void Montgomery_ProductIn(const MontgomeryForm& form, BigNum& work, const BigNum& a,
                                 const BigNum& b, const BigNum& m, BigWord constant, BigNum& r) {
    form.product(a, b, m, constant, work.words, r);
    r.used = m.used;
    BigNum_Trim(r);
}

// BigNum_ModExp with the products of the given form.
int BigNum_ModExpBy(const MontgomeryForm& form, const BigNum& base, const BigNum& exponent,
                    const BigNum& modulus, BigNum& result, const CancelContext* cancel);
