// Card transactions through the built Bexlow.dll, from the host's order to the host's results.
#include "tests/plugins/card_plugin_test.h"

namespace {

const std::string kErrorPrefix = "Bexlow transaction error.\r\n";

// The results of an order that has been through a transaction before.
const TransactionResults kHeld = {"Inquiry", "A1", "O1", "an old note"};

class BexlowTransaction : public CardPluginTest<kBexlow> {
protected:
    BexlowTransaction() { Configure(); }

    void ExpectFailure(const std::string& message) {
        EXPECT_EQ(Run("Sale", kHeld), (TransactionResults{"Payment Not Received Yet", "A1", "O1",
                                                          kErrorPrefix + message}));
        EXPECT_EQ(Messages(), ShownMessages{Notice(message)});
    }
};

TEST_F(BexlowTransaction, ASaleCarriesTheCardAndTheAmount) {
    desk.amount = "131072.1";
    gateway.Approve("OK", "R123");
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.Caption(), "Process Bexlow Transaction");
        EXPECT_EQ(DefaultButtonOf(dialog), Bexlow_Submit);
        EXPECT_EQ(dialog.FocusedId(), Bexlow_Type);
        dialog.Type(Bexlow_CardNumber, "read-only");
        EXPECT_EQ(TextsOf(dialog, {Bexlow_CardHolder, Bexlow_CardNumber, Bexlow_ExpiryMonth,
                                   Bexlow_ExpiryYear, Bexlow_Amount, Bexlow_Authorization}),
                  (Texts{"Jane Q Doe", "4111111111111111", "7", "2034", "$131072.10", "A1"}));
        Submit(kBexlow, "Sale")(dialog);
    });
    EXPECT_EQ(desk.Process(kHeld), (TransactionResults{"Payment Received", "R123", "O1"}));
    EXPECT_EQ(Messages(), ShownMessages{Notice("Transaction approved!")});

    const GatewayVisit visit = gateway.OnlyVisit();
    EXPECT_EQ(visit.suite, "SSL_RSA_WITH_RC4_128_SHA");
    ExpectFields(visit, {{"CF", "CornerShop"}, {"res", 0}, {"TOTAL", 131072.1}});
    ExpectFields(visit,
                 {{"bname", "Jane Q Doe"}, {"CN", "4111111111111111"}, {"EM", "7"}, {"EY", "34"}});
}

TEST_F(BexlowTransaction, EachTypeIsProposedSentAndApproved) {
    const struct {
        HostText requested;
        int chargeType;
        std::optional<GatewayValue> orderId;
        std::string approved;
    } types[] = {
        {"Refunded", 0, std::nullopt, "Payment Received"},
        {"Payment Declined", 1, std::nullopt, "Payment Preauthorized"},
        {std::nullopt, 2, "A1", "Payment Received"},
        {"Payment Received", 3, "A1", "Refunded"},
    };
    for (const auto& type : types) {
        gateway.Approve("OK", "R1");
        merchant.ThenPress(Bexlow_Submit);
        EXPECT_EQ(desk.gateway.Process({desk.settings, &desk.order, "1", type.requested, kHeld}),
                  (TransactionResults{type.approved, "R1", "O1"}));
        const GatewayVisit visit = gateway.OnlyVisit();
        EXPECT_EQ(visit.Number("TYPE"), type.chargeType);
        EXPECT_EQ(visit.Value("oid"), type.orderId);
    }
}

TEST_F(BexlowTransaction, AnAnswerWithoutAnApprovalIsADecline) {
    const struct {
        std::string type;
        GatewayFields answer;
        std::string reason, code;
    } cases[] = {
        {"Sale", {{"APPROVAL", "N:No funds"}, {"REF", "R2"}}, "No funds", "R2"},
        {"PostAuthorization", {{"APPROVAL", "N:No funds"}, {"REF", "R2"}}, "No funds", "A1"},
        {"Sale", {{"FRAUD", 0x400}}, "This is not a valid credit card.\n", "A1"},
    };
    for (const auto& [type, answer, reason, code] : cases) {
        gateway.Answer(answer);
        const HostText info = reason.empty() ? HostText() : kErrorPrefix + reason;
        EXPECT_EQ(Run(type, kHeld), (TransactionResults{"Payment Declined", code, "O1", info}));
        EXPECT_EQ(Messages(), ShownMessages{Notice("Transaction declined!\n" + reason)});
    }
}

// The gateway's error code is its own refusal, where a failure is none: like any decline, it
// changes nothing once money has moved.
TEST_F(BexlowTransaction, AnErrorCodeFromTheGatewayIsADecline) {
    const std::string refusal = "CC-4048: No transaction found to void.";
    const struct {
        TransactionResults before, after;
    } cases[] = {
        {{std::nullopt, "A1", "O1"}, {std::nullopt, "A1", "O1", kErrorPrefix + refusal}},
        {{"Payment Not Received Yet", "A1", "O1"},
         {"Payment Declined", "A1", "O1", kErrorPrefix + refusal}},
        {{"Payment Preauthorized", "A1", "O1"},
         {"Payment Preauthorized", "A1", "O1", kErrorPrefix + refusal}},
    };
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(testing::PrintToString(before));
        gateway.Refuse(4048);
        EXPECT_EQ(Run("PostAuthorization", before), after);
        EXPECT_EQ(Messages(), ShownMessages{Notice(refusal)});
    }
}

TEST_F(BexlowTransaction, AFailedExchangeIsReportedAndKeepsTheHostsCode) {
    gateway.Script({.hangUp = GatewayHangUp::AfterRequest});
    ExpectFailure("CC-2502: Unrecoverable SSL error. Connection closed." + ChargeWarning());

    const std::string closedPort = std::to_string(LoopbackListener().Port());
    Configure({.port = closedPort});
    ExpectFailure("CC-2501: Unable to connect to SSL Server.");
}

TEST_F(BexlowTransaction, BadInputIsReportedAndNothingIsSent) {
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(TextsOf(dialog, {Bexlow_CardNumber, Bexlow_Amount}), (Texts{"", "$10.00"}));
        Submit(kBexlow, "Sale")(dialog);
    });
    EXPECT_EQ(desk.gateway.Process({desk.settings, nullptr, "10"}).additionalInfo,
              kErrorPrefix + "CC-4004: Order credit card number must be supplied.");
    Messages();

    desk.order.fields["Ecom_Payment_Card_Number"] = std::string(5000, '4');
    ExpectFailure("CC-4017: Order credit card number is too long.");
    desk.order.fields = SampleOrder();

    Configure({.port = std::to_string(StandInGateway::Port() + 65536)});
    ExpectFailure("CC-3004: Request port numuber must be supplied.");
    desk.settings = "damaged";
    ExpectFailure("CC-3001: Request configuration filename must be supplied.");
    EXPECT_TRUE(gateway.Visits().empty());
}

// What the dialog shows is what goes out; a text that is no amount shows as it came, and does not
// go out.
TEST_F(BexlowTransaction, ShowsTheAmountAsItGoesOut) {
    const std::pair<HostText, std::string> cases[] = {
        {" 12.5 ", "$12.50"}, {"0.01", "$0.01"},  {"70368744177663.99", "$70368744177663.99"},
        {"12.500", "$12.50"}, {"0.005", "0.005"}, {"12,50", "12,50"},
        {"0", "0"},           {std::nullopt, ""},
    };
    for (const auto& [amount, shown] : cases) {
        desk.amount = amount;
        merchant.Then([&](const Screen& dialog) {
            EXPECT_EQ(dialog.Text(Bexlow_Amount), shown);
            dialog.Close();
        });
        desk.Process();
    }
}

// A double carries cents only below 2^46.
TEST_F(BexlowTransaction, AnAmountThatADoubleCannotCarryToTheCentIsRefused) {
    desk.amount = "70368744177664";
    EXPECT_EQ(Run("Sale", kHeld).additionalInfo,
              kErrorPrefix +
                  "CC-4016: The amount must be at most 70368744177663.99, not \"70368744177664\".");
    EXPECT_EQ(Messages().size(), 1U);
    EXPECT_TRUE(gateway.Visits().empty());

    desk.amount = "70368744177663.99";
    EXPECT_EQ(Run("Sale").paymentStatus, "Payment Received");
    EXPECT_EQ(gateway.OnlyVisit().Value("TOTAL"), GatewayValue(70368744177663.99));
    Messages();
}

// Cut to its field, an authorization number would name another order.
TEST_F(BexlowTransaction, AReferenceTooLongForItsFieldIsRefused) {
    const TransactionResults held = {"Inquiry", std::string(100, 'a'), "O1"};
    const std::string refusal =
        "CC-4040: The authorization number must be at most 99 characters long, not 100.";
    for (const std::string type : {"PostAuthorization", "Credit"}) {
        EXPECT_EQ(Run(type, held),
                  (TransactionResults{"Payment Not Received Yet", held.authorizationCode, "O1",
                                      kErrorPrefix + refusal}));
    }
    EXPECT_EQ(Messages(), (ShownMessages{Notice(refusal), Notice(refusal)}));
    EXPECT_TRUE(gateway.Visits().empty());

    Run("Credit", {"Inquiry", std::string(99, 'a')});
    ExpectFields(gateway.OnlyVisit(), {{"oid", std::string(99, 'a')}});
    Messages();
}

TEST_F(BexlowTransaction, ATestSaleWithATwoDigitYear) {
    merchant.Then([](const Screen& dialog) {
        dialog.Choose(Bexlow_Mode, "Test");
        dialog.Press(IDOK);
    });
    desk.Configure();
    desk.order.fields["Ecom_Payment_Card_ExpDate_Year"] = "34";

    gateway.Approve("OK", "R1");
    EXPECT_EQ(Run("Sale").paymentStatus, "Payment Received");
    ExpectFields(gateway.OnlyVisit(), {{"res", 1}, {"EY", "34"}});
}

TEST_F(BexlowTransaction, OnceMoneyHasMovedOnlyAnApprovalChangesTheResults) {
    gateway.AnswerByChargeType(0, {{"REF", "S1"}, {"APPROVAL", "Y:OK"}});
    gateway.AnswerByChargeType(1, {{"REF", "P1"}, {"APPROVAL", "N:No funds"}});
    gateway.AnswerByChargeType(2, {{"REF", "P2"}, {"APPROVAL", "N:No funds"}});
    const std::string declined = kErrorPrefix + "No funds";
    const std::string unreachable = std::to_string(LoopbackListener().Port());
    const struct {
        TransactionResults before;
        std::string type;
        TransactionResults after;
        std::string port;
    } cases[] = {
        {{"Payment Preauthorized", "R0", "O0"},
         "PostAuthorization",
         {"Payment Preauthorized", "R0", "O0", declined}},
        {{}, "Sale", {"Payment Received", "S1"}},
        {{}, "PreAuthorization", {std::nullopt, "P1", std::nullopt, declined}},
        {{"Payment Received", "R0", "O0"},
         "Credit",
         {"Payment Received", "R0", "O0",
          kErrorPrefix + "CC-2501: Unable to connect to SSL Server."},
         unreachable},
    };
    for (const auto& [before, type, after, port] : cases) {
        SCOPED_TRACE(type);
        if (!port.empty()) Configure({.port = port});
        EXPECT_EQ(Run(type, before), after);
        Messages();
    }
    EXPECT_EQ(gateway.Visits().size(), 3U);
}

TEST_F(BexlowTransaction, AStoredModeThatIsNeitherTestNorLiveSendsNothing) {
    const std::string account = "storename=CornerShop&keyfile=" + StandInGateway::KeyFile() +
                                "&host=" + StandInGateway::kHost +
                                "&port=" + std::to_string(StandInGateway::Port()) + "&txtype=Sale";
    for (const std::string mode : {"&mode=test", "&mode=live", "&mode=", ""}) {
        SCOPED_TRACE(mode);
        desk.settings = StandInCipher::Encipher(account + mode);
        ExpectFailure(
            "Nothing was sent: the settings' Mode is neither Test nor Live. Choose one "
            "in the settings.");
    }
    EXPECT_TRUE(gateway.Visits().empty());
}

TEST_F(BexlowTransaction, ACreditWithoutAReferenceWarnsAndGoesOn) {
    EXPECT_EQ(Run("Credit").paymentStatus, "Refunded");
    EXPECT_EQ(Messages(), (ShownMessages{Notice("Missing Reference # for PostAuth or Credit."),
                                         Notice("Transaction approved!")}));
}

TEST_F(BexlowTransaction, WithoutATypeNothingIsSentAndCloseChangesNothing) {
    merchant.Then([](const Screen& dialog) {
        dialog.Type(Bexlow_Type, "Void");
        dialog.Press(Bexlow_Submit);
    });
    merchant.ThenPress(IDCANCEL);
    EXPECT_EQ(desk.Process(kHeld), kHeld);
    EXPECT_EQ(Messages(), ShownMessages{Notice("Please select a transaction type from the list.")});
    EXPECT_TRUE(gateway.Visits().empty());
}

}  // namespace
