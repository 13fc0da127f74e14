// The system's help viewer, on help files that lie in the module's own folder.
#pragma once

#include <windows.h>

void Help_ShowContents(HWND owner, const char* fileName);
void Help_ShowContext(HWND owner, const char* fileName, DWORD contextId);
void Help_ShowKeyword(HWND owner, const char* fileName, const char* keyword);
void Help_Quit(HWND owner, const char* fileName);
