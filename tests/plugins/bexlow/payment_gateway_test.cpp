// The settings side of the built Bexlow.dll, as the host and the merchant meet it.
#include "plugins/bexlow/build_settings.h"
#include "tests/plugins/card_plugin_test.h"

namespace {

using BexlowSettings = CardPluginTest<kBexlow>;

const std::string kEmptySummary =
    "Storename = \r\nKey file = \r\nHost = \r\nPort = \r\nTx Type = \r\nMode = ";

Texts ValuesIn(const Screen& dialog) {
    return TextsOf(dialog, {Bexlow_StoreName, Bexlow_KeyFile, Bexlow_Host, Bexlow_Port,
                            Bexlow_TxType, Bexlow_Mode});
}

TEST_F(BexlowSettings, AreStoredShownAndEditedAgain) {
    const LongKeyFile key;
    merchant.Then([&](const Screen& dialog) {
        EXPECT_EQ(dialog.Caption(), "Bexlow Gateway Settings");
        EXPECT_EQ(dialog.TabOrder(),
                  (std::vector<int>{Bexlow_StoreName, Bexlow_KeyFile, Bexlow_Host, Bexlow_Port,
                                    Bexlow_TxType, Bexlow_Mode, IDOK, IDCANCEL}));
        EXPECT_EQ(DefaultButtonOf(dialog), IDOK);
        EXPECT_EQ(ValuesIn(dialog), (Texts{"", "", "", "", "PreAuth", "Live"}));
        TypeAccount(dialog, kBexlow, {"ghost&co%s", key.path, "h", "1139"});
        dialog.Choose(Bexlow_TxType, "Sale");
        dialog.Choose(Bexlow_Mode, "Test");
        dialog.Press(IDOK);
    });
    desk.Configure();

    EXPECT_EQ(StandInCipher::Decipher(desk.settings.value()),
              "storename=ghost&co%s&keyfile=C:\\support.pem&host=h&port=1139&txtype=Sale&"
              "mode=Test&pem=" +
                  key.storedText);
    EXPECT_EQ(desk.gateway.Validate(desk.settings), 1);
    EXPECT_EQ(desk.gateway.Display(desk.settings),
              "Storename = ghost&co%s\r\nKey file = C:\\support.pem\r\nHost = h\r\nPort = 1139\r\n"
              "Tx Type = Sale\r\nMode = Test");

    merchant.Then([&](const Screen& dialog) {
        EXPECT_EQ(ValuesIn(dialog), (Texts{"ghost&co%s", key.path, "h", "1139", "Sale", "Test"}));
        dialog.Close();
    });
    EXPECT_EQ(desk.gateway.Configure(desk.settings), std::nullopt);
    EXPECT_EQ(Messages(), ShownMessages());
    EXPECT_EQ(desk.cipher.references, 0);
}

TEST_F(BexlowSettings, TheDialogComesBackAsTypedWhenTheKeyFileCannotBeOpened) {
    desk.settings = StandInCipher::Encipher("txtype=Other&mode=live");
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(ValuesIn(dialog), (Texts{"", "", "", "", "Other", "Live"}));
        EnterAccount(kBexlow, {"Main", "C:\\missing.pem", "h", "7"})(dialog);
    });
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(ValuesIn(dialog), (Texts{"Main", "C:\\missing.pem", "h", "7", "Other", "Live"}));
        EXPECT_EQ(dialog.Choices(Bexlow_Mode), (Texts{"Test", "Live"}));
        dialog.Type(Bexlow_KeyFile, StandInGateway::KeyFile());
        dialog.Press(IDOK);
    });
    desk.Configure();

    EXPECT_TRUE(desk.gateway.Display(desk.settings)->ends_with("Other\r\nMode = Live"));
    EXPECT_EQ(Messages(), ShownMessages{Notice("Invalid KeyFile parameter!")});
}

TEST_F(BexlowSettings, AValueThatWouldNotReadBackOrThatTheGatewayRefusesIsRefusedAtOK) {
    const std::string cannotHold = "\", which would begin another setting.";
    const struct {
        MerchantAccount account;
        std::string mode;
        std::string message;
        int mended;
    } cases[] = {
        {{.storeName = "Shop&mode=Live"},
         "Test",
         "The Storename cannot hold \"&mode=" + cannotHold,
         Bexlow_StoreName},
        {{.keyFile = "C:\\keys&host=thief.pem"},
         "Live",
         "The Key file cannot hold \"&host=" + cannotHold,
         Bexlow_KeyFile},
        {{.storeName = std::string(40, 's')},
         "Live",
         "The Storename may hold at most 39 characters.",
         Bexlow_StoreName},
        {{.keyFile = "C:\\" + std::string(1021, 'k')},
         "Live",
         "The Key file may hold at most 1023 characters.",
         Bexlow_KeyFile},
        {{.host = std::string(40, 'h')},
         "Live",
         "The Host may hold at most 39 characters.",
         Bexlow_Host},
        {{}, "test", "The Mode must be Test or Live.", Bexlow_Mode},
        {{}, "Demo", "The Mode must be Test or Live.", Bexlow_Mode},
    };
    for (const auto& [account, mode, message, mended] : cases) {
        merchant.Then([&](const Screen& dialog) {
            TypeAccount(dialog, kBexlow, account);
            dialog.Type(Bexlow_Mode, mode);
            dialog.Press(IDOK);
        });
        merchant.Then([&](const Screen& dialog) {
            EXPECT_EQ(dialog.FocusedId(), mended);
            dialog.Press(IDCANCEL);
        });
        EXPECT_EQ(desk.gateway.Configure(std::nullopt), std::nullopt);
        EXPECT_EQ(Messages(), ShownMessages{Notice(message)});
    }
}

// A line break in a value would make a line of its own in the summary that the host shows.
TEST_F(BexlowSettings, ALineBreakIsShownAsNoLineAndRefusedAtOk) {
    desk.settings = StandInCipher::Encipher(
        "storename=shop\r\nMode = Live&keyfile=" + StandInGateway::KeyFile() +
        "&host=h&port=1&txtype=Sale&mode=Test");
    EXPECT_EQ(desk.gateway.Display(desk.settings),
              "Storename = shop<CR><LF>Mode = Live\r\nKey file = " + StandInGateway::KeyFile() +
                  "\r\nHost = h\r\nPort = 1\r\nTx Type = Sale\r\nMode = Test");

    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.Text(Bexlow_StoreName), "shop\r\nMode = Live");
        dialog.Press(IDOK);
    });
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.FocusedId(), Bexlow_StoreName);
        dialog.Press(IDCANCEL);
    });
    EXPECT_EQ(desk.gateway.Configure(desk.settings), std::nullopt);
    EXPECT_EQ(Messages(), ShownMessages{Notice("The Storename cannot hold a line break.")});
}

TEST_F(BexlowSettings, ValidationNamesAMissingKeyFileWhateverElseIsWrong) {
    for (const std::string others : {"&storename=s&host=h&port=1&txtype=Sale&mode=Live", ""}) {
        EXPECT_EQ(desk.gateway.Validate(StandInCipher::Encipher("keyfile=C:\\gone" + others)), 0);
        EXPECT_EQ(Messages(), ShownMessages{Notice("Invalid KeyFile parameter!")});
    }
}

TEST_F(BexlowSettings, WithoutThemThereAreInstructionsLogoAndLinks) {
    EXPECT_EQ(desk.gateway.Name(), "Bexlow");
    EXPECT_EQ(desk.gateway.Display(""),
              "In order to set-up Bexlow as your transaction processing company, you must enter "
              "your Storename as assigned by Bexlow. This information will be provided to you in a "
              "\"Welcome\" e-mail when you set up your merchant account with them.  To enter this "
              "information, click on Settings.");

    const LogoAnswer logo = desk.gateway.Logo(std::nullopt);
    EXPECT_EQ(logo.target, BEXLOW_SITE "/");
    EXPECT_EQ(logo.fileExtension, "gif");
    EXPECT_EQ(logo.type, 0x2000);
    ASSERT_EQ(logo.bytes.size(), 2647U);
    EXPECT_EQ(ToHex(ByteView(logo.bytes).first(10)), "4749463839617f004400");  // GIF89a, 127 x 68
    EXPECT_EQ(desk.gateway.SignUp().address, MAKER_SITE "/client/gateway/bexlow");
    EXPECT_EQ(desk.gateway.SignUp().buttonText, "Acquire merchant account...");
}

TEST_F(BexlowSettings, AFailingCipherGivesNoSettings) {
    EXPECT_EQ(desk.gateway.Validate(std::nullopt), 0);
    EXPECT_EQ(desk.gateway.Display("damaged%"), kEmptySummary);

    desk.cipher.encryptFails = true;
    Configure();
    EXPECT_EQ(desk.settings, std::nullopt);
    EXPECT_EQ(Messages(), ShownMessages());
}

TEST(BexlowWithoutCipher, SaysSoOnceACallAndGivesNoSettings) {
    const InstalledPlugin plugin(Plugin_Path("Bexlow"));
    Merchant merchant;
    const HostedGateway gateway("Bexlow.PaymentGateway");
    EXPECT_EQ(gateway.Validate("stored"), 0);
    merchant.Then(EnterAccount(kBexlow));
    EXPECT_EQ(gateway.Configure("stored"), std::nullopt);
    EXPECT_EQ(merchant.messages,
              ShownMessages(2, {"Failed to create Crypto COM object!", "Bexlow"}));
}

TEST_F(BexlowSettings, TheSecondClassRefusesEveryCall) {
    const auto second = HostedGateway("Bexlow.PymtGtwyProcessTrans").As<IPymtGtwyProcessTrans>();
    BSTR text = nullptr;
    const auto call = [&](BSTR* last) {
        return second->ProcessTransaction(text, nullptr, text, text, text, &text, &text, &text,
                                          last);
    };
    EXPECT_EQ(call(&text), E_NOTIMPL);
    EXPECT_EQ(call(nullptr), E_POINTER);
}

}  // namespace
