/*
 * Converts between COM's wide texts and ANSI ones, with a Bstr as owner until the text is handed
 * over.
 */
#include "framework/com/bstr.h"

#include "framework/ui/wide_text.h"

std::string Bstr_ToText(const OLECHAR* text) {
    return WideText_ToText(text ? text : L"");
}

WipedText Bstr_ToWipedText(const OLECHAR* text) {
    return WideText_ToText<WipedText>(text ? text : L"");
}

void Bstr_Return(BSTR* parameter, std::string_view text) {
    if (parameter) *parameter = Bstr(text).Detach();
}

void Bstr_Replace(BSTR* parameter, std::string_view text) {
    if (!parameter) return;
    // Made first, because the conversion can throw, and the old text must then still be in place.
    Bstr replacement(text);
    Bstr_Clear(parameter);
    *parameter = replacement.Detach();
}

void Bstr_Clear(BSTR* parameter) {
    if (!parameter || !*parameter) return;
    // The length is in bytes: five characters are ten.
    Mem_Wipe(*parameter, SysStringByteLen(*parameter));
    SysFreeString(std::exchange(*parameter, nullptr));
}

Bstr::Bstr(std::string_view text) {
    const auto convert = [&](OLECHAR* to, int room) {
        return MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), to, room);
    };
    // An empty text skips the conversion, but still gets an allocated BSTR and not null.
    const int length = text.empty() ? 0 : convert(nullptr, 0);
    text_ = SysAllocStringLen(nullptr, length);
    if (!text_) throw std::bad_alloc();
    if (length > 0) convert(text_, length);
}
