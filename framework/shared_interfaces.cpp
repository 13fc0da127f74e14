/*
 * Finds a new type library for each shared interface that a departing plug-in leaves without one.
 * For each interface it first checks the present registration, then goes through the classes left
 * in the category until one has a library that describes the interface, and registers that library
 * again. The checks load the library, so a registry entry whose library cannot be loaded does not
 * count.
 */
#include "framework/shared_interfaces.h"

#include <array>
#include <optional>
#include <string>

#include "framework/com/bstr.h"
#include "framework/com/com_ptr.h"
#include "framework/com/guard.h"
#include "framework/com/guid_text.h"
#include "framework/com/module.h"
#include "framework/host_interfaces.h"

namespace {

const IID kSharedInterfaces[] = {__uuidof(IPaymentGateway), __uuidof(IPymtGtwyProcessTrans)};

// The GUID that a key of HKEY_CLASSES_ROOT holds as its value.
std::optional<GUID> RegisteredId(const std::wstring& key) {
    std::array<wchar_t, kGuidTextSize> text{};
    // RegGetValueW counts in bytes, not characters. A value too long for a GUID's text makes it
    // fail, so it is treated as no GUID.
    DWORD size = text.size() * sizeof(wchar_t);
    GUID id;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, text.data(),
                     &size) != ERROR_SUCCESS ||
        FAILED(IIDFromString(text.data(), &id))) {
        return std::nullopt;
    }
    return id;
}

bool Describes(const GUID& library, REFIID interfaceId) {
    ComPtr<ITypeLib> loaded;
    ComPtr<ITypeInfo> type;
    return SUCCEEDED(LoadRegTypeLib(library, kLibraryMajor, kLibraryMinor, LOCALE_NEUTRAL,
                                    loaded.Receive())) &&
           SUCCEEDED(loaded->GetTypeInfoOfGuid(interfaceId, type.Receive()));
}

// Whether the interface is registered for a library that is there and is not the one that goes.
bool IsProvidedFor(REFIID interfaceId, const GUID& ownLibrary) {
    const auto library = RegisteredId(L"Interface\\" + Guid_Text(interfaceId) + L"\\TypeLib");
    // The order matters: `library` may be dereferenced only after the first test, and the costly
    // loading comes last.
    return library && *library != ownLibrary && Describes(*library, interfaceId);
}

// Which writes the keys of all its interfaces, as its plug-in's registration did.
HRESULT RegisterAgain(const GUID& library) {
    Bstr path;
    RETURN_IF_FAILED(QueryPathOfRegTypeLib(library, kLibraryMajor, kLibraryMinor, LOCALE_NEUTRAL,
                                           path.Address()));
    return ComModule_RegisterTypeLibraryIn(path.Get());
}

}  // namespace

HRESULT SharedInterfaces_HandOver(const GUID& ownLibrary, GatewayCategory& category) {
    std::vector<CLSID> staying;
    bool classesKnown = false;
    for (const IID& interfaceId : kSharedInterfaces) {
        // Asked afresh for each interface, because handing over the first may already have
        // registered the second for the same library.
        if (IsProvidedFor(interfaceId, ownLibrary)) continue;
        // The category is read at most once, and not at all when both interfaces are provided for.
        if (!classesKnown) RETURN_IF_FAILED(category.Classes(staying));
        classesKnown = true;

        for (const CLSID& classId : staying) {
            const auto library = RegisteredId(L"CLSID\\" + Guid_Text(classId) + L"\\TypeLib");
            // A class may be without a type library, or still name the one that goes; neither can
            // take the interface over.
            if (!library || *library == ownLibrary || !Describes(*library, interfaceId)) continue;
            RETURN_IF_FAILED(RegisterAgain(*library));
            // One library is enough. A failure to register it ends the whole hand-over instead of
            // trying the next class.
            break;
        }
    }
    return S_OK;
}
