#include "crypto/ber_template/ber_header.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "crypto/object/method.h"

namespace {

constexpr uint8_t kMoreTagOctets = 0x80;
constexpr uint8_t kLongForm = 0x80;  // plus the number of length octets that follow
constexpr uint32_t kMaxLengthOctets = 2;

}  // namespace

int Ber_ReadHeader(BerHeader* header, ByteView input) {
    ByteReader reader(input);
    *header = {.identifier = reader.U8()};
    if (Ber_HasHighTagNumber(header->identifier)) {
        do {
            ++header->tagNumberLength;
        } while (reader.U8() & kMoreTagOctets);
    }

    uint32_t length = reader.U8();
    if (length == kIndefiniteLength) {
        header->contents.data = reader.Peek().data();
        return header->identifier & BerId_Constructed ? 0 : MethodError_BadData;
    }
    if (length > kLongForm + kMaxLengthOctets) return MethodError_BadData;
    if (length > kLongForm) length = reader.Number(length - kLongForm);
    if (!reader.Ok()) return MethodError_BadInputLength;

    const size_t headerLength = input.size() - reader.Remaining();
    if (__builtin_add_overflow(headerLength, length, &header->elementLength)) {
        return MethodError_BadData;
    }
    header->contents = {reader.Peek().data(), length};
    return length > reader.Remaining() ? MethodError_BadInputLength : 0;
}

int Ber_WriteHeader(uint8_t* out, uint32_t* size, uint32_t capacity, uint8_t identifier,
                    ByteView tagNumber, const uint8_t* contents, uint32_t contentsLength) {
    if (contentsLength > UINT16_MAX) return MethodError_OutputTooSmall;
    const uint32_t lengthOctets = (contentsLength >= kLongForm) + (contentsLength > UINT8_MAX);
    const ByteView body(contents, contents ? contentsLength : 0);
    *size = static_cast<uint32_t>(1 + tagNumber.size() + 1 + lengthOctets + body.size());
    if (!out) return 0;
    if (*size > capacity) return MethodError_OutputTooSmall;

    ByteWriter writer({out, capacity});
    writer.U8(identifier);
    writer.Bytes(tagNumber);
    if (lengthOctets == 0) {
        writer.U8(contentsLength);
    } else {
        writer.U8(kLongForm + lengthOctets);
        writer.Number(contentsLength, lengthOctets);
    }
    writer.Bytes(body);
    return 0;
}

bool Ber_AtEndOfContents(ByteView input) {
    return Bytes_Equal(ByteReader(input).Bytes(sizeof kEndOfContents), kEndOfContents);
}

int Ber_ElementEnd(uint32_t* length, ByteView input) {
    ByteReader reader(input);
    uint32_t open = 0;  // indefinite elements that have begun and not yet ended
    do {
        BerHeader header;
        if (open > 0 && Ber_AtEndOfContents(reader.Peek())) {
            reader.Bytes(sizeof kEndOfContents);
            --open;
        } else if (Ber_ReadHeader(&header, reader.Peek()) != 0) {
            return ToolkitError_BadData;
        } else if (header.IsIndefinite()) {
            if (++open > kMaxBerNesting) return ToolkitError_BadData;
            reader.Bytes(header.contents.data - reader.Peek().data());
        } else {
            reader.Bytes(header.elementLength);
        }
    } while (open > 0);

    *length = static_cast<uint32_t>(input.size() - reader.Remaining());
    return 0;
}
