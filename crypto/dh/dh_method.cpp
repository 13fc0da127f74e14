// Diffie-Hellman as the dispatch layer knows it.
#include <memory>

#include "crypto/dh/dh.h"
#include "crypto/dh/dh_handler.h"

namespace {

// Checks the caller's parameters and keeps a copy with the object. The copy is listed only after
// every step has succeeded, so a failure leaves no half-filled entry behind.
int SetParams(const AlgorithmInfoType* type, AlgorithmObject* object, const void* info) {
    const auto* params = static_cast<const DhParams*>(info);
    // The private value must have fewer bits than the prime: with a 1024-bit prime, 1023 pass and
    // 1024 are refused. An empty prime has no bits and fails for any count. A count of 0 can pass
    // here, but Dh_Init refuses it.
    if (Bytes_BitLength(params->prime.View()) <= params->privateValueBits) {
        return ToolkitError_BadData;
    }
    DhParams* copy = nullptr;
    RETURN_IF_ERROR(OwnedMemory_Alloc(&object->memory, &copy));
    // Dh_Init takes the output length from the prime's byte count, so a leading zero byte left in
    // place would lengthen every output.
    RETURN_IF_ERROR(
        ByteItems_CopyStripped(copy, params, {&DhParams::prime, &DhParams::base}, &object->memory));
    copy->privateValueBits = params->privateValueBits;
    return InfoList_Add(object, type, copy);
}

int ContextSizes(uint32_t* contextSize, uint32_t* workSize, uint32_t* privateSize, const void*,
                 const void* params) {
    *contextSize = sizeof(DhContext);
    *workSize = 0;
    *privateSize = Dh_PrivateValueLength(static_cast<const DhParams*>(params)->privateValueBits);
    return 0;
}

int Init(void* context, void*, const void*, const void* params, const CancelContext*) {
    // The buffer is raw memory, so the context is constructed in place first. It starts out as
    // Unusable, and even a refused Dh_Init leaves a whole object for the cleanup to destroy.
    return Dh_Init(new (context) DhContext, static_cast<const DhParams*>(params));
}

// `privateValue` holds the random bytes as drawn; Dh_Phase1 cuts them to the bit count.
int Phase1(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
           const uint8_t* privateValue, const CancelContext* cancel) {
    return Dh_Phase1(static_cast<DhContext*>(context), out, outLength, maxOut, privateValue,
                     cancel);
}

int Phase2(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
           const uint8_t* peerValue, uint32_t peerLength, const CancelContext* cancel) {
    return Dh_Phase2(static_cast<DhContext*>(context), out, outLength, maxOut, peerValue,
                     peerLength, cancel);
}

// The public value and the secret have the same length, so one answer serves both phases, from a
// successful Init onwards.
int OutputLength(const void* context, uint32_t* length) {
    const auto* dh = static_cast<const DhContext*>(context);
    if (dh->state == DhState_Unusable) return MethodError_NotInitialised;
    *length = dh->primeLength;
    return 0;
}

void InstallCleanup(ContextBuffer* context) {
    // Counterpart of the placement new in Init: it runs the destructors of the BigNum members but
    // doesn't free the buffer itself.
    context->cleanup = [](void* data) { std::destroy_at(static_cast<DhContext*>(data)); };
}

constexpr KeyAgreementMethodTable DhMethodTable = {
    .contextSizes = ContextSizes,
    .init = Init,
    .phase1 = Phase1,
    .phase2 = Phase2,
    .outputLength = OutputLength,
    .installCleanup = InstallCleanup,
};

constexpr AlgorithmInfoType DhParamsAlgInfo = {SetParams, DhHandler_Create};
constexpr MethodRecord DhMethod = {&DhParamsAlgInfo, Direction_OneWay, nullptr, &DhMethodTable};

}  // namespace

constexpr const MethodRecord* DhMethodList[] = {&DhMethod, nullptr};

int AlgInfo_DhParams(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, DhParamsAlgInfo);
}
