#include "framework/com/module.h"

#include <atomic>
#include <utility>
#include <vector>

#include "framework/com/bstr.h"
#include "framework/com/com_ptr.h"
#include "framework/com/guard.h"
#include "framework/com/guid_text.h"
#include "framework/com/registrar.h"
#include "framework/ui/application.h"
#include "framework/ui/resources.h"

namespace {

// A class object belongs to the module and lasts as long, so references to it are not counted.
class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(const ComClass& row) : row_(&row) {}

    bool Serves(REFCLSID classId) const { return row_->id == classId; }

    STDMETHODIMP QueryInterface(REFIID interfaceId, void** result) override {
        if (!result) return E_POINTER;
        *result = interfaceId == IID_IUnknown || interfaceId == IID_IClassFactory ? this : nullptr;
        return *result ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID interfaceId, void** result) override {
        if (!result) return E_POINTER;
        *result = nullptr;
        if (outer && interfaceId != IID_IUnknown) return CLASS_E_NOAGGREGATION;
        return Com_Guard([&] { return row_->create()->Publish(outer, interfaceId, result); });
    }

    STDMETHODIMP LockServer(BOOL lock) override {
        lock ? ComModule_Lock() : ComModule_Unlock();
        return S_OK;
    }

private:
    const ComClass* row_;
};

// Several apartments may use the module at once. What is not atomic is fixed at start-up.
struct Module {
    const ComServer* server = nullptr;
    HINSTANCE instance = nullptr;
    std::vector<ClassFactory> factories;
    std::atomic<long> locks = 0;
    std::atomic<ITypeLib*> library = nullptr;
} state;

HRESULT GetModulePath(std::wstring& path) {
    path = Application_Path(state.instance);
    return path.empty() ? HRESULT_FROM_WIN32(GetLastError()) : S_OK;
}

HRESULT RunScripts(decltype(Registrar_Register) run) {
    std::wstring path;
    RETURN_IF_FAILED(GetModulePath(path));
    for (const ComClass& row : state.server->classes) {
        const ByteView script = Resource_Bytes("REGISTRY", row.scriptId);
        if (script.empty()) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
        const std::vector<ScriptVariable> variables = {
            {"MODULE", path},
            {"SERVER", Bstr(state.server->name).Get()},
            {"LIBID", Guid_Text(state.server->libraryId)},
            {"CLASS", Bstr(row.name).Get()},
            {"CLSID", Guid_Text(row.id)},
        };
        RETURN_IF_FAILED(run(Bytes_AsText(script), variables));
    }
    return S_OK;
}

}  // namespace

void ComModule_Initialize(const ComServer& server, HINSTANCE instance) {
    state.server = &server;
    state.instance = instance;
    for (const ComClass& row : server.classes) state.factories.emplace_back(row);
}

void ComModule_Terminate() {
    state.factories.clear();
    if (ITypeLib* library = state.library.exchange(nullptr)) library->Release();
}

void ComModule_Lock() {
    ++state.locks;
}

void ComModule_Unlock() {
    --state.locks;
}

bool ComModule_IsLocked() {
    return state.locks != 0;
}

HRESULT ComModule_GetClassObject(REFCLSID classId, REFIID interfaceId, void** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    for (ClassFactory& factory : state.factories) {
        if (factory.Serves(classId)) return factory.QueryInterface(interfaceId, result);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComModule_GetTypeInfo(REFIID interfaceId, ITypeInfo** type) {
    if (!state.library) {
        ITypeLib* loaded = nullptr;
        RETURN_IF_FAILED(LoadRegTypeLib(state.server->libraryId, kLibraryMajor, kLibraryMinor,
                                        LOCALE_NEUTRAL, &loaded));
        ITypeLib* none = nullptr;
        if (!state.library.compare_exchange_strong(none, loaded)) loaded->Release();
    }
    return state.library.load()->GetTypeInfoOfGuid(interfaceId, type);
}

HRESULT ComModule_RegisterClasses() {
    return RunScripts(Registrar_Register);
}

HRESULT ComModule_UnregisterClasses() {
    return RunScripts(Registrar_Unregister);
}

HRESULT ComModule_RegisterTypeLibrary() {
    std::wstring path;
    RETURN_IF_FAILED(GetModulePath(path));
    return ComModule_RegisterTypeLibraryIn(std::move(path));
}

HRESULT ComModule_RegisterTypeLibraryIn(std::wstring path) {
    ComPtr<ITypeLib> library;
    RETURN_IF_FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Receive()));
    return RegisterTypeLib(library.Get(), path.data(), nullptr);
}

HRESULT ComModule_UnregisterTypeLibrary() {
    const GUID& id = state.server->libraryId;
    Bstr path;
    const bool registered = SUCCEEDED(
        QueryPathOfRegTypeLib(id, kLibraryMajor, kLibraryMinor, LOCALE_NEUTRAL, path.Address()));
    if (!registered) return S_OK;
    return UnRegisterTypeLib(id, kLibraryMajor, kLibraryMinor, LOCALE_NEUTRAL, SYS_WIN32);
}
