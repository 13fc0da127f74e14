#include "framework/com/bstr.h"

namespace {

template <typename Text>
Text ToAnsi(const OLECHAR* wide) {
    if (!wide || !*wide) return {};
    const int wideLength = lstrlenW(wide);
    const auto convert = [&](char* to, int room) {
        return WideCharToMultiByte(CP_ACP, 0, wide, wideLength, to, room, nullptr, nullptr);
    };
    Text text(convert(nullptr, 0), '\0');
    convert(text.data(), static_cast<int>(text.size()));
    return text;
}

}  // namespace

std::string Bstr_ToText(const OLECHAR* text) {
    return ToAnsi<std::string>(text);
}

WipedText Bstr_ToWipedText(const OLECHAR* text) {
    return ToAnsi<WipedText>(text);
}

void Bstr_Return(BSTR* parameter, std::string_view text) {
    if (parameter) *parameter = Bstr(text).Detach();
}

void Bstr_Replace(BSTR* parameter, std::string_view text) {
    if (!parameter) return;
    Bstr replacement(text);
    Bstr_Clear(parameter);
    *parameter = replacement.Detach();
}

void Bstr_Clear(BSTR* parameter) {
    if (!parameter || !*parameter) return;
    Mem_Wipe(*parameter, SysStringByteLen(*parameter));
    SysFreeString(std::exchange(*parameter, nullptr));
}

Bstr::Bstr(std::string_view text) {
    const auto convert = [&](OLECHAR* to, int room) {
        return MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), to, room);
    };
    const int length = text.empty() ? 0 : convert(nullptr, 0);
    text_ = SysAllocStringLen(nullptr, length);
    if (!text_) throw std::bad_alloc();
    if (length > 0) convert(text_, length);
}
