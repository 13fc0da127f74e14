// Long division, and the modular arithmetic that rests on it.
#include <algorithm>
#include <bit>

#include "base/result.h"
#include "crypto/bignum/bignum.h"
#include "crypto/bignum/limbs.h"

namespace {

// Never too small, and at most two too large when the divisor's top bit is set.
BigWord EstimateDigit(BigWord high, BigWord low, BigWord divisorTop) {
    if (high >= divisorTop) return ~BigWord{0};
    return static_cast<BigWord>((uint64_t{high} << kBigWordBits | low) / divisorTop);
}

// Divides a window of one word more than the divisor, whose quotient fits one word, and leaves the
// remainder in it.
BigWord DivideWindow(Words window, const BigNum& divisor) {
    const uint32_t n = divisor.used;
    BigWord digit = EstimateDigit(window[n], window[n - 1], divisor.words[n - 1]);
    const BigWord borrow = Limbs_MulSub(digit, Words(divisor), n, window);

    // An estimate that is too large leaves the window below zero, as a wrapped top word.
    bool negative = window[n] < borrow;
    window.Put(n, uint64_t{window[n]} - borrow);
    for (; negative; --digit) {
        const BigWord carry = Limbs_Add(Words(divisor), n, window);
        negative = window.Put(n, uint64_t{window[n]} + carry) == 0;
    }
    return digit;
}

// r = a * 2^scale, for a scale below a word, in a word more than a has.
int Scale(const BigNum& a, uint32_t scale, BigNum& r) {
    RETURN_IF_ERROR(BigNum_Clear(a.used + 1, r));
    BigNum_MulAddWord(BigWord{1} << scale, a, 0, a.used, r, 0);
    return 0;
}

// Euclid's algorithm with the coefficient of a alone: x below b with a*x = gcd (mod b).
int FindCoefficient(const BigNum& a, const BigNum& b, BigNum& x, BigNum& gcd) {
    BigNum next, quotient, scratch;
    RETURN_IF_ERROR(BigNum_Copy(b, gcd));
    RETURN_IF_ERROR(BigNum_Mod(a, b, next));

    // The coefficients of gcd and of next, as magnitudes. Their signs alternate, so taking a
    // multiple of one from the other adds the magnitudes.
    BigNum previous, current;
    RETURN_IF_ERROR(BigNum_SetWord(0, previous));
    RETURN_IF_ERROR(BigNum_SetWord(1, current));
    bool previousIsNegative = true;

    while (!BigNum_IsWord(0, next)) {
        RETURN_IF_ERROR(BigNum_DivMod(gcd, next, quotient, scratch));
        BigNum_Swap(gcd, next);
        BigNum_Swap(next, scratch);

        RETURN_IF_ERROR(BigNum_Mul(quotient, current, scratch));
        RETURN_IF_ERROR(BigNum_AddInPlace(scratch, previous));
        BigNum_Swap(previous, current);
        previousIsNegative = !previousIsNegative;
    }
    return previousIsNegative ? BigNum_ModSub(b, previous, b, x) : BigNum_Copy(previous, x);
}

}  // namespace

int BigNum_DivMod(const BigNum& a, const BigNum& divisor, BigNum& quotient, BigNum& remainder) {
    if (BigNum_IsWord(0, divisor)) return BigNumError_DivisionByZero;
    if (BigNum_Compare(a, divisor) < 0) {
        RETURN_IF_ERROR(BigNum_SetWord(0, quotient));
        return BigNum_Copy(a, remainder);
    }

    // Scaling both sides until the divisor's top bit is set makes the estimates close.
    const uint32_t scale = std::countl_zero(divisor.words[divisor.used - 1]);
    BigNum scaledDivisor;
    RETURN_IF_ERROR(Scale(divisor, scale, scaledDivisor));
    BigNum_Trim(scaledDivisor);
    RETURN_IF_ERROR(Scale(a, scale, remainder));

    RETURN_IF_ERROR(BigNum_Clear(remainder.used - divisor.used, quotient));
    for (uint32_t i = quotient.used; i-- > 0;) {
        quotient.words[i] = DivideWindow(Words(remainder).From(i), scaledDivisor);
    }
    BigNum_Trim(quotient);
    BigNum_ShiftRightBits(scale, remainder);
    return 0;
}

int BigNum_Mod(const BigNum& a, const BigNum& m, BigNum& r) {
    if (BigNum_IsWord(0, m)) return BigNumError_BadModulus;
    BigNum quotient;
    return BigNum_DivMod(a, m, quotient, r);
}

int BigNum_ModSub(const BigNum& a, const BigNum& b, const BigNum& m, BigNum& r) {
    const bool negative = BigNum_Compare(a, b) < 0;
    BigNum distance;
    RETURN_IF_ERROR(negative ? BigNum_Sub(b, a, distance) : BigNum_Sub(a, b, distance));
    RETURN_IF_ERROR(BigNum_Mod(distance, m, r));
    if (!negative || BigNum_IsWord(0, r)) return 0;

    BigNum_Swap(distance, r);
    return BigNum_Sub(m, distance, r);
}

int BigNum_ModMul(const BigNum& a, const BigNum& b, const BigNum& m, BigNum& r) {
    BigNum product;
    RETURN_IF_ERROR(BigNum_Mul(a, b, product));
    return BigNum_Mod(product, m, r);
}

int BigNum_Gcd(const BigNum& a, const BigNum& b, BigNum& gcd) {
    if (BigNum_IsWord(0, a) && BigNum_IsWord(0, b)) return BigNumError_GcdOfZeros;

    BigNum next, remainder;
    RETURN_IF_ERROR(BigNum_Copy(a, gcd));
    RETURN_IF_ERROR(BigNum_Copy(b, next));
    while (!BigNum_IsWord(0, next)) {
        RETURN_IF_ERROR(BigNum_Mod(gcd, next, remainder));
        BigNum_Swap(gcd, next);
        BigNum_Swap(next, remainder);
    }
    return 0;
}

int BigNum_ExtGcd(const BigNum& a, const BigNum& b, BigNum& x, BigNum& y, BigNum& gcd) {
    if (BigNum_IsWord(0, a) || BigNum_IsWord(0, b)) {
        RETURN_IF_ERROR(BigNum_Gcd(a, b, gcd));
        RETURN_IF_ERROR(BigNum_SetWord(BigNum_IsWord(0, a), x));
        return BigNum_SetWord(BigNum_IsWord(0, b), y);
    }
    RETURN_IF_ERROR(FindCoefficient(a, b, x, gcd));

    // a*(x + b) - gcd is a multiple of b, and the factor is -y (mod a). Adding b keeps it from
    // going below zero.
    BigNum multiple, factor, scratch;
    RETURN_IF_ERROR(BigNum_Add(x, b, scratch));
    RETURN_IF_ERROR(BigNum_Mul(a, scratch, multiple));
    RETURN_IF_ERROR(BigNum_SubInPlace(gcd, multiple));
    RETURN_IF_ERROR(BigNum_DivMod(multiple, b, factor, scratch));
    return BigNum_ModSub(a, factor, a, y);
}

int BigNum_ModInverse(const BigNum& a, const BigNum& m, BigNum& r) {
    if (BigNum_IsWord(0, m)) return BigNumError_BadModulus;
    if (BigNum_Compare(a, m) >= 0) return BigNumError_NotBelowModulus;

    BigNum unused, gcd;
    RETURN_IF_ERROR(BigNum_ExtGcd(a, m, r, unused, gcd));
    return BigNum_IsWord(1, gcd) ? 0 : BigNumError_NoInverse;
}
