#include "framework/url_escape.h"

#include <cstdint>

namespace {

constexpr std::string_view kUnescaped =
    "*+-./0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
// A form decoder reads "+" as a blank and "%" as an escape; it leaves all the others as they are.
constexpr std::string_view kUnescapedInQuery =
    "*-./0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

int DigitValue(char digit) {
    constexpr int kLowerCaseBit = 0x20;
    const auto code = static_cast<int8_t>(digit);
    return code >= 'A' ? (code & ~kLowerCaseBit) - 'A' + 10 : code - '0';
}

WipedText EscapeAllBut(std::string_view text, std::string_view unescaped) {
    WipedText escaped;
    for (const char character : text) {
        const auto byte = static_cast<uint8_t>(character);
        if (unescaped.find(character) != std::string_view::npos) {
            escaped += character;
        } else {
            escaped += {'%', kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]};
        }
    }
    return escaped;
}

}  // namespace

WipedText UrlEscape(std::string_view text) {
    return EscapeAllBut(text, kUnescaped);
}

WipedText UrlEscapeQueryValue(std::string_view text) {
    return EscapeAllBut(text, kUnescapedInQuery);
}

WipedText UrlUnescape(std::string_view text) {
    WipedText plain;
    while (!text.empty()) {
        const bool isEscape = text[0] == '%' && text.size() >= 3;
        plain += isEscape ? HexPairToByte(text[1], text[2]) : text[0];
        text.remove_prefix(isEscape ? 3 : 1);
    }
    return plain;
}

char HexPairToByte(char high, char low) {
    return static_cast<char>(16 * DigitValue(high) + DigitValue(low));
}
