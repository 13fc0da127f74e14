/*
 * Lets a CBC cipher object change its IV between messages without setting its algorithm anew. A
 * request only stores the new IV and the object in the handler; the next Init or Final carries it
 * out by building fresh parameters and swapping them into the object. Init does this before the
 * plain cipher handler runs, while Final first writes the IV into the live context and files the
 * parameters afterwards.
 */
#include "crypto/cipher/block_cipher_handler.h"

#include "base/scope_guard.h"
#include "crypto/object/toolkit_memory.h"

namespace {

// The cast is unchecked, so the handler must really be a BlockCipherHandler.
BlockCipherHandler* Self(AlgorithmHandler* handler) {
    return static_cast<BlockCipherHandler*>(handler);
}

// Files the handler's parameters, with the pending IV for theirs, in `object`.
int SetNewParameters(const BlockCipherHandler* handler, AlgorithmObject* object) {
    const AlgorithmInfoType* type = handler->resetType;
    if (handler->parameterKind == CbcParameterKind_Iv) {
        return type->set(type, object, handler->pendingIv.data());
    }
    // Starts from the stored parameters so that the effective key bits carry over and the IV alone
    // changes. This reads the object's old memory, which must still be alive here.
    Rc2CbcParams parameters = *static_cast<const Rc2CbcParams*>(handler->algorithmInfo);
    parameters.iv = handler->pendingIv.data();
    return type->set(type, object, &parameters);
}

// The new parameters are built aside and then swapped in, so that the object keeps its old ones
// when memory runs out.
int ApplyPendingReset(BlockCipherHandler* handler) {
    AlgorithmObject* object = handler->pendingReset;
    if (!object) return 0;

    AlgorithmObject spare{};
    // After a failure this frees the half-built parameters; after the swap, spare holds the old
    // ones and they are freed instead.
    const ScopeGuard release([&spare] { AlgorithmObject_Reset(&spare); });
    RETURN_IF_ERROR(SetNewParameters(handler, &spare));
    // The contents change hands; the kind and the address stay with the object.
    std::swap(object->memory, spare.memory);
    std::swap(object->infos, spare.infos);
    // The old pointer led into memory that spare is about to release, so it must be renewed.
    handler->algorithmInfo = AlgInfo_Stored(handler->resetType, object);
    // Cleared on success alone: after an error the request stays and the next Init or Final tries
    // again.
    handler->pendingReset = nullptr;
    return 0;
}

constexpr CipherOperations kOperations = {
    {HandlerFamily_Cipher, AlgorithmHandler_ReleaseContext},
    CipherHandler_BlockSize,
    BlockCipherHandler_EncryptInit,
    BlockCipherHandler_DecryptInit,
    CipherHandler_Update,
    CipherHandler_Update,
    BlockCipherHandler_Final,
    BlockCipherHandler_Final,
};

}  // namespace

BlockCipherHandler* BlockCipherHandler_Create(const AlgorithmInfoType* type, const void* parameters,
                                              CbcParameterKind kind) {
    auto* handler = Mem_New<BlockCipherHandler>();
    if (!handler) return nullptr;
    CipherHandler_Construct(handler, &kOperations, type, parameters);
    handler->resetType = type;
    handler->parameterKind = kind;
    return handler;
}

void BlockCipherHandler_RequestReset(AlgorithmObject* object, const uint8_t* iv) {
    BlockCipherHandler* handler = Self(object->handler);
    // The IV is copied, so the caller's buffer need not outlive the call. A second request before
    // the next Init or Final replaces the first.
    Toolkit_MemCopy(handler->pendingIv.data(), iv, kCbcBlockLength);
    handler->pendingReset = object;
}

int BlockCipherHandler_EncryptInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                                   const CancelContext* cancel) {
    // Comes first so that handler->algorithmInfo already leads to the new IV when the plain Init
    // runs.
    RETURN_IF_ERROR(ApplyPendingReset(Self(handler)));
    return CipherHandler_EncryptInit(handler, key, methods, cancel);
}

int BlockCipherHandler_DecryptInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                                   const CancelContext* cancel) {
    RETURN_IF_ERROR(ApplyPendingReset(Self(handler)));
    return CipherHandler_DecryptInit(handler, key, methods, cancel);
}

int BlockCipherHandler_Final(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                             uint32_t maxOut, AlgorithmObject* random,
                             const CancelContext* cancel) {
    BlockCipherHandler* self = Self(handler);
    // The method's Final starts the next message from the IV in its context.
    if (self->pendingReset) static_cast<CbcContext*>(self->context.data)->iv = self->pendingIv;
    // An error here leaves the request pending, so the object's own parameters are still the old
    // ones until a later Init or Final.
    RETURN_IF_ERROR(CipherHandler_Final(handler, out, outLength, maxOut, random, cancel));
    return ApplyPendingReset(self);
}
