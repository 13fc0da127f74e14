#include "plugins/halvern/settings_dialog.h"

#include "framework/key_file.h"
#include "framework/ui/help.h"
#include "plugins/halvern/resource_ids.h"

namespace {

constexpr size_t kMaxStoreNameLength = 50;
constexpr size_t kMaxHostLength = 50;
constexpr size_t kMaxPortLength = 5;

}  // namespace

CHalvernSettingsDlg::CHalvernSettingsDlg(HWND parent) : Dialog(IDD_SETTINGS, parent) {}

void CHalvernSettingsDlg::DoDataExchange(const DataExchange& exchange) {
    exchange.Text(IDC_KEY_FILE, settings_.keyFilePath);
    exchange.Text(IDC_STORE_NAME, settings_.storeName, kMaxStoreNameLength);
    exchange.Check(IDC_PREAUTHORIZE, settings_.preauthorize);
    exchange.Check(IDC_TEST_STORE, settings_.testStore);
    exchange.Text(IDC_PORT, settings_.port, kMaxPortLength);
    exchange.Text(IDC_HOST, settings_.host, kMaxHostLength);
}

bool CHalvernSettingsDlg::OnInitDialog() {
    settings_ = HalvernSettings_ForEditing(list_);
    return Dialog::OnInitDialog();
}

void CHalvernSettingsDlg::OnOK() {
    SaveControls();
    if (settings_.storeName.empty()) {
        return Refuse(IDC_STORE_NAME, IDS_NO_STORE_NAME, IDS_SETTINGS_CAPTION);
    }
    if (settings_.keyFilePath.empty()) {
        return Refuse(IDC_KEY_FILE, IDS_NO_KEY_FILE, IDS_SETTINGS_CAPTION);
    }
    if (!KeyFile_CanOpen(settings_.keyFilePath)) {
        return Refuse(IDC_KEY_FILE, IDS_BAD_KEY_FILE, IDS_SETTINGS_CAPTION);
    }
    HalvernSettings_ToList(settings_, list_);
    Dialog::OnOK();
}

void CHalvernSettingsDlg::OnClick(int id) {
    if (id == IDC_BROWSE) OnBrowseKeyFile();
}

void CHalvernSettingsDlg::OnBrowseKeyFile() {
    std::string path;
    if (!BrowseForKeyFile(path)) return;
    SaveControls();
    settings_.keyFilePath = path;
    LoadControls();
}

bool CHalvernSettingsDlg::OnHelpInfo() {
    Help_ShowContents(Window(), "Halvern.hlp");
    return true;
}
