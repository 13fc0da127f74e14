#include "plugins/marlquin/payment_gateway.h"

#include "framework/text.h"
#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"
#include "plugins/marlquin/build_settings.h"
#include "plugins/marlquin/key_pair_file.h"
#include "plugins/marlquin/resource_ids.h"
#include "plugins/marlquin/settings.h"
#include "plugins/marlquin/settings_dialog.h"

namespace {

WipedText Decipher(std::string_view stored) {
    return SettingsCipher_Decrypt(stored, KeyPairFile_Read());
}

}  // namespace

WipedText CMarlquinPaymentGateway::Configure(std::string_view stored) {
    // Asked first, so that the merchant does not fill in a dialog for nothing.
    const SettingsKeyPair keys = KeyPairFile_Read();
    if (!SettingsCipher_CanUse(keys)) {
        Message_Show(Text_Format(Resource_String(IDS_NO_KEY_PAIR), {KeyPairFile_Path()}),
                     Resource_String(IDS_SETTINGS_CAPTION), MB_OK | MB_ICONSTOP);
        return {};
    }

    CMarlquinSettingsDlg dialog;
    NameValueList_Parse(dialog.settings, SettingsCipher_Decrypt(stored, keys));
    if (dialog.RunModal() != IDOK) return {};

    WipedText plain;
    NameValueList_Serialize(dialog.settings, plain);
    return SettingsCipher_Encrypt(plain, keys);
}

std::string CMarlquinPaymentGateway::Instructions() {
    return Resource_String(IDS_INSTRUCTIONS) + Resource_String(IDS_WEB_SITE_NOTE);
}

std::string CMarlquinPaymentGateway::Summary(std::string_view stored) {
    return MarlquinSettings_Summary(Decipher(stored), Resource_String(IDS_SUMMARY)) +
           Resource_String(IDS_WEB_SITE_NOTE);
}

bool CMarlquinPaymentGateway::IsComplete(std::string_view stored) {
    return MarlquinSettings_AreComplete(Decipher(stored));
}

GatewayLogo CMarlquinPaymentGateway::Logo(std::string_view stored) {
    const auto page = MarlquinSettings_CertifiedPage(Decipher(stored));
    return {page ? MARLQUIN_SECURE_SITE + *page : MARLQUIN_SITE "/",
            GatewayLogo::Resource{IDR_LOGO}, "gif"};
}

GatewaySignUp CMarlquinPaymentGateway::SignUp() {
    return {MAKER_SITE "/client/gateway/marlquin", Resource_String(IDS_SIGN_UP)};
}
