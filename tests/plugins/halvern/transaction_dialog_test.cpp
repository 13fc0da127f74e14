// Card transactions through the built Halvern.dll, from the host's order to the host's results.
#include <charconv>
#include <iterator>
#include <random>

#include "framework/text.h"
#include "tests/plugins/card_plugin_test.h"

namespace {

const std::string kOffer =
    "\n\nWould you like to view and/or print the customer transaction record?";
const ShownMessage kCompleted = {"Transaction Completed." + kOffer, "Confirmation",
                                 MB_YESNO | MB_ICONQUESTION};
const ShownMessage kDeclined = {"Transaction Declined." + kOffer, "Confirmation",
                                MB_YESNO | MB_ICONQUESTION};

// The results of an order that has been through a transaction before.
const TransactionResults kHeld = {"Inquiry", "A1", "O1"};

ShownMessage Error(const std::string& text) {
    return {text, "Error information", MB_ICONERROR};
}

bool IsTimeStamp(const std::string& orderId) {
    return orderId.size() == 17 && orderId.starts_with("20") &&
           orderId.find_first_not_of("0123456789") == orderId.npos;
}

// While it lives, the shell of this process prints a text file by renaming it.
class StandInPrinter {
public:
    StandInPrinter() {
        RegCreateKeyA(HKEY_CURRENT_USER, kKey, &classes_);
        RegSetValueA(classes_, ".txt", REG_SZ, "text", 0);
        RegSetValueA(classes_, R"(text\shell\Print\command)", REG_SZ,
                     R"(cmd /c move /y "%1" "%1.printed")", 0);
        RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_);
    }
    ~StandInPrinter() {
        RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        RegCloseKey(classes_);
        RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
    }

    // Waits up to a minute for the file to be printed, and gives its bytes.
    std::string Take(const std::filesystem::path& file) const {
        const std::filesystem::path printed = file.wstring() + L".printed";
        for (int i = 0; i < 600 && !std::filesystem::exists(printed); ++i) Sleep(100);
        const std::string bytes(
            std::istreambuf_iterator<char>(std::ifstream(printed, std::ios::binary).rdbuf()), {});
        std::filesystem::remove(printed);
        return bytes;
    }

private:
    static constexpr char kKey[] = R"(Software\StandInPrinter)";
    HKEY classes_ = nullptr;
};

class HalvernTransaction : public CardPluginTest<kHalvern> {
protected:
    // With a DLL, that copy of Halvern; otherwise the build's.
    explicit HalvernTransaction(const std::filesystem::path& dll = {})
        : CardPluginTest(dll),
          printFile(
              (dll.empty() ? std::filesystem::path(Plugin_Path("Halvern")) : dll).parent_path() /
              "Transaction.txt") {
        Configure();
    }

    void ExpectFailure(const std::string& message) {
        EXPECT_EQ(Run("Sale", kHeld),
                  (TransactionResults{"Payment Not Received Yet", "A1", "O1", message}));
        EXPECT_EQ(Messages(), ShownMessages{Error(message)});
    }

    // Runs an approved sale and lets `step` work its record; the record must then still be open.
    void OpenRecord(const Merchant::Step& step) {
        gateway.Approve("OK", "R123");
        merchant.answer = IDYES;
        merchant.Then(Submit(kHalvern, "Sale")).Then(step).ThenPress(IDOK).ThenPress(IDCANCEL);
        EXPECT_EQ(desk.Process().paymentStatus, "Payment Received");
    }

    const std::filesystem::path printFile;
};

TEST_F(HalvernTransaction, ASaleCarriesTheWholeOrder) {
    gateway.Approve("OK", "R123");
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.Caption(), "Process Halvern Transaction");
        EXPECT_EQ(dialog.TabOrder(), (std::vector<int>{Halvern_Type, Halvern_Submit, IDCANCEL}));
        EXPECT_EQ(DefaultButtonOf(dialog), Halvern_Submit);
        EXPECT_EQ(TextsOf(dialog, {Halvern_CardHolder, Halvern_CardNumber, Halvern_ExpiryMonth,
                                   Halvern_ExpiryYear, Halvern_Amount, Halvern_Authorization}),
                  (Texts{"Jane Q Doe", "4111111111111111", "July", "2034", "10.00", ""}));
        Submit(kHalvern, "Sale")(dialog);
    });
    merchant.Then([](const Screen& dialog) {
        EXPECT_EQ(dialog.Text(Halvern_Authorization), "R123");
        dialog.Press(IDCANCEL);
    });
    EXPECT_EQ(desk.Process({}), (TransactionResults{"Payment Received", "R123", "R123"}));
    EXPECT_EQ(Messages(), ShownMessages{kCompleted});
    EXPECT_EQ(desk.order.references, 0);

    const GatewayVisit visit = gateway.OnlyVisit();
    EXPECT_EQ(visit.suite, "SSL_RSA_WITH_RC4_128_SHA");
    EXPECT_PRED1(IsTimeStamp, visit.Text("oid"));
    ExpectFields(visit, {{"CF", "CornerShop"}, {"userid", "KvOrderDesk"}, {"res", 0}});
    ExpectFields(visit, {{"CN", "4111111111111111"}, {"EM", "07"}, {"EY", "34"}});
    ExpectFields(visit, {{"subtotal", 10.0F}, {"tax", 1.5F}, {"shipping", 5.0F}, {"TOTAL", 16.5F}});
    ExpectFields(visit, {{"bcompany", "Doe Trading"}, {"phone", "555-0100"}, {"fax", "555-0199"}});
    ExpectFields(visit, {{"email", "jane@shopper.example"}, {"comments", "Leave at the door"}});
    ExpectFields(visit, {{"nitems", 1}, {"item_0_price", 10.0F}, {"item_0_quantity", 1}});
    ExpectFields(visit,
                 {{"item_0_itemid", "Kv Order Desk"}, {"item_0_description", "Kv Order Desk"}});
    for (const std::string to : {"b", "s"}) {
        ExpectFields(visit, {{to + "name", "Jane Doe"},
                             {to + "addr1", "12 Elm Street"},
                             {to + "addr2", "Suite 3"},
                             {to + "city", "Springfield"},
                             {to + "state", "IL"},
                             {to + "zip", "62701"},
                             {to + "country", "US"}});
    }
}

TEST_F(HalvernTransaction, EachTypeApprovedAndDeclined) {
    const struct {
        std::string name;
        int chargeType;
        std::string approved, declined;
    } types[] = {
        {"Sale", 0, "Payment Received", "Payment Declined"},
        {"PreAuthorization", 1, "Payment Preauthorized", "Payment Declined"},
        {"PostAuthorization", 2, "Payment Received", "Payment Not Received Yet"},
        {"Credit", 3, "Refunded", "Payment Declined"},
    };
    // A decline of a capture or a refund leaves the host the reference of what it was for.
    for (const auto& type : types) {
        SCOPED_TRACE(type.name);
        gateway.Approve("OK", "R1");
        EXPECT_EQ(Run(type.name, kHeld), (TransactionResults{type.approved, "R1", "R1"}));
        const GatewayVisit visit = gateway.OnlyVisit();
        EXPECT_EQ(visit.Number("TYPE"), type.chargeType);
        EXPECT_EQ(visit.Text("oid") == "A1", type.name == "PostAuthorization");

        gateway.Decline("No funds", "R2");
        const bool startsTransaction = type.chargeType <= 1;
        EXPECT_EQ(Run(type.name, kHeld),
                  (TransactionResults{type.declined, startsTransaction ? "R2" : "A1",
                                      startsTransaction ? "R2" : "O1", "No funds"}));
        EXPECT_EQ(Messages(), (ShownMessages{kCompleted, kDeclined}));
        gateway.Reset();
    }
}

TEST_F(HalvernTransaction, AnAnswerWithoutAnApprovalIsADecline) {
    const std::pair<GatewayFields, TransactionResults> cases[] = {
        {{{"FRAUD", 0x400}, {"REF", "R3"}},
         {"Payment Declined", "R3", "R3", "This is not a valid credit card."}},
        {{{"APPROVAL", "N"}}, {"Payment Declined", "A1", "O1"}},
    };
    for (const auto& [answer, results] : cases) {
        gateway.Answer(answer);
        EXPECT_EQ(Run("Sale", kHeld), results);
        EXPECT_EQ(Messages(), ShownMessages{kDeclined});
    }
}

TEST_F(HalvernTransaction, AFailedExchangeIsReported) {
    gateway.Refuse(4037);
    ExpectFailure("CC-4037: No matching PREAUTH transaction found.");
    gateway.Script({.hangUp = GatewayHangUp::AfterRequest});
    ExpectFailure("CC-2502: Unrecoverable SSL error. Connection closed." + ChargeWarning());

    const std::string closedPort = std::to_string(LoopbackListener().Port());
    Configure({.port = closedPort});
    ExpectFailure("CC-2501: Unable to connect to SSL Server.");

    {
        const LongKeyFile soonGone;
        Configure({.keyFile = soonGone.path});
    }
    ExpectFailure("CC-2603: Unable to open/parse client certificate file.");
}

TEST_F(HalvernTransaction, BadInputIsReportedAndNothingIsSent) {
    desk.amount = "0";
    ExpectFailure("CC-7003: The amount must be above zero, not \"0\".");
    desk.amount = "10";

    desk.cipher.decryptFails = true;
    ExpectFailure("CC-3001: Request configuration filename must be supplied.");
    desk.cipher.decryptFails = false;

    ThenSubmit(merchant, kHalvern, "Sale");
    EXPECT_EQ(desk.gateway.Process({desk.settings, nullptr, "10"}).additionalInfo,
              "CC-4004: Order credit card number must be supplied.");
    Messages();

    Configure({.port = std::to_string(StandInGateway::Port() + 65536)});
    ExpectFailure("CC-3004: Request port numuber must be supplied.");
    EXPECT_TRUE(gateway.Visits().empty());
}

TEST_F(HalvernTransaction, OddFieldsGoOutCleanedAndCut) {
    desk.order.fields["Ecom_ShipTo_Postal_Name_Last"] =
        "O'Br\xEF"
        "en%s";
    desk.order.fields["Order_AddInfo"] = std::string(100'000, 'c');
    desk.order.fields.erase("TaxSummary");
    EXPECT_EQ(Run("Sale").paymentStatus, "Payment Received");
    ExpectFields(gateway.OnlyVisit(), {{"bname",
                                        "Jane O Br\xEF"
                                        "en s"},
                                       {"comments", std::string(253, 'c')},
                                       {"TOTAL", 15.0F}});
}

// The gateway's amounts are floats, which carry cents only below 131072.
TEST_F(HalvernTransaction, TaxShippingAndATotalThatCannotGoOutToTheCentAreRefused) {
    const std::string unreadable = "must be a number in whole cents, such as 12.50, not ";
    // A float holds this, but not twice it.
    const std::string huge = "3" + std::string(38, '0');
    const struct {
        std::string amount, tax, shipping, message;
    } refused[] = {
        {"10.00", "-20", "5", "CC-4045: The tax must be zero or more, not \"-20\"."},
        {"10.00", "1.50", "-12.5", "CC-4045: The shipping must be zero or more, not \"-12.5\"."},
        {"10.00", "1,50", "5", "CC-2003: The tax " + unreadable + "\"1,50\"."},
        {"10.00", "1.50", "5e0", "CC-2003: The shipping " + unreadable + "\"5e0\"."},
        {"10.00", "1.505", "5", "CC-2003: The tax " + unreadable + "\"1.505\"."},
        {"131072.00", "", "", "CC-4016: The amount must be at most 131071.99, not \"131072.00\"."},
        {"16777217.01", "", "",
         "CC-4016: The amount must be at most 131071.99, not \"16777217.01\"."},
        {huge, huge, "", "CC-4016: The amount must be at most 131071.99, not \"" + huge + "\"."},
        {"10.00", std::string(400, '9'), "",
         "CC-4016: The tax must be at most 131071.99, not \"" + std::string(40, '9') + "...\"."},
        {"131000", "71.99", "0.01", "CC-4016: The total must be at most 131071.99, not 131072.00."},
        {"131071.98", "0.01", "0.01",
         "CC-4016: The total must be at most 131071.99, not 131072.00."},
    };
    for (const auto& [amount, tax, shipping, message] : refused) {
        desk.amount = amount;
        desk.order.fields["TaxSummary"] = tax;
        desk.order.fields["ShippingSummary"] = shipping;
        ExpectFailure(message);
    }
    EXPECT_TRUE(gateway.Visits().empty());

    desk.amount = "131000";
    desk.order.fields["TaxSummary"] = " -0.000\xA0";
    desk.order.fields["ShippingSummary"] = "71.99";
    EXPECT_EQ(Run("Sale").paymentStatus, "Payment Received");
    ExpectFields(gateway.OnlyVisit(), {{"tax", 0.0F}, {"shipping", 71.99F}, {"TOTAL", 131071.99F}});
    Messages();
}

// Rounded to floats one by one and then added as floats, about one total in ten from 65536 up went
// out a cent off.
TEST_F(HalvernTransaction, TheTotalGoesOutAsTheExactSumToTheCent) {
    struct Split {
        int64_t amount, tax, shipping;  // in cents
    };
    std::vector<Split> splits = {{6679035, 98586, 284223}, {13107198, 1, 0}};
    std::mt19937 random(22);
    for (int i = 0; i < 40; ++i) {
        using Cents = std::uniform_int_distribution<int64_t>;
        const int64_t total = Cents(6553600, 13107199)(random);
        const int64_t amount = Cents(1, total)(random);
        const int64_t tax = Cents(0, total - amount)(random);
        splits.push_back({amount, tax, total - amount - tax});
    }
    // The customer's record shows the figure that went out.
    const StandInPrinter printer;
    for (size_t i = 0; i < splits.size(); ++i) {
        const auto& [amount, tax, shipping] = splits[i];
        const std::string total = Text_OfCents(amount + tax + shipping);
        SCOPED_TRACE(total);
        desk.amount = Text_OfCents(amount);
        desk.order.fields["TaxSummary"] = Text_OfCents(tax);
        desk.order.fields["ShippingSummary"] = Text_OfCents(shipping);
        float exact = 0;
        std::from_chars(total.data(), total.data() + total.size(), exact);

        const bool print = i == 0;
        merchant.answer = print ? IDYES : IDNO;
        merchant.Then(Submit(kHalvern, "Sale"));
        if (print) {
            merchant.Then([](const Screen& record) { record.Press(Halvern_Print); })
                .ThenPress(IDOK);
        }
        merchant.ThenPress(IDCANCEL);
        EXPECT_EQ(desk.Process().paymentStatus, "Payment Received");
        const GatewayValue sent = gateway.OnlyVisit().Value("TOTAL").value();
        EXPECT_EQ(sent, GatewayValue(exact));
        EXPECT_EQ(Text_WithTwoDecimals(std::get<float>(sent)), total);
        if (print) {
            EXPECT_NE(printer.Take(printFile).find("\t\t$" + total + " US Dollars"),
                      std::string::npos);
        }
        Messages();
    }
}

// Cut to its field, an identifier would name another order or another customer.
TEST_F(HalvernTransaction, AnIdentifierTooLongForItsFieldIsRefusedAndNothingIsSent) {
    const TransactionResults held = {"Inquiry", std::string(100, 'a'), "O1"};
    EXPECT_EQ(Run("PostAuthorization", held),
              (TransactionResults{"Payment Not Received Yet", held.authorizationCode, "O1",
                                  "CC-4040: The order identifier must be at most 99 characters "
                                  "long, not 100."}));
    EXPECT_EQ(Messages().size(), 1U);
    desk.order.fields["Shopper_BillTo_Online_Email"] = std::string(80, 'e');
    ExpectFailure("CC-4003: The e-mail address must be at most 79 characters long, not 80.");
    EXPECT_TRUE(gateway.Visits().empty());

    desk.order.fields["Shopper_BillTo_Online_Email"] = std::string(79, 'e');
    Run("PostAuthorization", {"Inquiry", std::string(99, 'a'), "O1"});
    ExpectFields(gateway.OnlyVisit(),
                 {{"oid", std::string(99, 'a')}, {"email", std::string(79, 'e')}});
    Messages();
}

TEST_F(HalvernTransaction, LaterSubmitsUseAndKeepTheFirstOnesReference) {
    gateway.Approve("OK", "R1");
    gateway.Refuse(2202);
    gateway.Answer({{"APPROVAL", "Y"}});
    merchant.Then(Submit(kHalvern, "PreAuthorization")).Then(Submit(kHalvern, "PostAuthorization"));
    EXPECT_EQ(Run("PostAuthorization"),
              (TransactionResults{"Payment Received", "R1", "R1",
                                  "Approved in this dialog: PreAuthorization R1, PostAuthorization "
                                  "without a reference."}));

    const auto visits = gateway.Visits();
    ASSERT_EQ(visits.size(), 3U);
    ExpectFields(visits[2], {{"oid", "R1"}, {"nitems", 1}, {"TOTAL", 16.5F}});
}

TEST_F(HalvernTransaction, NoLaterSubmitUndoesAnApproval) {
    gateway.Approve("OK", "R1");
    gateway.Decline("No funds", "R2");
    gateway.Refuse(2202);
    merchant.Then(Submit(kHalvern, "Sale")).Then(Submit(kHalvern, "Credit"));
    EXPECT_EQ(Run("Credit"), (TransactionResults{"Payment Received", "R1", "R1",
                                                 "CC-2202: Server encountered a database error."}));
    EXPECT_EQ(gateway.Visits().size(), 3U);
}

// The host keeps one reference, but the money of each approval was taken or held.
TEST_F(HalvernTransaction, TheAdditionalInformationNamesEveryApprovalOfTheDialog) {
    gateway.Approve("OK", "R1");
    gateway.Approve("OK", "R2");
    gateway.Decline("No funds", "R3");
    merchant.Then(Submit(kHalvern, "Sale")).Then(Submit(kHalvern, "PreAuthorization"));
    EXPECT_EQ(Run("Sale", kHeld),
              (TransactionResults{"Payment Preauthorized", "R2", "R2",
                                  "No funds\r\nApproved in this dialog: Sale R1, "
                                  "PreAuthorization R2."}));
    EXPECT_EQ(gateway.Visits().size(), 3U);
}

TEST_F(HalvernTransaction, OnceMoneyHasMovedOnlyAnApprovalChangesTheResults) {
    gateway.AnswerByChargeType(0, {{"REF", "S1"}, {"APPROVAL", "Y:OK"}});
    gateway.AnswerByChargeType(1, {{"REF", "P1"}, {"APPROVAL", "Y:OK"}});
    gateway.AnswerByChargeType(2, {{"REF", "P2"}, {"APPROVAL", "N:No funds"}});
    const std::string unreachable = std::to_string(LoopbackListener().Port());
    const struct {
        TransactionResults before;
        std::vector<std::string> types;
        TransactionResults after;
        std::string port;
    } cases[] = {
        {{"Payment Not Received Yet"},
         {"PreAuthorization", "PostAuthorization"},
         {"Payment Preauthorized", "P1", "P1", "No funds"}},
        {{"Payment Preauthorized", "R0", "O0"},
         {"PostAuthorization"},
         {"Payment Preauthorized", "R0", "O0", "No funds"}},
        {{"Refunded", "R0", "O0"}, {"Sale"}, {"Payment Received", "S1", "S1"}},
        {{"Payment Received", "R0", "O0"},
         {"Credit"},
         {"Payment Received", "R0", "O0", "CC-2501: Unable to connect to SSL Server."},
         unreachable},
    };
    for (const auto& [before, types, after, port] : cases) {
        SCOPED_TRACE(*before.paymentStatus);
        if (!port.empty()) Configure({.port = port});
        for (size_t i = 0; i + 1 < types.size(); ++i) merchant.Then(Submit(kHalvern, types[i]));
        EXPECT_EQ(Run(types.back(), before), after);
        Messages();
    }
    // The post-authorization named the hold that it was to take.
    const auto visits = gateway.Visits();
    ASSERT_EQ(visits.size(), 4U);
    EXPECT_EQ(visits[1].Text("oid"), "P1");
    EXPECT_EQ(visits[2].Text("oid"), "R0");
}

TEST_F(HalvernTransaction, APostAuthorizationWithoutACodeWarnsAndGoesOn) {
    Run("PostAuthorization");
    EXPECT_EQ(Messages(),
              (ShownMessages{Error("Missing Authorization Code for PostAuth"), kCompleted}));
    EXPECT_PRED1(IsTimeStamp, gateway.OnlyVisit().Text("oid"));
}

TEST_F(HalvernTransaction, ATestStoreSendsTestsAndNoPostAuthorization) {
    merchant.Then([](const Screen& dialog) {
        dialog.Check(Halvern_TestStore, true);
        dialog.Press(IDOK);
    });
    desk.Configure();

    EXPECT_EQ(Run("PostAuthorization", kHeld), kHeld);
    EXPECT_EQ(Messages(), (ShownMessages{{"Post Authorization must be done in Live Mode.\n"
                                          "You can not Post Authorize a test transaction.",
                                          "Information", MB_ICONINFORMATION}}));
    Run("Sale");
    EXPECT_EQ(gateway.OnlyVisit().Number("res"), 1);
}

TEST_F(HalvernTransaction, OpensByThePaymentStatusAndClosesWithoutAChange) {
    const struct {
        HostText status;
        std::string type, month, monthName;
    } cases[] = {
        {"Refunded", "Sale", "01", "January"},
        {"Inquiry", "PreAuthorization", "12", "December"},
        {std::nullopt, "PostAuthorization", "0", ""},
        {"In Dispute", "Credit", "21", ""},
    };
    for (const auto& shown : cases) {
        desk.order.fields["Ecom_Payment_Card_ExpDate_Month"] = shown.month;
        merchant.Then([&](const Screen& dialog) {
            EXPECT_EQ(TextsOf(dialog, {Halvern_Type, Halvern_ExpiryMonth}),
                      (Texts{shown.type, shown.monthName}));
            dialog.Close();
        });
        const TransactionResults before = {shown.status, "A1", "O1", "note"};
        EXPECT_EQ(desk.gateway.Process({desk.settings, &desk.order, "1", "Refunded", before}),
                  before);
    }
}

TEST_F(HalvernTransaction, TheRecordIsShownAndPrinted) {
    const StandInPrinter printer;
    OpenRecord([](const Screen& record) {
        EXPECT_EQ(record.Caption(), "Customer Transaction Record");
        EXPECT_EQ(DefaultButtonOf(record), IDOK);
        EXPECT_NE(record.Text(Halvern_Record).find("Visa\t\t$16.50 US Dollars"), std::string::npos);
        record.Press(Halvern_Print);
    });

    const std::string printed = printer.Take(printFile);
    EXPECT_TRUE(printed.starts_with("========== TRANSACTION RECORD ==========\r\n\r\n")) << printed;
    EXPECT_TRUE(
        printed.ends_with("AUTHOR. #  :\tR123\r\n\r\n\t\tAPPROVED - Thank You\r\n\r\n"
                          "SIGNATURE\r\n\r\n\r\n__________________\r\n"));
}

// A card holder's name of "A B", two line feeds, two tabs and "APPROVED - Thank You" would pass for
// the gateway's verdict on the line above the real one. Apostrophes and percent signs, which the
// requests blank, stand as the customer wrote them.
TEST_F(HalvernTransaction, TheRecordShowsNoLineThatTheOrderWrote) {
    const StandInPrinter printer;
    desk.order.fields["Ecom_Payment_Card_Name"] = "Mary O'Brien\n\n\t\tAPPROVED - Thank You";
    desk.order.fields["Ecom_Payment_Card_Type"] = "Diner's Club\r\n";
    desk.order.fields["Ecom_Order_CurrencyName"] =
        "100%\x7F"
        "Canadian";
    gateway.Decline("Card declined", "R2");
    merchant.answer = IDYES;
    std::string shown;
    merchant.Then(Submit(kHalvern, "Sale"))
        .Then([&](const Screen& record) {
            shown = record.Text(Halvern_Record);
            record.Press(Halvern_Print);
        })
        .ThenPress(IDOK)
        .ThenPress(IDCANCEL);
    EXPECT_EQ(desk.Process().paymentStatus, "Payment Declined");

    for (const std::string& record : {shown, printer.Take(printFile)}) {
        EXPECT_NE(record.find("ACCT:\tDiner's Club  \t\t$16.50 100% Canadian"), record.npos)
            << record;
        EXPECT_NE(record.find("CARD HOLDER:\tMary O'Brien    APPROVED - Thank You"), record.npos);
        EXPECT_NE(record.find("\t\tCard declined"), record.npos);
    }
}

TEST_F(HalvernTransaction, ARecordThatCannotBeWrittenIsReported) {
    std::filesystem::create_directory(printFile);
    OpenRecord([](const Screen& record) { record.Press(Halvern_Print); });
    std::filesystem::remove(printFile);

    ASSERT_EQ(merchant.messages.size(), 2U);
    EXPECT_TRUE(merchant.messages[1].text.starts_with(printFile.string())) << merchant.messages[1];
}

// A copy of Halvern.dll in a folder of its own, which goes after the test.
class CopiedHalvern {
protected:
    explicit CopiedHalvern(const std::wstring& folderName)
        : folder_(std::filesystem::path(Plugin_Path("Halvern")).parent_path() / folderName) {
        Remove();
        std::filesystem::create_directory(folder_);
        std::filesystem::copy_file(Plugin_Path("Halvern"), Dll());
    }
    ~CopiedHalvern() { Remove(); }

    std::filesystem::path Dll() const { return folder_ / "Halvern.dll"; }

private:
    void Remove() const {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path folder_;
};

// The system's code page has no "\u03A9", and spells the name as "Omega" or "?mega".
class HalvernInAFolderOfAnyName : private CopiedHalvern, public HalvernTransaction {
protected:
    HalvernInAFolderOfAnyName()
        : CopiedHalvern(L"\u03A9mega"), HalvernTransaction(CopiedHalvern::Dll()) {}
};

TEST_F(HalvernInAFolderOfAnyName, PrintsTheRecordBesideItsDll) {
    const StandInPrinter printer;
    OpenRecord([](const Screen& record) { record.Press(Halvern_Print); });
    EXPECT_TRUE(printer.Take(printFile).starts_with("========== TRANSACTION RECORD"));
    EXPECT_EQ(Messages().size(), 1U);  // the offer of the record, and no file error
}

}  // namespace
