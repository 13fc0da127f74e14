// Texts and data that come with the module, and the system's own texts.
#pragma once

#include <windows.h>

#include <string>

#include "base/bytes.h"
#include "framework/wiped_text.h"

// Both are empty when the module has no such resource.
std::string Resource_String(unsigned id);
WipedText Resource_WipedString(unsigned id);  // for a text that tells the card's
ByteView Resource_Bytes(const char* type, int id);

// The system's words for an error code or an HRESULT, in the user's language; empty if it has none.
std::string Resource_SystemMessage(DWORD code);
