// The toolkit's table-driven BER codec. A template is a flat array of records, one for each
// element; the record of a constructed element is followed by those of its components and by an
// END. The values come from, or go to, a table of field pointers. Results are toolkit codes.
#pragma once

#include <span>

#include "crypto/ber_template/ber_header.h"

struct BerEncoder;
struct BerSource;

// A record's code is an identifier octet, or one of the first two of these, with any of the flags.
enum BerCode : uint32_t {
    BerCode_Any = 29,  // one element of any identifier
    BerCode_End = 30,

    BerCode_Optional = 0x100,
    BerCode_Repeated = 0x200,   // the one record that follows describes every component
    BerCode_Chunked = 0x400,    // an ANY that may be longer than the source's buffer
    BerCode_Implicit = 0x800,   // a tag that holds components, not one explicitly tagged element
    BerCode_Sorted = 0x1000,    // an implicit tag whose components are ordered like those of a SET
    BerCode_Streamed = 0x2000,  // of indefinite length, and passed on component by component
};

constexpr uint32_t operator|(BerId identifier, BerCode flag) {
    return uint32_t{identifier} | flag;
}

// An element as the decoder found it, in the input. What comes from a source is valid only during
// the call, and of a streamed element nothing but the identifier is left.
struct BerElement {
    uint32_t identifier;  // with BerCode_Chunked while further pieces of the element follow
    ByteView tagNumber;
    ByteView contents;
    ByteView whole;
};

// Without a function, the field is a ByteItem that holds the whole element.
struct BerTemplateElement {
    uint32_t code;
    int (*decode)(const BerElement& element, void* field);

    // Adds the element to the encoder, or nothing when it has no value; `field` may be null. For a
    // repeated element it is the iterator, called before each component to put that component's
    // values in their fields, and adds an END when there are no more.
    int (*encode)(BerEncoder* encoder, uint8_t identifier, ByteView tagNumber, void* field);

    uint32_t field;  // its index in the table; 0 for none

    uint8_t Identifier() const { return static_cast<uint8_t>(code); }
    bool Has(uint32_t bits) const { return (code & bits) != 0; }
    bool IsEnd() const { return Identifier() == BerCode_End; }
    bool IsExplicitTag() const { return Has(BerId_ClassBits) && !Has(BerCode_Implicit); }
};

// A null field is a value that is not wanted, or not supplied.
using BerFields = std::span<void* const>;

// The field of an element that is known to be absent, so that nothing is read for it.
extern void* const kSkipField;

// The functions of a primitive element whose field is a ByteItem of its contents.
int BerField_GetContents(const BerElement& element, void* field);
int BerField_PutContents(BerEncoder* encoder, uint8_t identifier, ByteView tagNumber, void* field);

void* BerTemplate_Field(const BerTemplateElement* record, BerFields fields);

// A record together with, if it is constructed, those of its components and its END.
std::span<const BerTemplateElement> BerTemplate_Span(const BerTemplateElement* record);

// Decodes the element that starts the input; the fields point into it. `consumed` may be null.
int BerTemplate_Decode(uint32_t* consumed, const BerTemplateElement* record, BerFields fields,
                       ByteView input);

// The same, leaving in `input` what follows the element. With a source, `input` is the unread end
// of the source's buffer, and empty at first. An element of definite length must fit that buffer
// unless it is chunked; one of indefinite length is read component by component.
int BerTemplate_DecodeElement(uint32_t* consumed, const BerTemplateElement* record,
                              BerFields fields, ByteView* input, BerSource* source);

int BerTemplate_EncodeToBuffer(uint8_t* buffer, uint32_t* length, uint32_t capacity,
                               const BerTemplateElement* record, BerFields fields);

// The caller frees the encoding with Toolkit_Free; a failure leaves it empty.
int BerTemplate_EncodeToNew(ByteItem* encoding, const BerTemplateElement* record, BerFields fields);

// An element that is not part of one still being gathered goes to the encoder's sink at once.
int BerTemplate_EncodeElement(BerEncoder* encoder, const BerTemplateElement* record,
                              BerFields fields);
