/*
 * Checks RSA signatures made with MD2, MD5 or SHA-1, on plain data or on a certificate.
 * Cert_VerifySignature takes the signed part, the algorithm and the signature out of the
 * certificate's tree, and Signature_Verify picks the algorithm and runs the check. Success says
 * that issuerKey fits the signature; names, dates and extensions are not looked at.
 */
#include "base/result.h"
#include "ssl/cert/cert.h"

namespace {

// Null for an algorithm that is not taken.
AlgInfoAccessor FindSignatureAlgorithm(uint32_t id) {
    switch (id) {
        case ObjectId_Md2WithRsa: return AlgInfo_Md2WithRsa;
        case ObjectId_Md5WithRsa: return AlgInfo_Md5WithRsa;
        case ObjectId_Sha1WithRsa: return AlgInfo_Sha1WithRsa;
        default: return nullptr;
    }
}

int Verify(const ByteString& data, KeyObject* key, AlgInfoAccessor algorithm,
           const ByteString& signature) {
    OwnedAlgorithm verifier;
    RETURN_IF_ERROR(AlgorithmObject_Create(verifier.Address()));
    RETURN_IF_ERROR(AlgorithmObject_SetInfo(verifier, algorithm, nullptr));
    // The algorithm has to be set before this call, and the data passed in before Verify_Final
    // compares the signature.
    RETURN_IF_ERROR(Verify_Init(verifier, key, CertSignatureMethodList, nullptr));
    RETURN_IF_ERROR(Verify_Update(verifier, data.data, data.length, nullptr));
    return Verify_Final(verifier, signature.data, signature.length, nullptr, nullptr);
}

}  // namespace

int Signature_Verify(const ByteString* data, KeyObject* key, uint32_t algorithmId,
                     const ByteString* signature) {
    if (!data || !data->data || !key || !signature || !signature->data) {
        return CertError_BadArgument;
    }
    const AlgInfoAccessor algorithm = FindSignatureAlgorithm(algorithmId);
    if (!algorithm) return CertError_Unsupported;

    const int result = Verify(*data, key, algorithm, *signature);
    // Both results are reported as a wrong signature. Other failures pass through unchanged, so a
    // caller can tell a mismatch from a check that could not be carried out.
    const bool wrong = result == ToolkitError_BadData || result == ToolkitError_BadSignature;
    return wrong ? CertError_BadSignature : result;
}

int Cert_VerifySignature(BerNode* certificate, KeyObject* issuerKey) {
    if (!certificate || !issuerKey) return CertError_BadArgument;
    ScopedByteString signedPart;
    // The signature covers the DER of the first child, not the whole certificate.
    RETURN_IF_ERROR(Der_Encode(BerNode_Child(certificate, 1), &signedPart));

    const BerNode* algorithm = BerNode_Child(certificate, 2);
    uint32_t algorithmId = 0;
    RETURN_IF_ERROR(BerNode_GetObjectId(BerNode_Child(algorithm, 1), &algorithmId));
    // Signature_Verify looks this up again. Asking here reports an unsupported algorithm before
    // the form of the signature is examined.
    if (!FindSignatureAlgorithm(algorithmId)) return CertError_Unsupported;

    ByteString signature;
    RETURN_IF_ERROR(BerNode_GetBitStringBytes(BerNode_Child(certificate, 3), &signature));
    return Signature_Verify(&signedPart, issuerKey, algorithmId, &signature);
}
