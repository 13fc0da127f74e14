// Derives the exponents of a private key from its other parts.
#include "crypto/bignum/bignum.h"
#include "crypto/rsa/rsa_key.h"

namespace {

// The order of a prime's multiplicative group.
int LoadOrder(const ByteItem& prime, BigNum& order) {
    RETURN_IF_ERROR(BigNum_FromBytes(prime.View(), order));
    return BigNum_SubWord(1, order);
}

int InvertReduced(const BigNum& a, const BigNum& m, BigNum& inverse) {
    BigNum reduced;
    RETURN_IF_ERROR(BigNum_Mod(a, m, reduced));
    return BigNum_ModInverse(reduced, m, inverse);
}

// Adds to `value` the multiple of m that makes it `residue` modulo n.
int CombineResidues(const BigNum& m, const BigNum& residue, const BigNum& n, BigNum& value) {
    BigNum difference, mInverse, factor, multiple;
    RETURN_IF_ERROR(BigNum_ModSub(residue, value, n, difference));
    RETURN_IF_ERROR(InvertReduced(m, n, mInverse));
    RETURN_IF_ERROR(BigNum_ModMul(difference, mInverse, n, factor));
    RETURN_IF_ERROR(BigNum_Mul(m, factor, multiple));
    return BigNum_AddInPlace(multiple, value);
}

int Store(const BigNum& number, ByteItem* part, OwnedMemoryList* memory) {
    uint32_t length = BigNum_ByteLength(number);
    uint8_t* bytes = nullptr;
    if (OwnedMemory_Alloc(memory, &bytes, length) != 0) return BigNumError_NoMemory;

    RETURN_IF_ERROR(BigNum_ToBytes(number, length, &length, bytes));
    *part = {bytes, length};
    return 0;
}

// e is the inverse of each prime's exponent modulo that prime's order. The two orders have a common
// factor, which is taken out of the first.
int DerivePublic(RsaPrivateKeyInfo* record, OwnedMemoryList* memory) {
    BigNum order1, order2, common, reducedOrder1, remainder;
    RETURN_IF_ERROR(LoadOrder(record->prime1, order1));
    RETURN_IF_ERROR(LoadOrder(record->prime2, order2));
    RETURN_IF_ERROR(BigNum_Gcd(order1, order2, common));
    RETURN_IF_ERROR(BigNum_DivMod(order1, common, reducedOrder1, remainder));

    BigNum exponent, e, e2;
    RETURN_IF_ERROR(BigNum_FromBytes(record->exponent1.View(), exponent));
    RETURN_IF_ERROR(InvertReduced(exponent, reducedOrder1, e));
    RETURN_IF_ERROR(BigNum_FromBytes(record->exponent2.View(), exponent));
    RETURN_IF_ERROR(BigNum_ModInverse(exponent, order2, e2));

    if (BigNum_Compare(e, e2) != 0) RETURN_IF_ERROR(CombineResidues(reducedOrder1, e2, order2, e));
    return Store(e, &record->publicExponent, memory);
}

int DerivePrivate(RsaPrivateKeyInfo* record, OwnedMemoryList* memory) {
    if (!record->publicExponent.data) RETURN_IF_ERROR(DerivePublic(record, memory));

    BigNum order1, order2, totient, e, d;
    RETURN_IF_ERROR(LoadOrder(record->prime1, order1));
    RETURN_IF_ERROR(LoadOrder(record->prime2, order2));
    RETURN_IF_ERROR(BigNum_Mul(order1, order2, totient));
    RETURN_IF_ERROR(BigNum_FromBytes(record->publicExponent.View(), e));
    RETURN_IF_ERROR(BigNum_ModInverse(e, totient, d));
    return Store(d, &record->privateExponent, memory);
}

}  // namespace

int RsaKey_DerivePublicExponent(RsaPrivateKeyInfo* record, OwnedMemoryList* memory) {
    return BigNum_MapError(DerivePublic(record, memory));
}

int RsaKey_DerivePrivateExponent(RsaPrivateKeyInfo* record, OwnedMemoryList* memory) {
    return BigNum_MapError(DerivePrivate(record, memory));
}
