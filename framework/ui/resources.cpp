#include "framework/ui/resources.h"

#include "base/scope_guard.h"
#include "framework/ui/application.h"

namespace {

template <typename Text>
Text StringOf(unsigned id) {
    // Given no room, the system points at the wide text and tells its length.
    const wchar_t* wide = nullptr;
    const int length =
        LoadStringW(Application_Instance(), id, reinterpret_cast<wchar_t*>(&wide), 0);

    constexpr int kMostBytesPerCharacter = 3;
    const int room = kMostBytesPerCharacter * length + 1;
    Text text(room, '\0');
    text.resize(LoadStringA(Application_Instance(), id, text.data(), room));
    return text;
}

}  // namespace

std::string Resource_String(unsigned id) {
    return StringOf<std::string>(id);
}

WipedText Resource_WipedString(unsigned id) {
    return StringOf<WipedText>(id);
}

ByteView Resource_Bytes(const char* type, int id) {
    const HINSTANCE module = Application_Instance();
    const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!found) return {};
    return {static_cast<const uint8_t*>(LockResource(LoadResource(module, found))),
            SizeofResource(module, found)};
}

std::string Resource_SystemMessage(DWORD code) {
    char* text = nullptr;
    const ScopeGuard release([&] { LocalFree(text); });
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<char*>(&text), 0, nullptr);
    return length > 0 ? text : "";
}
