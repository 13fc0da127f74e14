// Message boxes. Each is owned by the thread's front window, which is the dialog while one is up.
#pragma once

#include <windows.h>

#include <string>

// With an OK button, no icon, and the application's name as its caption.
void Message_Show(const std::string& text);

// `style` is made of MB_ flags; the result is the button pressed, such as IDYES.
int Message_Show(const std::string& text, const std::string& caption, UINT style);

// Tells what the system's error code means for this file.
void Message_ShowFileError(const std::wstring& path, DWORD error);
