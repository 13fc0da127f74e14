/*
 * Lets the merchant edit a list of pairs that the caller fills before RunModal. Opening copies the
 * list into settings_, DoDataExchange carries settings_ to and from the controls, and OK checks
 * the texts before it rebuilds the list. A refused text returns before the base class's OnOK, so
 * the dialog stays open for a correction. OK also reads the key file, whose text the caller stores
 * along with the list.
 */
#include "plugins/halvern/settings_dialog.h"

#include <tuple>

#include "framework/key_file.h"
#include "framework/setting_text.h"
#include "framework/text.h"
#include "framework/ui/help.h"
#include "framework/ui/resources.h"
#include "plugins/gateway_access.h"
#include "plugins/halvern/resource_ids.h"

namespace {

// What the edits take. The gateway takes less of a store name and a host, which OK then refuses.
constexpr size_t kStoreNameEditLength = 50;
constexpr size_t kHostEditLength = 50;
// Enough for the highest port, 65535.
constexpr size_t kPortEditLength = 5;

}  // namespace

CHalvernSettingsDlg::CHalvernSettingsDlg(HWND parent) : Dialog(IDD_SETTINGS, parent) {}

void CHalvernSettingsDlg::DoDataExchange(const DataExchange& exchange) {
    // The path has no limit in the edit; OK refuses one that is too long and tells the merchant
    // the limit.
    exchange.Text(IDC_KEY_FILE, settings_.keyFilePath);
    exchange.Text(IDC_STORE_NAME, settings_.storeName, kStoreNameEditLength);
    exchange.Check(IDC_PREAUTHORIZE, settings_.preauthorize);
    exchange.Check(IDC_TEST_STORE, settings_.testStore);
    exchange.Text(IDC_PORT, settings_.port, kPortEditLength);
    exchange.Text(IDC_HOST, settings_.host, kHostEditLength);
}

bool CHalvernSettingsDlg::OnInitDialog() {
    // This comes first, because the base class's OnInitDialog fills the controls from settings_.
    settings_ = HalvernSettings_ForEditing(list_);
    return Dialog::OnInitDialog();
}

void CHalvernSettingsDlg::OnOK() {
    // The checks below read settings_, which does not follow the controls until they are saved.
    SaveControls();
    const std::tuple<int, std::string_view, const std::string&> texts[] = {
        {IDC_STORE_NAME, "Store Name", settings_.storeName},
        {IDC_KEY_FILE, "Key File Full Path", settings_.keyFilePath},
        {IDC_HOST, "Host", settings_.host},
        {IDC_PORT, "Port", settings_.port}};
    for (const auto& [controlId, field, text] : texts) {
        if (const auto refusal = SettingText_RefuseLineBreak(field, text)) {
            return Refuse(controlId, *refusal, IDS_SETTINGS_CAPTION);
        }
    }
    // HalvernSettings_ForEditing takes an empty name to mean that nothing is set up, and would put
    // the defaults over the other texts at the next opening.
    if (settings_.storeName.empty()) {
        return Refuse(IDC_STORE_NAME, IDS_NO_STORE_NAME, IDS_SETTINGS_CAPTION);
    }
    if (settings_.storeName.size() > kMaxStoreNameLength) {
        return RefuseTooLong(IDC_STORE_NAME, "Store Name", kMaxStoreNameLength);
    }
    if (settings_.keyFilePath.empty()) {
        return Refuse(IDC_KEY_FILE, IDS_NO_KEY_FILE, IDS_SETTINGS_CAPTION);
    }
    // A payment opens the file by this path as it stands, so it must be one that it can hold.
    if (settings_.keyFilePath.size() > kMaxKeyFilePathLength) {
        return RefuseTooLong(IDC_KEY_FILE, "Key File Full Path", kMaxKeyFilePathLength);
    }
    // A value here is the reason why the read failed. Without one, keyText_ holds what KeyText
    // gives the caller.
    if (const auto fault = KeyFile_ReadText(settings_.keyFilePath, keyText_)) {
        const std::string text = KeyFile_Explain(*fault, Resource_String(IDS_BAD_KEY_FILE));
        return Refuse(IDC_KEY_FILE, text, IDS_SETTINGS_CAPTION);
    }
    // Only the length counts: an empty host passes, as it does in HalvernSettings_AreComplete.
    if (settings_.host.size() > kMaxHostLength) {
        return RefuseTooLong(IDC_HOST, "Host", kMaxHostLength);
    }
    HalvernSettings_ToList(settings_, list_);
    Dialog::OnOK();
}

// The field's name fills the first mark of the resource text and the limit the second.
void CHalvernSettingsDlg::RefuseTooLong(int controlId, std::string_view field,
                                        size_t maxLength) const {
    const std::string text =
        Text_Format(Resource_String(IDS_TOO_LONG), {field, std::to_string(maxLength)});
    Refuse(controlId, text, IDS_SETTINGS_CAPTION);
}

void CHalvernSettingsDlg::OnClick(int id) {
    if (id == IDC_BROWSE) OnBrowseKeyFile();
}

void CHalvernSettingsDlg::OnBrowseKeyFile() {
    std::string path;
    if (!BrowseForKeyFile(path)) return;
    // Saving first keeps what was typed in the other controls, which LoadControls would otherwise
    // overwrite with older values. The new path is set after it, or the save would put the old one
    // back.
    SaveControls();
    settings_.keyFilePath = path;
    LoadControls();
}

bool CHalvernSettingsDlg::OnHelpInfo() {
    Help_ShowContents(Window(), L"Halvern.hlp");
    return true;
}
