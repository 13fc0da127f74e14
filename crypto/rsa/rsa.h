// Raw RSA on blocks as long as the modulus. The results are method codes.
#pragma once

#include "base/memory.h"
#include "crypto/bignum/bignum.h"
#include "crypto/crypto.h"

// Cuts a stream of input into blocks.
struct RsaBlockBuffer {
    uint32_t blockLength = 0;
    MemPtr<uint8_t[]> block;
    uint32_t buffered = 0;  // always less than a block
};

struct RsaPublicContext : RsaBlockBuffer {
    BigNum modulus;
    BigNum exponent;
};

struct RsaPrivateContext : RsaBlockBuffer {
    bool blinding = false;
    BigNum modulus;
    BigNum publicExponent;
    BigNum privateExponent;
    BigNum prime1;
    BigNum prime2;
    BigNum exponent1;
    BigNum exponent2;
    BigNum coefficient;
};

int RsaPublic_Init(RsaPublicContext* context, const RsaPublicKeyInfo* key);
int RsaPrivate_Init(RsaPrivateContext* context, const RsaPrivateKeyInfo* key, bool blinding);

// Converts every complete block and keeps the rest. Without room for all the blocks it takes
// nothing; after another failure `written` counts the blocks before it.
int RsaPublic_Update(RsaPublicContext* context, uint8_t* out, uint32_t* written, uint32_t room,
                     const uint8_t* in, uint32_t length, const CancelContext* cancel);
int RsaPrivate_Update(RsaPrivateContext* context, uint8_t* out, uint32_t* written, uint32_t room,
                      const uint8_t* in, uint32_t length, const CancelContext* cancel);

// Fails when part of a block is left over.
int RsaPublic_CheckFinal(const RsaPublicContext* context);
int RsaPrivate_CheckFinal(const RsaPrivateContext* context);

// Converts one block, whose value must be below the modulus. `out` may be the block itself. The
// private result is checked with the public exponent: one that does not give the block back is
// MethodError_Failed, and nothing of it is written.
int RsaPublic_Block(const RsaPublicContext* context, uint8_t* out, uint32_t* written, uint32_t room,
                    const uint8_t* block, const CancelContext* cancel);
int RsaPrivate_Block(const RsaPrivateContext* context, uint8_t* out, uint32_t* written,
                     uint32_t room, const uint8_t* block, const CancelContext* cancel);

// m = x^d mod p*q by the Chinese remainder theorem. The result is that of the big numbers.
int Rsa_PrivateCrt(const BigNum& x, const BigNum& p, const BigNum& q, const BigNum& dP,
                   const BigNum& dQ, const BigNum& qInv, BigNum& m, const CancelContext* cancel);

// Multiplies x by r^e, so that the time of the private operation tells nothing of x; `rInverse`
// undoes it afterwards. r is derived from x and the primes, which takes no source of randomness.
int RsaPrivate_Blind(const RsaPrivateContext* context, BigNum& rInverse, BigNum& x,
                     const CancelContext* cancel);
