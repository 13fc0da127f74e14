#include <algorithm>

#include "base/result.h"
#include "crypto/ber_template/ber_source.h"
#include "crypto/ber_template/ber_template.h"
#include "crypto/object/method.h"

namespace {

using Record = BerTemplateElement;

// A position in the input. With a source, `rest` is the unread end of its buffer.
struct Cursor {
    ByteView rest;
    BerSource* source = nullptr;
    uint64_t consumed = 0;

    ByteView Take(size_t count) {
        const ByteView taken = rest.first(count);
        rest = rest.subspan(count);
        consumed += count;
        return taken;
    }
    int Refill() { return source ? BerSource_Refill(source, &rest) : 0; }
};

int DecodeElement(const Record* record, BerFields fields, Cursor& input, uint32_t depth);

bool WantsComponents(const Record* record, BerFields fields) {
    const auto inside = BerTemplate_Span(record).subspan(1);
    return std::any_of(inside.begin(), inside.end(), [&](const Record& component) {
        return !component.IsEnd() && BerTemplate_Field(&component, fields);
    });
}

// Whether the element is the primitive form of a string that the template allows in pieces.
bool IsPrimitiveForm(const Record* record, uint8_t identifier) {
    return record->Has(BerId_Constructed) && !record[1].Has(BerId_Constructed) &&
           !record[1].IsEnd() && identifier == (record->Identifier() & ~BerId_Constructed);
}

int Store(const Record* record, void* field, const BerElement& element) {
    if (!field) return 0;
    if (record->decode) return record->decode(element, field);
    *static_cast<ByteItem*>(field) = ByteItem_Of(element.whole);
    return 0;
}

// Describes the bytes of an element that start with this header, without end-of-contents octets.
BerElement Describe(const BerHeader& header, ByteView whole) {
    const size_t trailer = header.IsIndefinite() ? sizeof kEndOfContents : 0;
    const size_t headerLength = header.contents.data - whole.data();
    return {
        .identifier = header.identifier,
        .tagNumber = whole.subspan(1, header.tagNumberLength),
        .contents = whole.subspan(headerLength, whole.size() - headerLength - trailer),
        .whole = whole,
    };
}

// Hands an element that is longer than the source's buffer to its function, a buffer at a time.
int BerTemplate_DecodeChunked(const Record* record, void* field, const BerHeader& header,
                              Cursor& input) {
    if (!input.source || header.elementLength == 0) return ToolkitError_BadData;
    const uint32_t code = record->code & ~BerCode_Optional;
    if (code != (BerCode_Any | BerCode_Chunked) || !field || !record->decode) {
        return ToolkitError_Failed;
    }

    size_t left = header.elementLength;
    BerElement piece = Describe(header, input.Take(input.rest.size()));
    while (piece.whole.size() < left) {
        left -= piece.whole.size();
        piece.identifier |= BerCode_Chunked;
        RETURN_IF_ERROR(record->decode(piece, field));

        RETURN_IF_ERROR(input.Refill());
        if (input.rest.empty()) return ToolkitError_BadData;
        const ByteView bytes = input.Take(std::min(left, input.rest.size()));
        piece = {.identifier = header.identifier, .contents = bytes, .whole = bytes};
    }
    return record->decode(piece, field);
}

// Decodes components until the contents or the records end. Indefinite contents end at their
// end-of-contents octets, which stay unread.
int DecodeComponents(const Record* record, BerFields fields, Cursor& contents, bool indefinite,
                     uint32_t depth) {
    const auto atEnd = [&] {
        return indefinite ? Ber_AtEndOfContents(contents.rest) : contents.rest.empty();
    };
    const bool repeated = record->Has(BerCode_Repeated);
    const Record* component = record + 1;

    RETURN_IF_ERROR(contents.Refill());
    while (!component->IsEnd() && !atEnd()) {
        const uint64_t start = contents.consumed;
        RETURN_IF_ERROR(DecodeElement(component, fields, contents, depth + 1));
        RETURN_IF_ERROR(contents.Refill());

        // A repetition that reads nothing would never end.
        if (record->IsExplicitTag() || (repeated && contents.consumed == start)) break;
        if (!repeated) component += BerTemplate_Span(component).size();
    }
    if (!atEnd()) return ToolkitError_BadData;
    if (record->IsExplicitTag() || repeated) return 0;

    for (; !component->IsEnd(); component += BerTemplate_Span(component).size()) {
        const bool skipped = BerTemplate_Field(component, fields) == kSkipField;
        if (!component->Has(BerCode_Optional) && !skipped) return ToolkitError_BadData;
    }
    return 0;
}

// Decodes an indefinite element as it passes through the source's buffer, however long it is.
int DecodeStreamed(const Record* record, BerFields fields, const BerHeader& header, Cursor& input,
                   uint32_t depth) {
    input.Take(header.contents.data - input.rest.data());
    RETURN_IF_ERROR(DecodeComponents(record, fields, input, true, depth));
    input.Take(sizeof kEndOfContents);
    return Store(record, BerTemplate_Field(record, fields), {.identifier = header.identifier});
}

// Takes an element that has to lie in memory as a whole.
int TakeElement(BerElement* element, Cursor& input) {
    uint32_t length = 0;
    if (input.source && Ber_ElementEnd(&length, input.rest) != 0) {
        RETURN_IF_ERROR(BerSource_Grow(input.source, &input.rest));
    }
    RETURN_IF_ERROR(Ber_ElementEnd(&length, input.rest));

    BerHeader header;
    RETURN_IF_ERROR(Toolkit_MapMethodError(Ber_ReadHeader(&header, input.rest)));
    *element = Describe(header, input.Take(length));
    return 0;
}

int DecodeElement(const Record* record, BerFields fields, Cursor& input, uint32_t depth) {
    if (depth > kMaxBerNesting) return ToolkitError_BadData;
    void* field = BerTemplate_Field(record, fields);
    if (field == kSkipField) return 0;

    BerHeader header;
    RETURN_IF_ERROR(input.Refill());
    int status = Ber_ReadHeader(&header, input.rest);
    if (status == MethodError_BadInputLength && input.source) {
        RETURN_IF_ERROR(BerSource_Grow(input.source, &input.rest));
        status = Ber_ReadHeader(&header, input.rest);
    }
    if (status == MethodError_BadInputLength && record->Has(BerCode_Chunked)) {
        return BerTemplate_DecodeChunked(record, field, header, input);
    }
    if (status != 0) return ToolkitError_BadData;

    if (record->Identifier() != BerCode_Any && record->Identifier() != header.identifier) {
        if (IsPrimitiveForm(record, header.identifier)) {
            return DecodeElement(record + 1, fields, input, depth + 1);
        }
        return record->Has(BerCode_Optional) ? 0 : ToolkitError_BadData;
    }

    const bool wantsComponents = WantsComponents(record, fields);
    const bool wantsWhole = field && !record->Has(BerCode_Streamed | BerCode_Chunked);
    if (input.source && header.IsIndefinite() && wantsComponents && !wantsWhole) {
        return DecodeStreamed(record, fields, header, input, depth);
    }

    BerElement element;
    RETURN_IF_ERROR(TakeElement(&element, input));
    Cursor contents{element.contents};
    if (wantsComponents) RETURN_IF_ERROR(DecodeComponents(record, fields, contents, false, depth));
    return Store(record, field, element);
}

}  // namespace

int BerTemplate_Decode(uint32_t* consumed, const BerTemplateElement* record, BerFields fields,
                       ByteView input) {
    return BerTemplate_DecodeElement(consumed, record, fields, &input, nullptr);
}

int BerTemplate_DecodeElement(uint32_t* consumed, const BerTemplateElement* record,
                              BerFields fields, ByteView* input, BerSource* source) {
    Cursor cursor{*input, source};
    const int result = DecodeElement(record, fields, cursor, 0);
    *input = cursor.rest;
    RETURN_IF_ERROR(result);

    if (cursor.consumed > UINT32_MAX) return ToolkitError_BadData;
    if (consumed) *consumed = static_cast<uint32_t>(cursor.consumed);
    return 0;
}
