// Montgomery form and its product, done by the fastest form that the processor runs.
#include <algorithm>
#include <array>

#include "base/result.h"
#include "crypto/bignum/bignum.h"
#include "crypto/bignum/limbs.h"
#include "crypto/bignum/montgomery_form.h"

namespace {

using FormOrder = std::array<const MontgomeryForm*, 4>;

// Where the compiler multiplies 64-bit words, the forms on 64-bit limbs do better than the vector
// forms: each of their products does the work of four of theirs.
constexpr bool kHasWideLimbs = sizeof(WideLimb) > sizeof(BigWord);
constexpr FormOrder kForms =
    kHasWideLimbs
        ? FormOrder{&kMulxMontgomery, &kPortableMontgomery, &kAvx2Montgomery, &kSse2Montgomery}
        : FormOrder{&kAvx2Montgomery, &kSse2Montgomery, &kMulxMontgomery, &kPortableMontgomery};

const MontgomeryForm& ChooseForm() {
    // The order of kForms is the order of preference: the first form that is available wins.
    for (const MontgomeryForm* form : kForms) {
        if (form->isAvailable()) return *form;
    }
    return kPortableMontgomery;
}

bool IsOdd(const BigNum& a) {
    // An empty number has no word to read, so its length is tested first.
    return a.used != 0 && a.words[0] % 2 != 0;
}

}  // namespace

std::span<const MontgomeryForm* const> Montgomery_Forms() {
    return kForms;
}

const MontgomeryForm& Montgomery_ChosenForm() {
    // A local static is set up once, on the first call, even when several threads arrive together.
    static const MontgomeryForm& chosen = ChooseForm();
    return chosen;
}

int BigNum_MontgomeryConstant(const BigNum& m, BigWord* constant) {
    if (!IsOdd(m)) return BigNumError_BadModulus;

    *constant = 1;
    // For odd m, 1 is right in its lowest bit, and five rounds double that to 32 bits. With m = 3
    // the constant goes 1, 5, 85, and 85 * 3 = 255 is -1 mod 256.
    for (uint32_t goodBits = 1; goodBits < kBigWordBits; goodBits *= 2) {
        *constant = RefineConstant(*constant, m.words[0]);
    }
    return 0;
}

int BigNum_ToMontgomery(const BigNum& a, const BigNum& m, BigNum& r) {
    if (BigNum_Compare(a, m) >= 0) return BigNumError_NotBelowModulus;

    BigNum shifted;  // a * R
    RETURN_IF_ERROR(BigNum_Clear(m.used + a.used, shifted));
    // Moving a up by n words multiplies it by R. With m = 7, R mod m is 4, so 3 stands as 12 mod 7
    // = 5.
    std::copy_n(a.words, a.used, shifted.words + m.used);
    // A zero a leaves only zero words, which the division would otherwise take for a number longer
    // than m.
    BigNum_Trim(shifted);
    return BigNum_Mod(shifted, m, r);
}

int BigNum_MontMulIn(BigNum& work, const BigNum& a, const BigNum& b, const BigNum& m,
                     BigWord constant, BigNum& r, const MontgomeryForm& preferred) {
    if (!IsOdd(m)) return BigNumError_BadModulus;
    // Compares lengths only; that the values are below m is up to the caller.
    if (a.used > m.used || b.used > m.used) return BigNumError_NotBelowModulus;

    const MontgomeryForm& form = Montgomery_FormFor(preferred, m);
    // The product needs room for 2n words, though its value takes n.
    if (r.capacity < 2 * m.used) RETURN_IF_ERROR(BigNum_Reserve(2 * m.used, r));
    RETURN_IF_ERROR(Montgomery_PrepareWork(form, m, work));
    Montgomery_ProductIn(form, work, a, b, m, constant, r);
    return 0;
}

const MontgomeryForm& Montgomery_FormFor(const MontgomeryForm& preferred, const BigNum& m) {
    return m.used <= preferred.maxWords ? preferred : kPortableMontgomery;
}

int Montgomery_PrepareWork(const MontgomeryForm& form, const BigNum& m, BigNum& work) {
    const uint32_t workWords = form.workWords(m.used);
    // Work that already has this length is kept without being zeroed again, so a run of products
    // sets it up once. `used` serves as that mark here, so work must not be trimmed.
    if (work.used == workWords) return 0;

    RETURN_IF_ERROR(BigNum_Reserve(workWords, work));
    std::fill_n(work.words, workWords, 0);
    work.used = workWords;
    return 0;
}

int BigNum_MontMul(const BigNum& a, const BigNum& b, const BigNum& m, BigWord constant, BigNum& r) {
    // Allocated anew for each call; a run of products should share one work number through
    // BigNum_MontMulIn.
    BigNum work;
    return BigNum_MontMulIn(work, a, b, m, constant, r);
}

int BigNum_MontSquare(const BigNum& a, const BigNum& m, BigWord constant, BigNum& r) {
    return BigNum_MontMul(a, a, m, constant, r);
}

int BigNum_FromMontgomery(const BigNum& a, const BigNum& m, BigWord constant, BigNum& r) {
    BigNum work;
    return BigNum_FromMontgomeryIn(work, a, m, constant, r);
}

int BigNum_FromMontgomeryIn(BigNum& work, const BigNum& a, const BigNum& m, BigWord constant,
                            BigNum& r, const MontgomeryForm& preferred) {
    BigNum one;
    RETURN_IF_ERROR(BigNum_SetWord(1, one));
    // A Montgomery product divides by R, so multiplying by a plain 1 takes a*R back to a. With m =
    // 7, 5 becomes 5 / 4 = 5 * 2 = 3 mod 7.
    return BigNum_MontMulIn(work, one, a, m, constant, r, preferred);
}
