/*
 * Carries cipher operations from a handler to the method table bound to it. Creation gives the
 * handler its operation table and Bind; an Init passes the direction, the key and the mode to
 * MethodList_Bind, and Bind prepares the method's context. Block size, Update and Final then call
 * the method with that context, so they need a successful Init before them.
 */
#include "crypto/object/cipher_handler.h"

#include "base/memory.h"

namespace {

int Bind(AlgorithmHandler* handler, const void* keyInfo, uint32_t mode, const MethodRecord* method,
         const CancelContext* cancel) {
    const auto* table = static_cast<const CipherMethodTable*>(method->table);
    const void* parameters = handler->algorithmInfo;
    uint32_t size = 0;
    // If this fails, the earlier context is untouched; a failure further down comes after its
    // cleanup has run.
    RETURN_IF_ERROR(Toolkit_MapMethodError(table->contextSize(&size, keyInfo, parameters)));
    RETURN_IF_ERROR(ContextBuffer_Resize(&handler->context, size));
    // Installed before init runs, so that what a failing init has already stored in the context is
    // still released by the next Resize or Free. The cleanup must therefore also cope with a
    // context that is all zeros.
    if (table->installCleanup) table->installCleanup(&handler->context);
    return Toolkit_MapMethodError(
        table->init(handler->context.data, keyInfo, parameters, mode, cancel));
}

uint32_t ModeOf(const AlgorithmHandler* handler) {
    return static_cast<const CipherHandler*>(handler)->mode;
}

const CipherMethodTable& MethodsOf(const AlgorithmHandler* handler) {
    return AlgorithmHandler_Methods<CipherMethodTable>(handler);
}

// Update and Final fill both the encrypt and the decrypt slots, since the direction goes to
// MethodList_Bind and not to the method's own calls.
constexpr CipherOperations kOperations = {
    {HandlerFamily_Cipher, AlgorithmHandler_ReleaseContext},
    CipherHandler_BlockSize,
    CipherHandler_EncryptInit,
    CipherHandler_DecryptInit,
    CipherHandler_Update,
    CipherHandler_Update,
    CipherHandler_Final,
    CipherHandler_Final,
};

}  // namespace

AlgorithmHandler* CipherHandler_Create(const AlgorithmInfoType* type, AlgorithmObject* object) {
    auto* handler = Mem_New<CipherHandler>();
    // The type's `set` has to have filed the parameters by now, or AlgInfo_Stored yields null.
    if (handler) CipherHandler_Construct(handler, &kOperations, type, AlgInfo_Stored(type, object));
    return handler;
}

void CipherHandler_Construct(CipherHandler* handler, const CipherOperations* operations,
                             const AlgorithmInfoType* algorithm, const void* algorithmInfo) {
    AlgorithmHandler_Construct(handler, operations, Bind, algorithm, algorithmInfo);
    // A derived handler that wants another mode sets it after this call and before an Init, which
    // passes it on.
    handler->mode = 0;
}

int CipherHandler_BlockSize(AlgorithmHandler* handler, uint32_t* size) {
    return Toolkit_MapMethodError(MethodsOf(handler).blockSize(handler->context.data, size));
}

int CipherHandler_EncryptInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                              const CancelContext* cancel) {
    return MethodList_Bind(handler, Direction_Encrypt, key, ModeOf(handler), methods, cancel);
}

int CipherHandler_DecryptInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                              const CancelContext* cancel) {
    return MethodList_Bind(handler, Direction_Decrypt, key, ModeOf(handler), methods, cancel);
}

int CipherHandler_Update(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                         uint32_t maxOut, const uint8_t* in, uint32_t inLength, AlgorithmObject*,
                         const CancelContext* cancel) {
    return Toolkit_MapMethodError(MethodsOf(handler).update(handler->context.data, out, outLength,
                                                            maxOut, in, inLength, cancel));
}

int CipherHandler_Final(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                        uint32_t maxOut, AlgorithmObject*, const CancelContext* cancel) {
    return Toolkit_MapMethodError(
        MethodsOf(handler).final(handler->context.data, out, outLength, maxOut, cancel));
}
