// Marlquin's own cipher for its settings. A stored text is two runs of upper-case hex digits:
//
//     the text and a zero byte, in Blowfish blocks under a fresh session key
//     "-"
//     the session key, sealed with ElGamal under the deployer's key pair
//
// Nothing in it shows tampering. What does not decipher reads as no settings.
#pragma once

#include <string_view>

#include "framework/wiped_text.h"

// Each key is the DER of a SEQUENCE of INTEGERs, in hex.
struct SettingsKeyPair {
    WipedText publicKeyHex;   // p, g, y
    WipedText privateKeyHex;  // p, g, y, x
};

// Whether what is enciphered with this pair can be read again.
bool SettingsCipher_CanUse(const SettingsKeyPair& keys);

// A new pair from the system's random source: the 2048-bit group of RFC 3526 and a private exponent
// of 224 bits. Both texts are empty when the system gives no random bytes.
SettingsKeyPair SettingsCipher_NewKeyPair();

// The empty text when the pair cannot be decoded.
WipedText SettingsCipher_Encrypt(std::string_view plainText, const SettingsKeyPair& keys);

// The empty text for anything that does not decipher.
WipedText SettingsCipher_Decrypt(std::string_view storedText, const SettingsKeyPair& keys);
