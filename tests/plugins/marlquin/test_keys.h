// The key pair that the build has made for the tests, and the pair in any other such file.
#pragma once

#include <filesystem>
#include <fstream>

#include "plugins/marlquin/settings_cipher.h"

inline SettingsKeyPair KeysIn(const std::filesystem::path& path) {
    SettingsKeyPair keys;
    std::ifstream file(path);
    for (WipedText line; file >> line;) {
        const WipedText value = line.substr(line.find('=') + 1);
        if (line.starts_with("PublicKeyHex=")) keys.publicKeyHex = value;
        if (line.starts_with("PrivateKeyHex=")) keys.privateKeyHex = value;
    }
    return keys;
}

inline SettingsKeyPair TestKeys() {
    return KeysIn(MARLQUIN_KEY_FILE);
}
