#include <algorithm>

#include "base/scope_guard.h"
#include "crypto/ber_template/ber_encoder.h"
#include "crypto/ber_template/ber_template.h"
#include "crypto/object/toolkit_memory.h"

namespace {

using Record = BerTemplateElement;

void* SuppliedField(const Record* record, BerFields fields) {
    void* field = BerTemplate_Field(record, fields);
    return field == kSkipField ? nullptr : field;
}

// An element around a streamed one cannot know its length either.
bool IsStreamed(const Record* record) {
    return std::ranges::any_of(BerTemplate_Span(record),
                               [](const Record& inner) { return inner.Has(BerCode_Streamed); });
}

bool IsSorted(const Record* record) {
    return record->Identifier() == BerId_Set ||
           (record->Has(BerCode_Implicit) && record->Has(BerCode_Sorted));
}

// Has the record's function, or else its field, add the element if it has a value for it.
int AddSupplied(BerEncoder* encoder, const Record* record, BerFields fields) {
    void* field = SuppliedField(record, fields);
    if (record->encode) return record->encode(encoder, record->Identifier(), {}, field);
    if (!field) return 0;
    return BerEncoder_AddItem(encoder, static_cast<ByteItem*>(field)->View(), BerItem_Verbatim, {});
}

// Takes back an END that is all that was added since the list had `count` items.
bool TakeLoneEnd(BerEncoder* encoder, uint32_t count) {
    if (encoder->itemCount != count + 1 || !encoder->items[count].IsEnd()) return false;
    encoder->itemCount = count;
    return true;
}

// The iterator has already set up the first component.
int AddRepetitions(BerEncoder* encoder, const Record* record, BerFields fields) {
    uint32_t count = 0;
    do {
        RETURN_IF_ERROR(BerTemplate_EncodeElement(encoder, record + 1, fields));
        count = encoder->itemCount;
        RETURN_IF_ERROR(AddSupplied(encoder, record, fields));
    } while (encoder->itemCount == count);
    return TakeLoneEnd(encoder, count) ? 0 : ToolkitError_Failed;
}

int AddComponents(BerEncoder* encoder, const Record* record, BerFields fields) {
    if (record->IsExplicitTag()) return BerTemplate_EncodeElement(encoder, record + 1, fields);
    if (record->Has(BerCode_Repeated)) return AddRepetitions(encoder, record, fields);

    for (const Record* next = record + 1; !next->IsEnd(); next += BerTemplate_Span(next).size()) {
        RETURN_IF_ERROR(BerTemplate_EncodeElement(encoder, next, fields));
    }
    return 0;
}

bool CanBuildFromComponents(const Record* record) {
    if (record->IsExplicitTag()) return true;
    if (record->Has(BerCode_Repeated)) return record->encode != nullptr;
    return record->Identifier() == BerId_Sequence || record->Identifier() == BerId_Set ||
           record->Has(BerCode_Implicit);
}

int AddElement(BerEncoder* encoder, const Record* record, BerFields fields) {
    const uint32_t count = encoder->itemCount;
    RETURN_IF_ERROR(AddSupplied(encoder, record, fields));
    const bool noRepetitions = record->Has(BerCode_Repeated) && TakeLoneEnd(encoder, count);
    if (encoder->itemCount > count) return 0;

    if (!record->Has(BerId_Constructed) || record[1].IsEnd()) {
        return record->Has(BerCode_Optional) ? 0 : ToolkitError_Failed;
    }
    if (!CanBuildFromComponents(record)) return ToolkitError_Failed;

    RETURN_IF_ERROR(BerEncoder_StartConstructed(encoder, record->Identifier(), IsStreamed(record)));
    if (!noRepetitions) RETURN_IF_ERROR(AddComponents(encoder, record, fields));
    const uint32_t end = IsSorted(record) ? BerItem_End | BerItem_Sort : BerItem_End;
    return BerEncoder_AddItem(encoder, {}, end, {});
}

int EncodeTo(BerSink* sink, const Record* record, BerFields fields) {
    BerEncoder encoder;
    BerEncoder_Init(&encoder, sink);
    ScopeGuard destroy([&] { BerEncoder_Destroy(&encoder); });
    return BerTemplate_EncodeElement(&encoder, record, fields);
}

}  // namespace

int BerTemplate_EncodeElement(BerEncoder* encoder, const BerTemplateElement* record,
                              BerFields fields) {
    const bool isComponent = encoder->itemCount > 0;
    RETURN_IF_ERROR(AddElement(encoder, record, fields));
    if (isComponent) return 0;

    // Of a streamed element, all but the END has gone out already.
    return TakeLoneEnd(encoder, 0) ? BerEncoder_FinishStream(encoder) : BerEncoder_Flush(encoder);
}

int BerTemplate_EncodeToBuffer(uint8_t* buffer, uint32_t* length, uint32_t capacity,
                               const BerTemplateElement* record, BerFields fields) {
    BerFixedSink sink;
    BerSink_InitFixed(&sink, buffer, length, capacity);
    return EncodeTo(&sink, record, fields);
}

int BerTemplate_EncodeToNew(ByteItem* encoding, const BerTemplateElement* record,
                            BerFields fields) {
    BerAllocSink sink;
    BerSink_InitAlloc(&sink, encoding);
    const int result = EncodeTo(&sink, record, fields);
    if (result != 0) Toolkit_Free(const_cast<uint8_t*>(std::exchange(*encoding, {}).data));
    return result;
}
