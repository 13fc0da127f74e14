/*
 * Runs the raw RSA operation over a stream of input cut into modulus-sized blocks. An Update
 * passes its context to ConvertBlocks, which hands each whole block to the public or private Block
 * function; that one loads it as a number, applies the key and writes the result at full block
 * length. Input short of a block waits in the context for the next Update, and CheckFinal tells
 * whether any is left. The private path goes through the CRT, with optional blinding, and checks
 * its result before returning it. An Init must succeed before the other calls are made on a
 * context.
 */
#include "crypto/rsa/rsa.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/result.h"
#include "crypto/object/method.h"
#include "crypto/object/toolkit_memory.h"

namespace {

int Load(const ByteItem& bytes, BigNum& number) {
    return BigNum_MapError(BigNum_FromBytes(bytes.View(), number));
}

// The modulus must be loaded already, as its length in bytes becomes the block length: 128 for
// 1024 bits.
int StartBlocks(RsaBlockBuffer* buffer, const BigNum& modulus) {
    buffer->blockLength = BigNum_ByteLength(modulus);
    buffer->buffered = 0;
    buffer->block = Mem_NewArray<uint8_t>(buffer->blockLength);
    return buffer->block ? 0 : MethodError_NoMemory;
}

// Takes from the input as much as the buffer has room for.
void Gather(RsaBlockBuffer* buffer, ByteReader& input) {
    const size_t room = buffer->blockLength - buffer->buffered;
    const ByteView bytes = input.Bytes(std::min(room, input.Remaining()));
    Toolkit_MemCopy(buffer->block.get() + buffer->buffered, bytes.data(), bytes.size());
    buffer->buffered += static_cast<uint32_t>(bytes.size());
}

template <auto Convert, typename Context>
int ConvertBlocks(Context* context, uint8_t* out, uint32_t* written, uint32_t room,
                  ByteReader input, const CancelContext* cancel) {
    // Every whole block must find room before the first is taken, so that a call refused for its
    // room has consumed nothing and can be repeated with more.
    const uint64_t blocks =
        (uint64_t{context->buffered} + input.Remaining()) / context->blockLength;
    // With 128-byte blocks, 100 bytes buffered and 200 of input, 300 / 128 gives 2 blocks, so 256
    // bytes of room are needed. The first block takes 28 bytes of the input, the second is read
    // straight from it, and the last 44 are buffered. The sum is made in 64 bits so that it cannot
    // wrap.
    const uint64_t needed = blocks * context->blockLength;
    if (room < needed) {
        *written = static_cast<uint32_t>(std::min<uint64_t>(needed, UINT32_MAX));
        return MethodError_OutputTooSmall;
    }
    *written = 0;
    // Fewer bytes than a block are ever buffered here, so at least one more is needed and the loop
    // ends on empty input.
    while (input.Remaining() >= context->blockLength - context->buffered) {
        const uint8_t* block = context->block.get();
        if (context->buffered > 0) {
            Gather(context, input);
            // The full buffer is about to be used up. Resetting the count before the conversion
            // keeps it below a block even when that fails.
            context->buffered = 0;
        } else {
            block = input.Bytes(context->blockLength).data();
        }
        uint32_t length = 0;
        RETURN_IF_ERROR(Convert(context, out + *written, &length, room - *written, block, cancel));
        *written += length;
    }
    Gather(context, input);
    return 0;
}

int CheckNothingBuffered(const RsaBlockBuffer* buffer) {
    return buffer->buffered == 0 ? 0 : MethodError_BadInputLength;
}

// Here x is not const only because ConvertBlock calls both key functions alike, and the private
// one changes x when blinding.
int ApplyPublicKey(const RsaPublicContext* context, BigNum& x, BigNum& y,
                   const CancelContext* cancel) {
    return BigNum_ModExp(x, context->exponent, context->modulus, y, cancel);
}

// A CRT result from parts that disagree, or from a fault in the computation, is right modulo one
// prime and wrong modulo the other, so it would give the key away: gcd(y^e - x, n) is a prime. So
// the result is raised to the public exponent and must give x back; one that does not is never
// let out.
int CheckPrivateResult(const RsaPrivateContext* context, const BigNum& x, const BigNum& y,
                       const CancelContext* cancel) {
    // With matching parts the CRT result is always below p*q, so a larger one already shows that
    // they disagree.
    if (BigNum_Compare(y, context->modulus) >= 0) return MethodError_Failed;
    BigNum back;
    RETURN_IF_ERROR(BigNum_ModExp(y, context->publicExponent, context->modulus, back, cancel));
    return BigNum_Compare(back, x) == 0 ? 0 : MethodError_Failed;
}

int ApplyPrivateKey(const RsaPrivateContext* context, BigNum& x, BigNum& y,
                    const CancelContext* cancel) {
    // Must come before blinding, which multiplies modulo n and would hide that the input was too
    // large.
    if (BigNum_Compare(x, context->modulus) >= 0) return BigNumError_NotBelowModulus;

    BigNum rInverse;
    if (context->blinding) RETURN_IF_ERROR(RsaPrivate_Blind(context, rInverse, x, cancel));
    RETURN_IF_ERROR(Rsa_PrivateCrt(x, context->prime1, context->prime2, context->exponent1,
                                   context->exponent2, context->coefficient, y, cancel));
    // With blinding, x and y are both the blinded values here, and they satisfy the same equation.
    // A bad result is thus dropped before it is unblinded.
    RETURN_IF_ERROR(CheckPrivateResult(context, x, y, cancel));
    if (!context->blinding) return 0;

    // The blinded result is x^d * r, and multiplying by the inverse of r leaves x^d. The swap lets
    // the product go to y without y also being an input.
    BigNum_Swap(x, y);
    return BigNum_ModMul(x, rInverse, context->modulus, y);
}

template <auto ApplyKey, typename Context>
int ConvertBlock(const Context* context, uint8_t* out, uint32_t* written, uint32_t room,
                 const uint8_t* block, const CancelContext* cancel) {
    // The length is reported before the room is tested, so a refused caller learns how much it
    // needs.
    const uint32_t length = context->blockLength;
    *written = length;
    if (room < length) return MethodError_OutputTooSmall;

    BigNum x, y;
    // The whole block is read into x before any output is written, which is what allows `out` to
    // be the block itself.
    RETURN_IF_ERROR(Load({block, length}, x));
    RETURN_IF_ERROR(BigNum_MapError(ApplyKey(context, x, y, cancel)));
    return BigNum_MapError(BigNum_ToBytesFixed(y, length, room, written, out));
}

}  // namespace

int RsaPublic_Init(RsaPublicContext* context, const RsaPublicKeyInfo* key) {
    RETURN_IF_ERROR(Load(key->modulus, context->modulus));
    RETURN_IF_ERROR(Load(key->publicExponent, context->exponent));
    return StartBlocks(context, context->modulus);
}

int RsaPrivate_Init(RsaPrivateContext* context, const RsaPrivateKeyInfo* key, bool blinding) {
    context->blinding = blinding;
    RETURN_IF_ERROR(Load(key->modulus, context->modulus));
    RETURN_IF_ERROR(StartBlocks(context, context->modulus));
    RETURN_IF_ERROR(Load(key->publicExponent, context->publicExponent));
    RETURN_IF_ERROR(Load(key->privateExponent, context->privateExponent));
    RETURN_IF_ERROR(Load(key->prime1, context->prime1));
    RETURN_IF_ERROR(Load(key->prime2, context->prime2));
    RETURN_IF_ERROR(Load(key->exponent1, context->exponent1));
    RETURN_IF_ERROR(Load(key->exponent2, context->exponent2));
    return Load(key->coefficient, context->coefficient);
}

int RsaPublic_Update(RsaPublicContext* context, uint8_t* out, uint32_t* written, uint32_t room,
                     const uint8_t* in, uint32_t length, const CancelContext* cancel) {
    return ConvertBlocks<RsaPublic_Block>(context, out, written, room, {in, length}, cancel);
}

int RsaPrivate_Update(RsaPrivateContext* context, uint8_t* out, uint32_t* written, uint32_t room,
                      const uint8_t* in, uint32_t length, const CancelContext* cancel) {
    return ConvertBlocks<RsaPrivate_Block>(context, out, written, room, {in, length}, cancel);
}

int RsaPublic_CheckFinal(const RsaPublicContext* context) {
    return CheckNothingBuffered(context);
}

int RsaPrivate_CheckFinal(const RsaPrivateContext* context) {
    return CheckNothingBuffered(context);
}

// No length is passed: `block` must hold blockLength bytes.
int RsaPublic_Block(const RsaPublicContext* context, uint8_t* out, uint32_t* written, uint32_t room,
                    const uint8_t* block, const CancelContext* cancel) {
    return ConvertBlock<ApplyPublicKey>(context, out, written, room, block, cancel);
}

int RsaPrivate_Block(const RsaPrivateContext* context, uint8_t* out, uint32_t* written,
                     uint32_t room, const uint8_t* block, const CancelContext* cancel) {
    return ConvertBlock<ApplyPrivateKey>(context, out, written, room, block, cancel);
}

// For p = 11, q = 3, dP = 7, dQ = 1, qInv = 4 and x = 5: m1 = 5^7 mod 11 = 3, m2 = 2^1 mod 3 = 2,
// h = (3 - 2) * 4 mod 11 = 4 and m = 4 * 3 + 2 = 14. The order of the primes matters, since qInv
// is the inverse of q modulo p.
int Rsa_PrivateCrt(const BigNum& x, const BigNum& p, const BigNum& q, const BigNum& dP,
                   const BigNum& dQ, const BigNum& qInv, BigNum& m, const CancelContext* cancel) {
    RETURN_IF_ERROR(Cancel_Check(cancel));
    BigNum t, m1, m2, h;
    RETURN_IF_ERROR(BigNum_Mod(x, p, t));
    RETURN_IF_ERROR(BigNum_ModExp(t, dP, p, m1, cancel));
    RETURN_IF_ERROR(BigNum_Mod(x, q, t));
    RETURN_IF_ERROR(BigNum_ModExp(t, dQ, q, m2, cancel));

    // m = m2 + q * ((m1 - m2) / q mod p), as in RFC 8017, 5.1.2.
    RETURN_IF_ERROR(BigNum_ModSub(m1, m2, p, t));
    RETURN_IF_ERROR(Cancel_Check(cancel));
    RETURN_IF_ERROR(BigNum_ModMul(t, qInv, p, h));
    RETURN_IF_ERROR(BigNum_Mul(h, q, m));
    return BigNum_AddInPlace(m2, m);
}
