#include "crypto/cipher/des_cbc_pad_handler.h"

#include <algorithm>

#include "crypto/cipher/cbc_algorithms.h"
#include "crypto/object/toolkit_memory.h"

namespace {

uint32_t& PartialCount(AlgorithmHandler* handler) {
    return static_cast<DesCbcPadHandler*>(handler)->partialCount;
}

int EncryptInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                const CancelContext* cancel) {
    PartialCount(handler) = 0;
    return BlockCipherHandler_EncryptInit(handler, key, methods, cancel);
}

// A call that fails has consumed nothing, so it must not count.
int EncryptUpdate(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                  const uint8_t* in, uint32_t inLength, AlgorithmObject* random,
                  const CancelContext* cancel) {
    RETURN_IF_ERROR(
        CipherHandler_Update(handler, out, outLength, maxOut, in, inLength, random, cancel));
    PartialCount(handler) = (PartialCount(handler) + inLength) % kCbcBlockLength;
    return 0;
}

int EncryptFinal(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                 AlgorithmObject* random, const CancelContext* cancel) {
    const uint32_t padLength = kCbcBlockLength - PartialCount(handler);
    CbcBlock pad;
    pad.fill(static_cast<uint8_t>(padLength));
    RETURN_IF_ERROR(
        EncryptUpdate(handler, out, outLength, maxOut, pad.data(), padLength, random, cancel));

    uint32_t nothing = 0;
    return BlockCipherHandler_Final(handler, nullptr, &nothing, 0, random, cancel);
}

// The DES-CBC method's Final takes the held-back block before the length of the plaintext is known.
// When that does not fit, what it took is put back, so that a call with more room gets all of it;
// the IV stays, as it may be a new one that the Final took up.
int DecryptFinal(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                 AlgorithmObject* random, const CancelContext* cancel) {
    *outLength = 0;
    CbcContext* const chaining = static_cast<CbcContext*>(handler->context.data);
    CbcContext before = *chaining;
    Wiped<std::array<uint8_t, 2 * kCbcBlockLength>> work;
    uint32_t length = 0;
    RETURN_IF_ERROR(
        BlockCipherHandler_Final(handler, work.data(), &length, sizeof work, random, cancel));
    if (length == 0) return ToolkitError_BadInputLength;

    const ByteView padded(work.data(), length);
    const uint8_t padLength = padded.back();
    if (padLength == 0 || padLength > kCbcBlockLength) return ToolkitError_BadData;
    if (std::count(padded.end() - padLength, padded.end(), padLength) != padLength) {
        return ToolkitError_BadData;
    }

    *outLength = length - padLength;
    if (*outLength > maxOut) {
        before.iv = chaining->iv;
        *chaining = before;
        return ToolkitError_OutputTooSmall;
    }
    Toolkit_MemCopy(out, padded.data(), *outLength);
    return 0;
}

constexpr CipherOperations kOperations = {
    {HandlerFamily_Cipher, AlgorithmHandler_ReleaseContext},
    CipherHandler_BlockSize,
    EncryptInit,
    BlockCipherHandler_DecryptInit,
    EncryptUpdate,
    CipherHandler_Update,
    EncryptFinal,
    DecryptFinal,
};

}  // namespace

AlgorithmHandler* DesCbcPadHandler_Create(const AlgorithmInfoType* type, AlgorithmObject* object) {
    auto* handler = Mem_New<DesCbcPadHandler>();
    if (!handler) return nullptr;
    CipherHandler_Construct(handler, &kOperations, &DesCbcAlgInfo, AlgInfo_Stored(type, object));
    handler->mode = CbcHoldBack_LastBlock;
    handler->resetType = type;
    handler->parameterKind = CbcParameterKind_Iv;
    return handler;
}
