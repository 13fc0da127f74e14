// A GUID in the registry's form, "{00000000-0000-0000-0000-000000000000}".
#pragma once

#include <windows.h>

#include <array>
#include <string>

// The characters of that form, with its closing zero.
inline constexpr size_t kGuidTextSize = sizeof("{00000000-0000-0000-0000-000000000000}");

inline std::wstring Guid_Text(const GUID& id) {
    std::array<OLECHAR, kGuidTextSize> text{};
    StringFromGUID2(id, text.data(), text.size());
    return text.data();
}
