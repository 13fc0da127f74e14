#include "framework/ui/application.h"

#include <array>

// The linker puts this at the start of the module, which is what an instance handle points to.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

Application* current = nullptr;

// Empty when the system does not tell it, or not the whole of it.
std::string ModulePath() {
    std::array<char, 1024> path;
    const DWORD length = GetModuleFileNameA(Application_Instance(), path.data(), path.size());
    return {path.data(), length < path.size() ? length : 0};
}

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

std::string Application_Name() {
    const std::string path = ModulePath();
    const std::string fileName = path.substr(path.rfind('\\') + 1);
    return fileName.substr(0, fileName.rfind('.'));
}

std::optional<std::string> Application_FileBeside(std::string_view fileName) {
    const std::string path = ModulePath();
    if (path.empty()) return std::nullopt;
    return path.substr(0, path.rfind('\\') + 1).append(fileName);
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
