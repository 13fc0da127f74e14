// The handler of the signature family: a digest, wrapped in a DigestInfo and signed with RSA in
// block type 1 of PKCS #1.
#include <array>

#include "base/memory.h"
#include "crypto/digest/digest_handler.h"
#include "crypto/digest/digest_methods.h"
#include "crypto/rsa/pkcs1.h"
#include "crypto/rsa/rsa_methods.h"
#include "crypto/signature/digest_info.h"

namespace {

// SHA-1 has the longest digest of the three, 20 bytes against 16. A longer one would need this
// raised, as it is the room that FinishDigest offers.
constexpr uint32_t kMaxDigestLength = kSha1DigestLength;
// The longest DigestInfo here is SHA-1's: 11 bytes of identifier and 22 of digest element, with 2
// for the outer header, make 35.
constexpr uint32_t kMaxDigestInfoLength = 64;

// The create function gets only the base type and casts back to this one, so an info that names
// SignatureHandler_Create must be a SignatureAlgInfo.
struct SignatureAlgInfo : AlgorithmInfoType {
    const AlgorithmIdInfo* digestId;
};

// One digest serves both directions. Both RSA handlers are constructed with the object, but an
// init prepares only the one for its direction.
struct SignatureHandler : AlgorithmHandler {
    DigestHandler digest;
    RsaPkcs1Handler verifier;
    RsaPkcs1Handler signer;
    const AlgorithmIdInfo* digestId;
};

// What one Final works in; all of it is wiped at the end.
struct WorkArea {
    // Frees the encoded identifier that EncodeDigestInfo leaves in the object's list, on the early
    // returns too.
    ~WorkArea() { OwnedMemory_Destroy(&object.memory); }

    // The views point into this object and take the length of the moment, so they are to be made
    // after the step that fills the buffer.
    ByteView Digest() const { return {digest.data(), digestLength}; }
    ByteView DigestInfo() const { return {digestInfo.data(), digestInfoLength}; }
    ByteView Recovered() const { return {recovered.data(), recoveredLength}; }

    AlgorithmObject object{};
    Wiped<std::array<uint8_t, kMaxDigestLength>> digest;
    uint32_t digestLength = 0;
    Wiped<std::array<uint8_t, kMaxDigestInfoLength>> digestInfo;  // the DER one, which we sign
    uint32_t digestInfoLength = 0;
    Wiped<std::array<uint8_t, kMaxDigestInfoLength>> recovered;  // what a signature holds
    uint32_t recoveredLength = 0;
};

SignatureHandler* Self(AlgorithmHandler* handler) {
    return static_cast<SignatureHandler*>(handler);
}

// All three parts can be released whether or not an init has run, because the create function
// constructs each of them.
void SignatureHandler_Destroy(AlgorithmHandler* handler) {
    AlgorithmHandler_ReleaseContext(&Self(handler)->digest);
    RsaPkcs1Handler_Destroy(&Self(handler)->verifier);
    RsaPkcs1Handler_Destroy(&Self(handler)->signer);
}

int SignatureHandler_SignInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                              const CancelContext* cancel) {
    // The same list is searched for the digest method and for the RSA method, so it must hold
    // both. The key matters to RSA alone.
    RETURN_IF_ERROR(DigestHandler_Init(&Self(handler)->digest, nullptr, methods, cancel));
    return RsaPkcs1Handler_EncryptInit(&Self(handler)->signer, key, methods, cancel);
}

int SignatureHandler_VerifyInit(AlgorithmHandler* handler, KeyObject* key, MethodList methods,
                                const CancelContext* cancel) {
    RETURN_IF_ERROR(DigestHandler_Init(&Self(handler)->digest, nullptr, methods, cancel));
    // Verifying is a decryption with the public key, which gives back the DigestInfo that the
    // signer encrypted with the private one.
    return RsaPkcs1Handler_DecryptInit(&Self(handler)->verifier, key, methods, cancel);
}

int SignatureHandler_Update(AlgorithmHandler* handler, const uint8_t* data, uint32_t length,
                            const CancelContext* cancel) {
    return DigestHandler_Update(&Self(handler)->digest, data, length, cancel);
}

int FinishDigest(SignatureHandler* handler, WorkArea& work, const CancelContext* cancel) {
    return DigestHandler_Final(&handler->digest, work.digest.data(), &work.digestLength,
                               kMaxDigestLength, cancel);
}

// The DER DigestInfo of the digest in `work`: the one encoding that we sign and accept.
int EncodeDigestInfo(SignatureHandler* handler, WorkArea& work) {
    const AlgorithmIdInfo* id = handler->digestId;
    const ByteItem* algorithmId = nullptr;
    // The digest must be set in the work object first, since the encoding of the parameters asks
    // the object for it.
    RETURN_IF_ERROR(id->digest->set(id->digest, &work.object, nullptr));
    RETURN_IF_ERROR(id->handlers->encode(id, &algorithmId, &work.object));
    return DigestInfo_Encode(work.digestInfo.data(), &work.digestInfoLength, kMaxDigestInfoLength,
                             *algorithmId, work.Digest());
}

int SignatureHandler_SignFinal(AlgorithmHandler* handler, uint8_t* out, uint32_t* outLength,
                               uint32_t maxOut, AlgorithmObject* random,
                               const CancelContext* cancel) {
    SignatureHandler* self = Self(handler);
    WorkArea work;
    // The digest is finished before the signer is touched, so a failure here leaves the signer as
    // it was.
    RETURN_IF_ERROR(FinishDigest(self, work, cancel));
    RETURN_IF_ERROR(EncodeDigestInfo(self, work));

    self->signer.collected = 0;  // a signature that failed has left its DigestInfo there
    RETURN_IF_ERROR(RsaPkcs1Handler_Update(&self->signer, out, outLength, maxOut,
                                           work.digestInfo.data(), work.digestInfoLength, random,
                                           cancel));
    return RsaPkcs1Handler_EncryptFinal(&self->signer, out, outLength, maxOut, random, cancel);
}

int RecoverDigestInfo(SignatureHandler* handler, WorkArea& work, const ByteItem& signature,
                      AlgorithmObject* random, const CancelContext* cancel) {
    uint8_t* out = work.recovered.data();
    handler->verifier.collected = 0;  // a block that held too much for the room is still there
    RETURN_IF_ERROR(RsaPkcs1Handler_Update(&handler->verifier, out, &work.recoveredLength,
                                           kMaxDigestInfoLength, signature.data, signature.length,
                                           random, cancel));
    const int result = RsaPkcs1Handler_DecryptFinal(&handler->verifier, out, &work.recoveredLength,
                                                    kMaxDigestInfoLength, random, cancel);
    // No DigestInfo that we accept comes near the room offered, so contents that overflow it are
    // the signature's fault. The caller, who gave no output buffer, would be misled by the
    // original code.
    return result == ToolkitError_OutputTooSmall ? ToolkitError_BadData : result;
}

// Only zero means that the signature holds. A block that cannot be recovered comes back with the
// code of that step, and one that holds other contents as ToolkitError_BadSignature.
int SignatureHandler_VerifyFinal(AlgorithmHandler* handler, const uint8_t* signature,
                                 uint32_t signatureLength, AlgorithmObject* random,
                                 const CancelContext* cancel) {
    SignatureHandler* self = Self(handler);
    WorkArea work;
    // The digest is finished before the signature is looked at, so a bad signature does not leave
    // the digest open.
    RETURN_IF_ERROR(FinishDigest(self, work, cancel));
    RETURN_IF_ERROR(RecoverDigestInfo(self, work, {signature, signatureLength}, random, cancel));
    RETURN_IF_ERROR(EncodeDigestInfo(self, work));

    // Rebuilding the DER form and comparing bytes, not decoding what the signature holds, leaves a
    // signature one accepted encoding (RFC 8017, 8.2.2): a BER spelling of the same values, such as
    // a long-form or indefinite length, is refused, and nothing of a forged block is parsed.
    const ByteView expected = work.DigestInfo();
    const ByteView recovered = work.Recovered();
    // The lengths go first because the comparison takes a single one: an MD5 DigestInfo of 34
    // bytes against an expected 35 stops here, and no byte past the recovered ones is read.
    const bool same = recovered.size() == expected.size() &&
                      Mem_EqualInConstantTime(recovered.data(), expected.data(), expected.size());
    return same ? 0 : ToolkitError_BadSignature;
}

// Signing and verifying feed the message to the same digest, so one update function fills both
// slots.
constexpr SignatureOperations kOperations = {
    {HandlerFamily_Signature, SignatureHandler_Destroy},
    SignatureHandler_SignInit,
    SignatureHandler_VerifyInit,
    SignatureHandler_Update,
    SignatureHandler_Update,
    SignatureHandler_SignFinal,
    SignatureHandler_VerifyFinal,
};

AlgorithmHandler* SignatureHandler_Create(const AlgorithmInfoType* type, AlgorithmObject*) {
    auto* handler = Mem_New<SignatureHandler>();
    if (!handler) return nullptr;

    AlgorithmHandler_Construct(handler, &kOperations, nullptr, type, nullptr);
    // The digest's ID has to be stored before the next line, which reads the digest's type through
    // it.
    handler->digestId = static_cast<const SignatureAlgInfo*>(type)->digestId;
    DigestHandler_Construct(&handler->digest, handler->digestId->digest);
    RsaPkcs1Handler_CreatePublic(&handler->verifier);
    RsaPkcs1Handler_CreatePrivate(&handler->signer);
    return handler;
}

// Copied into the base of each info below, so the three algorithms differ only in their digest.
constexpr AlgorithmInfoType kSignatureType = {AlgInfo_SetNoParameters, SignatureHandler_Create};
constexpr SignatureAlgInfo Md2WithRsaAlgInfo = {kSignatureType, &Md2AlgorithmIdInfo};
constexpr SignatureAlgInfo Md5WithRsaAlgInfo = {kSignatureType, &Md5AlgorithmIdInfo};
constexpr SignatureAlgInfo Sha1WithRsaAlgInfo = {kSignatureType, &Sha1AlgorithmIdInfo};

}  // namespace

int AlgInfo_Md2WithRsa(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, Md2WithRsaAlgInfo);
}

int AlgInfo_Md5WithRsa(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, Md5WithRsaAlgInfo);
}

int AlgInfo_Sha1WithRsa(const AlgorithmInfoType** type) {
    return AlgInfo_Yield(type, Sha1WithRsaAlgInfo);
}

// For verifying: every digest that a signature may use, and the public decryption. A new digest
// has to be added to both lists, or its init finds no method.
constexpr const MethodRecord* CertSignatureMethodList[] = {
    &Md5Method, &Md2Method, &Sha1Method, &RsaPublicDecryptMethod, nullptr,
};
// For signing, where the RSA step is an encryption with the private key.
constexpr const MethodRecord* SignMethodList[] = {
    &Md5Method, &Md2Method, &Sha1Method, &RsaPrivateEncryptMethod, nullptr,
};
