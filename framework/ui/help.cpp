#include "framework/ui/help.h"

#include "framework/ui/application.h"

namespace {

void Show(HWND owner, const wchar_t* fileName, UINT command, ULONG_PTR data) {
    if (const auto path = Application_FileBeside(fileName)) {
        WinHelpW(owner, path->c_str(), command, data);
    }
}

}  // namespace

void Help_ShowContents(HWND owner, const wchar_t* fileName) {
    Show(owner, fileName, HELP_CONTENTS, 0);
}

void Help_ShowContext(HWND owner, const wchar_t* fileName, DWORD contextId) {
    Show(owner, fileName, HELP_CONTEXT, contextId);
}

void Help_ShowKeyword(HWND owner, const wchar_t* fileName, const wchar_t* keyword) {
    Show(owner, fileName, HELP_KEY, reinterpret_cast<ULONG_PTR>(keyword));
}

void Help_Quit(HWND owner, const wchar_t* fileName) {
    WinHelpW(owner, fileName, HELP_QUIT, 0);
}
