// The key pair that the build has made for the tests.
#pragma once

#include <fstream>

#include "plugins/marlquin/settings_cipher.h"

inline SettingsKeyPair TestKeys() {
    SettingsKeyPair keys;
    std::ifstream file(MARLQUIN_KEY_FILE);
    for (WipedText line; file >> line;) {
        const WipedText value = line.substr(line.find('=') + 1);
        if (line.starts_with("PublicKeyHex=")) keys.publicKeyHex = value;
        if (line.starts_with("PrivateKeyHex=")) keys.privateKeyHex = value;
    }
    return keys;
}
