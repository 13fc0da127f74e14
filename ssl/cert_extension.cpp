/*
 * Looks up extensions in a decoded certificate, by identifier or by index, and hands the one found
 * to Cert_ReadExtension, which splits it into identifier, critical flag and value. The value
 * points into the record's tree, so nothing here has to be freed.
 */
#include "ssl/cert_extension.h"

#include "base/result.h"

int Cert_FindExtension(const CertificateRecord* record, uint32_t objectId, CertExtension* out) {
    if (!record || !out) return SslError_BadArgument;
    for (const BerNode* extension = BerNode_Child(record->extensions, 1); extension;
         extension = extension->nextSibling) {
        const BerNode* identifier = extension->firstChild;
        if (BerNode_Is(identifier, BerType_Boolean)) identifier = identifier->nextSibling;

        uint32_t id = 0;
        // An identifier that cannot be read ends the search with its error, even if the wanted
        // extension comes later.
        RETURN_IF_ERROR(BerNode_GetAnyObjectId(identifier, &id));
        if (id == objectId) return Cert_ReadExtension(extension, out);
    }
    return SslError_NoExtension;
}

int Cert_CountExtensions(const CertificateRecord* record, uint32_t* count) {
    if (!record || !count) return SslError_BadArgument;
    *count = BerNode_ChildCount(record->extensions);
    return 0;
}

int Cert_GetExtension(const CertificateRecord* record, uint32_t index, CertExtension* out) {
    if (!record || !out) return SslError_BadArgument;
    // Tested before the addition below, where UINT32_MAX would wrap to 0. Children count from 1,
    // so index 0 is child 1.
    if (index >= BerNode_ChildCount(record->extensions)) return SslError_NoExtension;
    const auto position = static_cast<int32_t>(index + 1);
    return Cert_ReadExtension(BerNode_Child(record->extensions, position), out);
}

int Cert_ReadExtension(const BerNode* extension, CertExtension* out) {
    if (!extension || !out) return SslError_BadArgument;
    *out = {};
    RETURN_IF_ERROR(BerNode_GetAnyObjectId(BerNode_Child(extension, 1), &out->objectId));

    const BerNode* element = BerNode_Child(extension, 2);
    // The flag may be left out, and then `critical` keeps the 0 it was cleared to.
    if (BerNode_Is(element, BerType_Boolean)) {
        RETURN_IF_ERROR(BerNode_GetBoolean(element, &out->critical));
        element = element->nextSibling;
    }
    if (!BerNode_Is(element, BerType_OctetString)) return SslError_BadArgument;
    // In segments, its contents would be their headers as much as the value; and the value is the
    // last element of an extension.
    if (element->firstChild || element->nextSibling) return CertError_Syntax;
    out->value = ByteString_Of(element->contents.View());
    return 0;
}
