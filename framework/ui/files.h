// Files as a dialog deals with them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// The system's open-file dialog, for a file that must exist; nothing when it is cancelled. The
// filter lists descriptions and patterns: "Texts (*.txt)|*.txt||".
std::optional<std::string> File_Choose(std::string_view filter);

// Creates or replaces a file, with each LF written as CR LF. Gives 0 or the system's error code.
DWORD File_WriteText(const std::wstring& path, std::string_view text);

// The same for a file that must not exist yet, which appears whole or not at all: the text is
// written under another name in the same folder, and that file is then moved into place unless
// something has come to the path meanwhile (ERROR_ALREADY_EXISTS). Nothing is left under the other
// name.
DWORD File_PlaceNewText(const std::wstring& path, std::string_view text);
