// RC4 as the dispatch layer knows it.
#include "crypto/cipher/cipher_keys.h"
#include "crypto/cipher/rc4.h"
#include "crypto/object/cipher_handler.h"

namespace {

// Besides giving the size, this is where the key length is checked. Rc4_Init relies on it: it
// takes a remainder by the length, and would ignore bytes past the 256th.
int ContextSize(uint32_t* size, const void* keyInfo, const void*) {
    const auto* key = static_cast<const ByteItem*>(keyInfo);
    if (key->length == 0 || key->length > kRc4MaxKeyLength) return MethodError_BadKeyLength;
    *size = sizeof(Rc4Context);
    return 0;
}

// Has no failure to report, so the key must have passed ContextSize before.
int Init(void* context, const void* keyInfo, const void*, uint32_t, const CancelContext*) {
    Rc4_Init(static_cast<Rc4Context*>(context), static_cast<const ByteItem*>(keyInfo));
    return 0;
}

int Update(void* context, uint8_t* out, uint32_t* outLength, uint32_t maxOut, const uint8_t* in,
           uint32_t inLength, const CancelContext*) {
    return Rc4_Crypt(static_cast<Rc4Context*>(context), out, outLength, maxOut, in, inLength);
}

// A stream cipher holds no data back, so there is nothing to write; the call only ends the use of
// the key.
int Final(void* context, uint8_t*, uint32_t* outLength, uint32_t, const CancelContext*) {
    *outLength = 0;
    return Rc4_Final(static_cast<Rc4Context*>(context));
}

int OutputLength(const void*, uint32_t* length, uint32_t inLength) {
    *length = inLength;
    return 0;
}

// With a block of one byte, input of any length is whole.
int BlockSize(const void*, uint32_t* size) {
    *size = 1;
    return 0;
}

constexpr CipherMethodTable Rc4MethodTable = {
    .contextSize = ContextSize,
    .init = Init,
    .update = Update,
    .final = Final,
    .outputLength = OutputLength,
    .blockSize = BlockSize,
};

constexpr AlgorithmInfoType Rc4AlgInfo = {AlgInfo_SetNoParameters, CipherHandler_Create};
// The two records differ only in direction. They share one table because XOR with the same key
// stream both encrypts and decrypts.
constexpr MethodRecord Rc4EncryptMethod = {&Rc4AlgInfo, Direction_Encrypt, &KeyBytesInfoType,
                                           &Rc4MethodTable};
constexpr MethodRecord Rc4DecryptMethod = {&Rc4AlgInfo, Direction_Decrypt, &KeyBytesInfoType,
                                           &Rc4MethodTable};

}  // namespace

// Serves both directions from one list; the null ends the search.
constexpr const MethodRecord* Rc4MethodList[] = {&Rc4EncryptMethod, &Rc4DecryptMethod, nullptr};

int AlgInfo_Rc4(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, Rc4AlgInfo);
}
