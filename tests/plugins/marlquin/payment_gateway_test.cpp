// The built Marlquin.dll, as the host and the merchant meet it.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/scope_guard.h"
#include "plugins/marlquin/build_settings.h"
#include "tests/plugins/marlquin/test_keys.h"
#include "tests/support/host/control_ids.h"
#include "tests/support/host/host.h"

namespace {

// Calls the built DLL as the host does, while Merchant answers its dialogs and records its message
// boxes. Tests queue the merchant's steps before they call Configure, which uses them up in order,
// and then compare the recorded messages. Stored and Plain seal and open settings with the test
// keys, so a test can hand the DLL chosen values and read what it stored. This works only while
// the DLL uses the same pair as TestKeys.
std::string Stored(std::string_view plain) {
    return std::string(SettingsCipher_Encrypt(plain, TestKeys()));
}

std::string Plain(const HostText& stored) {
    // value() throws when there are no settings, so a cancelled dialog cannot pass for an empty
    // text.
    return std::string(SettingsCipher_Decrypt(stored.value(), TestKeys()));
}

ShownMessage Refusal(const std::string& text) {
    return {text, "Marlquin settings", MB_ICONSTOP};
}

// The members are destroyed in reverse order, so the gateway goes before the plugin it came from.
class Marlquin : public testing::Test {
protected:
    // Runs after each test body while the members still exist, so a problem with the queued steps
    // fails a test that has no check of its own for it.
    void TearDown() override { EXPECT_EQ(merchant.Problems(), ""); }

    InstalledPlugin plugin{Plugin_Path("Marlquin")};
    Merchant merchant;
    HostedGateway gateway{"Marlquin.PaymentGateway"};
};

TEST_F(Marlquin, AsksForBothValuesAndStoresThem) {
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.Caption(), "Marlquin Settings");
        EXPECT_EQ(dialog.TabOrder(),
                  (std::vector<int>{Marlquin_MerchantNumber, Marlquin_Language, IDOK, IDCANCEL}));
        EXPECT_EQ(dialog.Choices(Marlquin_Language),
                  (std::vector<std::string>{"english", "french"}));
        // The focus is moved away first. The next step then shows that the refusal put it on the
        // merchant number, and not that it had been there since the dialog opened.
        SetFocus(dialog.Item(IDOK));
        dialog.Press(IDOK);
    });
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.FocusedId(), Marlquin_MerchantNumber);
        // Holds a leading space, the separators & and =, a plus, a byte outside ASCII, and a %s
        // that would come out changed if the text were used as a format.
        dialog.Type(Marlquin_MerchantNumber, " A&B=x+y\xE9%s");
        dialog.Press(IDOK);
    });
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.FocusedId(), Marlquin_Language);
        dialog.Choose(Marlquin_Language, "french");
        dialog.Press(IDOK);
    });
    const HostText stored = gateway.Configure(std::nullopt);

    EXPECT_EQ(merchant.messages, (ShownMessages{Refusal("Please enter the Merchant Number!"),
                                                Refusal("Please select a language!")}));
    // Space, &, =, the byte E9 and % become %20, %26, %3D, %E9 and %25, while the plus stays as it
    // is.
    EXPECT_EQ(Plain(stored), "MerchantNumber=%20A%26B%3Dx+y%E9%25s&language=french");
    EXPECT_EQ(gateway.Validate(stored), 1);
    EXPECT_TRUE(gateway.Display(stored)->starts_with(
        "Merchant Number:  A&B=x+y\xE9%s\r\nLanguage: French\r\n\r\n\r\nNOTE:"));
    // In the address the plus is escaped as %2B, because a query commonly reads a bare plus as a
    // space.
    EXPECT_EQ(gateway.Logo(stored).target, MARLQUIN_SECURE_SITE
              "/cgi-bin/certified.mhtml?merchant_number=%20A%26B%3Dx%2By%E9%25s");
}

TEST_F(Marlquin, StartsFromTheStoredValuesAndKeepsOnlyItsOwnTwo) {
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.Text(Marlquin_MerchantNumber), "12345");
        EXPECT_EQ(dialog.Text(Marlquin_Language), "english");
        // One digit more than the edit accepts: of the 101 typed, 100 are stored.
        dialog.Type(Marlquin_MerchantNumber, std::string(101, '7'));
        dialog.Press(IDOK);
    });
    // The stored text has its values in another order and one the DLL does not know. The result
    // drops x and puts the merchant number first.
    EXPECT_EQ(Plain(gateway.Configure(Stored("x=1&language=english&MerchantNumber=12345"))),
              "MerchantNumber=" + std::string(100, '7') + "&language=english");
}

// What the edit takes limits only what is typed: a stored merchant number is kept whole, and a line
// break in one, which would make a line of its own in the summary, is refused.
TEST_F(Marlquin, AStoredMerchantNumberIsShownWholeAndALineBreakIsRefused) {
    const std::string longNumber(150, '7');
    merchant.Then([&](const Screen& dialog) {
        EXPECT_EQ(dialog.Text(Marlquin_MerchantNumber), longNumber);
        dialog.Press(IDOK);
    });
    EXPECT_EQ(Plain(gateway.Configure(Stored("MerchantNumber=" + longNumber + "&language=french"))),
              "MerchantNumber=" + longNumber + "&language=french");

    // The escapes decode to a line break and a colon, so the number would pass for a language line
    // if it were shown raw. The summary spells the break as <CR><LF> instead.
    const std::string stored =
        Stored("MerchantNumber=12%0D%0ALanguage%3A%20French&language=english");
    EXPECT_TRUE(gateway.Display(stored)->starts_with(
        "Merchant Number: 12<CR><LF>Language: French\r\nLanguage: English\r\n\r\n\r\nNOTE:"));
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.Text(Marlquin_MerchantNumber), "12\r\nLanguage: French");
        dialog.Press(IDOK);
    });
    // The dialog stays open after the refusal, so a second step is needed to leave it, and
    // cancelling gives no settings.
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.FocusedId(), Marlquin_MerchantNumber);
        dialog.Press(IDCANCEL);
    });
    EXPECT_EQ(gateway.Configure(stored), std::nullopt);
    EXPECT_EQ(merchant.messages,
              ShownMessages{Refusal("The Merchant Number cannot hold a line break.")});
}

TEST_F(Marlquin, CancelAndTheCloseBoxGiveNoSettings) {
    // The choices are in lower case, so "French" matches none of them and the dialog shows no
    // language.
    const std::string stored = Stored("MerchantNumber=1&language=French");
    // Two steps for two calls of Configure: the first is cancelled, the second closed by its box.
    merchant.ThenPress(IDCANCEL).Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.Text(Marlquin_Language), "");
        dialog.Close();
    });
    EXPECT_EQ(gateway.Configure(stored), std::nullopt);
    EXPECT_EQ(gateway.Configure(stored), std::nullopt);
}

TEST_F(Marlquin, WithoutSettingsGivesInstructionsAndItsHomePage) {
    const std::string text = gateway.Display(std::nullopt).value();
    // An empty text counts as no settings, unlike a damaged one, which gives the summary with
    // empty values.
    EXPECT_EQ(gateway.Display(""), text);
    // Each search starts where the last piece was found, so the pieces must appear in this order.
    // The assertion stops the loop at a missing piece, since a search from npos would find nothing
    // more.
    size_t at = 0;
    for (const char* piece :
         {"click on Settings.\r\n\r\nNOTE:", "Sorvane! Tavelmark",
          "1. Open " MARLQUIN_ADMIN_SITE "/merchants/ ", "\"/servlet/MQOrderProcessor\"",
          "6. Click \"Update\".\r\n\r\n\r\nNOTE:", "3. Click \"Export Script Options\"",
          "5. Click \"Update\"."}) {
        at = text.find(piece, at);
        ASSERT_NE(at, text.npos) << piece;
    }

    const LogoAnswer logo = gateway.Logo(std::nullopt);
    EXPECT_EQ(logo.target, MARLQUIN_SITE "/");
    EXPECT_EQ(logo.fileExtension, "gif");
    EXPECT_EQ(logo.type, 0x2000);
    ASSERT_EQ(logo.bytes.size(), 2976u);
    // Width and height are stored low byte first: 8600 is 134 and 2100 is 33.
    EXPECT_EQ(ToHex(ByteView(logo.bytes).first(10)), "47494638396186002100");  // GIF89a, 134 x 33

    EXPECT_EQ(gateway.SignUp().address, MAKER_SITE "/client/gateway/marlquin");
    EXPECT_EQ(gateway.SignUp().buttonText, "Acquire merchant account...");
}

TEST_F(Marlquin, ReadsADamagedTextAsNoSettings) {
    // The damaged texts are one that is not hexadecimal, one that lacks its last byte, and one of
    // valid digits with a million or so on either side of the dash.
    const std::string stored = Stored("MerchantNumber=1&language=french");
    for (const std::string& damaged :
         {std::string("%"), stored.substr(0, stored.size() - 2),
          std::string(1 << 20, 'A') + "-" + std::string(1 << 20, 'B')}) {
        EXPECT_EQ(gateway.Validate(damaged), 0);
        EXPECT_TRUE(gateway.Display(damaged)->starts_with("Merchant Number: \r\nLanguage: \r\n"));
        EXPECT_EQ(gateway.Logo(damaged).target, MARLQUIN_SITE "/");
    }
    // Damage is passed over without a message box.
    EXPECT_EQ(merchant.messages, ShownMessages());
}

TEST_F(Marlquin, WithoutItsKeyPairSeesNoSettingsAndNamesTheFile) {
    const std::string stored = Stored("MerchantNumber=1&language=french");
    // The gateway exists already, so the answers below also show that the pair is looked up after
    // its creation.
    std::filesystem::rename(MARLQUIN_KEY_FILE, MARLQUIN_KEY_FILE ".away");
    // Puts the file back even when the assertion below leaves the test early, because other tests
    // need it.
    const ScopeGuard restore(
        [] { std::filesystem::rename(MARLQUIN_KEY_FILE ".away", MARLQUIN_KEY_FILE); });

    EXPECT_EQ(gateway.Validate(stored), 0);
    EXPECT_EQ(gateway.Configure(stored), std::nullopt);
    // Two calls but one message: Validate just answers 0, and Configure tells the merchant.
    ASSERT_EQ(merchant.messages.size(), 1u);
    EXPECT_TRUE(merchant.messages[0].text.ends_with("\\plugins\\marlquin\\Marlquin.ini"));
}

}  // namespace
