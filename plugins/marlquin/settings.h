// Marlquin's settings in their plain form, "MerchantNumber=12345&language=french", and what follows
// from them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kMerchantNumberKey = "MerchantNumber";
inline constexpr std::string_view kLanguageKey = "language";
inline constexpr std::array<std::string_view, 2> kLanguages = {"english", "french"};

// The place in kLanguages of exactly this text.
std::optional<int> MarlquinSettings_LanguageIndex(std::string_view language);

// A merchant number, a known language and nothing else.
bool MarlquinSettings_AreComplete(std::string_view plain);

// The pattern with the merchant number and the capitalised language filled in, each on one line.
std::string MarlquinSettings_Summary(std::string_view plain, std::string_view pattern);

// The path and query of the page that certifies this merchant; nothing without a merchant number.
std::optional<std::string> MarlquinSettings_CertifiedPage(std::string_view plain);
