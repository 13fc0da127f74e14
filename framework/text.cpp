/*
 * Converts between numbers and text, and fills "%s" patterns, without regard to the locale. The
 * readers differ in strictness: Text_ReadCents refuses whatever is not a whole amount, while
 * Text_ReadDecimal and Text_ReadInteger take the number at the front and give 0 when there is
 * none. Amounts and integers that are too large stop at the limit of their type instead of
 * wrapping round.
 */
#include "framework/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace {

// Takes white space and a sign off the front of a number, and tells whether the sign was a minus.
bool TakeSign(std::string_view& text) {
    // For a text of nothing but white space the search gives npos, and removing more than the size
    // is undefined; the minimum removes just the whole text.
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
        // The search goes on behind the inserted value, so a "%s" within a value stays as it is.
        // Surplus values are dropped, and surplus marks remain in the result.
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
    // Builds directly in a WipedText, so no ordinary string holds the values on the way.
    return Format<WipedText>(pattern, values);
}

double Text_ReadDecimal(std::string_view text) {
    const bool negative = TakeSign(text);
    // This keeps out a second sign, "inf" and "nan".
    if (text.empty() || !(IsDigit(text[0]) || text[0] == '.')) return 0;

    double number = 0;
    // Stops at the first character that does not fit, so "12.5 EUR" gives 12.5. On failure
    // `number` keeps its 0, as for "." or a number beyond the range of double.
    std::from_chars(text.data(), text.data() + text.size(), number);
    // Keeps "-0" from becoming a negative zero.
    return negative && number != 0 ? -number : number;
}

std::string_view Text_TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\xA0";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

std::optional<int64_t> Text_ReadCents(std::string_view text) {
    text = Text_TrimBlanks(text);
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);

    const size_t point = text.find('.');
    const std::string_view units = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view("00") : text.substr(point + 1);
    // Digits are needed on both sides of a point: "12" passes as "12.00", but "12." and ".5" are
    // refused.
    if (!AreDigits(units) || !AreDigits(decimals)) return std::nullopt;
    // Further decimals may only be zeros: "1.500" is 150 cents, "1.505" is refused rather than
    // rounded.
    if (decimals.find_first_not_of('0', kMaxCentDigits) != std::string_view::npos) {
        return std::nullopt;
    }

    using Limits = std::numeric_limits<int64_t>;
    int64_t cents = 0;
    const auto append = [&](char digit) {
        const int value = digit - '0';
        // Tested before multiplying, as signed overflow is undefined. Once at the maximum, the
        // amount stays there for every further digit, and its negation still fits.
        cents = cents > (Limits::max() - value) / 10 ? Limits::max() : 10 * cents + value;
    };
    std::for_each(units.begin(), units.end(), append);
    // A single decimal counts as tenths: "1.5" appends 5 and then 0, which makes 150.
    for (size_t place = 0; place < kMaxCentDigits; ++place) {
        append(place < decimals.size() ? decimals[place] : '0');
    }
    return negative ? -cents : cents;
}

std::string Text_OfCents(int64_t cents) {
    // Negated as unsigned, so that the most negative number has a magnitude too.
    const uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : cents;
    // The last two digits are written one by one to keep a zero between them and the point: 1205
    // is "12.05".
    const std::string text = std::to_string(magnitude / kCentsInUnit) + "." +
                             std::to_string(magnitude % kCentsInUnit / 10) +
                             std::to_string(magnitude % 10);
    return cents < 0 ? "-" + text : text;
}

int Text_ReadInteger(std::string_view text) {
    using Limits = std::numeric_limits<int>;
    const int sign = TakeSign(text) ? -1 : 1;
    long long number = 0;
    for (const char digit : text) {
        if (!IsDigit(digit)) break;
        // The sign goes in with each digit, so that the lowest int is reached exactly; clamping at
        // every step keeps the product within long long however many digits follow.
        number =
            std::clamp<long long>(10 * number + sign * (digit - '0'), Limits::min(), Limits::max());
    }
    return static_cast<int>(number);
}

std::string Text_WithTwoDecimals(double number) {
    // The largest double has max_exponent10 + 1 digits before the point; "-1.00" accounts for one
    // of them, the sign, the point and two decimals.
    std::array<char, std::numeric_limits<double>::max_exponent10 + sizeof("-1.00")> room;
    const auto written =
        std::to_chars(room.data(), room.data() + room.size(), number, std::chars_format::fixed, 2);
    return {room.data(), written.ptr};
}
