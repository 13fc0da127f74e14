#include "plugins/marlquin/key_pair_file.h"

#include "framework/diagnostic.h"
#include "framework/text.h"
#include "framework/ui/application.h"
#include "framework/ui/files.h"
#include "framework/ui/resources.h"
#include "framework/ui/wide_text.h"
#include "plugins/marlquin/resource_ids.h"

namespace {

constexpr const wchar_t* kFileName = L"Marlquin.ini";
constexpr const char* kSection = "SettingsCipher";
constexpr const char* kPublicKey = "PublicKeyHex";
constexpr const char* kPrivateKey = "PrivateKeyHex";

using WipedWideText =
    std::basic_string<wchar_t, std::char_traits<wchar_t>, WipingAllocator<wchar_t>>;

WipedText ReadKey(const char* name) {
    // Given a bare name, the system would look in its own folder.
    const auto path = Application_FileBeside(kFileName);
    if (!path) return {};

    constexpr DWORD kRoom = 16384;
    WipedWideText hex(kRoom, L'\0');
    hex.resize(GetPrivateProfileStringW(WideText_From(kSection).c_str(),
                                        WideText_From(name).c_str(), L"", hex.data(), kRoom,
                                        path->c_str()));
    return WideText_ToText<WipedText>(hex);
}

HRESULT LastError() {
    const DWORD code = GetLastError();
    return code ? HRESULT_FROM_WIN32(code) : E_FAIL;
}

// Makes the file, which must not be there yet.
HRESULT WriteNew(const std::wstring& path, const SettingsKeyPair& keys) {
    if (!SettingsCipher_CanUse(keys)) return NTE_FAIL;
    const WipedText text = WipedText("[") + kSection + "]\n" + kPublicKey + "=" +
                           keys.publicKeyHex + "\n" + kPrivateKey + "=" + keys.privateKeyHex + "\n";
    const DWORD result = File_PlaceNewText(path, text);
    return result == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(result);
}

// What lies at the path. Other is a folder, a device, or what the system will not describe, such as
// a pipe.
enum class Found { Nothing, File, Other };

Found WhatIsAt(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Found::Nothing
                                                                              : Found::Other;
    }
    return attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE) ? Found::Other
                                                                           : Found::File;
}

HRESULT Reported(unsigned messageId, std::wstring_view path, HRESULT result) {
    ReportComError(Text_Format(Resource_String(messageId), {WideText_ToText(path)}), result);
    return result;
}

}  // namespace

std::string KeyPairFile_Path() {
    return WideText_ToText(Application_FileBeside(kFileName).value_or(kFileName));
}

SettingsKeyPair KeyPairFile_Read() {
    return {ReadKey(kPublicKey), ReadKey(kPrivateKey)};
}

HRESULT KeyPairFile_Prepare() {
    const auto path = Application_FileBeside(kFileName);
    if (!path) return Reported(IDS_KEY_PAIR_NOT_WRITTEN, kFileName, LastError());

    const Found found = WhatIsAt(*path);
    // A folder, for instance: it holds no pair, and no file can be made in its place.
    if (found == Found::Other) {
        return Reported(IDS_KEY_PAIR_NOT_A_FILE, *path, HRESULT_FROM_WIN32(ERROR_CANNOT_MAKE));
    }
    if (found == Found::Nothing) {
        const HRESULT written = WriteNew(*path, SettingsCipher_NewKeyPair());
        // Another registration may have put its own in place meanwhile; then that one is read.
        if (FAILED(written) && written != HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)) {
            return Reported(IDS_KEY_PAIR_NOT_WRITTEN, *path, written);
        }
    }
    if (!SettingsCipher_CanUse(KeyPairFile_Read())) {
        return Reported(IDS_KEY_PAIR_UNUSABLE, *path, NTE_BAD_KEY);
    }
    return S_OK;
}
