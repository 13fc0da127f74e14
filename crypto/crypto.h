// The crypto toolkit: digests, a random generator, symmetric ciphers, RSA, signatures and
// Diffie-Hellman behind two kinds of object.
//
// A caller creates an AlgorithmObject and gives it one algorithm, creates a KeyObject and gives it
// one key, binds the two with the Init of the algorithm's family, and then runs Update and Final:
//
//     OwnedAlgorithm md5;
//     RETURN_IF_ERROR(AlgorithmObject_Create(md5.Address()));
//     RETURN_IF_ERROR(AlgorithmObject_SetInfo(md5, AlgInfo_Md5, nullptr));
//     RETURN_IF_ERROR(Digest_Init(md5, nullptr, Md5MethodList, nullptr));
//     RETURN_IF_ERROR(Digest_Update(md5, data, length, nullptr));
//     return Digest_Final(md5, digest, &digestLength, kMd5DigestLength, nullptr);
//
// Every result is 0 or a ToolkitError. An object copies what it is given and wipes it when it is
// destroyed; it belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <utility>

#include "base/bytes.h"

enum ToolkitError {
    ToolkitError_AlgorithmAlreadySet = 512,
    ToolkitError_BadParameters = 513,
    ToolkitError_NotInitialised = 514,  // no Init has succeeded
    ToolkitError_AlgorithmNotSet = 515,
    ToolkitError_BadAlgorithmObject = 516,
    ToolkitError_WrongOperation = 517,  // not one of this family, or of this form of key
    ToolkitError_NoMemory = 518,
    ToolkitError_Cancelled = 519,
    ToolkitError_Failed = 520,
    ToolkitError_Reserved521 = 521,  // nothing produces the reserved codes
    ToolkitError_Reserved522 = 522,
    ToolkitError_Fatal = 523,  // ends the search of a method list; no method here produces it
    ToolkitError_BadData = 524,
    ToolkitError_BadInputLength = 525,
    ToolkitError_KeyAlreadySet = 526,
    ToolkitError_Reserved527 = 527,
    ToolkitError_BadKeyLength = 528,
    ToolkitError_KeyNotSet = 529,
    ToolkitError_BadKeyObject = 530,
    ToolkitError_BadAlgorithmInfo = 531,
    ToolkitError_Reserved532 = 532,
    ToolkitError_BadModulus = 533,  // too long, or even
    ToolkitError_ContextNotReady = 534,
    ToolkitError_NotSupported = 535,
    ToolkitError_OutputTooSmall = 536,
    ToolkitError_EncodingTooLong = 537,
    ToolkitError_RandomNotInitialised = 538,
    ToolkitError_BadRandomObject = 539,
    ToolkitError_BadSignature = 540,
    ToolkitError_WrongAlgorithmInfo = 541,  // not available in the form asked for
    ToolkitError_WrongKeyInfo = 542,        // likewise
    ToolkitError_Reserved543 = 543,
    ToolkitError_Reserved544 = 544,
    ToolkitError_NoMethod = 545,
    ToolkitError_Reserved546 = 546,
};

constexpr uint32_t kMd2DigestLength = 16;
constexpr uint32_t kMd5DigestLength = 16;
constexpr uint32_t kSha1DigestLength = 20;
constexpr uint32_t kCbcBlockLength = 8;  // of DES, triple DES and RC2, and so of their IVs
constexpr uint32_t kDesKeyLength = 8;
constexpr uint32_t kDes3KeyLength = 24;
constexpr uint32_t kMaxModulusBits = 2048;  // of an RSA modulus or a Diffie-Hellman prime

// Bytes that belong to someone else. An integer is unsigned and big-endian.
struct ByteItem {
    const uint8_t* data;
    uint32_t length;

    ByteView View() const { return {data, length}; }
};

inline ByteItem ByteItem_Of(ByteView bytes) {
    return {bytes.data(), static_cast<uint32_t>(bytes.size())};
}

// Long computations ask the callback between their steps, and give up with ToolkitError_Cancelled
// when it answers nonzero. Wherever one is taken, null never cancels.
struct CancelContext {
    int (*callback)(void* handle);
    void* handle;
};

// Keys. A key is given its information once; any other form is converted on request and kept.

struct KeyObject;
struct KeyInfoType;

// Names a form of key. Unlike everything else here, it answers nonzero on success.
using KeyInfoAccessor = int (*)(const KeyInfoType** type);

struct RsaPublicKeyInfo {
    ByteItem modulus;
    ByteItem publicExponent;
};

struct RsaPrivateKeyInfo {
    ByteItem modulus;
    ByteItem publicExponent;
    ByteItem privateExponent;
    ByteItem prime1;
    ByteItem prime2;
    ByteItem exponent1;
    ByteItem exponent2;
    ByteItem coefficient;
};

// The forms, each with what its `info` points to. A private key also gives its public form.
int KeyInfo_RsaPublic(const KeyInfoType** type);      // RsaPublicKeyInfo
int KeyInfo_RsaPrivateCrt(const KeyInfoType** type);  // RsaPrivateKeyInfo
int KeyInfo_KeyBytes(const KeyInfoType** type);       // ByteItem, for RC2 and RC4
int KeyInfo_DesKey(const KeyInfoType** type);         // 8 bytes, stored with odd parity
int KeyInfo_Des3Key(const KeyInfoType** type);        // 24 bytes

// Whether the parts of a private key fit together, as far as a few products show: n = p*q,
// e*dP = 1 mod p - 1, e*dQ = 1 mod q - 1 and qInv*q = 1 mod p. 0, ToolkitError_WrongKeyInfo or
// ToolkitError_NoMemory. The private operation checks its every result as well, which also catches
// a part that this does not look at.
int RsaKey_CheckParts(const RsaPrivateKeyInfo* key);

int KeyObject_Create(KeyObject** handle);
void KeyObject_Destroy(KeyObject** handle);  // leaves the handle null; it may be null already
int KeyObject_SetInfo(KeyObject* key, KeyInfoAccessor accessor, const void* info);

// The answer lives as long as the key. Its integers have no leading zero bytes.
int KeyObject_GetInfo(const void** info, KeyObject* key, KeyInfoAccessor accessor);

template <typename Info>
int KeyObject_GetInfo(const Info** info, KeyObject* key, KeyInfoAccessor accessor) {
    const void* found = nullptr;
    const int result = KeyObject_GetInfo(&found, key, accessor);
    *info = static_cast<const Info*>(found);
    return result;
}

// Algorithms. An object is given its algorithm once, which decides the family of operations that it
// accepts.

struct AlgorithmObject;
struct AlgorithmInfoType;

// Names an algorithm.
using AlgInfoAccessor = int (*)(const AlgorithmInfoType** type);

struct Rc2CbcParams {
    uint32_t effectiveKeyBits;
    const uint8_t* iv;
};

struct DhParams {
    ByteItem prime;
    ByteItem base;
    uint32_t privateValueBits;
};

// The algorithms, each with what its `info` points to; one without a remark ignores it.
int AlgInfo_Md5(const AlgorithmInfoType** type);
int AlgInfo_Sha1(const AlgorithmInfoType** type);
int AlgInfo_Md5Random(const AlgorithmInfoType** type);
int AlgInfo_Rc4(const AlgorithmInfoType** type);
int AlgInfo_DesCbc(const AlgorithmInfoType** type);      // the IV
int AlgInfo_Des3EdeCbc(const AlgorithmInfoType** type);  // the IV
int AlgInfo_Rc2Cbc(const AlgorithmInfoType** type);      // Rc2CbcParams
int AlgInfo_RsaRawPublic(const AlgorithmInfoType** type);
int AlgInfo_RsaRawPrivate(const AlgorithmInfoType** type);
int AlgInfo_RsaPkcs1Public(const AlgorithmInfoType** type);
int AlgInfo_RsaPkcs1Private(const AlgorithmInfoType** type);
int AlgInfo_Md2WithRsa(const AlgorithmInfoType** type);
int AlgInfo_Md5WithRsa(const AlgorithmInfoType** type);
int AlgInfo_Sha1WithRsa(const AlgorithmInfoType** type);
int AlgInfo_DhParams(const AlgorithmInfoType** type);  // DhParams

int AlgorithmObject_Create(AlgorithmObject** handle);
void AlgorithmObject_Destroy(AlgorithmObject** handle);  // as KeyObject_Destroy
int AlgorithmObject_SetInfo(AlgorithmObject* object, AlgInfoAccessor accessor, const void* info);

// The object's copy of the parameters that it was given.
int AlgorithmObject_GetInfo(const void** info, AlgorithmObject* object, AlgInfoAccessor accessor);

template <typename Info>
int AlgorithmObject_GetInfo(const Info** info, AlgorithmObject* object, AlgInfoAccessor accessor) {
    const void* found = nullptr;
    const int result = AlgorithmObject_GetInfo(&found, object, accessor);
    *info = static_cast<const Info*>(found);
    return result;
}

// A handle that destroys its object at the end of its scope.
template <typename Object, void (*Destroy)(Object**)>
class OwnedHandle {
public:
    OwnedHandle() = default;
    OwnedHandle(OwnedHandle&& other) noexcept : object_(other.Release()) {}
    ~OwnedHandle() { Destroy(&object_); }

    operator Object*() const { return object_; }
    Object** Address() { return &object_; }  // for Create and Destroy
    Object* Release() { return std::exchange(object_, nullptr); }

private:
    Object* object_ = nullptr;
};

using OwnedKey = OwnedHandle<KeyObject, KeyObject_Destroy>;
using OwnedAlgorithm = OwnedHandle<AlgorithmObject, AlgorithmObject_Destroy>;

// Methods. An Init binds the first implementation in a null-terminated list that serves the
// object's algorithm in the wanted direction and can use the key.

struct MethodRecord;
using MethodList = const MethodRecord* const*;

extern const MethodRecord* const Md5MethodList[];
extern const MethodRecord* const Sha1MethodList[];
extern const MethodRecord* const RandomMethodList[];
extern const MethodRecord* const Rc4MethodList[];
extern const MethodRecord* const DesCbcMethodList[];
extern const MethodRecord* const Des3EdeCbcMethodList[];
extern const MethodRecord* const Rc2CbcMethodList[];
extern const MethodRecord* const RsaPublicEncryptMethodList[];  // these four: raw and PKCS #1 alike
extern const MethodRecord* const RsaPublicDecryptMethodList[];
extern const MethodRecord* const RsaPrivateEncryptMethodList[];
extern const MethodRecord* const RsaPrivateDecryptMethodList[];
extern const MethodRecord* const CertSignatureMethodList[];
extern const MethodRecord* const SignMethodList[];
extern const MethodRecord* const DhMethodList[];

// Operations. An Init may be repeated, and its key may be destroyed as soon as it has returned.
// After an Init that could not bind, the object refuses work until another succeeds. `random` is a
// seeded generator, or null where the algorithm draws nothing.

// Digests take no key. Final leaves the object ready for the next message; without room for the
// digest it answers ToolkitError_OutputTooSmall, and `outLength` tells the room that it needs.
int Digest_Init(AlgorithmObject* object, KeyObject* key, MethodList methods,
                const CancelContext* cancel);
int Digest_Update(AlgorithmObject* object, const uint8_t* data, uint32_t length,
                  const CancelContext* cancel);
int Digest_Final(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                 const CancelContext* cancel);

// The generator is deterministic: its output is only as secret as its seeds.
int Random_Init(AlgorithmObject* object, MethodList methods, const CancelContext* cancel);
int Random_Seed(AlgorithmObject* object, const uint8_t* data, uint32_t length,
                const CancelContext* cancel);
int Random_Generate(AlgorithmObject* object, uint8_t* out, uint32_t length,
                    const CancelContext* cancel);

// Ciphers. RC4 may work in place. The CBC ciphers add no padding and chain from one Update to the
// next. RSA with PKCS #1 gathers its input in Update and writes its output in Final. An Update or
// Final that answers ToolkitError_OutputTooSmall has consumed nothing, and `outLength` tells the
// room that it needs.
int Encrypt_Init(AlgorithmObject* object, KeyObject* key, MethodList methods,
                 const CancelContext* cancel);
int Encrypt_Update(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                   const uint8_t* in, uint32_t inLength, AlgorithmObject* random,
                   const CancelContext* cancel);
int Encrypt_Final(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                  AlgorithmObject* random, const CancelContext* cancel);

int Decrypt_Init(AlgorithmObject* object, KeyObject* key, MethodList methods,
                 const CancelContext* cancel);
int Decrypt_Update(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                   const uint8_t* in, uint32_t inLength, AlgorithmObject* random,
                   const CancelContext* cancel);
int Decrypt_Final(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                  AlgorithmObject* random, const CancelContext* cancel);

// Signatures. One that is wrong, or holds its digest in any but the one DER DigestInfo, gives
// ToolkitError_BadSignature; a block that is not PKCS #1 block type 1 or is too long gives
// ToolkitError_BadData, and one not as long as the modulus ToolkitError_BadInputLength.
int Verify_Init(AlgorithmObject* object, KeyObject* key, MethodList methods,
                const CancelContext* cancel);
int Verify_Update(AlgorithmObject* object, const uint8_t* data, uint32_t length,
                  const CancelContext* cancel);
int Verify_Final(AlgorithmObject* object, const uint8_t* signature, uint32_t signatureLength,
                 AlgorithmObject* random, const CancelContext* cancel);

// Diffie-Hellman takes no key. Phase 1 writes our public value and phase 2 the shared secret, both
// as long as the prime.
int KeyAgreement_Init(AlgorithmObject* object, KeyObject* key, MethodList methods,
                      const CancelContext* cancel);
int KeyAgreement_Phase1(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                        AlgorithmObject* random, const CancelContext* cancel);
int KeyAgreement_Phase2(AlgorithmObject* object, uint8_t* out, uint32_t* outLength, uint32_t maxOut,
                        const uint8_t* peerValue, uint32_t peerLength, const CancelContext* cancel);
