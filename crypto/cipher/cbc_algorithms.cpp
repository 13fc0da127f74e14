/*
 * Defines how each CBC algorithm files its parameters in an algorithm object and which handler
 * then serves it. The setters copy the caller's IV into memory that the object owns, and the
 * handler is created from that stored copy. Changing the IV later takes another path: it files
 * nothing itself but leaves a request with the object's handler.
 */
#include "crypto/cipher/cbc_algorithms.h"

#include "crypto/cipher/block_cipher_handler.h"
#include "crypto/cipher/des_cbc_pad_handler.h"
#include "crypto/cipher/rc2.h"

namespace {

int CopyIv(AlgorithmObject* object, uint8_t** copy, const void* iv) {
    // SetIvReset looks for this flag before it accepts a new IV.
    object->flags |= AlgorithmFlag_HasIv;
    return OwnedMemory_AllocCopy(&object->memory, copy,
                                 {static_cast<const uint8_t*>(iv), kCbcBlockLength});
}

int SetIv(const AlgorithmInfoType* type, AlgorithmObject* object, const void* info) {
    uint8_t* iv = nullptr;
    RETURN_IF_ERROR(CopyIv(object, &iv, info));
    return InfoList_Add(object, type, iv);
}

int SetRc2Parameters(const AlgorithmInfoType* type, AlgorithmObject* object, const void* info) {
    const auto* given = static_cast<const Rc2CbcParams*>(info);
    // Refused before the object is touched.
    if (given->effectiveKeyBits > kRc2MaxEffectiveBits) return ToolkitError_BadParameters;

    uint8_t* iv = nullptr;
    Rc2CbcParams* stored = nullptr;
    // The stored record must point to the object's own copy of the IV, not to the caller's, so the
    // copy is made first.
    RETURN_IF_ERROR(CopyIv(object, &iv, given->iv));
    RETURN_IF_ERROR(OwnedMemory_Alloc(&object->memory, &stored));
    *stored = {given->effectiveKeyBits, iv};
    return InfoList_Add(object, type, stored);
}

// Here info is the bare IV, also for RC2, whose effective key bits the handler carries over.
int SetIvReset(const AlgorithmInfoType*, AlgorithmObject* object, const void* info) {
    if (!(object->flags & AlgorithmFlag_HasIv)) return ToolkitError_AlgorithmNotSet;
    BlockCipherHandler_RequestReset(object, static_cast<const uint8_t*>(info));
    return 0;
}

template <CbcParameterKind kKind>
AlgorithmHandler* CreateHandler(const AlgorithmInfoType* type, AlgorithmObject* object) {
    // Takes the parameters from the object, so the record's set must have run before.
    return BlockCipherHandler_Create(type, AlgInfo_Stored(type, object), kKind);
}

}  // namespace

// The header's extern declarations give these constants external linkage; constexpr alone would
// keep them local to this file.
constexpr AlgorithmInfoType DesCbcAlgInfo = {SetIv, CreateHandler<CbcParameterKind_Iv>};
constexpr AlgorithmInfoType Des3EdeCbcAlgInfo = {SetIv, CreateHandler<CbcParameterKind_Iv>};
constexpr AlgorithmInfoType Rc2CbcAlgInfo = {SetRc2Parameters, CreateHandler<CbcParameterKind_Rc2>};
// Files its IV just as plain DES-CBC does and differs only in its handler.
constexpr AlgorithmInfoType DesCbcPadAlgInfo = {SetIv, DesCbcPadHandler_Create};
constexpr AlgorithmInfoType IvResetAlgInfo = {.set = SetIvReset, .replacesIv = true};

int AlgInfo_DesCbc(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, DesCbcAlgInfo);
}

int AlgInfo_Des3EdeCbc(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, Des3EdeCbcAlgInfo);
}

int AlgInfo_Rc2Cbc(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, Rc2CbcAlgInfo);
}
