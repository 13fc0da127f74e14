#include "framework/ui/application.h"

#include "framework/ui/wide_text.h"

// The linker puts this at the start of the module, which is what an instance handle points to.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

Application* current = nullptr;

BOOL CALLBACK StopAtUsableWindow(HWND window, LPARAM found) {
    const bool hasCaption = (GetWindowLongA(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    if (!hasCaption || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

Application::Application() {
    current = this;
}

Application& Application::Current() {
    return *current;
}

HINSTANCE Application_Instance() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

std::wstring Application_Path(HINSTANCE module) {
    constexpr DWORD kLongestPath = 32768;
    std::wstring path(kLongestPath, L'\0');
    const DWORD length = GetModuleFileNameW(module, path.data(), kLongestPath);
    path.resize(length < kLongestPath ? length : 0);
    return path;
}

std::string Application_Name() {
    const std::wstring path = Application_Path();
    const std::wstring fileName = path.substr(path.rfind(L'\\') + 1);
    return WideText_ToText(fileName.substr(0, fileName.rfind(L'.')));
}

std::optional<std::wstring> Application_FileBeside(std::wstring_view fileName) {
    const std::wstring path = Application_Path();
    if (path.empty()) return std::nullopt;
    return path.substr(0, path.rfind(L'\\') + 1).append(fileName);
}

HWND Application_FrontWindow() {
    HWND front = GetActiveWindow();
    // A thread has no active window while the user is working in another program.
    if (!front) {
        EnumThreadWindows(GetCurrentThreadId(), StopAtUsableWindow,
                          reinterpret_cast<LPARAM>(&front));
    }
    return front;
}
