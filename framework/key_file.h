// The merchant's PEM key file, as the settings see it.
#pragma once

#include <optional>
#include <string>

#include "framework/wiped_text.h"

bool KeyFile_CanOpen(const std::string& path);

// The part of the file that goes into the settings: its first 2,048 characters, with each CR LF
// read as LF, but none from the dashes that open its first private key's block on, so that no byte
// of the key leaves the file. Nothing when the file cannot be read.
std::optional<WipedText> KeyFile_ReadText(const std::string& path);

// Lets the merchant pick the file. False, with `path` as it was, when none was picked.
bool BrowseForKeyFile(std::string& path);
