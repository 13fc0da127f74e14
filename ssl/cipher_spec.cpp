/*
 * Binds the toolkit's RC2, DES, triple DES and RC4 to one table of function pointers, CipherSpec,
 * and runs a connection's read and write protection through it. CipherState_Start loads keys into
 * a pending state, CipherState_Activate moves that state into use, and CipherState_Encrypt and
 * CipherState_Decrypt then work through its spec. The state owns the cipher context from Start to
 * Finish, and the chaining or key stream carries over from one call to the next, so data must pass
 * in connection order.
 */
#include "ssl/cipher_spec.h"

#include "base/memory.h"
#include "base/result.h"
#include "ssl/context.h"
#include "ssl/toolkit.h"

namespace {

constexpr uint8_t kVariableKeyLength = 16;  // of RC2 and RC4, export or not
constexpr uint8_t kExportSecretLength = 5;
constexpr uint32_t kRc2EffectiveKeyBits = 128;

// Holds borrowed pointers, some to locals of the init functions below, so a binding must not
// outlive the call to Bind.
struct CipherBinding {
    AlgInfoAccessor algorithm;
    const void* parameters;
    KeyInfoAccessor keyForm;
    const void* key;
    MethodList methods;
};

// Stores to `cipher` after every step has succeeded, so a failed call leaves the caller's pointer
// as it was. The key object stays local to this call; the algorithm object alone is handed over.
int Bind(const CipherBinding& binding, CipherDirection direction, AlgorithmObject** cipher,
         SslContext* context) {
    OwnedAlgorithm object;
    OwnedKey key;
    RETURN_IF_ERROR(Ssl_NewAlgorithm(object.Address(), binding.algorithm, binding.parameters));
    RETURN_IF_ERROR(Ssl_NewKey(key.Address(), binding.keyForm, binding.key));

    const auto init = direction == CipherDirection_Encrypt ? Encrypt_Init : Decrypt_Init;
    RETURN_IF_ERROR(Ssl_CheckToolkit(init(object, key, binding.methods, &context->cancel)));
    *cipher = object.Release();
    return 0;
}

int Rc2Cipher_Init(const uint8_t* key, const uint8_t* iv, CipherDirection direction,
                   AlgorithmObject** cipher, SslContext* context) {
    // Export and full-strength keys alike arrive as 16 bytes here; an export key has been
    // stretched from its 5 secret bytes before this call.
    const Rc2CbcParams parameters = {kRc2EffectiveKeyBits, iv};
    const ByteItem keyBytes = {key, kVariableKeyLength};
    return Bind({AlgInfo_Rc2Cbc, &parameters, KeyInfo_KeyBytes, &keyBytes, Rc2CbcMethodList},
                direction, cipher, context);
}

int DesCipher_Init(const uint8_t* key, const uint8_t* iv, CipherDirection direction,
                   AlgorithmObject** cipher, SslContext* context) {
    return Bind({AlgInfo_DesCbc, iv, KeyInfo_DesKey, key, DesCbcMethodList}, direction, cipher,
                context);
}

int Des3Cipher_Init(const uint8_t* key, const uint8_t* iv, CipherDirection direction,
                    AlgorithmObject** cipher, SslContext* context) {
    return Bind({AlgInfo_Des3EdeCbc, iv, KeyInfo_Des3Key, key, Des3EdeCbcMethodList}, direction,
                cipher, context);
}

// RC4 is its own inverse, so both directions encrypt.
int Rc4Cipher_Init(const uint8_t* key, const uint8_t*, CipherDirection, AlgorithmObject** cipher,
                   SslContext* context) {
    const ByteItem keyBytes = {key, kVariableKeyLength};
    return Bind({AlgInfo_Rc4, nullptr, KeyInfo_KeyBytes, &keyBytes, Rc4MethodList},
                CipherDirection_Encrypt, cipher, context);
}

template <auto update>
int Crypt(uint32_t length, const uint8_t* input, uint32_t capacity, uint8_t* output,
          AlgorithmObject* cipher, SslContext* context) {
    uint32_t written = 0;
    RETURN_IF_ERROR(Ssl_CheckToolkit(
        update(cipher, output, &written, capacity, input, length, nullptr, &context->cancel)));
    // No final call follows to collect a remainder, so the update must give back every byte at
    // once. If 20 bytes go to a cipher with blocks of 8 and it returns 16, the call fails. Callers
    // therefore pad to whole blocks first.
    return written == length ? 0 : SslError_Toolkit;
}

// The toolkit's block ciphers do not work in place.
template <auto update>
int CryptBlocks(uint32_t length, const uint8_t* input, uint32_t capacity, uint8_t* output,
                AlgorithmObject* cipher, SslContext* context) {
    // Declared outside the branch because `input` may point into it until Crypt returns. Calls
    // through CipherState pass the same pointer twice, so for block ciphers they take this copy
    // each time.
    ScopedBuffer copy;
    if (input == output) {
        RETURN_IF_ERROR(SslBuffer_Assign(&copy, {input, length}));
        input = copy.data;
    }
    return Crypt<update>(length, input, capacity, output, cipher, context);
}

constexpr CipherOperation BlockCipher_Encrypt = CryptBlocks<Encrypt_Update>;
constexpr CipherOperation BlockCipher_Decrypt = CryptBlocks<Decrypt_Update>;
constexpr CipherOperation Rc4Cipher_Crypt = Crypt<Encrypt_Update>;

int NullCipher_Copy(uint32_t length, const uint8_t* input, uint32_t, uint8_t* output,
                    AlgorithmObject*, SslContext*) {
    if (input != output) Mem_Copy(output, input, length);
    return 0;
}

// Clears its own copy of the pointer and not the caller's, which is why CipherState_Finish empties
// the field itself.
int Cipher_Finish(AlgorithmObject* cipher) {
    AlgorithmObject_Destroy(&cipher);
    return 0;
}

constexpr CipherSpec BlockCipher(uint8_t keyLength, uint8_t secretLength,
                                 decltype(CipherSpec::init) init) {
    return {
        .keyLength = keyLength,
        .secretLength = secretLength,
        .ivLength = kCbcBlockLength,
        .blockLength = kCbcBlockLength,
        .init = init,
        .encrypt = BlockCipher_Encrypt,
        .decrypt = BlockCipher_Decrypt,
        .finish = Cipher_Finish,
    };
}

// The IV and block lengths are left out and so are 0, which marks a stream cipher.
constexpr CipherSpec Rc4Cipher(uint8_t secretLength) {
    return {
        .keyLength = kVariableKeyLength,
        .secretLength = secretLength,
        .init = Rc4Cipher_Init,
        .encrypt = Rc4Cipher_Crypt,
        .decrypt = Rc4Cipher_Crypt,
        .finish = Cipher_Finish,
    };
}

}  // namespace

// A constexpr object would have internal linkage by default. The extern declarations in
// cipher_spec.h, included above, make these visible to other files.
constexpr CipherSpec kRc2ExportCipherSpec =
    BlockCipher(kVariableKeyLength, kExportSecretLength, Rc2Cipher_Init);
constexpr CipherSpec kDesCipherSpec = BlockCipher(kDesKeyLength, kDesKeyLength, DesCipher_Init);
constexpr CipherSpec kDesExportCipherSpec =
    BlockCipher(kDesKeyLength, kExportSecretLength, DesCipher_Init);
constexpr CipherSpec kDes3CipherSpec = BlockCipher(kDes3KeyLength, kDes3KeyLength, Des3Cipher_Init);
constexpr CipherSpec kRc4ExportCipherSpec = Rc4Cipher(kExportSecretLength);
constexpr CipherSpec kRc4CipherSpec = Rc4Cipher(kVariableKeyLength);
constexpr CipherSpec kNullCipherSpec = {
    .init = Ssl_NoOp,
    .encrypt = NullCipher_Copy,
    .decrypt = NullCipher_Copy,
    .finish = Ssl_NoOp,
};

void SequenceNumber_Increment(SequenceNumber* sequence) {
    // The two halves form one 64-bit count: after high 0, low 0xFFFFFFFF comes high 1, low 0.
    if (++sequence->low == 0) ++sequence->high;
}

int CipherState_Start(CipherState* state, CipherDirection direction, ByteView macSecret,
                      ByteView key, ByteView iv, SslContext* context) {
    // Must come before the assignment below, which would overwrite the pointer to an old context
    // and leak it. That assignment also zeroes the sequence number and clears `ready`.
    RETURN_IF_ERROR(CipherState_Finish(state));
    *state = {.mac = context->suite->mac, .cipher = context->suite->cipher};
    // The length is not checked here: the secret must fit kMaxDigestLength. The suite must have
    // been selected too, since its MAC and cipher were just taken from the context.
    Mem_Copy(state->macSecret.data(), macSecret.data(), macSecret.size());
    return state->cipher->init(key.data(), iv.data(), direction, &state->cipherContext, context);
}

int CipherState_Finish(CipherState* state) {
    if (!state->cipherContext) return 0;
    // The field is emptied before the release, so a second call finds null and does nothing.
    return state->cipher->finish(std::exchange(state->cipherContext, nullptr));
}

// Does not look at `pending->ready`; the caller has to. The two states must be different objects,
// or the wipe would destroy the state just activated.
int CipherState_Activate(CipherState* current, CipherState* pending) {
    RETURN_IF_ERROR(CipherState_Finish(current));
    *current = *pending;
    current->ready = false;
    // Both states now point at the same cipher context. The wipe leaves `current` as its one owner
    // and removes the second copy of the MAC secret.
    Mem_Wipe(pending, sizeof *pending);
    return 0;
}

// For a block cipher the size must be a multiple of its block length, with MAC and padding already
// in place.
int CipherState_Encrypt(CipherState* state, ByteSpan bytes, SslContext* context) {
    return state->cipher->encrypt(bytes.size(), bytes.data(), bytes.size(), bytes.data(),
                                  state->cipherContext, context);
}

int CipherState_Decrypt(CipherState* state, ByteSpan bytes, SslContext* context) {
    return state->cipher->decrypt(bytes.size(), bytes.data(), bytes.size(), bytes.data(),
                                  state->cipherContext, context);
}
