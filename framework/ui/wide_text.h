// Texts as the system's wide functions take them. Inside a plug-in text is in the system's ANSI
// code page, but paths are kept wide, so that a folder's name may hold any character.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring WideText_From(std::string_view text);

// What the code page lacks becomes the code page's nearest character, or a question mark.
template <typename Text = std::string>
Text WideText_ToText(std::wstring_view wide) {
    if (wide.empty()) return {};
    const auto convert = [&](char* to, int room) {
        return WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), to, room,
                                   nullptr, nullptr);
    };
    Text text(convert(nullptr, 0), '\0');
    convert(text.data(), static_cast<int>(text.size()));
    return text;
}
