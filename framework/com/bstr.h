// COM's texts. Inside a plug-in all text is in the system's ANSI code page; it is converted here.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string>
#include <string_view>
#include <utility>

#include "framework/wiped_text.h"

// The text up to its first zero; null is the empty text.
std::string Bstr_ToText(const OLECHAR* text);
WipedText Bstr_ToWipedText(const OLECHAR* text);

// Gives the caller a new text through an [out] parameter. A null parameter is passed over.
void Bstr_Return(BSTR* parameter, std::string_view text);

// The same for an [in, out] parameter, whose old text is freed.
void Bstr_Replace(BSTR* parameter, std::string_view text);

// Frees the text of an [in, out] parameter and leaves null in its place.
void Bstr_Clear(BSTR* parameter);

// Owns a BSTR, and wipes it before it is freed.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::string_view text);
    Bstr(Bstr&& other) noexcept : text_(other.Detach()) {}
    ~Bstr() { Bstr_Clear(&text_); }

    BSTR Get() const { return text_; }
    BSTR Detach() { return std::exchange(text_, nullptr); }

    // For an [out] parameter while there is no text yet, or for an [in, out] one.
    BSTR* Address() { return &text_; }

private:
    BSTR text_ = nullptr;
};
