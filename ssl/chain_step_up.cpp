/*
 * Decides whether a verified chain earns step-up, from the purposes its end entity lists and the
 * key at its head. Ssl_CheckStepUp asks for the purpose first and hashes the head's key only if
 * there is one. Not qualifying is no error: the result is 0 and the grant stays StepUpGrant_None.
 */
#include <algorithm>

#include "base/result.h"
#include "ssl/chain.h"
#include "ssl/mac_spec.h"
#include "ssl/step_up_roots.h"

namespace {

using RootDigest = std::array<uint8_t, kSha1DigestLength>;

bool IsStepUpRoot(const RootDigest& digest) {
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    std::array<char, 2 * kSha1DigestLength> hex;
    // The roots are compared as lowercase hex, high digit first, so the byte 0xA9 becomes "a9".
    for (size_t i = 0; i < digest.size(); ++i) {
        hex[2 * i] = kHexDigits[digest[i] >> 4];
        hex[2 * i + 1] = kHexDigits[digest[i] & 0x0F];
    }
    const auto roots = Ssl_StepUpRoots();
    return std::count(roots.begin(), roots.end(), std::string_view(hex.data(), hex.size())) != 0;
}

}  // namespace

int Ssl_CheckStepUp(SslContext* context, CertificateNode* chain, uint32_t* grant) {
    *grant = StepUpGrant_None;
    if (context->chainResult != 0) return 0;
    if (!chain) return SslError_Protocol;

    uint32_t purpose = 0;
    RETURN_IF_ERROR(Ssl_GetStepUpPurpose(CertificateList_Last(chain), &purpose));
    if (purpose == 0) return 0;

    RootDigest digest;
    RETURN_IF_ERROR(Ssl_HashRootKey(context, chain, digest.data()));
    if (!IsStepUpRoot(digest)) return 0;
    *grant = purpose == ObjectId_StepUp ? StepUpGrant_Primary : StepUpGrant_Alternate;
    return 0;
}

int Ssl_GetStepUpPurpose(CertificateNode* node, uint32_t* purpose) {
    *purpose = 0;
    CertExtension extension;
    const int found = Cert_FindExtension(&node->record, ObjectId_ExtKeyUsage, &extension);
    // A certificate without the extension simply has no step-up purpose.
    if (found == SslError_NoExtension) return 0;
    RETURN_IF_ERROR(found);

    ScopedByteString purposes;
    RETURN_IF_ERROR(Ext_DecodeExtKeyUsage(&extension.value, &purposes));
    if (Ext_ListsPurpose(&purposes, ObjectId_StepUp)) *purpose = ObjectId_StepUp;
    // Tested last so that it wins: a certificate that lists both gets StepUpGrant_Alternate.
    if (Ext_ListsPurpose(&purposes, ObjectId_AlternateStepUp)) *purpose = ObjectId_AlternateStepUp;
    return 0;
}

int Ssl_HashRootKey(SslContext*, CertificateNode* node, uint8_t digest[kSha1DigestLength]) {
    BerNode* key = nullptr;
    RETURN_IF_ERROR(BerNode_New(&key));
    // Takes the node over at once, so that each return below frees it.
    const BerTree owner(key);
    RETURN_IF_ERROR(Rsa_EncodePublicKey(node->record.publicKey, key));

    ScopedByteString der;
    RETURN_IF_ERROR(Der_Encode(key, &der));
    // The digest covers the key alone, so another certificate with the same key gives the same
    // one.
    return MacSpec_Hash(&kSha1MacSpec, {der.View()}, {digest, kSha1DigestLength});
}
