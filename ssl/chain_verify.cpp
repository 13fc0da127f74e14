/*
 * Checks a certificate chain that runs from the outermost issuer at the head to the end
 * certificate in the last node. Ssl_VerifyChain goes over it in passes: names and signatures from
 * issuer to issued, then extensions by the role of each node, then validity dates. The first error
 * ends the check, except that an unknown critical extension and a missing root are held back until
 * the other checks have passed.
 */
#include "base/result.h"
#include "ssl/chain.h"

namespace {

// A trusted certificate is believed for being in the trusted list, whoever signed it.
int CheckSignature(CertificateNode& node, const CertificateNode& issuer) {
    if (node.trustedIndex != 0) return 0;
    return Cert_VerifySignature(node.record.certificate, issuer.record.publicKey);
}

// A head that names another issuer is no error here. It leaves selfSigned false, which
// Ssl_VerifyChain turns into SslError_NoRoot at its very end; any other failure of the comparison
// is passed on.
int CheckHead(CertificateNode& head, bool& selfSigned) {
    const int names = Name_Compare(head.record.issuer, head.record.subject);
    selfSigned = names == 0;
    if (selfSigned) return CheckSignature(head, head);
    return names == CertError_NameMismatch ? 0 : names;
}

int CheckLinks(CertificateNode* chain) {
    // Each step looks at a pair, so a chain of one passes without a check. The chain must not be
    // null.
    for (CertificateNode* issuer = chain; issuer->next; issuer = issuer->next) {
        CertificateNode& issued = *issuer->next;
        const int names = Name_Compare(issued.record.issuer, issuer->record.subject);
        RETURN_IF_ERROR(names == CertError_NameMismatch ? SslError_BadChain : names);
        RETURN_IF_ERROR(CheckSignature(issued, *issuer));
    }
    return 0;
}

bool Issues(ChainRole role) {
    return role == ChainRole_Root || role == ChainRole_Authority;
}

int CheckExtensions(SslContext* context, CertificateNode* node, ChainRole role, uint32_t depth,
                    bool& unknownCritical) {
    if (Issues(role)) RETURN_IF_ERROR(Ssl_CheckBasicConstraints(context, node, role, depth));

    // Not by index, which would take quadratic time over a peer's long list.
    for (const BerNode* element = BerNode_Child(node->record.extensions, 1); element;
         element = element->nextSibling) {
        CertExtension extension;
        RETURN_IF_ERROR(Cert_ReadExtension(element, &extension));
        // CheckExtensions has dealt with these above for issuers; for other roles they are passed
        // over, even when critical.
        if (extension.objectId == ObjectId_BasicConstraints) continue;

        const int result = Ssl_CheckExtension(context, &extension, role);
        if (result != 0 && result != SslError_CriticalExtension) return result;
        // Remembered rather than returned, so that a definite fault in this or a later
        // certificate, expiry included, is reported first.
        unknownCritical = unknownCritical || result == SslError_CriticalExtension;
    }
    return 0;
}

}  // namespace

int Ssl_VerifyChain(CertificateNode* chain, SslContext* context, ChainRole mode) {
    if (!context) return CertError_BadArgument;
    if (!chain) return SslError_BadChain;
    const int64_t now = Clock_Now();

    bool hasRoot = false;
    RETURN_IF_ERROR(CheckHead(*chain, hasRoot));
    RETURN_IF_ERROR(CheckLinks(chain));

    bool unknownCritical = false;
    // The depth of a node is the number of certificates after it: a chain of three gets 2, 1 and
    // 0.
    uint32_t depth = CertificateList_Count(chain);
    for (CertificateNode* node = chain; node; node = node->next) {
        const ChainRole asIssuer = node == chain && hasRoot ? ChainRole_Root : ChainRole_Authority;
        // The last node takes the caller's mode even when it is also a self-signed head, so a lone
        // certificate is not judged as ChainRole_Root on that account.
        const ChainRole role = node->next ? asIssuer : mode;
        RETURN_IF_ERROR(CheckExtensions(context, node, role, --depth, unknownCritical));
    }

    for (const CertificateNode* node = chain; node; node = node->next) {
        if (!CertificateRecord_IsValidAt(&node->record, now)) return SslError_CertificateExpired;
    }
    if (unknownCritical) return SslError_CriticalExtension;
    return hasRoot ? 0 : SslError_NoRoot;
}

int Ssl_CheckBasicConstraints(SslContext*, CertificateNode* node, ChainRole role, uint32_t depth) {
    CertExtension extension;
    const int found = Cert_FindExtension(&node->record, ObjectId_BasicConstraints, &extension);
    // A root may lack the extension, as X.509 version 1 certificates do. For an intermediate
    // authority its absence is an error.
    if (found == SslError_NoExtension && role == ChainRole_Root) return 0;
    RETURN_IF_ERROR(found);

    BasicConstraints constraints;
    RETURN_IF_ERROR(Ext_DecodeBasicConstraints(&extension.value, &constraints));
    // The end certificate does not count towards the path length. With pathLength 0, an issuer at
    // depth 1 has 0 authorities below it and passes, while one at depth 2 has 1 and fails. The
    // signed 64-bit type keeps depth 0 from wrapping round.
    const int64_t authoritiesBelow = int64_t{depth} - 1;
    const bool tooLong =
        constraints.pathLength != kNoPathLength && constraints.pathLength < authoritiesBelow;
    return constraints.cA && !tooLong ? 0 : SslError_BasicConstraints;
}

int Ssl_CheckExtension(SslContext* context, const CertExtension* extension, ChainRole role) {
    switch (extension->objectId) {
        case ObjectId_KeyUsage: return Ssl_CheckKeyUsage(context, extension, role);
        case ObjectId_ExtKeyUsage: return Ssl_CheckExtendedKeyUsage(context, extension, role);
        default: return extension->critical ? SslError_CriticalExtension : 0;
    }
}

int Ssl_CheckKeyUsage(SslContext*, const CertExtension* extension, ChainRole role) {
    uint32_t usage = 0;
    // Decoded before the role is looked at, so a malformed extension fails for ChainRole_Own too.
    RETURN_IF_ERROR(Ext_DecodeKeyUsage(&extension->value, &usage));
    if (role == ChainRole_Own) return 0;
    if (Issues(role)) return usage & KeyUsage_KeyCertSign ? 0 : SslError_BasicConstraints;

    const KeyUsage needed =
        role == ChainRole_EncipheringServer ? KeyUsage_KeyEncipherment : KeyUsage_DigitalSignature;
    return usage & needed ? 0 : SslError_KeyUsage;
}

int Ssl_CheckExtendedKeyUsage(SslContext*, const CertExtension* extension, ChainRole role) {
    ScopedByteString purposes;
    RETURN_IF_ERROR(Ext_DecodeExtKeyUsage(&extension->value, &purposes));
    // A list that is not critical must decode but restricts nothing. A critical one rules out an
    // issuer, whatever it lists.
    if (!extension->critical) return 0;

    const ObjectId needed = role == ChainRole_Client ? ObjectId_ClientAuth : ObjectId_ServerAuth;
    return !Issues(role) && Ext_ListsPurpose(&purposes, needed) ? 0 : SslError_KeyUsage;
}
