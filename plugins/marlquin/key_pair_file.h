// Marlquin.ini, beside the DLL, in which the deployer keeps the key pair of the settings cipher:
//
//     [SettingsCipher]
//     PublicKeyHex=3082...
//     PrivateKeyHex=3082...
#pragma once

#include <string>

#include "plugins/marlquin/settings_cipher.h"

std::string KeyPairFile_Path();

// A key that is not there is the empty text.
SettingsKeyPair KeyPairFile_Read();
