// What the system calls in a plug-in's DLL. The names and ordinals stand in exports.def.
#include "framework/com/guard.h"
#include "framework/plugin_app.h"
#include "framework/shared_interfaces.h"
#include "framework/ui/dialog.h"

namespace {

// Registration rewrites keys that every plug-in writes too (the category and the shared
// interfaces), and a class's keys are deleted before they are written again. So while this lives,
// the registration and unregistration of any of the plug-ins, in any process, waits for it.
class RegistrationLock {
public:
    RegistrationLock() : mutex_(CreateMutexW(nullptr, FALSE, kName)) {
        // One that has taken longer than that is stuck; then go on all the same.
        if (mutex_) owned_ = WaitForSingleObject(mutex_, kLongestWait) != WAIT_TIMEOUT;
    }
    RegistrationLock(const RegistrationLock&) = delete;
    RegistrationLock& operator=(const RegistrationLock&) = delete;
    ~RegistrationLock() {
        if (owned_) ReleaseMutex(mutex_);
        if (mutex_) CloseHandle(mutex_);
    }

private:
    static constexpr const wchar_t* kName = L"Global\\Corvanta payment gateway registration";
    static constexpr DWORD kLongestWait = 60'000;

    HANDLE mutex_;
    bool owned_ = false;
};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
    return SUCCEEDED(Com_Guard([&] {
        if (reason == DLL_PROCESS_ATTACH && !Application::Current().InitInstance()) return E_FAIL;
        if (reason == DLL_PROCESS_DETACH) Application::Current().ExitInstance();
        return S_OK;
    }));
}

STDAPI DllCanUnloadNow() {
    return Dialog::AnyIsRunning() || ComModule_IsLocked() ? S_FALSE : S_OK;
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** result) {
    return Com_Guard([&] { return ComModule_GetClassObject(classId, interfaceId, result); });
}

STDAPI DllRegisterServer() {
    return Com_Guard([] {
        const PluginDescription& plugin = PluginApp::Description();
        // What lies beside the DLL keeps itself whole without the lock.
        if (plugin.prepareFolder) RETURN_IF_FAILED(plugin.prepareFolder());
        const RegistrationLock lock;
        RETURN_IF_FAILED(ComModule_RegisterClasses());
        RETURN_IF_FAILED(ComModule_RegisterTypeLibrary());
        return RegisterGatewayCategory(plugin.gatewayClass, plugin.category);
    });
}

STDAPI DllUnregisterServer() {
    return Com_Guard([] {
        const PluginDescription& plugin = PluginApp::Description();
        const RegistrationLock lock;
        GatewayCategory category(plugin.category);
        // First, because the categories manager needs the class key. Its failure is passed on but
        // does not keep the classes registered.
        const HRESULT categoryResult =
            plugin.leavesCategory ? UnregisterGatewayCategory(plugin.gatewayClass, category) : S_OK;
        RETURN_IF_FAILED(ComModule_UnregisterClasses());
        if (plugin.unregistersTypeLibrary) RETURN_IF_FAILED(ComModule_UnregisterTypeLibrary());
        // So that the plug-ins that stay go on working from every apartment.
        RETURN_IF_FAILED(SharedInterfaces_HandOver(plugin.server.libraryId, category));
        return categoryResult;
    });
}
