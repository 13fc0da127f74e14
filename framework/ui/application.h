// The module that this code is linked into. Every DLL has its own copy of the layer, so resources,
// dialogs and files are always looked for in the right one, whoever calls.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// One static object in each DLL. The DLL's entry point starts and ends it.
class Application {
public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();

    // False refuses the loading of the DLL.
    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return 0; }

protected:
    Application();
    ~Application() = default;
};

HINSTANCE Application_Instance();

// The full path of a module, this one unless told, whatever characters it holds; empty when the
// system does not tell it, or not the whole of it.
std::wstring Application_Path(HINSTANCE module = Application_Instance());

// The module's file name without its extension.
std::string Application_Name();

// The path of a file in the module's own folder, whatever characters the folder's name holds;
// nothing when the system does not tell that.
std::optional<std::wstring> Application_FileBeside(std::wstring_view fileName);

// The window of this thread that a new dialog or message box belongs to; null when there is none.
HWND Application_FrontWindow();
