/*
 * Wraps the raw RSA methods in a cipher handler that works on one message at a time. An Init binds
 * the key to the raw method and allocates a block of the modulus length, Update only gathers input
 * in that block, and Final does the conversion. Encryption pads the block and then runs the raw
 * method; decryption runs the raw method and then unpads. The block, the gathered count and the
 * limit are shared by all these steps, so an Init must have succeeded before input is accepted.
 */
#include <algorithm>
#include <array>

#include "base/scope_guard.h"
#include "crypto/object/toolkit_memory.h"
#include "crypto/rsa/pkcs1.h"
#include "crypto/rsa/rsa_methods.h"

namespace {

// The three bytes that frame the padding, and at least eight of it.
constexpr uint32_t kMinOverhead = 11;

// The raw methods bind no longer modulus.
constexpr uint32_t kMaxBlockLength = kMaxModulusBits / 8;

// The directions are crossed because each side must read what the other wrote: a private key
// decrypts the type 2 blocks that a public key made, and a public key the type 1 blocks of a
// private key.
constexpr Pkcs1Formatter kPrivateFormatter = {Pkcs1_EncodeType1, Pkcs1_DecodeType2};
constexpr Pkcs1Formatter kPublicFormatter = {Pkcs1_EncodeType2, Pkcs1_DecodeType1};

// The cast is unchecked. It holds because kOperations is installed only by
// RsaPkcs1Handler_Construct, on this very type.
RsaPkcs1Handler* Self(AlgorithmHandler* handler) {
    return static_cast<RsaPkcs1Handler*>(handler);
}

int RsaPkcs1Handler_BlockSize(AlgorithmHandler*, uint32_t*) {
    return ToolkitError_NotSupported;
}

// One Update serves both directions, since they differ only in the limit that Start has set.
constexpr CipherOperations kOperations = {
    {HandlerFamily_Cipher, RsaPkcs1Handler_Destroy},
    RsaPkcs1Handler_BlockSize,
    RsaPkcs1Handler_EncryptInit,
    RsaPkcs1Handler_DecryptInit,
    RsaPkcs1Handler_Update,
    RsaPkcs1Handler_Update,
    RsaPkcs1Handler_EncryptFinal,
    RsaPkcs1Handler_DecryptFinal,
};

// Clears every field without freeing anything, so a handler passed in must not own a block at this
// point.
void RsaPkcs1Handler_Construct(RsaPkcs1Handler* handler, const AlgorithmInfoType* rawAlgorithm) {
    *handler = {};
    CipherHandler_Construct(handler, &kOperations, rawAlgorithm, nullptr);
}

RsaPkcs1Handler* Create(RsaPkcs1Handler* handler, const AlgorithmInfoType* rawAlgorithm,
                        const Pkcs1Formatter* formatter) {
    if (!handler) handler = Mem_New<RsaPkcs1Handler>();
    if (!handler) return nullptr;

    RsaPkcs1Handler_Construct(handler, rawAlgorithm);
    handler->formatter = formatter;
    return handler;
}

// Runs after the key is bound, because the block size comes from the bound raw method. A 128-byte
// modulus lets encryption gather 117 bytes and decryption all 128. A modulus of 11 bytes or fewer
// is refused: it would leave no room for data, and the subtraction could wrap. The old block is
// replaced and its input dropped, so a handler can be started again.
int RsaPkcs1Handler_Start(RsaPkcs1Handler* handler, Direction direction) {
    uint32_t length = 0;
    RETURN_IF_ERROR(CipherHandler_BlockSize(handler, &length));
    if (length <= kMinOverhead) return ToolkitError_NotSupported;

    Toolkit_Free(handler->block);
    handler->block = static_cast<uint8_t*>(Toolkit_Alloc(length));
    handler->blockLength = handler->block ? length : 0;
    handler->limit = direction == Direction_Encrypt ? length - kMinOverhead : length;
    handler->collected = 0;
    return handler->block ? 0 : ToolkitError_NoMemory;
}

// Runs the raw method over the first `length` bytes of the block.
int ConvertBlock(RsaPkcs1Handler* handler, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                 uint32_t length, const CancelContext* cancel) {
    RETURN_IF_ERROR(CipherHandler_Update(handler, out, outLength, maxOut, handler->block, length,
                                         nullptr, cancel));
    // Update was given exactly one whole block, so all output is already written. Final gets no
    // room and only confirms that nothing is left over.
    uint32_t finalLength = 0;
    return CipherHandler_Final(handler, out + *outLength, &finalLength, 0, nullptr, cancel);
}

// Gives the two Create functions the signature that the algorithm table wants; the null makes them
// allocate the handler.
template <auto CreateHandler>
AlgorithmHandler* NewHandler(const AlgorithmInfoType*, AlgorithmObject*) {
    return CreateHandler(nullptr);
}

constexpr AlgorithmInfoType RsaPkcs1PublicAlgInfo = {AlgInfo_SetNoParameters,
                                                     NewHandler<RsaPkcs1Handler_CreatePublic>};
constexpr AlgorithmInfoType RsaPkcs1PrivateAlgInfo = {AlgInfo_SetNoParameters,
                                                      NewHandler<RsaPkcs1Handler_CreatePrivate>};

}  // namespace

int AlgInfo_RsaPkcs1Public(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, RsaPkcs1PublicAlgInfo);
}

int AlgInfo_RsaPkcs1Private(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, RsaPkcs1PrivateAlgInfo);
}

RsaPkcs1Handler* RsaPkcs1Handler_CreatePrivate(RsaPkcs1Handler* handler) {
    return Create(handler, &RsaRawPrivateAlgInfo, &kPrivateFormatter);
}

RsaPkcs1Handler* RsaPkcs1Handler_CreatePublic(RsaPkcs1Handler* handler) {
    return Create(handler, &RsaRawPublicAlgInfo, &kPublicFormatter);
}

void RsaPkcs1Handler_Destroy(AlgorithmHandler* handler) {
    Toolkit_Free(Self(handler)->block);
    AlgorithmHandler_ReleaseContext(handler);
}

int RsaPkcs1Handler_EncryptInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                                const CancelContext* cancel) {
    RETURN_IF_ERROR(CipherHandler_EncryptInit(handler, key, methods, cancel));
    return RsaPkcs1Handler_Start(Self(handler), Direction_Encrypt);
}

int RsaPkcs1Handler_DecryptInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                                const CancelContext* cancel) {
    RETURN_IF_ERROR(CipherHandler_DecryptInit(handler, key, methods, cancel));
    return RsaPkcs1Handler_Start(Self(handler), Direction_Decrypt);
}

int RsaPkcs1Handler_Update(AlgorithmHandler* handler, uint8_t*, uint32_t* outLength, uint32_t,
                           const uint8_t* in, uint32_t inLength, AlgorithmObject*,
                           const CancelContext*) {
    RsaPkcs1Handler* self = Self(handler);
    *outLength = 0;
    // `collected` never exceeds `limit`, so the subtraction cannot wrap, while adding inLength to
    // `collected` could. Refused input leaves the earlier bytes as they were.
    if (inLength > self->limit - self->collected) return ToolkitError_BadInputLength;

    Toolkit_MemCopy(self->block + self->collected, in, inLength);
    self->collected += inLength;
    return 0;
}

int RsaPkcs1Handler_EncryptFinal(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                                 uint32_t maxOut, AlgorithmObject* random,
                                 const CancelContext* cancel) {
    RsaPkcs1Handler* self = Self(handler);
    *outLength = 0;
    RETURN_IF_ERROR(self->formatter->encode(self, random, cancel));
    // Set up only after encode has succeeded, as a failed encode leaves the input at the front and
    // a shift would destroy it. With a 16-byte block and 5 collected bytes, the data sits at
    // offset 11 and moves back to 0.
    ScopeGuard restoreInput([self] {
        std::shift_left(self->block, self->block + self->blockLength,
                        self->blockLength - self->collected);
    });
    RETURN_IF_ERROR(ConvertBlock(self, out, outLength, maxOut, self->blockLength, cancel));

    restoreInput.Dismiss();
    self->collected = 0;
    return 0;
}

int RsaPkcs1Handler_DecryptFinal(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                                 uint32_t maxOut, AlgorithmObject*, const CancelContext* cancel) {
    RsaPkcs1Handler* self = Self(handler);
    *outLength = 0;

    // Less than a whole block, an empty input included, is refused here: the raw method would keep
    // it and put it before the next message.
    const uint32_t collected = std::exchange(self->collected, 0);
    if (collected != self->blockLength) return ToolkitError_BadInputLength;

    // The block is decrypted in place. A Final without room for the data puts the ciphertext back,
    // so that it can be repeated with more.
    std::array<uint8_t, kMaxBlockLength> ciphertext;
    Toolkit_MemCopy(ciphertext.data(), self->block, collected);
    uint32_t length = 0;
    // Will point into the block, so the data must be copied out before the block is written again.
    ByteItem data{};
    RETURN_IF_ERROR(ConvertBlock(self, self->block, &length, self->blockLength, collected, cancel));
    RETURN_IF_ERROR(self->formatter->decode(self, &data, length));
    // The decoder does not count pad bytes. This bound does: in a 128-byte block, 118 bytes of
    // data would mean only 7 of padding.
    if (data.length > self->blockLength - kMinOverhead) return ToolkitError_BadData;

    *outLength = data.length;
    if (data.length > maxOut) {
        Toolkit_MemCopy(self->block, ciphertext.data(), collected);
        self->collected = collected;
        return ToolkitError_OutputTooSmall;
    }
    Toolkit_MemCopy(out, data.data, data.length);
    return 0;
}
