#include "framework/host_cipher.h"

#include "framework/com/variant.h"
#include "framework/ui/message_box.h"

namespace {

// Only what the component leaves in the result counts, not its HRESULT.
WipedText Call(IHostCipher* cipher, decltype(&IHostCipher::Encrypt) method, std::string_view text) {
    if (!cipher) return {};
    Variant result;
    (cipher->*method)(Bstr(text).Get(), result.Address());
    return Bstr_ToWipedText(result.Text());
}

}  // namespace

HostCipher::HostCipher(const HostCipherComponent& component) {
    const HRESULT result = CoCreateInstance(component.classId, nullptr, CLSCTX_INPROC_SERVER,
                                            component.interfaceId, cipher_.ReceiveUntyped());
    if (FAILED(result)) Message_Show(component.creationFailure);
}

WipedText HostCipher::Encrypt(std::string_view plainText) const {
    return Call(cipher_.Get(), &IHostCipher::Encrypt, plainText);
}

WipedText HostCipher::Decrypt(std::string_view storedText) const {
    return Call(cipher_.Get(), &IHostCipher::Decrypt, storedText);
}
