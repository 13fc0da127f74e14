#include "tests/support/host/cipher.h"

#include <charconv>

#include "tests/support/hex.h"

namespace {

// Written out anew, so that a slip in the product's ids shows.
constexpr struct {
    const char* classId;
    const char* interfaceId;
} kIds[] = {
    {"{7EF0E9AE-FEBC-43E1-BB3A-B841D4A3DDDC}", "{64F1384D-DDC1-46FC-BD91-AB86D202D513}"},
    {"{DD5DCA1F-1463-11D4-8D16-00A0C936B251}", "{DD5DCA1E-1463-11D4-8D16-00A0C936B251}"},
};

// It keeps no secret: a stored text is this mark and the plain text in hex.
constexpr std::string_view kMark = "sealed:";

HRESULT Answer(VARIANT* result, std::string_view text) {
    Bstr_Return(&result->bstrVal, text);
    result->vt = VT_BSTR;
    return S_OK;
}

}  // namespace

StandInCipher::StandInCipher(Component component)
    : StackObject(GuidOf(kIds[component].interfaceId)),
      offer_(GuidOf(kIds[component].classId), *this) {}

std::string StandInCipher::Encipher(std::string_view plainText) {
    return std::string(kMark) + ToHex(Bytes_OfText(plainText));
}

std::string StandInCipher::Decipher(std::string_view storedText) {
    if (!storedText.starts_with(kMark)) return {};
    std::string plainText;
    for (size_t at = kMark.size(); at + 2 <= storedText.size(); at += 2) {
        uint8_t value = 0;
        std::from_chars(storedText.data() + at, storedText.data() + at + 2, value, 16);
        plainText += static_cast<char>(value);
    }
    return plainText;
}

STDMETHODIMP StandInCipher::Encrypt(BSTR plainText, VARIANT* result) {
    ++encryptCalls;
    lastEncrypted = Bstr_ToText(plainText);
    return encryptFails ? E_FAIL : Answer(result, Encipher(lastEncrypted));
}

STDMETHODIMP StandInCipher::Decrypt(BSTR encipheredText, VARIANT* result) {
    ++decryptCalls;
    return decryptFails ? E_FAIL : Answer(result, Decipher(Bstr_ToText(encipheredText)));
}
