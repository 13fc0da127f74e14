#include "ssl/cert/base64.h"

#include <array>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/result.h"

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kBlanks = "\t\n\r ";
constexpr char kPad = '=';

constexpr uint32_t kGroupSymbols = 4;
constexpr uint32_t kGroupBytes = 3;
constexpr uint32_t kSymbolBits = 6;
constexpr uint32_t kFirstPlaceOfPad = 2;

// Each character's place in the alphabet, so that a key file's thousands of symbols cost one
// look-up each.
constexpr uint8_t kNoSymbol = 0xFF;
constexpr auto kSymbolValues = [] {
    std::array<uint8_t, 256> values{};
    values.fill(kNoSymbol);
    for (size_t place = 0; place < kAlphabet.size(); ++place) {
        values[static_cast<uint8_t>(kAlphabet[place])] = static_cast<uint8_t>(place);
    }
    return values;
}();

uint8_t SymbolValue(char character) {
    return kSymbolValues[static_cast<uint8_t>(character)];
}

// The next character that is no blank. The end of the text reads as a zero, which is no symbol.
char NextCharacter(ByteReader& text) {
    char character = 0;
    do {
        character = static_cast<char>(text.U8());
    } while (kBlanks.find(character) != std::string_view::npos);
    return character;
}

// Gives the bytes of the next group as one number, and their count: 0 when no group begins here.
int ReadGroup(ByteReader& text, uint32_t& bytes, uint32_t& count) {
    bytes = count = 0;
    uint32_t pads = 0;
    for (uint32_t place = 0; place < kGroupSymbols; ++place) {
        const char symbol = NextCharacter(text);
        if (!Base64_IsSymbol(symbol)) return place == 0 ? 0 : CertError_Syntax;
        if (symbol == kPad ? place < kFirstPlaceOfPad : pads != 0) return CertError_Syntax;

        bytes <<= kSymbolBits;
        if (symbol == kPad) {
            ++pads;
        } else {
            bytes |= SymbolValue(symbol);
        }
    }
    bytes >>= 8 * pads;
    count = kGroupBytes - pads;
    return 0;
}

}  // namespace

bool Base64_IsSymbol(char character) {
    return character == kPad || SymbolValue(character) != kNoSymbol;
}

int Base64_Decode(const char* text, uint8_t* output, uint32_t textLength, uint32_t* count) {
    if (!text || !output || !count) return CertError_BadArgument;
    ByteReader input(Bytes_OfText({text, textLength}));
    ByteWriter out({output, *count});

    for (uint32_t groupLength = kGroupBytes; groupLength == kGroupBytes;) {
        uint32_t group = 0;
        RETURN_IF_ERROR(ReadGroup(input, group, groupLength));
        out.Number(group, groupLength);
        if (!out.Ok()) return CertError_BufferTooSmall;
    }
    *count = static_cast<uint32_t>(out.Written().size());
    return 0;
}

int Base64_DecodeText(const ByteString* text, ByteString* bytes) {
    if (!text) return CertError_BadArgument;
    RETURN_IF_ERROR(ByteString_Alloc(bytes, text->length / kGroupSymbols * kGroupBytes));
    return Base64_Decode(Bytes_AsText(text->View()).data(), bytes->data, text->length,
                         &bytes->length);
}
