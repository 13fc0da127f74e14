#include "plugins/bexlow/settings_dialog.h"

#include "framework/ui/help.h"
#include "framework/ui/message_box.h"
#include "plugins/bexlow/resource_ids.h"

namespace {

constexpr const wchar_t* kHelpFile = L"Bexlow.hlp";
constexpr std::string_view kDefaultTransactionType = "PreAuth";

// In the order of BexlowField.
constexpr int kFieldControls[] = {IDC_STORE_NAME, IDC_KEY_FILE, IDC_HOST,
                                  IDC_PORT,       IDC_TX_TYPE,  IDC_MODE};

void Preselect(const ComboBox& combo, std::string_view stored, std::string_view byDefault) {
    combo.SelectByPrefix(stored.empty() ? byDefault : stored);
}

}  // namespace

CBexlowSettingsDlg::CBexlowSettingsDlg(BexlowSettings settings, HWND parent)
    : Dialog(IDD_SETTINGS, parent), settings_(std::move(settings)) {}

void CBexlowSettingsDlg::DoDataExchange(const DataExchange& exchange) {
    exchange.Text(IDC_HOST, settings_.host);
    exchange.Text(IDC_STORE_NAME, settings_.storeName);
    exchange.Text(IDC_PORT, settings_.port);
    exchange.Text(IDC_KEY_FILE, settings_.keyFile);
    exchange.Text(IDC_MODE, settings_.mode);
    exchange.Text(IDC_TX_TYPE, settings_.transactionType);
}

bool CBexlowSettingsDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    Preselect(Combo(IDC_TX_TYPE), settings_.transactionType, kDefaultTransactionType);
    Preselect(Combo(IDC_MODE), settings_.mode, kLiveMode);
    return true;
}

void CBexlowSettingsDlg::OnOK() {
    SaveControls();
    if (const auto fault = BexlowSettings_Check(settings_)) {
        Message_Show(fault->message);
        Item(kFieldControls[fault->field]).Focus();
        return;
    }
    Dialog::OnOK();
}

bool CBexlowSettingsDlg::OnHelpInfo() {
    Help_ShowKeyword(Window(), kHelpFile, L"Settings");
    return true;
}

void CBexlowSettingsDlg::OnClose() {
    Help_Quit(Window(), kHelpFile);
}
