// The merchant's PEM key file, as the settings see it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/wiped_text.h"

bool KeyFile_CanOpen(const std::string& path);

// Why the settings can keep nothing of a key file.
enum KeyFileFault {
    KeyFileFault_CannotOpen,
    KeyFileFault_NotSingleByteText,  // it holds a zero byte, or starts with a UTF-16 or UTF-32 mark
    KeyFileFault_NoCertificate,
};

// What goes into the settings: the file's whole CERTIFICATE blocks, their armour lines and base64
// lines, in their order, each line ending in LF, and of them the first 2,048 characters. No other
// line, and so no byte of a private key, leaves the file, whether the key stands in a block of its
// own or not. The file is read as text, so each CR LF comes as LF.
std::optional<KeyFileFault> KeyFile_ReadText(const std::string& path, WipedText& text);

// What the merchant is told of a fault; the plug-in words its own for a file that cannot be opened.
std::string KeyFile_Explain(KeyFileFault fault, std::string_view cannotOpen);

// Lets the merchant pick the file. False, with `path` as it was, when none was picked.
bool BrowseForKeyFile(std::string& path);
