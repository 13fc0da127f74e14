/*
 * Converts RSA keys between PKCS #1 trees and key objects. Decoding checks the number of elements,
 * reads the INTEGERs into an info structure in the order they are written, and calls
 * KeyObject_SetInfo last, so a failed read does not reach the key. Encoding goes the other way,
 * for the public key alone. Rsa_DecodePublicKeyBits starts one layer further out, at the BIT
 * STRING around the encoded public key.
 */
#include <initializer_list>

#include "base/result.h"
#include "ssl/cert/cert.h"

namespace {

constexpr uint32_t kTwoPrimeVersion = 0;

// PKCS #1, A.1: the elements of each key, the private key's version among them.
constexpr uint32_t kPublicKeyElements = 2;
// The version and the eight parts that ReadParts fills.
constexpr uint32_t kPrivateKeyElements = 9;

// Reads `node` and the siblings after it, one INTEGER for each part.
int ReadParts(const BerNode* node, std::initializer_list<ByteItem*> parts) {
    // `node` is not checked for null: the callers first make sure of the number of elements with
    // BerNode_CheckChildCount.
    for (ByteItem* part : parts) {
        RETURN_IF_ERROR(BerNode_GetUnsigned(node, part));
        node = node->nextSibling;
    }
    return 0;
}

}  // namespace

int Rsa_DecodePublicKey(const BerNode* rsaPublicKey, KeyObject* key) {
    if (BerNode_Type(rsaPublicKey) != BerType_Sequence || !key) return CertError_BadArgument;
    RETURN_IF_ERROR(BerNode_CheckChildCount(rsaPublicKey, kPublicKeyElements));
    RsaPublicKeyInfo info = {};
    RETURN_IF_ERROR(ReadParts(rsaPublicKey->firstChild, {&info.modulus, &info.publicExponent}));
    return KeyObject_SetInfo(key, KeyInfo_RsaPublic, &info);
}

int Rsa_DecodePublicKeyBits(const BerNode* subjectPublicKey, KeyObject* key) {
    if (!key) return CertError_BadArgument;
    ByteString bytes;
    BerTree rsaPublicKey;
    RETURN_IF_ERROR(BerNode_GetBitStringBytes(subjectPublicKey, &bytes));
    RETURN_IF_ERROR(Ber_DecodeTree(bytes, rsaPublicKey));
    // Bytes that decode to something other than a SEQUENCE give CertError_BadArgument here.
    return Rsa_DecodePublicKey(rsaPublicKey.get(), key);
}

int Rsa_DecodePrivateKey(const BerNode* rsaPrivateKey, KeyObject* key) {
    if (BerNode_Type(rsaPrivateKey) != BerType_Sequence || !key) return CertError_BadArgument;
    uint32_t version = 0;
    RETURN_IF_ERROR(BerNode_GetSmallInteger(BerNode_Child(rsaPrivateKey, 1), &version));
    // Comes before the count, because a key with more than two primes has version 1 and a tenth
    // element, and is to be reported as unsupported.
    if (version != kTwoPrimeVersion) return CertError_Unsupported;
    RETURN_IF_ERROR(BerNode_CheckChildCount(rsaPrivateKey, kPrivateKeyElements));

    RsaPrivateKeyInfo info = {};
    RETURN_IF_ERROR(
        ReadParts(BerNode_Child(rsaPrivateKey, 2),
                  {&info.modulus, &info.publicExponent, &info.privateExponent, &info.prime1,
                   &info.prime2, &info.exponent1, &info.exponent2, &info.coefficient}));
    // A key whose parts disagree would sign wrongly, and such a signature gives a prime away.
    RETURN_IF_ERROR(RsaKey_CheckParts(&info));
    return KeyObject_SetInfo(key, KeyInfo_RsaPrivateCrt, &info);
}

int Rsa_EncodePublicKey(KeyObject* key, BerNode* rsaPublicKey) {
    if (!key || !rsaPublicKey) return CertError_BadArgument;
    const RsaPublicKeyInfo* info = nullptr;
    RETURN_IF_ERROR(KeyObject_GetInfo(&info, key, KeyInfo_RsaPublic));
    // Makes the two children that BerNode_Child, which counts from 1, reaches below.
    RETURN_IF_ERROR(BerNode_MakeSequence(rsaPublicKey, 2));
    RETURN_IF_ERROR(BerNode_SetUnsigned(&info->modulus, BerNode_Child(rsaPublicKey, 1)));
    return BerNode_SetUnsigned(&info->publicExponent, BerNode_Child(rsaPublicKey, 2));
}
