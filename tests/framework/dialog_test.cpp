/*
 * Drives the dialog base class with a small sample dialog, and the plug-ins' settings dialogs with
 * a help request. In both, a scripted merchant gets its steps before the dialog opens, because the
 * modal call returns only when the dialog has closed. Calls to WinHelp are diverted to a recorder,
 * so no help window opens and the requests can be compared as text.
 */
#include "framework/ui/dialog.h"

#include <filesystem>

#include "framework/ui/message_box.h"
#include "tests/framework/image.h"
#include "tests/framework/plugins.h"

namespace {

constexpr int kCombo = 1000;
// The button whose click reaches OnClick and makes it throw.
constexpr int kThrow = 3;

struct SampleDialog : Dialog {
    explicit SampleDialog(std::string initialText) : Dialog(1), text(std::move(initialText)) {}

    void DoDataExchange(const DataExchange& exchange) override { exchange.Text(kCombo, text); }
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        Combo(kCombo).SelectByPrefix(text);
        return true;
    }
    void OnClick(int) override {
        SetActiveWindow(nullptr);  // as when the merchant has turned to another program
        Message_Show("about to throw");
        throw std::bad_alloc();
    }

    std::string text;
};

TEST(Dialog, SelectsByPrefixFromTheSecondItemRoundToTheFirst) {
    // "sal" fits both Saloon and Sale, so the order of the search decides. "SALE" shows that case
    // is ignored, and "Demo" that the first item is still reached.
    const std::pair<const char*, const char*> cases[] = {
        {"pre", "PreAuth"}, {"sal", "Saloon"}, {"SALE", "Sale"}, {"Demo", "Demo"}};
    Merchant merchant;
    for (const auto& [stored, shown] : cases) {
        SampleDialog dialog(stored);
        merchant.ThenPress(IDOK);
        EXPECT_EQ(dialog.RunModal(), IDOK);
        EXPECT_EQ(dialog.text, shown);
    }
}

TEST(Dialog, OwnsItsMessageBoxesAndEndsOnAnException) {
    Merchant merchant;
    merchant.ThenPress(kThrow).onMessage = [](const Screen& box) {
        // The box must belong to the dialog although OnClick has just made no window active.
        EXPECT_EQ(Screen(GetWindow(box.Window(), GW_OWNER)).Caption(), "Sample");
        EXPECT_TRUE(Dialog::AnyIsRunning());
    };
    // The exception must not escape from RunModal, which ends as if the dialog had been cancelled.
    EXPECT_EQ(SampleDialog("").RunModal(), IDCANCEL);
    EXPECT_FALSE(Dialog::AnyIsRunning());
    EXPECT_EQ(merchant.messages, (ShownMessages{{"about to throw", "framework_host_tests"}}));
    EXPECT_EQ(merchant.Problems(), "");
}

std::vector<std::string> helpRequests;

BOOL WINAPI NoteHelpRequest(HWND, const wchar_t* file, UINT command, ULONG_PTR data) {
    EXPECT_TRUE(command == HELP_QUIT || std::filesystem::exists(file)) << Bstr_ToText(file);
    // With HELP_KEY the data is a pointer to the keyword, otherwise it is recorded as a number.
    const std::string shownData = command == HELP_KEY
                                      ? Bstr_ToText(reinterpret_cast<const wchar_t*>(data))
                                      : std::to_string(data);
    helpRequests.push_back(Bstr_ToText(file) + " " + std::to_string(command) + " " + shownData);
    return TRUE;
}

using SettingsDialog = PluginTest;

TEST_P(SettingsDialog, F1AsksForItsTopicInTheHelpFileBesideTheDll) {
    Register();
    const DivertedImport help(dll.Module(), "WinHelpW", NoteHelpRequest);
    // The list outlives each test, so requests for the previous plug-in have to be cleared.
    helpRequests.clear();
    merchant.Then([](const Screen& dialog) {
        HELPINFO request = {sizeof(request), HELPINFO_WINDOW};
        SendMessageA(dialog.Item(IDOK), WM_HELP, 0, reinterpret_cast<LPARAM>(&request));
        dialog.Close();
    });
    // Closing the dialog cancels it, and the host gets no settings.
    EXPECT_EQ(HostedGateway(gatewayProgId).Configure(""), std::nullopt);

    std::vector expected = {path.substr(0, path.rfind('\\') + 1) + plugin.helpRequest};
    // This plug-in also tells WinHelp to quit, which is command 2 (HELP_QUIT) with data 0.
    if (plugin.name == "Bexlow") expected.push_back("Bexlow.hlp 2 0");
    EXPECT_EQ(helpRequests, expected);
}

FOR_EACH_PLUGIN(SettingsDialog);

}  // namespace
