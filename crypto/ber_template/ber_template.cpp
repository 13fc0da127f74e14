#include "crypto/ber_template/ber_template.h"

#include "crypto/ber_template/ber_encoder.h"

namespace {

char skipMarker;

}  // namespace

constexpr void* kSkipField = &skipMarker;

int BerField_GetContents(const BerElement& element, void* field) {
    *static_cast<ByteItem*>(field) = ByteItem_Of(element.contents);
    return 0;
}

int BerField_PutContents(BerEncoder* encoder, uint8_t identifier, ByteView tagNumber, void* field) {
    const auto* contents = static_cast<const ByteItem*>(field);
    if (!contents || !contents->data) return 0;
    return BerEncoder_AddCopy(encoder, contents->View(), identifier, tagNumber);
}

void* BerTemplate_Field(const BerTemplateElement* record, BerFields fields) {
    return record->field != 0 && record->field < fields.size() ? fields[record->field] : nullptr;
}

std::span<const BerTemplateElement> BerTemplate_Span(const BerTemplateElement* record) {
    size_t count = 0;
    int open = 0;
    do {
        if (record[count].Has(BerId_Constructed)) ++open;
        if (record[count].IsEnd()) --open;
        ++count;
    } while (open > 0);
    return {record, count};
}
