/*
 * Adapts the raw RSA primitives to the method tables of the dispatch layer. A method record ties
 * an algorithm info, a direction and a key form to a table, and the table sizes the context,
 * builds it in the caller's memory, runs it and installs its cleanup. The encrypt and decrypt
 * records of one key share a table, since raw RSA is one exponentiation either way. Contexts and
 * keys travel as void pointers, so all the entries of a table must name the same context type.
 */
#include "crypto/rsa/rsa_methods.h"

#include "crypto/object/cipher_handler.h"
#include "crypto/rsa/rsa.h"
#include "crypto/rsa/rsa_key.h"

namespace {

template <typename Context, typename Key>
int ContextSize(uint32_t* size, const void* key, const void*) {
    const ByteView modulus = static_cast<const Key*>(key)->modulus.View();
    // An oversized modulus is refused here, before a context exists, and `size` is then left
    // unwritten.
    if (Bytes_BitLength(modulus) > kMaxModulusBits) return MethodError_BadModulus;
    *size = sizeof(Context);
    return 0;
}

int InitPublic(void* context, const void* key, const void*, uint32_t, const CancelContext*) {
    // The context is constructed in place before the init can fail, so the cleanup finds a live
    // object to destroy even after a failed init.
    return RsaPublic_Init(new (context) RsaPublicContext,
                          static_cast<const RsaPublicKeyInfo*>(key));
}

int InitPrivate(void* context, const void* key, const void*, uint32_t, const CancelContext*) {
    return RsaPrivate_Init(new (context) RsaPrivateContext,
                           static_cast<const RsaPrivateKeyInfo*>(key), /*blinding=*/false);
}

template <typename Context, auto RawUpdate>
int Update(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut, const uint8_t* in,
           uint32_t inLength, const CancelContext* cancel) {
    return RawUpdate(static_cast<Context*>(context), out, outLength, maxOut, in, inLength, cancel);
}

// Final has no bytes to give, so it ignores the output buffer and reports zero even when the check
// of the context's state fails.
template <typename Context, auto CheckFinal>
int Final(void* context, uint8_t*, uint32_t* outLength, uint32_t, const CancelContext*) {
    *outLength = 0;
    return CheckFinal(static_cast<Context*>(context));
}

template <typename Context>
int OutputLength(const void* context, uint32_t* length, uint32_t inLength) {
    const uint32_t blockLength = static_cast<const Context*>(context)->blockLength;
    // Rounds up to whole blocks. With blocks of 128 bytes, 130 bytes lack 126 and give 256; for
    // 128 the outer remainder turns a lack of 128 into 0. The block length must not be zero.
    const uint32_t missing = (blockLength - inLength % blockLength) % blockLength;
    return __builtin_add_overflow(inLength, missing, length) ? MethodError_BadInputLength : 0;
}

template <typename Context>
int BlockSize(const void* context, uint32_t* size) {
    *size = static_cast<const Context*>(context)->blockLength;
    return 0;
}

void RsaPublic_Cleanup(void* context) {
    std::destroy_at(static_cast<RsaPublicContext*>(context));
}

void RsaPrivate_Cleanup(void* context) {
    std::destroy_at(static_cast<RsaPrivateContext*>(context));
}

constexpr CipherMethodTable RsaPublicMethodTable = {
    .contextSize = ContextSize<RsaPublicContext, RsaPublicKeyInfo>,
    .init = InitPublic,
    .update = Update<RsaPublicContext, RsaPublic_Update>,
    .final = Final<RsaPublicContext, RsaPublic_CheckFinal>,
    .outputLength = OutputLength<RsaPublicContext>,
    .blockSize = BlockSize<RsaPublicContext>,
    .installCleanup = [](ContextBuffer* context) { context->cleanup = RsaPublic_Cleanup; },
};

constexpr CipherMethodTable RsaPrivateMethodTable = {
    .contextSize = ContextSize<RsaPrivateContext, RsaPrivateKeyInfo>,
    .init = InitPrivate,
    .update = Update<RsaPrivateContext, RsaPrivate_Update>,
    .final = Final<RsaPrivateContext, RsaPrivate_CheckFinal>,
    .outputLength = OutputLength<RsaPrivateContext>,
    .blockSize = BlockSize<RsaPrivateContext>,
    .installCleanup = [](ContextBuffer* context) { context->cleanup = RsaPrivate_Cleanup; },
};

}  // namespace

// The extern declarations in the header give these constants external linkage; a constexpr without
// one would be local to this file.
constexpr AlgorithmInfoType RsaRawPublicAlgInfo = {AlgInfo_SetNoParameters, CipherHandler_Create};
constexpr AlgorithmInfoType RsaRawPrivateAlgInfo = {AlgInfo_SetNoParameters, CipherHandler_Create};

int AlgInfo_RsaRawPublic(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, RsaRawPublicAlgInfo);
}

int AlgInfo_RsaRawPrivate(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, RsaRawPrivateAlgInfo);
}

constexpr MethodRecord RsaPublicEncryptMethod = {&RsaRawPublicAlgInfo, Direction_Encrypt,
                                                 &RsaPublicKeyInfoType, &RsaPublicMethodTable};
constexpr MethodRecord RsaPublicDecryptMethod = {&RsaRawPublicAlgInfo, Direction_Decrypt,
                                                 &RsaPublicKeyInfoType, &RsaPublicMethodTable};
// The key form must be the one that yields an RsaPrivateKeyInfo, because InitPrivate casts to that
// without a check.
constexpr MethodRecord RsaPrivateEncryptMethod = {
    &RsaRawPrivateAlgInfo, Direction_Encrypt, &RsaPrivateFullKeyInfoType, &RsaPrivateMethodTable};
constexpr MethodRecord RsaPrivateDecryptMethod = {
    &RsaRawPrivateAlgInfo, Direction_Decrypt, &RsaPrivateFullKeyInfoType, &RsaPrivateMethodTable};

// A null pointer ends each list.
constexpr const MethodRecord* RsaPublicEncryptMethodList[] = {&RsaPublicEncryptMethod, nullptr};
constexpr const MethodRecord* RsaPublicDecryptMethodList[] = {&RsaPublicDecryptMethod, nullptr};
constexpr const MethodRecord* RsaPrivateEncryptMethodList[] = {&RsaPrivateEncryptMethod, nullptr};
constexpr const MethodRecord* RsaPrivateDecryptMethodList[] = {&RsaPrivateDecryptMethod, nullptr};
