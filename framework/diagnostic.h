// Lines for whoever runs registration from a command prompt. Without a console they go nowhere.
#pragma once

#include <windows.h>

#include <string_view>

// Writes a text of the string table, the result and the system's words for it to standard output.
void ReportComError(unsigned stringId, HRESULT result);
void ReportComError(std::string_view message, HRESULT result);
