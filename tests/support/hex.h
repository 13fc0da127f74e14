// Bytes as tests write and compare them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

using ByteVector = std::vector<uint8_t>;

// Reads pairs of hex digits; blanks between them are allowed.
inline ByteVector FromHex(std::string_view text) {
    std::string digits(text);
    std::erase(digits, ' ');
    ByteVector bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

inline std::string ToHex(ByteView bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const uint8_t value : bytes) text += {kDigits[value >> 4], kDigits[value & 0x0F]};
    return text;
}

inline ByteVector ToVector(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}
