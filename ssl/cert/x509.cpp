// The layout of a certificate is that of RFC 5280, section 4.1.
#include <algorithm>

#include "base/memory.h"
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
    Field_Signature = 2,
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

// How many elements a structure holds at most.
constexpr uint32_t kCertificateElements = 3;    // the signed part, the algorithm, the signature
constexpr uint32_t kExplicitElements = 1;       // inside [0] and [3]
constexpr uint32_t kValidityElements = 2;       // notBefore and notAfter
constexpr uint32_t kPublicKeyInfoElements = 2;  // the algorithm and the key
constexpr uint32_t kAlgorithmElements = 2;      // the identifier and its parameters

bool HasTag(const BerNode& node, Tag tag) {
    return node.tagClass == BerClass_ContextSpecific && node.tag == tag;
}

int CopyField(const BerNode* source, BerNode*& field) {
    RETURN_IF_ERROR(BerNode_New(&field));
    return BerNode_Copy(source, field);
}

// X.690 8.3.1: an INTEGER has at least one content octet.
int CopySerialNumber(const BerNode* serialNumber, CertificateRecord& record) {
    if (!serialNumber) return CertError_BadArgument;
    if (!BerNode_Is(serialNumber, BerType_Integer) || serialNumber->contents.length == 0) {
        return CertError_Syntax;
    }
    return CopyField(serialNumber, record.serialNumber);
}

int ReadValidity(const BerNode* validity, CertificateRecord& record) {
    RETURN_IF_ERROR(BerNode_CheckChildCount(validity, kValidityElements));
    RETURN_IF_ERROR(UtcTime_Decode(BerNode_Child(validity, 1), &record.notBefore));
    return UtcTime_Decode(BerNode_Child(validity, 2), &record.notAfter);
}

int ReadPublicKey(const BerNode* keyInfo, CertificateRecord& record) {
    RETURN_IF_ERROR(BerNode_CheckChildCount(keyInfo, kPublicKeyInfoElements));
    const BerNode* algorithm = BerNode_Child(keyInfo, 1);
    RETURN_IF_ERROR(BerNode_CheckChildCount(algorithm, kAlgorithmElements));
    uint32_t algorithmId = 0;
    RETURN_IF_ERROR(BerNode_GetAnyObjectId(BerNode_Child(algorithm, 1), &algorithmId));
    if (algorithmId != ObjectId_RsaKey) return CertError_Unsupported;

    RETURN_IF_ERROR(KeyObject_Create(&record.publicKey));
    return Rsa_DecodePublicKeyBits(BerNode_Child(keyInfo, 2), record.publicKey);
}

// Whether `a` sorts before `b`.
bool Precedes(ByteView a, ByteView b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

// RFC 5280, 4.2: an Extension holds its identifier, perhaps whether it is critical, and its value;
// and no certificate has two of the same identifier, so that no reader takes one of them and
// another reader the other. Sorted, not compared pair by pair, for a peer's long list.
int CheckExtensions(const BerNode* extensions) {
    const uint32_t count = BerNode_ChildCount(extensions);
    if (count == 0) return 0;
    const auto array = Mem_NewArray<ByteView>(count);
    if (!array) return CertError_NoMemory;

    const std::span identifiers(array.get(), count);
    const BerNode* extension = extensions->firstChild;
    for (ByteView& identifier : identifiers) {
        const BerNode* last = BerNode_Child(extension, 2);
        if (BerNode_Is(last, BerType_Boolean)) last = last->nextSibling;
        if (last && last->nextSibling) return CertError_Syntax;
        if (const BerNode* id = extension->firstChild) identifier = id->contents.View();
        extension = extension->nextSibling;
    }
    std::ranges::sort(identifiers, Precedes);
    const auto equal = [](ByteView a, ByteView b) { return Bytes_Equal(a, b); };
    return std::ranges::adjacent_find(identifiers, equal) == identifiers.end() ? 0
                                                                               : CertError_Syntax;
}

int CopyExtensions(const BerNode* field, CertificateRecord& record) {
    RETURN_IF_ERROR(BerNode_CheckChildCount(field, kExplicitElements));
    const BerNode* extensions = BerNode_Child(field, 1);
    RETURN_IF_ERROR(CheckExtensions(extensions));
    return CopyField(extensions, record.extensions);
}

// The unique identifiers came with v2 and the extensions with v3. An older certificate that has
// them is malformed, and to read it without them would pass over its critical extensions. Each
// comes once at most, in the order of their tags; an element of another class is none of them.
int ReadOptionalField(const BerNode* field, uint32_t version, uint32_t& nextTag,
                      CertificateRecord& record) {
    if (field->tagClass != BerClass_ContextSpecific) return CertError_Syntax;
    if (field->tag < nextTag) return CertError_Syntax;
    nextTag = field->tag + 1;
    switch (field->tag) {
        case Tag_IssuerUniqueId:
            if (version < Version_2) return CertError_Syntax;
            return CopyField(field, record.issuerUniqueId);
        case Tag_SubjectUniqueId:
            if (version < Version_2) return CertError_Syntax;
            return CopyField(field, record.subjectUniqueId);
        case Tag_Extensions:
            if (version < Version_3) return CertError_Syntax;
            return CopyExtensions(field, record);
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
    RETURN_IF_ERROR(BerNode_CheckChildCount(certificate, kCertificateElements));
    // The outer algorithm, like the signed one, which it need not equal.
    RETURN_IF_ERROR(BerNode_CheckChildCount(BerNode_Child(certificate, 2), kAlgorithmElements));
    RETURN_IF_ERROR(CopyField(certificate, record->certificate));

    const BerNode* signedPart = BerNode_Child(certificate, 1);
    const BerNode* first = BerNode_Child(signedPart, 1);
    if (!first) return CertError_BadArgument;
    const bool hasVersion = HasTag(*first, Tag_Version);
    uint32_t version = Version_1;
    if (hasVersion) {
        RETURN_IF_ERROR(BerNode_CheckChildCount(first, kExplicitElements));
        RETURN_IF_ERROR(BerNode_GetSmallInteger(BerNode_Child(first, 1), &version));
    }
    if (version > Version_3) return CertError_Unsupported;

    const auto field = [&](Field place) { return BerNode_Child(signedPart, place + hasVersion); };
    RETURN_IF_ERROR(CopySerialNumber(field(Field_SerialNumber), *record));
    RETURN_IF_ERROR(BerNode_CheckChildCount(field(Field_Signature), kAlgorithmElements));
    RETURN_IF_ERROR(CopyField(field(Field_Issuer), record->issuer));
    RETURN_IF_ERROR(ReadValidity(field(Field_Validity), *record));
    RETURN_IF_ERROR(CopyField(field(Field_Subject), record->subject));
    RETURN_IF_ERROR(ReadPublicKey(field(Field_PublicKeyInfo), *record));
    uint32_t nextTag = Tag_IssuerUniqueId;
    for (const BerNode* next = field(Field_FirstOptional); next; next = next->nextSibling) {
        RETURN_IF_ERROR(ReadOptionalField(next, version, nextTag, *record));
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
