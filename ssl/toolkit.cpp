/*
 * Wraps the cryptographic toolkit for the engine: it makes algorithm and key objects, seeds a
 * random object from the context, and runs RSA. Ssl_RunRsa looks up the recipe for an operation
 * and takes it through init, update and final into a buffer as long as the modulus.
 */
#include "ssl/toolkit.h"

#include <array>

#include "base/memory.h"
#include "base/result.h"
#include "ssl/context.h"

namespace {

constexpr size_t kRandomSeedSize = 32;

struct CipherCalls {
    decltype(&Encrypt_Init) init;
    decltype(&Encrypt_Update) update;
    decltype(&Encrypt_Final) final;
};

constexpr CipherCalls kEncrypt = {Encrypt_Init, Encrypt_Update, Encrypt_Final};
constexpr CipherCalls kDecrypt = {Decrypt_Init, Decrypt_Update, Decrypt_Final};

// The parts of a recipe must agree: a private-key algorithm goes with a private-key method list,
// and the calls run in the direction which that list names.
struct RsaRecipe {
    AlgInfoAccessor algorithm;
    MethodList methods;
    CipherCalls calls;
};

// In the order of RsaOperation.
constexpr RsaRecipe kRsaRecipes[] = {
    {AlgInfo_RsaPkcs1Public, RsaPublicEncryptMethodList, kEncrypt},
    {AlgInfo_RsaPkcs1Private, RsaPrivateDecryptMethodList, kDecrypt},
    {AlgInfo_RsaPkcs1Private, RsaPrivateEncryptMethodList, kEncrypt},
    {AlgInfo_RsaPkcs1Public, RsaPublicDecryptMethodList, kDecrypt},
    {AlgInfo_RsaRawPublic, RsaPublicEncryptMethodList, kEncrypt},
    {AlgInfo_RsaRawPrivate, RsaPrivateDecryptMethodList, kDecrypt},
};

// Narrows `output` to what was produced. The result is the toolkit's.
int RunRecipe(const RsaRecipe& recipe, KeyObject* key, ByteView input, SslBuffer* output,
              AlgorithmObject* random, const CancelContext* cancel) {
    OwnedAlgorithm rsa;
    RETURN_IF_ERROR(Ssl_NewAlgorithm(rsa.Address(), recipe.algorithm, nullptr));
    RETURN_IF_ERROR(recipe.calls.init(rsa, key, recipe.methods, cancel));

    uint32_t head = 0;
    uint32_t tail = 0;
    // `output->length` is the room on entry, and final may use only what update left of it. If
    // update yields nothing and final 128 bytes, `head` is 0, `tail` is 128 and the length becomes
    // 128.
    RETURN_IF_ERROR(recipe.calls.update(rsa, output->data, &head, output->length, input.data(),
                                        input.size(), random, cancel));
    RETURN_IF_ERROR(
        recipe.calls.final(rsa, output->data + head, &tail, output->length - head, random, cancel));
    output->length = head + tail;
    return 0;
}

}  // namespace

int Ssl_NewAlgorithm(AlgorithmObject** object, AlgInfoAccessor algorithm, const void* parameters) {
    // If the second call fails, the new object stays in `*object`, and the caller still has to
    // destroy it.
    RETURN_IF_ERROR(Ssl_CheckToolkit(AlgorithmObject_Create(object)));
    return Ssl_CheckToolkit(AlgorithmObject_SetInfo(*object, algorithm, parameters));
}

int Ssl_NewKey(KeyObject** key, KeyInfoAccessor form, const void* info) {
    RETURN_IF_ERROR(Ssl_CheckToolkit(KeyObject_Create(key)));
    return Ssl_CheckToolkit(KeyObject_SetInfo(*key, form, info));
}

int Ssl_NewRandomObject(AlgorithmObject** random, SslContext* context) {
    RETURN_IF_ERROR(Ssl_NewAlgorithm(random, AlgInfo_Md5Random, nullptr));
    RETURN_IF_ERROR(Ssl_CheckToolkit(Random_Init(*random, RandomMethodList, &context->cancel)));

    Wiped<std::array<uint8_t, kRandomSeedSize>> seed;
    // Without a secret seed the object's output could be predicted, so the seed comes from the
    // context's own random source.
    RETURN_IF_ERROR(SslContext_FillRandom(context, seed));
    return Ssl_CheckToolkit(Random_Seed(*random, seed.data(), seed.size(), &context->cancel));
}

int Rsa_ModulusLength(KeyObject* key, uint32_t* length) {
    if (!key || !length) return SslError_BadArgument;

    const RsaPublicKeyInfo* info = nullptr;
    if (KeyObject_GetInfo(&info, key, KeyInfo_RsaPublic) != 0) return SslError_BadArgument;
    *length = info->modulus.length;
    return 0;
}

int Ssl_RunRsa(RsaOperation operation, KeyObject* key, ByteView input, SslBuffer* output,
               SslContext* context) {
    OwnedAlgorithm random;
    // PKCS #1 pads public-key encryption with random bytes. Private-key encryption has fixed
    // padding, and decryption and raw RSA add none, so those run without a random object.
    if (operation == RsaOperation_Encrypt) {
        RETURN_IF_ERROR(Ssl_NewRandomObject(random.Address(), context));
    }
    uint32_t modulusLength = 0;
    RETURN_IF_ERROR(Ssl_CheckToolkit(Rsa_ModulusLength(key, &modulusLength)));

    ScopedBuffer result;
    // An RSA result is no longer than the modulus, 128 bytes for a 1024-bit key. It is built apart
    // from `output`, which receives it only on success.
    RETURN_IF_ERROR(SslBuffer_Alloc(&result, modulusLength));
    RETURN_IF_ERROR(Ssl_CheckToolkit(
        RunRecipe(kRsaRecipes[operation], key, input, &result, random, &context->cancel)));
    result.MoveTo(output);
    return 0;
}
