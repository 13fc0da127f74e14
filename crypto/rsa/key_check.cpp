// Whether the parts of a private key fit together, as far as a few products show it.
#include "base/result.h"
#include "crypto/bignum/bignum.h"
#include "crypto/crypto.h"

namespace {

struct Parts {
    BigNum modulus, publicExponent, prime1, prime2, exponent1, exponent2, coefficient;
};

int Load(const RsaPrivateKeyInfo& key, Parts& parts) {
    RETURN_IF_ERROR(BigNum_FromBytes(key.modulus.View(), parts.modulus));
    RETURN_IF_ERROR(BigNum_FromBytes(key.publicExponent.View(), parts.publicExponent));
    RETURN_IF_ERROR(BigNum_FromBytes(key.prime1.View(), parts.prime1));
    RETURN_IF_ERROR(BigNum_FromBytes(key.prime2.View(), parts.prime2));
    RETURN_IF_ERROR(BigNum_FromBytes(key.exponent1.View(), parts.exponent1));
    RETURN_IF_ERROR(BigNum_FromBytes(key.exponent2.View(), parts.exponent2));
    return BigNum_FromBytes(key.coefficient.View(), parts.coefficient);
}

// Whether a*b is 1 modulo m. A modulus of 0 is a big-number error.
int IsInverse(const BigNum& a, const BigNum& b, const BigNum& m, bool& holds) {
    BigNum product, remainder;
    RETURN_IF_ERROR(BigNum_Mul(a, b, product));
    RETURN_IF_ERROR(BigNum_Mod(product, m, remainder));
    holds = BigNum_IsWord(1, remainder);
    return 0;
}

// Whether e*d is 1 modulo p - 1.
int IsPrimeExponent(const BigNum& e, const BigNum& d, const BigNum& p, bool& holds) {
    BigNum order;
    RETURN_IF_ERROR(BigNum_Copy(p, order));
    RETURN_IF_ERROR(BigNum_SubWord(1, order));
    return IsInverse(e, d, order, holds);
}

// n = p*q, e*dP = 1 mod p - 1, e*dQ = 1 mod q - 1 and qInv*q = 1 mod p.
int CheckParts(const Parts& key, bool& fit) {
    BigNum product;
    RETURN_IF_ERROR(BigNum_Mul(key.prime1, key.prime2, product));
    fit = BigNum_Compare(product, key.modulus) == 0;
    if (fit) RETURN_IF_ERROR(IsPrimeExponent(key.publicExponent, key.exponent1, key.prime1, fit));
    if (fit) RETURN_IF_ERROR(IsPrimeExponent(key.publicExponent, key.exponent2, key.prime2, fit));
    if (fit) RETURN_IF_ERROR(IsInverse(key.coefficient, key.prime2, key.prime1, fit));
    return 0;
}

}  // namespace

int RsaKey_CheckParts(const RsaPrivateKeyInfo* key) {
    if (!key) return ToolkitError_WrongKeyInfo;
    Parts parts;
    bool fit = false;
    int result = Load(*key, parts);
    if (result == 0) result = CheckParts(parts, fit);
    // A part of zero or one ends in a division by zero or a negative order: it fits nothing.
    if (result == BigNumError_NoMemory) return ToolkitError_NoMemory;
    return result == 0 && fit ? 0 : ToolkitError_WrongKeyInfo;
}
