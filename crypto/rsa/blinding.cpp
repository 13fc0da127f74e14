/*
 * Blinds the input of an RSA private operation by multiplying x by r^e modulo n, and hands back
 * the inverse of r for removing the factor afterwards. The value r comes from the key's primes and
 * x through a hash and the generator, so the same key and input give the same r. The helpers
 * return BigNum codes, which the entry point maps once.
 */
#include "base/result.h"
#include "crypto/object/method.h"
#include "crypto/random/md5_random.h"
#include "crypto/rsa/rsa.h"

namespace {

using Digest = std::array<uint8_t, kMd5DigestLength>;

uint32_t PaddedLength(const BigNum& prime) {
    // Rounds up to whole 64-byte blocks: 64 stays 64, and 65 becomes 128.
    return (BigNum_ByteLength(prime) + kMd5BlockLength - 1) / kMd5BlockLength * kMd5BlockLength;
}

// Hashes a number's bytes and then zeros, `length` bytes in all.
int HashNumber(Md5Context* md5, const BigNum& number, uint32_t length) {
    const MemPtr<uint8_t[]> bytes = Mem_NewArray<uint8_t>(length);
    if (!bytes) return BigNumError_NoMemory;

    uint32_t written = 0;
    RETURN_IF_ERROR(BigNum_ToBytes(number, length, &written, bytes.get()));
    Md5_Update(md5, bytes.get(), length);
    return 0;
}

// MD5(p, MD5(q, x)), with each prime padded to whole blocks: a hash of x that takes the key to
// compute.
int DeriveSeed(const RsaPrivateContext* context, const BigNum& x, Digest& seed) {
    Wiped<Md5Context> md5;
    Md5_Init(&md5);
    RETURN_IF_ERROR(HashNumber(&md5, context->prime2, PaddedLength(context->prime2)));
    RETURN_IF_ERROR(HashNumber(&md5, x, BigNum_ByteLength(x)));
    Md5_Final(&md5, seed.data());

    RETURN_IF_ERROR(HashNumber(&md5, context->prime1, PaddedLength(context->prime1)));
    // `seed` holds the inner digest here, and is overwritten only after the outer hash has
    // absorbed it.
    Md5_Update(&md5, seed.data(), kMd5DigestLength);
    Md5_Final(&md5, seed.data());
    return 0;
}

int DeriveBlindingValue(const RsaPrivateContext* context, const BigNum& x, BigNum& r) {
    Wiped<Digest> seed;
    RETURN_IF_ERROR(DeriveSeed(context, x, seed));
    const MemPtr<uint8_t[]> bytes = Mem_NewArray<uint8_t>(context->blockLength);
    if (!bytes) return BigNumError_NoMemory;

    Wiped<Md5RandomState> generator;
    Md5Random_Init(&generator);
    Md5Random_Seed(&generator, seed.data(), kMd5DigestLength);
    // One seeding supplies the whole block; 128 bytes take eight digests of successive states.
    Md5Random_Generate(&generator, bytes.get(), context->blockLength);
    bytes[0] = 0;  // keeps r below the modulus
    return BigNum_FromBytes({bytes.get(), context->blockLength}, r);
}

int Blind(const RsaPrivateContext* context, BigNum& rInverse, BigNum& x,
          const CancelContext* cancel) {
    BigNum r, factor, blinded;
    RETURN_IF_ERROR(DeriveBlindingValue(context, x, r));
    RETURN_IF_ERROR(BigNum_ModExp(r, context->publicExponent, context->modulus, factor, cancel));
    RETURN_IF_ERROR(BigNum_ModInverse(r, context->modulus, rInverse));
    // With n = 33, e = 3, d = 7, r = 2 and x = 5, the factor is 8 and x becomes 7. Then 7^7 mod 33
    // is 28, and 28 times the inverse 17 gives 14, which is 5^7 mod 33.
    RETURN_IF_ERROR(BigNum_ModMul(factor, x, context->modulus, blinded));
    // Swapped in last, so that an earlier error leaves x as it was.
    BigNum_Swap(x, blinded);
    return 0;
}

}  // namespace

int RsaPrivate_Blind(const RsaPrivateContext* context, BigNum& rInverse, BigNum& x,
                     const CancelContext* cancel) {
    return BigNum_MapError(Blind(context, rInverse, x, cancel));
}
