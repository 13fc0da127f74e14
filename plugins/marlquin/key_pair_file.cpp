#include "plugins/marlquin/key_pair_file.h"

#include "framework/ui/application.h"

namespace {

constexpr const char* kFileName = "Marlquin.ini";

WipedText ReadKey(const char* name) {
    // Given a bare name, the system would look in its own folder.
    const auto path = Application_FileBeside(kFileName);
    if (!path) return {};

    constexpr DWORD kRoom = 16384;
    WipedText hex(kRoom, '\0');
    hex.resize(
        GetPrivateProfileStringA("SettingsCipher", name, "", hex.data(), kRoom, path->c_str()));
    return hex;
}

}  // namespace

std::string KeyPairFile_Path() {
    return Application_FileBeside(kFileName).value_or(kFileName);
}

SettingsKeyPair KeyPairFile_Read() {
    return {ReadKey("PublicKeyHex"), ReadKey("PrivateKeyHex")};
}
