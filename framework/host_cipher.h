// The host's components that encipher a plug-in's settings.
#pragma once

#include <string_view>

#include "framework/com/com_ptr.h"
#include "framework/host_contract.h"
#include "framework/wiped_text.h"

struct HostCipherComponent {
    CLSID classId;
    IID interfaceId;
    const char* creationFailure;
};

inline constexpr HostCipherComponent kQuellith = {
    {0x7EF0E9AE, 0xFEBC, 0x43E1, {0xBB, 0x3A, 0xB8, 0x41, 0xD4, 0xA3, 0xDD, 0xDC}},
    {0x64F1384D, 0xDDC1, 0x46FC, {0xBD, 0x91, 0xAB, 0x86, 0xD2, 0x02, 0xD5, 0x13}},
    "Failed to create Quellith COM object!"};

inline constexpr HostCipherComponent kCryptoComponent = {
    {0xDD5DCA1F, 0x1463, 0x11D4, {0x8D, 0x16, 0x00, 0xA0, 0xC9, 0x36, 0xB2, 0x51}},
    {0xDD5DCA1E, 0x1463, 0x11D4, {0x8D, 0x16, 0x00, 0xA0, 0xC9, 0x36, 0xB2, 0x51}},
    "Failed to create Crypto COM object!"};

// One instance of such a component.
class HostCipher {
public:
    // When the component cannot be created, tells the merchant so and goes on without it.
    explicit HostCipher(const HostCipherComponent& component);

    bool IsPresent() const { return static_cast<bool>(cipher_); }

    // Both give the empty text when there is no component or it answers with no text.
    WipedText Encrypt(std::string_view plainText) const;
    WipedText Decrypt(std::string_view storedText) const;

private:
    ComPtr<IHostCipher> cipher_;
};
