/*
 * Runs one side of a Diffie-Hellman exchange in a DhContext: the parameters are loaded and
 * checked, then a private value is made and its public power written, then the peer's value is
 * raised to the same private value. The context's state decides which phase may run, and every
 * public function ends in Conclude, which sets the next state. Both phases share one
 * exponentiation modulo the prime and differ in what they raise.
 */
#include "crypto/dh/dh.h"

#include "base/result.h"
#include "crypto/object/method.h"

namespace {

// The steps answer big-number codes as well as method codes.
int Conclude(DhContext* context, int result, DhState next) {
    // A phase that came out of order or got too small a buffer also ends here, so it too costs the
    // context its state.
    context->state = result == 0 ? next : DhState_Unusable;
    return BigNum_MapError(result);
}

// As a base or as the peer's value, 0, 1 and p - 1 would force the secret to a value that anyone
// can guess, and a value not below p is none of the group's.
int CheckInsideGroup(const BigNum& value, const BigNum& prime, int refusal) {
    BigNum one, minusOne;
    RETURN_IF_ERROR(BigNum_SetWord(1, one));
    RETURN_IF_ERROR(BigNum_Copy(prime, minusOne));
    RETURN_IF_ERROR(BigNum_SubWord(1, minusOne));

    // Both ends are excluded: for p = 23, minusOne is 22 and the values 2 to 21 pass.
    const bool between = BigNum_Compare(one, value) < 0 && BigNum_Compare(value, minusOne) < 0;
    return between ? 0 : refusal;
}

// A private value of no bits is 0, whose public value is 1.
int LoadParameters(DhContext* context, const DhParams* params) {
    if (params->privateValueBits == 0) return MethodError_BadParameters;
    // A 1024-bit prime has 128 bytes, so 1024 private bits fit, while 1025 need 129 bytes and are
    // refused.
    if (Dh_PrivateValueLength(params->privateValueBits) > params->prime.length) {
        return MethodError_BadParameters;
    }
    context->primeLength = params->prime.length;
    context->privateValueBits = params->privateValueBits;

    RETURN_IF_ERROR(BigNum_FromBytes(params->prime.View(), context->prime));
    if (BigNum_BitLength(context->prime) > kMaxModulusBits) return MethodError_BadModulus;
    RETURN_IF_ERROR(BigNum_FromBytes(params->base.View(), context->base));
    return CheckInsideGroup(context->base, context->prime, MethodError_BadParameters);
}

// `outOfOrder` is the one loaded state in which the phase may not run. Phase 2 names
// ParametersLoaded, because no private value exists yet.
int CheckPhase(const DhContext* context, DhState outOfOrder, uint32_t maxOut) {
    if (context->state == DhState_Unusable) return MethodError_NotInitialised;
    if (context->state == outOfOrder) return MethodError_OutOfOrder;
    return context->primeLength > maxOut ? MethodError_OutputTooSmall : 0;
}

int LoadPrivateValue(DhContext* context, const uint8_t* randomBytes) {
    const uint32_t length = Dh_PrivateValueLength(context->privateValueBits);
    RETURN_IF_ERROR(BigNum_FromBytes({randomBytes, length}, context->privateValue));
    // Random bytes come whole, so the surplus high bits are cleared: 161 bits take 21 bytes, and
    // bits 161 to 167 go.
    for (uint32_t bit = context->privateValueBits; bit < 8 * length; ++bit) {
        BigNum_ClearBit(bit, context->privateValue);
    }
    return 0;
}

int LoadPeerValue(DhContext* context, ByteView bytes) {
    RETURN_IF_ERROR(BigNum_FromBytes(bytes, context->peerValue));
    return CheckInsideGroup(context->peerValue, context->prime, MethodError_BadData);
}

int WritePower(DhContext* context, const BigNum& base, uint8_t* out, uint32_t* outLength,
               const CancelContext* cancel) {
    // CheckPhase has already compared this length with the caller's maxOut, so it must run before
    // this.
    const uint32_t length = context->primeLength;
    RETURN_IF_ERROR(
        BigNum_ModExp(base, context->privateValue, context->prime, context->result, cancel));
    return BigNum_ToBytesFixed(context->result, length, length, outLength, out);
}

}  // namespace

int Dh_Init(DhContext* context, const DhParams* params) {
    return Conclude(context, LoadParameters(context, params), DhState_ParametersLoaded);
}

int Dh_Phase1(DhContext* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
              const uint8_t* randomBytes, const CancelContext* cancel) {
    const auto phase = [&] {
        RETURN_IF_ERROR(CheckPhase(context, DhState_PublicValueMade, maxOut));
        RETURN_IF_ERROR(LoadPrivateValue(context, randomBytes));
        return WritePower(context, context->base, out, outLength, cancel);
    };
    return Conclude(context, phase(), DhState_PublicValueMade);
}

// The private value stays in the context, so a repeated phase 2 uses it again until phase 1
// replaces it.
int Dh_Phase2(DhContext* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
              const uint8_t* peerValue, uint32_t peerLength, const CancelContext* cancel) {
    const auto phase = [&] {
        RETURN_IF_ERROR(CheckPhase(context, DhState_ParametersLoaded, maxOut));
        RETURN_IF_ERROR(LoadPeerValue(context, {peerValue, peerLength}));
        return WritePower(context, context->peerValue, out, outLength, cancel);
    };
    return Conclude(context, phase(), DhState_SecretMade);
}
