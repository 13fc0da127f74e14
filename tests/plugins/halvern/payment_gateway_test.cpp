// The settings side of the built Halvern.dll, as the host and the merchant meet it.
#include <windows.h>

#include <dlgs.h>

#include "framework/url_escape.h"
#include "plugins/halvern/build_settings.h"
#include "tests/plugins/card_plugin_test.h"

namespace {

using HalvernSettings = CardPluginTest<kHalvern>;

const std::string kEmptySummary =
    "Store Name: \r\nKey File Path: \r\nHost: \r\nPort: \r\nPreauthorize Payments: \r\nTest "
    "Store: ";

ShownMessage Refusal(const std::string& text) {
    return {text, "Halvern settings", MB_ICONSTOP};
}

Texts AccountIn(const Screen& dialog) {
    return TextsOf(dialog, {Halvern_StoreName, Halvern_KeyFile, Halvern_Host, Halvern_Port});
}

TEST_F(HalvernSettings, AreStoredShownAndEditedAgain) {
    const LongKeyFile key;
    merchant.Then([&](const Screen& dialog) {
        EXPECT_EQ(dialog.Caption(), "Halvern Settings ");
        EXPECT_EQ(dialog.TabOrder(),
                  (std::vector<int>{Halvern_StoreName, Halvern_KeyFile, Halvern_Browse,
                                    Halvern_Host, Halvern_Port, Halvern_Preauthorize,
                                    Halvern_TestStore, IDOK, IDCANCEL}));
        EXPECT_EQ(DefaultButtonOf(dialog), IDOK);
        EXPECT_EQ(AccountIn(dialog), (Texts{"", "", HALVERN_DEFAULT_HOST, "1139"}));
        TypeAccount(dialog, kHalvern, {"A&B=\xE9%s", key.path, "h", "123456"});
        dialog.Check(Halvern_Preauthorize, true);
        dialog.Press(IDOK);
    });
    desk.Configure();

    EXPECT_EQ(StandInCipher::Decipher(desk.settings.value()),
              "Halvern_Configfile=A%26B%3D%E9%25s&Halvern_KeyFile_Path=C%3A%5Csupport.pem&"
              "Halvern_Host=h&Halvern_Port=12345&Halvern_ChargeType=Yes&Halvern_Result=No&"
              "Halvern_KeyFile=" +
                  key.storedText);
    EXPECT_EQ(desk.gateway.Validate(desk.settings), 1);
    EXPECT_EQ(desk.gateway.Display(desk.settings),
              "Store Name: A&B=\xE9%s\r\nKey File Path: C:\\support.pem\r\nHost: h\r\n"
              "Port: 12345\r\nPreauthorize Payments: Yes\r\nTest Store: No");

    merchant.Then([&](const Screen& dialog) {
        EXPECT_EQ(AccountIn(dialog), (Texts{"A&B=\xE9%s", key.path, "h", "12345"}));
        EXPECT_TRUE(dialog.IsChecked(Halvern_Preauthorize));
        EXPECT_FALSE(dialog.IsChecked(Halvern_TestStore));
        TypeAccount(dialog, kHalvern, {std::string(51, 's'), key.path, std::string(51, 'h'), ""});
        EXPECT_EQ(AccountIn(dialog),
                  (Texts{std::string(50, 's'), key.path, std::string(50, 'h'), ""}));
        dialog.Press(IDCANCEL);
    });
    EXPECT_EQ(desk.gateway.Configure(desk.settings), std::nullopt);
    EXPECT_EQ(Messages(), ShownMessages());
}

TEST_F(HalvernSettings, OkIsRefusedUntilStoreAndKeyFileAreRight) {
    const auto mend = [&](int id, const std::string& text) {
        merchant.Then([=](const Screen& dialog) {
            EXPECT_EQ(dialog.FocusedId(), id);
            dialog.Type(id, text);
            SetFocus(dialog.Item(Halvern_Port));
            dialog.Press(IDOK);
        });
    };
    mend(Halvern_StoreName, "");
    mend(Halvern_StoreName, std::string(40, 's'));
    mend(Halvern_StoreName, std::string(39, 's'));
    mend(Halvern_KeyFile, "C:\\no such file.pem");
    mend(Halvern_KeyFile, "C:\\" + std::string(1021, 'k'));
    merchant.Then([=](const Screen& dialog) {
        dialog.Type(Halvern_Host, std::string(40, 'h'));
        dialog.Type(Halvern_KeyFile, StandInGateway::KeyFile());
        dialog.Press(IDOK);
    });
    mend(Halvern_Host, std::string(39, 'h'));
    desk.Configure();

    EXPECT_EQ(Messages(), (ShownMessages{Refusal("Please enter the Store Name!"),
                                         Refusal("The Store Name may hold at most 39 characters."),
                                         Refusal("Please enter the Key File Path!"),
                                         Refusal("Invalid KeyFile Path or Name"),
                                         Refusal("The Key File Full Path may hold at most 1023 "
                                                 "characters."),
                                         Refusal("The Host may hold at most 39 characters.")}));
    EXPECT_EQ(desk.gateway.Validate(desk.settings), 1);
    const std::string shown = desk.gateway.Display(desk.settings).value();
    EXPECT_TRUE(shown.starts_with("Store Name: " + std::string(39, 's') + "\r\n")) << shown;
    EXPECT_NE(shown.find("\r\nHost: " + std::string(39, 'h') + "\r\n"), shown.npos) << shown;
}

// Cut to what the edits take, a stored port of 0032511 would become 325, and a store name another.
TEST_F(HalvernSettings, AStoredValueIsShownWholeAndOkJudgesIt) {
    const std::string stored =
        "Halvern_Configfile=" + std::string(45, 's') +
        "&Halvern_KeyFile_Path=" + std::string(UrlEscape(StandInGateway::KeyFile())) +
        "&Halvern_Host=" + std::string(45, 'h') +
        "&Halvern_Port=0032511&Halvern_ChargeType=No&Halvern_Result=No";
    desk.settings = StandInCipher::Encipher(stored);
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(AccountIn(dialog), (Texts{std::string(45, 's'), StandInGateway::KeyFile(),
                                            std::string(45, 'h'), "0032511"}));
        dialog.Press(IDOK);
    });
    merchant.Then([](const Screen& dialog) {
        dialog.Type(Halvern_StoreName, "Main");
        dialog.Press(IDOK);
    });
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.FocusedId(), Halvern_Host);
        dialog.Type(Halvern_Host, "h");
        dialog.Press(IDOK);
    });
    desk.Configure();

    EXPECT_EQ(Messages(), (ShownMessages{Refusal("The Store Name may hold at most 39 characters."),
                                         Refusal("The Host may hold at most 39 characters.")}));
    EXPECT_TRUE(desk.gateway.Display(desk.settings)
                    ->ends_with("\r\nPort: 0032511\r\n"
                                "Preauthorize Payments: No\r\n"
                                "Test Store: No"));
}

// A line break in a value would make a line of its own in the summary that the host shows.
TEST_F(HalvernSettings, ALineBreakIsShownAsNoLineAndRefusedAtOk) {
    desk.settings =
        StandInCipher::Encipher("Halvern_Configfile=A%0D%0AHost%3A%20evil&Halvern_Host=h");
    EXPECT_EQ(desk.gateway.Display(desk.settings),
              "Store Name: A<CR><LF>Host: evil\r\nKey File Path: \r\nHost: h\r\nPort: \r\n"
              "Preauthorize Payments: \r\nTest Store: ");

    const std::pair<int, std::string> fields[] = {{Halvern_StoreName, "Store Name"},
                                                  {Halvern_KeyFile, "Key File Full Path"},
                                                  {Halvern_Host, "Host"},
                                                  {Halvern_Port, "Port"}};
    for (const auto& [id, field] : fields) {
        merchant.Then([&](const Screen& dialog) {
            EXPECT_EQ(dialog.Text(Halvern_StoreName), "A\r\nHost: evil");
            dialog.Type(Halvern_StoreName, "Main");
            dialog.Type(Halvern_KeyFile, StandInGateway::KeyFile());
            SetWindowTextA(dialog.Item(id), (dialog.Text(id) + "\n1").c_str());
            dialog.Press(IDOK);
        });
        merchant.Then([&](const Screen& dialog) {
            EXPECT_EQ(dialog.FocusedId(), id);
            dialog.Press(IDCANCEL);
        });
        EXPECT_EQ(desk.gateway.Configure(desk.settings), std::nullopt);
        EXPECT_EQ(Messages(),
                  ShownMessages{Refusal("The " + field + " cannot hold a line break.")});
    }
}

TEST_F(HalvernSettings, BrowseChangesNothingButThePath) {
    const LongKeyFile key;
    merchant.Then([](const Screen& dialog) {
        TypeAccount(dialog, kHalvern, {"Main", "old", "h", "1"});
        dialog.Press(Halvern_Browse);
    });
    merchant.ThenPress(IDCANCEL).Then([](const Screen& dialog) {
        EXPECT_EQ(AccountIn(dialog), (Texts{"Main", "old", "h", "1"}));
        dialog.Press(Halvern_Browse);
    });
    merchant.Then([&](const Screen& chooser) {
        SetWindowTextA(chooser.Item(cmb13), key.path.c_str());
        chooser.Press(IDOK);
    });
    merchant.Then([&](const Screen& dialog) {
        EXPECT_EQ(AccountIn(dialog), (Texts{"Main", key.path, "h", "1"}));
        dialog.Close();
    });
    EXPECT_EQ(desk.gateway.Configure(std::nullopt), std::nullopt);
}

TEST_F(HalvernSettings, WithoutThemThereAreInstructionsAndLinks) {
    EXPECT_EQ(desk.gateway.Name(), "Halvern");
    EXPECT_EQ(desk.gateway.Display(std::nullopt),
              "In order to set-up Halvern as your transaction processing company, you must enter "
              "your Store Name and your Key File Path. This information will be provided to you by "
              "Halvern when you set up your merchant account with them.  To enter this "
              "information, click on Settings.");
    EXPECT_EQ(desk.cipher.decryptCalls, 0);

    const LogoAnswer logo = desk.gateway.Logo(std::nullopt);
    EXPECT_EQ(logo.target, HALVERN_SITE "/");
    EXPECT_EQ(logo.link, HALVERN_SITE "/images/halvern_enabled.jpg");
    EXPECT_EQ(logo.fileExtension, "jpg");
    EXPECT_EQ(desk.gateway.SignUp().address, MAKER_SITE "/client/gateway/halvern");
    EXPECT_EQ(desk.gateway.SignUp().buttonText, "Acquire merchant account...");
}

TEST_F(HalvernSettings, ADamagedTextReadsAsEmptyValues) {
    EXPECT_EQ(desk.gateway.Validate(std::nullopt), 0);
    for (const std::string& damaged :
         {std::string("%"), StandInCipher::Encipher(std::string(1 << 20, 'x') + "=%")}) {
        EXPECT_EQ(desk.gateway.Validate(damaged), 0);
        EXPECT_EQ(desk.gateway.Display(damaged), kEmptySummary);
    }
}

TEST_F(HalvernSettings, AFailingCipherGivesNoNewSettings) {
    desk.cipher.encryptFails = true;
    Configure();
    EXPECT_EQ(desk.settings, std::nullopt);
    EXPECT_EQ(Messages(), ShownMessages{Notice("Failed to encrypt!")});
}

TEST(HalvernWithoutCipher, SaysSoAtEachUseAndGivesNoSettings) {
    const InstalledPlugin plugin(Plugin_Path("Halvern"));
    Merchant merchant;
    const HostedGateway gateway("Halvern.PaymentGateway");
    EXPECT_EQ(gateway.Display("stored"), kEmptySummary);
    merchant.Then(EnterAccount(kHalvern));
    EXPECT_EQ(gateway.Configure("stored"), std::nullopt);

    EXPECT_EQ(merchant.messages,
              (ShownMessages{{"Failed to create Quellith COM object!", "Halvern"},
                             {"Failed to decrypt!", "Halvern"},
                             {"Failed to decrypt!", "Halvern"},
                             {"Failed to encrypt!", "Halvern"}}));
}

TEST_F(HalvernSettings, EachObjectHasErrorInfoForItsOwnInterfaceOnly) {
    const HostedGateway second("Halvern.PymtGtwyProcessTrans");
    const auto supports = [](const HostedGateway& object, REFIID id) {
        return object.As<ISupportErrorInfo>()->InterfaceSupportsErrorInfo(id);
    };
    EXPECT_EQ(supports(desk.gateway, __uuidof(IPaymentGateway)), S_OK);
    EXPECT_EQ(supports(desk.gateway, __uuidof(IPymtGtwyProcessTrans)), S_FALSE);
    EXPECT_EQ(supports(second, __uuidof(IPymtGtwyProcessTrans)), S_OK);
    EXPECT_EQ(supports(second, __uuidof(IPaymentGateway)), S_FALSE);

    const TransactionResults before = {"Inquiry", "A1", "O1", "note"};
    EXPECT_EQ(second.Process({.before = before}), before);
}

}  // namespace
