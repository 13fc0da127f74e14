#include "plugins/marlquin/settings_dialog.h"

#include "framework/setting_text.h"
#include "framework/ui/help.h"
#include "plugins/marlquin/resource_ids.h"
#include "plugins/marlquin/settings.h"

namespace {

constexpr size_t kLongestMerchantNumber = 100;
constexpr DWORD kSettingsTopic = 1;

}  // namespace

CMarlquinSettingsDlg::CMarlquinSettingsDlg() : Dialog(IDD_SETTINGS) {}

void CMarlquinSettingsDlg::DoDataExchange(const DataExchange& exchange) {
    exchange.Text(IDC_MERCHANT_NUMBER, merchantNumber_, kLongestMerchantNumber);
}

bool CMarlquinSettingsDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    merchantNumber_ = NameValueList_ValueOf(settings, kMerchantNumberKey);

    const ComboBox languages = Combo(IDC_LANGUAGE);
    for (const std::string_view language : kLanguages) languages.Add(language);
    const auto index =
        MarlquinSettings_LanguageIndex(NameValueList_ValueOf(settings, kLanguageKey));
    if (index) languages.Select(*index);

    LoadControls();
    return true;
}

void CMarlquinSettingsDlg::OnOK() {
    SaveControls();
    if (merchantNumber_.empty()) {
        return Refuse(IDC_MERCHANT_NUMBER, IDS_ENTER_MERCHANT_NUMBER, IDS_SETTINGS_CAPTION);
    }
    if (const auto refusal = SettingText_RefuseLineBreak("Merchant Number", merchantNumber_)) {
        return Refuse(IDC_MERCHANT_NUMBER, *refusal, IDS_SETTINGS_CAPTION);
    }
    const std::string language = Combo(IDC_LANGUAGE).SelectedItem();
    if (language.empty()) return Refuse(IDC_LANGUAGE, IDS_SELECT_LANGUAGE, IDS_SETTINGS_CAPTION);

    NameValueList_Clear(settings);
    NameValueList_Add(settings, kMerchantNumberKey, merchantNumber_);
    NameValueList_Add(settings, kLanguageKey, language);
    Dialog::OnOK();
}

bool CMarlquinSettingsDlg::OnHelpInfo() {
    Help_ShowContext(Window(), L"Marlq.hlp", kSettingsTopic);
    return true;
}
