#include "plugins/marlquin/key_pair_file.h"

#include "framework/diagnostic.h"
#include "framework/text.h"
#include "framework/ui/application.h"
#include "framework/ui/files.h"
#include "framework/ui/resources.h"
#include "plugins/marlquin/resource_ids.h"

namespace {

constexpr const char* kFileName = "Marlquin.ini";
constexpr const char* kSection = "SettingsCipher";
constexpr const char* kPublicKey = "PublicKeyHex";
constexpr const char* kPrivateKey = "PrivateKeyHex";

WipedText ReadKey(const char* name) {
    // Given a bare name, the system would look in its own folder.
    const auto path = Application_FileBeside(kFileName);
    if (!path) return {};

    constexpr DWORD kRoom = 16384;
    WipedText hex(kRoom, '\0');
    hex.resize(GetPrivateProfileStringA(kSection, name, "", hex.data(), kRoom, path->c_str()));
    return hex;
}

HRESULT LastError() {
    const DWORD code = GetLastError();
    return code ? HRESULT_FROM_WIN32(code) : E_FAIL;
}

// Creates the file, which must not be there yet.
HRESULT WriteNew(const std::string& path, const SettingsKeyPair& keys) {
    if (!SettingsCipher_CanUse(keys)) return NTE_FAIL;
    const WipedText text = WipedText("[") + kSection + "]\n" + kPublicKey + "=" +
                           keys.publicKeyHex + "\n" + kPrivateKey + "=" + keys.privateKeyHex + "\n";
    const DWORD result = File_WriteNewText(path, text);
    return result == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(result);
}

HRESULT Reported(unsigned messageId, const std::string& path, HRESULT result) {
    ReportComError(Text_Format(Resource_String(messageId), {path}), result);
    return result;
}

}  // namespace

std::string KeyPairFile_Path() {
    return Application_FileBeside(kFileName).value_or(kFileName);
}

SettingsKeyPair KeyPairFile_Read() {
    return {ReadKey(kPublicKey), ReadKey(kPrivateKey)};
}

HRESULT KeyPairFile_Prepare() {
    const auto path = Application_FileBeside(kFileName);
    if (!path) return Reported(IDS_KEY_PAIR_NOT_WRITTEN, kFileName, LastError());

    if (GetFileAttributesA(path->c_str()) == INVALID_FILE_ATTRIBUTES) {
        const HRESULT written = WriteNew(*path, SettingsCipher_NewKeyPair());
        // Another registration may have made it in the meantime.
        if (FAILED(written) && written != HRESULT_FROM_WIN32(ERROR_FILE_EXISTS)) {
            return Reported(IDS_KEY_PAIR_NOT_WRITTEN, *path, written);
        }
    }
    if (!SettingsCipher_CanUse(KeyPairFile_Read())) {
        return Reported(IDS_KEY_PAIR_UNUSABLE, *path, NTE_BAD_KEY);
    }
    return S_OK;
}
