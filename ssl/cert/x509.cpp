// The layout of a certificate is that of RFC 5280, section 4.1.
#include "base/result.h"
#include "ssl/cert/cert.h"
#include "ssl/cert/utc_time.h"

namespace {

// The values of the version field.
enum Version : uint32_t {
    Version_1 = 0,
    Version_2 = 1,
    Version_3 = 2,
};

// The places of the signed fields, counted after the version.
enum Field {
    Field_SerialNumber = 1,
    Field_Issuer = 3,
    Field_Validity = 4,
    Field_Subject = 5,
    Field_PublicKeyInfo = 6,
    Field_FirstOptional = 7,
};

// The context-specific tags of the signed part.
enum Tag : uint32_t {
    Tag_Version = 0,
    Tag_IssuerUniqueId = 1,
    Tag_SubjectUniqueId = 2,
    Tag_Extensions = 3,
};

bool HasTag(const BerNode& node, Tag tag) {
    return node.tagClass == BerClass_ContextSpecific && node.tag == tag;
}

// Of a field that comes twice, the last one counts.
int CopyField(const BerNode* source, BerNode*& field) {
    BerNode_Free(field);
    RETURN_IF_ERROR(BerNode_New(&field));
    return BerNode_Copy(source, field);
}

int ReadValidity(const BerNode* validity, CertificateRecord& record) {
    RETURN_IF_ERROR(UtcTime_Decode(BerNode_Child(validity, 1), &record.notBefore));
    return UtcTime_Decode(BerNode_Child(validity, 2), &record.notAfter);
}

int ReadPublicKey(const BerNode* keyInfo, CertificateRecord& record) {
    const BerNode* algorithm = BerNode_Child(keyInfo, 1);
    uint32_t algorithmId = 0;
    RETURN_IF_ERROR(BerNode_GetAnyObjectId(BerNode_Child(algorithm, 1), &algorithmId));
    if (algorithmId != ObjectId_RsaKey) return CertError_Unsupported;

    RETURN_IF_ERROR(KeyObject_Create(&record.publicKey));
    return Rsa_DecodePublicKeyBits(BerNode_Child(keyInfo, 2), record.publicKey);
}

// The unique identifiers came with v2 and the extensions with v3. An older certificate that has
// them is malformed, and to read it without them would pass over its critical extensions.
int ReadOptionalField(const BerNode* field, uint32_t version, CertificateRecord& record) {
    if (field->tagClass != BerClass_ContextSpecific) return CertError_Unsupported;
    switch (field->tag) {
        case Tag_IssuerUniqueId:
            if (version < Version_2) return CertError_Syntax;
            return CopyField(field, record.issuerUniqueId);
        case Tag_SubjectUniqueId:
            if (version < Version_2) return CertError_Syntax;
            return CopyField(field, record.subjectUniqueId);
        case Tag_Extensions:
            if (version < Version_3) return CertError_Syntax;
            return CopyField(BerNode_Child(field, 1), record.extensions);
        default: return CertError_Unsupported;
    }
}

}  // namespace

int X509_DecodeDer(const ByteString* der, CertificateRecord* record) {
    if (!record) return CertError_BadArgument;
    *record = {};
    if (!der) return CertError_BadArgument;

    BerTree certificate;
    RETURN_IF_ERROR(Ber_DecodeTree(*der, certificate));
    return X509_Decode(certificate.get(), record);
}

int X509_Decode(const BerNode* certificate, CertificateRecord* record) {
    if (!certificate || !record) return CertError_BadArgument;
    *record = {};
    RETURN_IF_ERROR(CopyField(certificate, record->certificate));

    const BerNode* signedPart = BerNode_Child(certificate, 1);
    const BerNode* first = BerNode_Child(signedPart, 1);
    if (!first) return CertError_BadArgument;
    const bool hasVersion = HasTag(*first, Tag_Version);
    uint32_t version = Version_1;
    if (hasVersion) RETURN_IF_ERROR(BerNode_GetSmallInteger(BerNode_Child(first, 1), &version));
    if (version > Version_3) return CertError_Unsupported;

    const auto field = [&](Field place) { return BerNode_Child(signedPart, place + hasVersion); };
    RETURN_IF_ERROR(CopyField(field(Field_SerialNumber), record->serialNumber));
    RETURN_IF_ERROR(CopyField(field(Field_Issuer), record->issuer));
    RETURN_IF_ERROR(ReadValidity(field(Field_Validity), *record));
    RETURN_IF_ERROR(CopyField(field(Field_Subject), record->subject));
    RETURN_IF_ERROR(ReadPublicKey(field(Field_PublicKeyInfo), *record));
    for (const BerNode* next = field(Field_FirstOptional); next; next = next->nextSibling) {
        RETURN_IF_ERROR(ReadOptionalField(next, version, *record));
    }
    return 0;
}

int CertificateRecord_Free(CertificateRecord* record) {
    if (!record) return CertError_BadArgument;
    for (BerNode* tree :
         {record->certificate, record->serialNumber, record->subject, record->issuer,
          record->subjectUniqueId, record->issuerUniqueId, record->extensions}) {
        BerNode_Free(tree);
    }
    KeyObject_Destroy(&record->publicKey);
    *record = {};
    return 0;
}

bool CertificateRecord_IsValidAt(const CertificateRecord* record, int64_t now) {
    // An end before 1970 decodes to a time far ahead, and must not pass for one.
    if (!record || record->notAfter > kLatestUtcTime) return false;
    return record->notBefore <= now && now <= record->notAfter;
}

int Name_Compare(BerNode* a, BerNode* b) {
    ScopedByteString first;
    ScopedByteString second;
    RETURN_IF_ERROR(Der_Encode(a, &first));
    RETURN_IF_ERROR(Der_Encode(b, &second));
    return Bytes_Equal(first.View(), second.View()) ? 0 : CertError_NameMismatch;
}
