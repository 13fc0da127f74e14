#include "framework/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Takes white space and a sign off the front of a number, and tells whether the sign was a minus.
bool TakeSign(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    return negative;
}

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

bool AreDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

constexpr size_t kMaxCentDigits = 2;

template <typename Text>
Text Format(std::string_view pattern, std::initializer_list<std::string_view> values) {
    constexpr std::string_view kMark = "%s";
    Text text;
    for (const std::string_view value : values) {
        const size_t mark = pattern.find(kMark);
        if (mark == std::string_view::npos) break;
        text.append(pattern.substr(0, mark)).append(value);
        pattern.remove_prefix(mark + kMark.size());
    }
    return text.append(pattern);
}

}  // namespace

std::string Text_Format(std::string_view pattern, std::initializer_list<std::string_view> values) {
    return Format<std::string>(pattern, values);
}

WipedText Text_FormatWiped(std::string_view pattern,
                           std::initializer_list<std::string_view> values) {
    return Format<WipedText>(pattern, values);
}

double Text_ReadDecimal(std::string_view text) {
    const bool negative = TakeSign(text);
    // This keeps out a second sign, "inf" and "nan".
    if (text.empty() || !(IsDigit(text[0]) || text[0] == '.')) return 0;

    double number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return negative && number != 0 ? -number : number;
}

std::optional<double> Text_ReadAmount(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    text.remove_suffix(text.size() - (text.find_last_not_of(kBlanks) + 1));

    std::string_view number = text;
    if (number.starts_with('-')) number.remove_prefix(1);
    const size_t point = number.find('.');
    if (!AreDigits(number.substr(0, point))) return std::nullopt;
    if (point != std::string_view::npos) {
        const std::string_view cents = number.substr(point + 1);
        if (cents.size() > kMaxCentDigits || !AreDigits(cents)) return std::nullopt;
    }

    double amount = 0;
    const auto read =
        std::from_chars(text.data(), text.data() + text.size(), amount, std::chars_format::fixed);
    if (read.ec == std::errc::result_out_of_range) {
        return number.size() < text.size() ? -HUGE_VAL : HUGE_VAL;
    }
    return amount;
}

int Text_ReadInteger(std::string_view text) {
    using Limits = std::numeric_limits<int>;
    const int sign = TakeSign(text) ? -1 : 1;
    long long number = 0;
    for (const char digit : text) {
        if (!IsDigit(digit)) break;
        number =
            std::clamp<long long>(10 * number + sign * (digit - '0'), Limits::min(), Limits::max());
    }
    return static_cast<int>(number);
}

std::string Text_WithTwoDecimals(double number) {
    std::array<char, std::numeric_limits<double>::max_exponent10 + sizeof("-1.00")> room;
    const auto written =
        std::to_chars(room.data(), room.data() + room.size(), number, std::chars_format::fixed, 2);
    return {room.data(), written.ptr};
}
