// What the host and the merchant are told, through the built Halvern.dll and Bexlow.dll, of an
// answer that approves nothing, of an approval without a reference, of a gateway that falls silent
// or trickles, and of an account that does not fit the gateway client's records; and what the host
// is given of the merchant's key file, or why it is refused.
#include <chrono>
#include <regex>
#include <sstream>

#include "framework/url_escape.h"
#include "tests/plugins/card_plugin_test.h"
#include "tests/support/certificates/certificates.h"

namespace {

// The results of an order on which no money has moved yet.
const TransactionResults kHeld = {"Payment Not Received Yet", "A1", "O1"};

const std::string kUnreadable = "CC-2503: Unable to decode received message.";
const std::string kSilent = "CC-2502: Unrecoverable SSL error. Connection closed.";

// How each plug-in tells of an approval and of a failure, and how its settings keep a text.
struct HalvernWays {
    static constexpr const CardPlugin& kPlugin = kHalvern;

    static TransactionResults Approved(const std::string& reference) {
        return {"Payment Received", reference, reference};
    }
    // What the order identifier is after a Submit: Halvern writes the one that its rules give.
    static HostText Identifier(const HostText& written, const HostText&) { return written; }
    static HostText Info(const std::string& text) { return text; }
    static ShownMessage ApprovalShown() {
        return {
            "Transaction Completed.\n\nWould you like to view and/or print the customer "
            "transaction record?",
            "Confirmation", MB_YESNO | MB_ICONQUESTION};
    }
    static TransactionResults Failed(const std::string& message) {
        return {"Payment Not Received Yet", "A1", "O1", message};
    }
    static ShownMessage FailureShown(const std::string& message) {
        return {message, "Error information", MB_ICONERROR};
    }
    static ShownMessage SettingsRefusal(const std::string& message) {
        return {message, "Halvern settings", MB_ICONSTOP};
    }
    static std::string Stored(const std::string& text) {
        const WipedText escaped = UrlEscape(text);
        return {escaped.begin(), escaped.end()};
    }

    // The code of an amount that is not above zero, and the type in which amounts go out.
    static constexpr const char* kNoAmountCode = "7003";
    static constexpr const char* kLargestAmount = "131071.99";
    using WireAmount = float;
    // A month of one digit goes out with a 0 in front.
    static constexpr bool kPadsMonth = true;
    // What comes before the key file's text in the stored settings.
    static constexpr std::string_view kKeyText = "&Halvern_KeyFile=";
};

struct BexlowWays {
    static constexpr const CardPlugin& kPlugin = kBexlow;

    // The host may keep a value of its own in the identifier, which Bexlow never touches.
    static TransactionResults Approved(const std::string& reference) {
        return {"Payment Received", reference, kHeld.orderIdentifier};
    }
    static HostText Identifier(const HostText&, const HostText& held) { return held; }
    static HostText Info(const std::string& text) { return "Bexlow transaction error.\r\n" + text; }
    static ShownMessage ApprovalShown() { return {"Transaction approved!", "Bexlow"}; }
    static TransactionResults Failed(const std::string& message) {
        return {"Payment Not Received Yet", "A1", "O1", "Bexlow transaction error.\r\n" + message};
    }
    static ShownMessage FailureShown(const std::string& message) { return {message, "Bexlow"}; }
    static ShownMessage SettingsRefusal(const std::string& message) { return {message, "Bexlow"}; }
    static std::string Stored(const std::string& text) { return text; }

    static constexpr const char* kNoAmountCode = "4034";
    static constexpr const char* kLargestAmount = "70368744177663.99";
    using WireAmount = double;
    static constexpr bool kPadsMonth = false;
    static constexpr std::string_view kKeyText = "&pem=";
};

template <typename Ways>
class GatewayAnswers : public CardPluginTest<Ways::kPlugin> {
protected:
    GatewayAnswers() { this->Configure(); }

    void ExpectFailure(const std::string& message) {
        EXPECT_EQ(this->Run("Sale", kHeld), Ways::Failed(message));
        EXPECT_EQ(this->Messages(), ShownMessages{Ways::FailureShown(message)});
    }

    // Puts `replacement` in place of `original` in the stored settings.
    void ReplaceInSettings(const std::string& original, const std::string& replacement) {
        std::string text = StandInCipher::Decipher(this->desk.settings.value());
        const size_t start = text.find(Ways::Stored(original));
        ASSERT_NE(start, text.npos) << original;
        text.replace(start, Ways::Stored(original).size(), Ways::Stored(replacement));
        this->desk.settings = StandInCipher::Encipher(text);
    }
};

using BothPlugins = testing::Types<HalvernWays, BexlowWays>;
TYPED_TEST_SUITE(GatewayAnswers, BothPlugins);

// The type of a value is the first of its marker's type bits that is set, so 0x47 is a text and
// 0x43 a float.
TYPED_TEST(GatewayAnswers, AVerdictFieldOfAnotherTypeApprovesNothing) {
    const GatewayField time = {"TIME", StandInGateway::kTime};
    const GatewayField approval = {"APPROVAL", "Y:000000123456"};
    const GatewayField reference = {"REF", "R9"};
    const struct {
        GatewayFields answer;
        std::map<std::string, uint8_t> markers;
    } damaged[] = {
        {{time, reference, approval, {"FRAUD", "256"}}, {}},
        {{time, reference, approval, {"FRAUD", "256"}}, {{"FRAUD", 0x47}}},
        {{time, reference, approval, {"ENUM", "4037"}}, {}},
        {{time, reference, approval, {"ENUM", 4037}}, {{"ENUM", 0x43}}},
        {{time, reference, {"APPROVAL", 0x59000000}}, {}},
    };
    for (const auto& [answer, markers] : damaged) {
        this->gateway.Script({.answer = answer, .markers = markers});
        this->ExpectFailure(kUnreadable + ChargeWarning("R9"));
    }

    this->gateway.Script(
        {.answer = GatewayFields{time, reference, approval}, .markers = {{"APPROVAL", 0x47}}});
    EXPECT_EQ(this->Run("Sale", kHeld), TypeParam::Approved("R9"));
    EXPECT_EQ(this->Messages(), ShownMessages{TypeParam::ApprovalShown()});
}

// A verdict given twice, or one that the gateway does not give, is none: whichever of two verdicts
// came last, and whatever a lower-case 'y' means, the card may or may not have been charged.
TYPED_TEST(GatewayAnswers, AnAnswerWithoutExactlyOneVerdictApprovesAndDeclinesNothing) {
    const GatewayField time = {"TIME", StandInGateway::kTime};
    const GatewayField reference = {"REF", "R9"};
    const GatewayField yes = {"APPROVAL", "Y:000000123456"};
    const GatewayField no = {"APPROVAL", "N:Card declined"};
    const struct {
        GatewayFields answer;
        std::string reference;
    } cases[] = {
        {{time, reference, no, yes}, "R9"},
        {{time, reference, yes, no}, "R9"},
        {{time, reference, yes, {"approval", "Y:000000123456"}}, "R9"},
        {{time, reference, {"ENUM", 4037}, {"ENUM", 4037}}, "R9"},
        {{time, reference, {"APPROVAL", "y:000000123456"}}, "R9"},
        {{time}, ""},
        // Contradictions, and verdict fields that came but say nothing.
        {{time, reference, {"ENUM", 4037}, yes}, "R9"},
        {{time, reference, yes, {"FRAUD", 0}}, "R9"},
        {{time, reference, {"ENUM", ""}, yes}, "R9"},
        {{time, reference, {"ENUM", 0}}, "R9"},
        {{time, reference, {"ENUM", 1}}, "R9"},
        {{time, reference, {std::string("APPROVAL\0X", 10), "Y:000000123456"}}, "R9"},
        {{time, reference, {"APPROVAL", std::string("Y:000000123456\0N", 16)}}, "R9"},
        // References that are not one whole text.
        {{time, {"REF", "R1"}, {"REF", "R2"}, yes}, ""},
        {{time, {"REF", ""}, yes}, ""},
        {{time, {"REF", 0x5239}, yes}, ""},
        {{time, {"REF", std::string("R1\0R2", 5)}, yes}, ""},
    };
    for (const auto& [answer, shownReference] : cases) {
        SCOPED_TRACE(testing::PrintToString(answer));
        this->gateway.Answer(answer);
        this->ExpectFailure(kUnreadable + ChargeWarning(shownReference));
    }

    // More fields than an answer to a payment can hold.
    GatewayFields overfull = {time, reference, no};
    for (int i = 0; i < 30; ++i) overfull.push_back({"X" + std::to_string(i), i});
    this->gateway.Answer(overfull);
    this->ExpectFailure(kUnreadable + ChargeWarning("R9"));
}

// A sale or a pre-authorization is a transaction of its own, which an older reference does not
// name; a post-authorization or a credit acts on the one that the code names.
TYPED_TEST(GatewayAnswers, AnApprovalTakesTheReferenceOfItsOwnTransaction) {
    const GatewayField time = {"TIME", StandInGateway::kTime};
    const GatewayField approval = {"APPROVAL", "Y:000000123456"};
    const TransactionResults declined = {"Payment Declined", "OLD", "O1"};
    const struct {
        std::string type;
        TransactionResults before;
        GatewayFields answer;
        TransactionResults after;  // with Halvern's identifier
    } cases[] = {
        {"Sale", declined, {time, approval}, {"Payment Received", "", ""}},
        {"Sale", declined, {time, {"REF", "R5"}, approval}, {"Payment Received", "R5", "R5"}},
        {"PreAuthorization", declined, {time, approval}, {"Payment Preauthorized", "", ""}},
        {"PostAuthorization",
         {"Payment Preauthorized", "P1", "O1"},
         {time, approval},
         {"Payment Received", "P1", "O1"}},
        {"Credit", {"Payment Received", "R0", "O0"}, {time, approval}, {"Refunded", "R0", "O0"}},
    };
    for (auto [type, before, answer, after] : cases) {
        SCOPED_TRACE(type + " " + testing::PrintToString(answer));
        this->gateway.Answer(answer);
        after.orderIdentifier =
            TypeParam::Identifier(after.orderIdentifier, before.orderIdentifier);
        EXPECT_EQ(this->Run(type, before), after);
        EXPECT_EQ(this->Messages(), ShownMessages{TypeParam::ApprovalShown()});
    }
}

// Cut, the reference would name another transaction in every later capture or refund.
TYPED_TEST(GatewayAnswers, AReferenceLongerThanTheRecordsFieldReachesTheHostWhole) {
    const std::string reference = "R" + std::string(149, '7');
    this->gateway.Approve("000000123456", reference);
    const TransactionResults approved = {"Payment Received", reference,
                                         TypeParam::Identifier(reference, kHeld.orderIdentifier)};
    EXPECT_EQ(this->Run("Sale", kHeld), approved);
    EXPECT_EQ(this->Messages(), ShownMessages{TypeParam::ApprovalShown()});
    this->gateway.OnlyVisit();

    // Too long for the request's field, it is refused there, and nothing is sent.
    const TransactionResults captured = this->Run("PostAuthorization", approved);
    EXPECT_EQ(captured.authorizationCode, reference);
    EXPECT_NE(captured.additionalInfo.value_or("").find("CC-4040"), std::string::npos);
    EXPECT_TRUE(this->gateway.Visits().empty());
    this->Messages();
}

// A post-authorization or a credit that is not approved names no transaction of its own: the
// host's code still names the one that it was to capture or refund, whatever status it had. An
// order in dispute was paid, so nothing but an approval changes it.
TYPED_TEST(GatewayAnswers, AFollowUpThatIsNotApprovedKeepsTheReferenceItWasFor) {
    const std::string unreachable = std::to_string(LoopbackListener().Port());
    const std::string noConnection = "CC-2501: Unable to connect to SSL Server.";
    const bool isHalvern = &TypeParam::kPlugin == &kHalvern;
    const struct {
        std::string type;
        TransactionResults before;
        HostText status;  // after
        std::string info;
        std::string port;
    } cases[] = {
        {"PostAuthorization",
         {"", "P1", "O1"},
         isHalvern ? "Payment Not Received Yet" : "",
         "No funds"},
        {"PostAuthorization",
         {std::nullopt, "P1"},
         isHalvern ? HostText("Payment Not Received Yet") : std::nullopt,
         "No funds"},
        {"Credit", {"Payment Not Received Yet", "R0", "O0"}, "Payment Declined", "No funds"},
        {"Credit", {"In Dispute", "A1", "O1"}, "In Dispute", "No funds"},
        {"Credit", {"In Dispute", "A1", "O1"}, "In Dispute", noConnection, unreachable},
    };
    for (const auto& [type, before, status, info, port] : cases) {
        SCOPED_TRACE(type + " " + testing::PrintToString(before));
        if (!port.empty()) this->Configure({.port = port});
        this->gateway.Decline("No funds", "D2");
        EXPECT_EQ(this->Run(type, before),
                  (TransactionResults{status, before.authorizationCode, before.orderIdentifier,
                                      TypeParam::Info(info)}));
        this->Messages();
    }
    this->gateway.Reset();
}

// Until the request leaves, nothing can have charged the card: not when the gateway's certificate
// is refused, nor when the gateway breaks the handshake off.
TYPED_TEST(GatewayAnswers, AFailureBeforeTheRequestLeftSaysThatNothingWasSent) {
    const std::string nothingSent = kSilent + " Nothing was sent, so the card was not charged.";
    for (const GatewayScript& script : {GatewayScript{.chain = "other_server,other_root"},
                                        GatewayScript{.hangUp = GatewayHangUp::AfterModeByte}}) {
        this->gateway.Script(script);
        this->ExpectFailure(nothingSent);
        EXPECT_EQ(this->gateway.OnlyVisit().header, "");
    }
    this->gateway.Script({.hangUp = GatewayHangUp::AfterRequest});
    this->ExpectFailure(kSilent + ChargeWarning());
}

// The gateway would refuse what such a key signs, after the request's connection was made.
TYPED_TEST(GatewayAnswers, AKeyThatIsNotTheCertificatesIsRefusedBeforeAnythingIsSent) {
    const std::string path = "C:\\other_key.pem";
    {
        std::ofstream file(path, std::ios::binary);
        for (const char* part : {"client.pem", "root.pem", "other_client.key"}) {
            file << Bytes_AsText(TestCertificateBytes(part));
        }
    }
    this->Configure({.keyFile = path});
    this->ExpectFailure("CC-2603: Unable to open/parse client certificate file.");
    EXPECT_TRUE(this->gateway.Visits().empty());
    std::filesystem::remove(path);
}

// A name or a host cut to its field could be another account's or another machine's: these are
// cut to the stand-in's own.
TYPED_TEST(GatewayAnswers, AnAccountTooLongForItsFieldIsRefusedAndNothingIsSent) {
    const std::string padding(1100, ' ');
    const struct {
        std::string original, tooLong, message;
    } cases[] = {
        {"CornerShop", "CornerShop" + padding.substr(0, 30) + "x",
         "CC-3001: Request configuration filename must be supplied."},
        {StandInGateway::KeyFile(), StandInGateway::KeyFile() + padding + "x",
         "CC-3002: Request certificate filename must be supplied."},
        {StandInGateway::kHost, StandInGateway::kHost + padding.substr(0, 31) + "x",
         "CC-3003: Request hostname must be supplied."},
    };
    for (const auto& [original, tooLong, message] : cases) {
        SCOPED_TRACE(message);
        this->Configure();
        this->ReplaceInSettings(original, tooLong);
        this->ExpectFailure(message);
        EXPECT_TRUE(this->gateway.Visits().empty());
    }
}

// The requests blank apostrophes and percent signs, but the key file's path is this machine's: the
// payment opens the file that the merchant named, and never the one that the blanked path names.
TYPED_TEST(GatewayAnswers, TheKeyFileIsTheOneThatTheMerchantNamed) {
    const std::filesystem::path named = "C:\\O'Brien%s\\merchant.pem";
    const std::filesystem::path blanked = "C:\\O Brien s\\merchant.pem";
    for (const auto& path : {named, blanked}) std::filesystem::create_directory(path.parent_path());
    std::filesystem::copy_file(StandInGateway::KeyFile(), named);
    std::ofstream(blanked) << "not a key file";

    this->Configure({.keyFile = named.string()});
    this->gateway.Approve("OK", "R7");
    EXPECT_EQ(this->Run("Sale", kHeld), TypeParam::Approved("R7"));
    EXPECT_EQ(this->Messages(), ShownMessages{TypeParam::ApprovalShown()});
    for (const auto& path : {named, blanked}) std::filesystem::remove_all(path.parent_path());
}

// What the host passes as an amount goes out only as a number in whole cents above zero, and a
// refusal quotes it as it came.
TYPED_TEST(GatewayAnswers, AnAmountThatIsNotInWholeCentsAboveZeroReachesNoGateway) {
    const auto refusal = [](const std::string& code, const std::string& rule,
                            const std::string& text) {
        return "CC-" + code + ": The amount must be " + rule + ", not \"" + text + "\".";
    };
    const auto unreadable = [&](const std::string& text) {
        return refusal("2003", "a number in whole cents, such as 12.50", text);
    };
    const auto notAboveZero = [&](const std::string& text) {
        return refusal(TypeParam::kNoAmountCode, "above zero", text);
    };
    const std::string huge = "1" + std::string(400, '0');
    const std::pair<HostText, std::string> cases[] = {
        {"12,50", unreadable("12,50")},
        {"12.50abc", unreadable("12.50abc")},
        {"abc", unreadable("abc")},
        {"1e3", unreadable("1e3")},
        {"0.005", unreadable("0.005")},
        {"12.505", unreadable("12.505")},
        {"", unreadable("")},
        {std::nullopt, unreadable("")},
        {"0", notAboveZero("0")},
        {"-1", notAboveZero("-1")},
        {"-0", notAboveZero("-0")},
        {" -0.00 ", notAboveZero(" -0.00 ")},
        {huge, refusal("4016", std::string("at most ") + TypeParam::kLargestAmount,
                       huge.substr(0, 40) + "...")},
    };
    for (const auto& [amount, message] : cases) {
        this->desk.amount = amount;
        this->ExpectFailure(message);
    }
    EXPECT_TRUE(this->gateway.Visits().empty());

    this->desk.order.fields.erase("TaxSummary");
    this->desk.order.fields.erase("ShippingSummary");
    using WireAmount = typename TypeParam::WireAmount;
    const std::pair<std::string, WireAmount> taken[] = {
        {" 0.01 ", static_cast<WireAmount>(0.01)},
        {"12.500", static_cast<WireAmount>(12.5)},
        {"\xA0"
         "12.5000",
         static_cast<WireAmount>(12.5)},
    };
    for (const auto& [amount, sent] : taken) {
        this->desk.amount = amount;
        EXPECT_EQ(this->Run("Sale", kHeld).paymentStatus, "Payment Received");
        EXPECT_EQ(this->gateway.OnlyVisit().Value("TOTAL"), GatewayValue(sent)) << amount;
        this->Messages();
    }
}

// Blanks around the expiry date do not count, and the month is a number from 1 to 12.
TYPED_TEST(GatewayAnswers, TheExpiryGoesOutAsTheHostWroteIt) {
    auto& fields = this->desk.order.fields;
    for (const std::string month : {"7/30", "1 2", "13", "0", "000", "+7", "1.0", "July"}) {
        fields["Ecom_Payment_Card_ExpDate_Month"] = month;
        this->ExpectFailure("CC-4005: Invalid credit card expiration month.");
    }
    EXPECT_TRUE(this->gateway.Visits().empty());

    const struct {
        std::string month, year, sentMonth, sentYear;
    } taken[] = {
        {"012", "2030 ", "12", "30"},
        {"\xA0 7\t",
         "\xA0"
         "2034",
         TypeParam::kPadsMonth ? "07" : "7", "34"},
        {"0009", " 31 ", "09", "31"},
    };
    for (const auto& [month, year, sentMonth, sentYear] : taken) {
        fields["Ecom_Payment_Card_ExpDate_Month"] = month;
        fields["Ecom_Payment_Card_ExpDate_Year"] = year;
        EXPECT_EQ(this->Run("Sale", kHeld).paymentStatus, "Payment Received");
        ExpectFields(this->gateway.OnlyVisit(), {{"EM", sentMonth}, {"EY", sentYear}});
        this->Messages();
    }
}

std::string WithLineEnds(const std::string& text, const char* end) {
    return std::regex_replace(text, std::regex("\n"), end);
}

// A short chain and its key, all within the part of the file that the settings keep.
struct ShortChain {
    ShortChain() {
        std::istringstream keyLines(key);
        for (std::string line; std::getline(keyLines, line);) {
            if (!line.starts_with("-----")) bareKey += line + "\n";
        }
    }
    ~ShortChain() { std::filesystem::remove(path); }

    void Write(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }

    std::string certificate{Bytes_AsText(TestCertificateBytes("server512.pem"))};
    std::string key{Bytes_AsText(TestCertificateBytes("server512.key"))};
    std::string bareKey;  // the key's base64 lines, without the lines around them
    std::string path = "C:\\short_chain.pem";
};

// The host gets the certificate's lines and nothing else, however the key stands in the file.
TYPED_TEST(GatewayAnswers, TheHostKeepsTheCertificatesOfTheKeyFileAndNothingOfTheKey) {
    const ShortChain chain;
    ASSERT_LT(WithLineEnds(chain.certificate + chain.key, "\r\n").size(), 2048U);
    ASSERT_GT(chain.bareKey.size(), 300U);

    const std::string files[] = {
        chain.certificate + chain.key,
        WithLineEnds(chain.certificate + chain.key, "\r\n"),
        chain.certificate + chain.bareKey,
        "Bag Attributes\n" + chain.key + chain.certificate + "Comment: end\n",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file.substr(0, 60));
        chain.Write(file);
        const int encrypted = this->desk.cipher.encryptCalls;
        this->Configure({.keyFile = chain.path});

        ASSERT_EQ(this->desk.cipher.encryptCalls, encrypted + 1);
        const std::string& plain = this->desk.cipher.lastEncrypted;
        EXPECT_TRUE(plain.ends_with(std::string(TypeParam::kKeyText) + chain.certificate)) << plain;
        std::istringstream keyLines(chain.bareKey);
        for (std::string line; std::getline(keyLines, line);) {
            EXPECT_EQ(plain.find(line), plain.npos) << line;
        }
        EXPECT_EQ(this->desk.gateway.Validate(this->desk.settings), 1);
        EXPECT_EQ(this->Messages(), ShownMessages());
    }
}

// Notepad saves "Unicode" text as UTF-16, in which the key's lines no longer read as text, and
// marks its "UTF-8", before which a payment would not see the first armour line.
TYPED_TEST(GatewayAnswers, AKeyFileThatHoldsNoCertificateOrIsNotPlainTextIsRefusedAtOk) {
    const ShortChain chain;
    const std::string notText =
        "The key file is not plain text. If it was saved as Unicode or UTF-8, save it again as "
        "ANSI.";
    const std::string noCertificate =
        "The key file holds no certificate. Each must stand between the lines -----BEGIN "
        "CERTIFICATE----- and -----END CERTIFICATE-----, and every line must end in LF or CR LF.";
    std::string utf16 = "\xFF\xFE";
    for (const char character : WithLineEnds(chain.certificate + chain.key, "\r\n")) {
        utf16 += {character, '\0'};
    }
    const std::pair<std::string, std::string> cases[] = {
        {utf16, notText},
        {utf16.substr(2), notText},
        {"\xEF\xBB\xBF" + chain.certificate + chain.key, notText},
        {chain.key + chain.bareKey, noCertificate},
        {WithLineEnds(chain.certificate + chain.key, "\r"), noCertificate},
    };
    const HostText stored = this->desk.settings;
    for (const auto& [file, message] : cases) {
        chain.Write(file);
        const int encrypted = this->desk.cipher.encryptCalls;
        this->merchant.Then(EnterAccount(TypeParam::kPlugin, {.keyFile = chain.path}));
        this->merchant.ThenPress(IDCANCEL);
        this->desk.Configure();

        EXPECT_EQ(this->desk.cipher.encryptCalls, encrypted);
        EXPECT_EQ(this->desk.settings, stored);
        EXPECT_EQ(this->Messages(), ShownMessages{TypeParam::SettingsRefusal(message)});
    }
}

// This build waits only a few seconds for the gateway, where the product waits two minutes.
template <typename Ways>
class SilentGateway : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(merchant.Problems(), ""); }

    Merchant merchant;
    OrderDesk desk{Ways::kPlugin, Plugin_Path(Ways::kPlugin.name, "impatient")};
    StandInGateway gateway;
};

TYPED_TEST_SUITE(SilentGateway, BothPlugins);

// The wait bounds the whole exchange: a gateway that trickles its answer, a byte every third of a
// second, would otherwise hold the dialog for half a minute, and a longer answer for hours.
TYPED_TEST(SilentGateway, EndsTheExchangeAsACutLineAndTheHostGoesOn) {
    using Clock = std::chrono::steady_clock;
    const CardPlugin& plugin = TypeParam::kPlugin;
    this->merchant.Then(EnterAccount(plugin));
    this->desk.Configure();

    // The stand-in itself gives up on a silent client after 30 seconds.
    const std::string message = kSilent + ChargeWarning();
    for (const GatewayScript& script : {GatewayScript{.hangUp = GatewayHangUp::AfterHandshake},
                                        GatewayScript{.trickleMs = 300}}) {
        this->gateway.Script(script);
        ThenSubmit(this->merchant, plugin, "Sale");
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(this->desk.Process(kHeld), TypeParam::Failed(message));
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(std::exchange(this->merchant.messages, {}),
                  ShownMessages{TypeParam::FailureShown(message)});
        EXPECT_TRUE(this->gateway.OnlyVisit().closed);
    }

    ThenSubmit(this->merchant, plugin, "Sale");
    EXPECT_EQ(this->desk.Process(kHeld).paymentStatus, "Payment Received");
}

}  // namespace
