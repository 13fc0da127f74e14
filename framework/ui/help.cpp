#include "framework/ui/help.h"

#include "framework/ui/application.h"

namespace {

void Show(HWND owner, const char* fileName, UINT command, ULONG_PTR data) {
    if (const auto path = Application_FileBeside(fileName)) {
        WinHelpA(owner, path->c_str(), command, data);
    }
}

}  // namespace

void Help_ShowContents(HWND owner, const char* fileName) {
    Show(owner, fileName, HELP_CONTENTS, 0);
}

void Help_ShowContext(HWND owner, const char* fileName, DWORD contextId) {
    Show(owner, fileName, HELP_CONTEXT, contextId);
}

void Help_ShowKeyword(HWND owner, const char* fileName, const char* keyword) {
    Show(owner, fileName, HELP_KEY, reinterpret_cast<ULONG_PTR>(keyword));
}

void Help_Quit(HWND owner, const char* fileName) {
    WinHelpA(owner, fileName, HELP_QUIT, 0);
}
