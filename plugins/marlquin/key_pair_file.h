// Marlquin.ini, beside the DLL, which holds the key pair of the settings cipher:
//
//     [SettingsCipher]
//     PublicKeyHex=3082...
//     PrivateKeyHex=3082...
//
// Registration makes it when it is not there, and never replaces it: the stored settings can be
// read only with the pair that sealed them.
#pragma once

#include <windows.h>

#include <string>

#include "plugins/marlquin/settings_cipher.h"

std::string KeyPairFile_Path();

// A key that is not there is the empty text.
SettingsKeyPair KeyPairFile_Read();

// Keeps the file that is there, or writes one with a new pair. Fails, with a line on standard
// output, when that gives no pair that works; a file that is there stays as it is.
HRESULT KeyPairFile_Prepare();
