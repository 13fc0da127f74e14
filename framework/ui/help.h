// The system's help viewer, on help files that lie in the module's own folder.
#pragma once

#include <windows.h>

void Help_ShowContents(HWND owner, const wchar_t* fileName);
void Help_ShowContext(HWND owner, const wchar_t* fileName, DWORD contextId);
void Help_ShowKeyword(HWND owner, const wchar_t* fileName, const wchar_t* keyword);
void Help_Quit(HWND owner, const wchar_t* fileName);
