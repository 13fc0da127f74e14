/*
 * Checks and builds the AlgorithmIdentifier of a digest, and encodes the DigestInfo that contains
 * one. The outer handlers treat the identifier as a whole and call the parameter handlers for its
 * last part, which here must be NULL. A check ends by setting the digest in the work object; an
 * encoding needs a work object that already holds it, and leaves its bytes in that object's memory
 * list.
 */
#include "crypto/signature/digest_info.h"

#include "base/memory.h"
#include "crypto/ber_template/ber_template.h"
#include "crypto/digest/digest_methods.h"

namespace {

// These values index the `fields` arrays below, so the two must keep the same order. Slot 0 is
// null and belongs to the elements that name no field.
enum AlgorithmIdField { AlgorithmIdField_Oid = 1, AlgorithmIdField_Parameters };
enum DigestInfoField { DigestInfoField_AlgorithmId = 1, DigestInfoField_Digest };

constexpr BerTemplateElement AlgorithmIdTemplate[] = {
    {BerId_Sequence},
    {BerId_ObjectId, BerField_GetContents, BerField_PutContents, AlgorithmIdField_Oid},
    {.code = BerCode_Any, .field = AlgorithmIdField_Parameters},
    {BerCode_End},
};

// The AlgorithmIdentifier is taken whole, for the template above.
constexpr BerTemplateElement DigestInfoTemplate[] = {
    {BerId_Sequence},
    {.code = BerId_Sequence, .field = DigestInfoField_AlgorithmId},
    {BerCode_End},
    {BerId_OctetString, BerField_GetContents, BerField_PutContents, DigestInfoField_Digest},
    {BerCode_End},
};

// 1.2.840.113549.2.2, 1.2.840.113549.2.5 and 1.3.14.3.2.26.
constexpr uint8_t kMd2Oid[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x02, 0x02};
constexpr uint8_t kMd5Oid[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x02, 0x05};
constexpr uint8_t kSha1Oid[] = {0x2B, 0x0E, 0x03, 0x02, 0x1A};

// A whole element, identifier and length, since the template takes the parameters as any element
// and not as contents.
constexpr uint8_t kNullParams[] = {BerId_Null, 0};

int AlgorithmId_CheckNullParams(const AlgorithmIdInfo* id, AlgorithmObject* work,
                                const ByteItem& parameters) {
    // The comparison is of bytes, so a NULL with a long-form length is refused like any other
    // parameters.
    if (!Bytes_Equal(parameters.View(), kNullParams)) return ToolkitError_BadData;
    return id->digest->set(id->digest, work, nullptr);
}

int AlgorithmId_MakeNullParams(const AlgorithmIdInfo* id, ByteItem* parameters,
                               AlgorithmObject* work) {
    const void* digestInfo = nullptr;
    // The information is not used: the call makes the encoding fail if `work` does not hold this
    // digest.
    RETURN_IF_ERROR(AlgorithmObject_GetInfoInternal(&digestInfo, work, id->digest));
    *parameters = ByteItem_Of(kNullParams);
    return 0;
}

constexpr AlgorithmIdHandlers kHandlers = {AlgorithmId_Check, AlgorithmId_Encode};
constexpr AlgorithmIdParamHandlers kNullParamHandlers = {AlgorithmId_CheckNullParams,
                                                         AlgorithmId_MakeNullParams};

}  // namespace

constexpr AlgorithmIdInfo Md2AlgorithmIdInfo = {&kHandlers, kMd2Oid, &kNullParamHandlers,
                                                &Md2AlgInfo};
constexpr AlgorithmIdInfo Md5AlgorithmIdInfo = {&kHandlers, kMd5Oid, &kNullParamHandlers,
                                                &Md5AlgInfo};
constexpr AlgorithmIdInfo Sha1AlgorithmIdInfo = {&kHandlers, kSha1Oid, &kNullParamHandlers,
                                                 &Sha1AlgInfo};

int AlgorithmId_Check(const AlgorithmIdInfo* id, AlgorithmObject* work, const ByteItem& element) {
    ByteItem oid{};
    ByteItem parameters{};
    void* const fields[] = {nullptr, &oid, &parameters};
    RETURN_IF_ERROR(BerTemplate_Decode(nullptr, AlgorithmIdTemplate, fields, element.View()));
    // The OID is compared before the parameters are looked at, so another algorithm gets this code
    // whatever its parameters are.
    if (!Bytes_Equal(oid.View(), id->oid)) return ToolkitError_WrongAlgorithmInfo;
    return id->parameters->check(id, work, parameters);
}

int AlgorithmId_Encode(const AlgorithmIdInfo* id, const ByteItem** encoding,
                       AlgorithmObject* work) {
    ByteItem oid = ByteItem_Of(id->oid);
    ByteItem parameters{};
    RETURN_IF_ERROR(id->parameters->make(id, &parameters, work));

    ByteItem* item = nullptr;
    void* const fields[] = {nullptr, &oid, &parameters};
    RETURN_IF_ERROR(OwnedMemory_Alloc(&work->memory, &item));
    RETURN_IF_ERROR(BerTemplate_EncodeToNew(item, AlgorithmIdTemplate, fields));

    // Until the list has taken the bytes, `bytes` owns them and frees them if the addition fails.
    // The release comes after that, or they would be freed twice.
    MemPtr<uint8_t[]> bytes(const_cast<uint8_t*>(item->data));
    RETURN_IF_ERROR(OwnedMemory_Add(&work->memory, bytes.get()));
    item->data = bytes.release();
    *encoding = item;
    return 0;
}

int DigestInfo_Encode(uint8_t* buffer, uint32_t* length, uint32_t capacity, ByteItem algorithmId,
                      ByteView digest) {
    // The template's fields are pointers to non-constant items, hence the local item here and the
    // identifier passed by value.
    ByteItem digestItem = ByteItem_Of(digest);
    void* const fields[] = {nullptr, &algorithmId, &digestItem};
    return BerTemplate_EncodeToBuffer(buffer, length, capacity, DigestInfoTemplate, fields);
}
