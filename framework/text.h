// Filling in texts, and numbers in texts. Nothing here depends on the locale that the host has set.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "framework/wiped_text.h"

// Puts the values in place of the pattern's "%s" marks, in order. A "%" in a value means nothing,
// and a mark without a value stays as it is.
std::string Text_Format(std::string_view pattern, std::initializer_list<std::string_view> values);

// The same, for a text that holds the card's: wiped when it is freed.
WipedText Text_FormatWiped(std::string_view pattern,
                           std::initializer_list<std::string_view> values);

// The number at the start of a text, after white space: a sign, digits with a point, an exponent.
// 0 when there is none, or when a double cannot hold it.
double Text_ReadDecimal(std::string_view text);

// The text without the blanks around it: spaces, tabs and no-break spaces (0xA0 in the code page).
std::string_view Text_TrimBlanks(std::string_view text);

// The cents in a unit of money, as amounts in whole cents are counted.
inline constexpr int64_t kCentsInUnit = 100;

// An amount in whole cents, as a number of cents: digits, then perhaps a point and more digits, of
// which only the first two may be other than 0 ("12.500" is 1250), perhaps after a minus; blanks
// around it do not count. None for any other text, an empty one included. An amount beyond the
// range of int64_t gives the nearer end.
std::optional<int64_t> Text_ReadCents(std::string_view text);

// As it is written with two decimals: 1250 gives "12.50".
std::string Text_OfCents(int64_t cents);

// The same with a sign and digits only. A number beyond the range of int gives the nearer end.
int Text_ReadInteger(std::string_view text);

// As "%.2f" writes it: 16.5 gives "16.50".
std::string Text_WithTwoDecimals(double number);
