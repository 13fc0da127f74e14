/*
 * Connects a key agreement object to whichever method table is bound to it, keeping the buffers
 * that the method works in. Binding asks the table for its sizes, resizes the buffers and starts
 * the method's context; the two phases then call through the table on that context. Method codes
 * are mapped to toolkit codes on the way out.
 */
#include "crypto/dh/dh_handler.h"

#include "base/memory.h"

namespace {

DhHandler* Self(AlgorithmHandler* handler) {
    return static_cast<DhHandler*>(handler);
}

int Bind(AlgorithmHandler* handler, const void* keyInfo, uint32_t, const MethodRecord* method,
         const CancelContext* cancel) {
    DhHandler* self = Self(handler);
    const auto* table = static_cast<const KeyAgreementMethodTable*>(method->table);
    uint32_t contextSize = 0;
    uint32_t workSize = 0;
    uint32_t privateSize = 0;
    RETURN_IF_ERROR(Toolkit_MapMethodError(
        table->contextSizes(&contextSize, &workSize, &privateSize, keyInfo, self->algorithmInfo)));
    // The buffers must have their sizes before init runs, since init builds the context inside the
    // first of them.
    RETURN_IF_ERROR(ContextBuffer_Resize(&self->context, contextSize));
    RETURN_IF_ERROR(ContextBuffer_Resize(&self->work, workSize));
    RETURN_IF_ERROR(ContextBuffer_Resize(&self->privateValue, privateSize));

    // Installed before init, so that a context whose init fails still has its cleanup. This relies
    // on init constructing the context before it does anything that can fail.
    table->installCleanup(&self->context);
    return Toolkit_MapMethodError(
        table->init(self->context.data, self->work.data, keyInfo, self->algorithmInfo, cancel));
}

// The two buffers that DhHandler adds to its base are freed here; the rest is left to the release
// function that digest handlers use directly.
void Destroy(AlgorithmHandler* handler) {
    ContextBuffer_Free(&Self(handler)->work);
    ContextBuffer_Free(&Self(handler)->privateValue);
    AlgorithmHandler_ReleaseContext(handler);
}

int Init(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
         const CancelContext* cancel) {
    return MethodList_Bind(handler, Direction_OneWay, key, 0, methods, cancel);
}

int Phase1(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
           AlgorithmObject* random, const CancelContext* cancel) {
    const ContextBuffer& privateValue = Self(handler)->privateValue;
    auto* bytes = static_cast<uint8_t*>(privateValue.data);
    // The buffer's size was set by Bind from the method's own answer, so it holds just the bytes
    // that phase 1 reads. If the generator fails, the method isn't called and its context keeps
    // its state.
    RETURN_IF_ERROR(Random_Generate(random, bytes, privateValue.size, cancel));

    const auto& method = AlgorithmHandler_Methods<KeyAgreementMethodTable>(handler);
    return Toolkit_MapMethodError(
        method.phase1(handler->context.data, out, outLength, maxOut, bytes, cancel));
}

int Phase2(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
           const uint8_t* peerValue, uint32_t peerLength, const CancelContext* cancel) {
    const auto& method = AlgorithmHandler_Methods<KeyAgreementMethodTable>(handler);
    return Toolkit_MapMethodError(method.phase2(handler->context.data, out, outLength, maxOut,
                                                peerValue, peerLength, cancel));
}

constexpr KeyAgreementOperations kOperations = {
    {HandlerFamily_KeyAgreement, Destroy},
    Init,
    Phase1,
    Phase2,
};

}  // namespace

AlgorithmHandler* DhHandler_Create(const AlgorithmInfoType* type, AlgorithmObject* object) {
    auto* handler = Mem_New<DhHandler>();
    if (!handler) return nullptr;

    // The last argument is the parameter copy that the type's set function stored on the object,
    // which Bind later passes to the method.
    AlgorithmHandler_Construct(handler, &kOperations, Bind, type, AlgInfo_Stored(type, object));
    return handler;
}
