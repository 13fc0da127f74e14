#include "framework/ui/wide_text.h"

std::wstring WideText_From(std::string_view text) {
    if (text.empty()) return {};
    const auto convert = [&](wchar_t* to, int room) {
        return MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), to, room);
    };
    std::wstring wide(convert(nullptr, 0), L'\0');
    convert(wide.data(), static_cast<int>(wide.size()));
    return wide;
}
