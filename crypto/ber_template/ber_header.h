// The identifier and length octets of a BER element (X.690, 8.1), for contents up to 65535 bytes.
#pragma once

#include "crypto/crypto.h"

// The parts of an identifier octet, and the identifiers that the codec knows.
enum BerId : uint8_t {
    BerId_OctetString = 0x04,
    BerId_Null = 0x05,
    BerId_ObjectId = 0x06,
    BerId_Sequence = 0x30,
    BerId_Set = 0x31,

    BerId_HighTagNumber = 0x1F,  // with all these bits set, the number follows in further octets
    BerId_Constructed = 0x20,
    BerId_ClassBits = 0xC0,
};

constexpr uint8_t kIndefiniteLength = 0x80;
constexpr uint8_t kEndOfContents[] = {0x00, 0x00};

// How deep elements may nest before the input counts as malformed.
constexpr uint32_t kMaxBerNesting = 64;

struct BerHeader {
    uint32_t elementLength;  // 0 when the length is indefinite or the header itself is cut short
    uint8_t identifier;
    uint32_t tagNumberLength;
    ByteItem contents;  // empty when the length is indefinite

    bool IsIndefinite() const { return elementLength == 0; }
};

constexpr bool Ber_HasHighTagNumber(uint32_t identifier) {
    return (identifier & BerId_HighTagNumber) == BerId_HighTagNumber;
}

// MethodError_BadData for a malformed header, MethodError_BadInputLength when the input ends before
// the element does. A whole header is reported even then, with contents that reach past the input.
int Ber_ReadHeader(BerHeader* header, ByteView input);

// Writes a header, and the contents too unless they are null. With a null `out` it only gives the
// size. MethodError_OutputTooSmall when they exceed the capacity or what a header can say.
int Ber_WriteHeader(uint8_t* out, uint32_t* size, uint32_t capacity, uint8_t identifier,
                    ByteView tagNumber, const uint8_t* contents, uint32_t contentsLength);

bool Ber_AtEndOfContents(ByteView input);

// The length of the element that starts the input, definite or not, or ToolkitError_BadData.
int Ber_ElementEnd(uint32_t* length, ByteView input);
