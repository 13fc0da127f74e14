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
DWORD File_WriteText(const std::string& path, std::string_view text);

// The same for a file that must not exist yet (ERROR_FILE_EXISTS when it does). What was not
// written whole is removed again.
DWORD File_WriteNewText(const std::string& path, std::string_view text);
