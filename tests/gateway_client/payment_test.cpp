#include <gtest/gtest.h>

#include "gateway_client/request.h"
#include "tests/gateway_client/fixture.h"
#include "tests/support/allocation_sweep.h"

namespace {

using Payment = ClearGatewayTest;

TEST_F(Payment, SendsEveryFieldUnderItsNameInOrder) {
    for (int id = 0; id <= 36; ++id) {
        if ((id >= 21 && id <= 24) || id == 32) {
            SetNumber(id, static_cast<Amount>(id + 0.01));
        } else if (id != 31 && id != 34) {
            SetText(id, std::to_string(id));
        }
    }
    SetNumber(31, 3);
    SetNumber(34, 2);
    ASSERT_EQ(Process(), 1);

    const auto amount = [](double value) { return static_cast<Amount>(value); };
    // clang-format off
    const GatewayFields expected = {
        {"module", "payment"}, {"IP", "36"}, {"CN", "28"}, {"EM", "29"}, {"EY", "30"},
        {"email", "27"}, {"TOTAL", amount(32.01)}, {"CF", "store"}, {"RefNum", "33"}, {"zip", "9"},
        {"addr", "35"}, {"res", 2}, {"TYPE", 3}, {"oid", "0"}, {"userid", "1"}, {"bname", "4"},
        {"bcompany", "2"}, {"baddr1", "5"}, {"baddr2", "6"}, {"bcity", "7"}, {"bstate", "8"},
        {"bzip", "9"}, {"bcountry", "3"}, {"sname", "10"}, {"saddr1", "11"}, {"saddr2", "12"},
        {"scity", "13"}, {"sstate", "14"}, {"szip", "15"}, {"scountry", "16"}, {"phone", "17"},
        {"fax", "18"}, {"refer", "19"}, {"shiptype", "20"}, {"shipping", amount(21.01)},
        {"tax", amount(22.01)}, {"subtotal", amount(23.01)}, {"vattax", amount(24.01)},
        {"comments", "25"}, {"nitems", 0}};
    // clang-format on
    EXPECT_EQ(gateway_.OnlyVisit().fields, expected);
}

TEST_F(Payment, AnInvalidOrderIsNotSent) {
    SetText(OrderField_ExpiryMonth, "13");
    EXPECT_EQ(Process(), 4005);
    order_->connection = nullptr;
    EXPECT_EQ(Process(), 3005);
    EXPECT_TRUE(gateway_.Visits().empty());
}

TEST_F(Payment, ReadsTheVerdictFromTheApproval) {
    const std::string longText(300, 'x');
    const struct {
        std::string approval;
        int chargeType;
        std::string status, text, code, declineText;
    } cases[] = {
        {"Y:ABC123DEF456:X", 0, "APPROVED", "ABC123DEF456:X", "DEF456"},
        {"Y:ABC1234", 1, "APPROVED", "ABC1234", "4"},
        {"Y:ABC123", 0, "APPROVED", "ABC123", ""},
        {"Y:" + longText, 0, "APPROVED", longText.substr(0, 255), longText.substr(0, 19)},
        {"YAUTH99XYZ", 0, "APPROVED", "AUTH99XYZ", "AUTH99"},
        {"YAUTH99", 0, "APPROVED", "AUTH99", "AUTH99"},
        {"YAB123", 0, "APPROVED", "AB123", ""},
        {"Y", 0, "APPROVED"},
        {"Y:ABC123DEF456", 2, "APPROVED"},
        {"N::Card declined", 0, "DECLINED", "", "", ":Card declined"},
        {"NYes" + longText, 3, "DECLINED", "", "", "Yes" + longText},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.approval);
        StartNewOrder();
        SetNumber(OrderField_ChargeType, test.chargeType);
        EXPECT_EQ(ProcessWithAnswer({{"approval", test.approval}, {"Ref", longText}}), 1);
        EXPECT_EQ(Text(OrderField_Status), test.status);
        EXPECT_EQ(Text(OrderField_ApprovalText), test.text);
        EXPECT_EQ(Text(OrderField_ApprovalCode), test.code);
        EXPECT_EQ(Text(OrderField_DeclineText), test.declineText);
        // Cut, it would name another transaction.
        EXPECT_EQ(Text(OrderField_GatewayReference), longText);
        EXPECT_STREQ(Order_GetReference(order_), longText.c_str());
    }
}

// Which of two verdicts the gateway meant cannot be told, nor what it meant by a verdict that it
// does not give, or by an error code that says there is none. A verdict field is there when its
// name came, whatever its value. The reference is kept, so that the merchant can look the
// transaction up.
TEST_F(Payment, AnAnswerWithoutExactlyOneVerdictIsUnreadable) {
    const GatewayField yes = {"APPROVAL", "Y:ABC123456"};
    const GatewayField no = {"APPROVAL", "N:Card declined"};
    const GatewayFields cases[] = {
        {{"TIME", "noon"}},
        {{"APPROVAL", "yes"}},
        {{"APPROVAL", "y:ABC123456"}},
        {{"APPROVAL", ":Y"}},
        {no, yes},
        {yes, no},
        {yes, yes},
        {yes, {"approval", "Y:ABC123456"}},
        {yes, {"APPROVAL", 0x59}},
        {{"ENUM", 4037}, {"ENUM", 4037}},
        {{"FRAUD", 0x100}, {"FRAUD", 0x100}},
        {{"FRAUD", 0x100}, {"Fraud", 0}, yes},
        {{"ENUM", 4037}, yes},
        {yes, {"FRAUD", 0}},
        {{"ENUM", ""}, yes},
        {{"FRAUD", ""}, no},
        {{"APPROVAL", ""}},
        {{"APPROVAL", std::string("Y:ABC123\0N", 10)}},
        {{"APPROVAL", std::string("N\0Y", 3)}},
        {{std::string("APPROVAL\0X", 10), "Y:ABC123456"}},
        {{"ENUM", 0}},
        {{"ENUM", 1}},
    };
    for (const GatewayFields& answer : cases) {
        SCOPED_TRACE(testing::PrintToString(answer));
        StartNewOrder();
        GatewayFields withReference = answer;
        withReference.push_back({"REF", "R7"});
        EXPECT_EQ(ProcessWithAnswer(withReference), GatewayCode_UnreadableAnswer);
        EXPECT_EQ(Order_IsRefused(order_), 0);
        EXPECT_EQ(Text(OrderField_Status) + Text(OrderField_ApprovalCode), "");
        EXPECT_EQ(Text(OrderField_GatewayReference), "R7");
    }

    // Any other name may come twice, and its last value counts; a name is all its bytes.
    StartNewOrder();
    EXPECT_EQ(ProcessWithAnswer({{"TIME", "dawn"},
                                 yes,
                                 {std::string("APPROVAL\0X", 10), "N:No"},
                                 {"time", "noon"},
                                 {"REF", "R1"}}),
              1);
    EXPECT_EQ(Text(OrderField_Status) + Text(OrderField_AnswerTime), "APPROVEDnoon");
}

// The reference names the transaction for every later capture or refund: beside a verdict that
// hands it on, one that is not there once and whole is a guess.
TEST_F(Payment, AReferenceThatIsNotOneWholeTextMakesAnyVerdictButAnErrorCodeUnreadable) {
    const GatewayField yes = {"APPROVAL", "Y:ABC123456"};
    const GatewayField no = {"APPROVAL", "N:Card declined"};
    const GatewayField fraud = {"FRAUD", 0x100};
    for (const GatewayField& verdict : {yes, no, fraud}) {
        for (const GatewayFields& references :
             {GatewayFields{{"REF", "R1"}, {"ref", "R2"}}, GatewayFields{{"REF", ""}},
              GatewayFields{{"REF", 0x41414141}},
              GatewayFields{{"REF", std::string("R1\0R2", 5)}}}) {
            SCOPED_TRACE(testing::PrintToString(references) + " " + verdict.name);
            StartNewOrder();
            GatewayFields answer = references;
            answer.push_back(verdict);
            EXPECT_EQ(ProcessWithAnswer(answer), GatewayCode_UnreadableAnswer);
            EXPECT_EQ(Text(OrderField_Status) + Text(OrderField_GatewayReference), "");
            EXPECT_EQ(Order_GetReference(order_), nullptr);
        }
    }
    // The error code hands no reference on.
    EXPECT_EQ(ProcessWithAnswer({{"REF", ""}, {"ENUM", 4037}}), 4037);
}

// The gateway refuses with one verdict and a second that does not contradict it.
TEST_F(Payment, AnErrorCodeOutranksFraudWhichOutranksARefusal) {
    GatewayFields answer = {
        {"APPROVAL", "N:No funds"}, {"FRAUD", 0x100}, {"FS", "Hm. "}, {"REF", "r"},
        {"TIME", "noon"},           {"ENUM", 4037}};
    EXPECT_EQ(ProcessWithAnswer(answer), 4037);
    EXPECT_EQ(Order_IsRefused(order_), 1);
    EXPECT_EQ(Text(OrderField_AnswerTime), "noon");
    EXPECT_EQ(Text(OrderField_Status) + Text(OrderField_GatewayReference), "");

    // The refusal was that answer's: a line cut at once leaves none.
    gateway_.Script({.hangUp = GatewayHangUp::AfterRequest});
    EXPECT_EQ(Process(), 2502);
    EXPECT_EQ(Order_IsRefused(order_), 0);

    answer.pop_back();
    EXPECT_EQ(ProcessWithAnswer(answer), 1);
    EXPECT_EQ(Text(OrderField_Status), "FRAUD");
    EXPECT_EQ(Text(OrderField_DeclineText), "Hm. Name must be filled in.\n");
    EXPECT_EQ(Number<int>(OrderField_FraudFlags), 0x100);
    EXPECT_EQ(Text(OrderField_GatewayReference), "r");
    EXPECT_EQ(Text(OrderField_ApprovalCode), "");

    EXPECT_EQ(ProcessWithAnswer({{"FRAUD", 0}, {"REF", "r0"}}), 1);
    EXPECT_EQ(Text(OrderField_Status) + Text(OrderField_GatewayReference), "FRAUDr0");
}

// An answer holds at most its verdict, its reference, its time, a fraud text and 25 ESD texts.
// One with more is no answer that is cut short, of which the verdict would count.
TEST_F(Payment, AnAnswerWithMoreFieldsThanAPaymentsIsUnreadable) {
    for (const size_t count : {kMaxAnswerFields, kMaxAnswerFields + 1}) {
        SCOPED_TRACE(count);
        GatewayFields answer = {{"APPROVAL", "N:No funds"}, {"REF", "R1"}};
        while (answer.size() < count) answer.push_back({"X" + std::to_string(answer.size()), 1});
        EXPECT_EQ(ProcessWithAnswer(answer), count > kMaxAnswerFields ? 2503 : 1);
        EXPECT_EQ(Text(OrderField_Status), count > kMaxAnswerFields ? "" : "DECLINED");
    }
}

TEST_F(Payment, ADamagedAnswerCountsOnlyWhenItHoldsAVerdict) {
    const struct {
        GatewayFields fields;
        const char* tail;
        int code;
        const char* status;
    } cases[] = {
        {{{"TIME", "noon"}}, "", 2503, ""},
        {{{"TIME", "noon"}}, "84", 2503, ""},
        {{{"APPROVAL", "Y"}}, "84 ffffffff", 2503, ""},
        {{{"ENUM", 2202}}, "84", 2202, ""},
        {{{"APPROVAL", 0x59595959}}, "", 2503, ""},
        {{{"APPROVAL", "Y"}, {"APPROVAL", 0x59}}, "", 2503, ""},
        {{{"ENUM", "1"}}, "", 2503, ""},
        {{{"FRAUD", 1.0F}}, "", 2503, ""},
        {{{"TIME", 0x41414141}}, "", 2503, ""},
        {{{"ESD0", 0x41414141}, {"APPROVAL", "Y"}}, "", 1, "APPROVED"},
        {{{"FRAUD", 0x40}, {"FS", 0x41414141}}, "", 1, "FRAUD"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        gateway_.Script({.answer = test.fields, .tail = FromHex(test.tail)});
        EXPECT_EQ(Process(), test.code);
        EXPECT_EQ(Text(OrderField_Status), test.status);
        EXPECT_EQ(Text(OrderField_GatewayReference) + Text(OrderField_DeclineText), "");
    }
}

// A value's type is the first of its marker's type bits that is set: 0x47 is a text, 0x43 a float.
TEST_F(Payment, AVerdictFieldOfAnotherTypeIsNoVerdict) {
    const GatewayField approval = {"APPROVAL", "Y:ABC123456"};
    const struct {
        GatewayFields fields;
        std::map<std::string, uint8_t> markers;
        int code;
        const char* status;
        const char* approvalCode;
    } cases[] = {
        {{approval, {"FRAUD", "256"}}, {}, 2503, "", ""},
        {{approval, {"FRAUD", "256"}}, {{"FRAUD", 0x47}}, 2503, "", ""},
        {{{"FRAUD", 1.0F}, approval}, {}, 2503, "", ""},
        {{approval, {"ENUM", "4037"}}, {}, 2503, "", ""},
        {{approval, {"ENUM", 4037}}, {{"ENUM", 0x43}}, 2503, "", ""},
        {{{"APPROVAL", 0x59000000}}, {}, 2503, "", ""},
        {{approval}, {{"APPROVAL", 0x47}}, 1, "APPROVED", "456"},
        {{{"APPROVAL", "N:No funds"}}, {{"APPROVAL", 0x4F}}, 1, "DECLINED", ""},
        {{{"APPROVAL", "N:No funds"}, {"FRAUD", 0x100}}, {{"FRAUD", 0x41}}, 1, "FRAUD", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        StartNewOrder();
        gateway_.Script({.answer = test.fields, .markers = test.markers});
        EXPECT_EQ(Process(), test.code);
        EXPECT_EQ(Text(OrderField_Status), test.status);
        EXPECT_EQ(Text(OrderField_ApprovalCode), test.approvalCode);
    }
}

// The reference too is the answer's own: an earlier one would name another transaction.
TEST_F(Payment, AnOrderSentAgainLosesItsVerdictAndReferenceAndKeepsTheRest) {
    gateway_.Approve("ABC123456", "first");
    gateway_.Script({.hangUp = GatewayHangUp::AfterRequest});
    gateway_.Decline("No funds", "third");
    ASSERT_EQ(Process(), 1);
    EXPECT_EQ(Process(), 2502);
    EXPECT_EQ(Text(OrderField_Status) + Text(OrderField_GatewayReference), "");

    ASSERT_EQ(Process(), 1);
    EXPECT_EQ(Text(OrderField_GatewayReference), "third");
    EXPECT_EQ(ProcessWithAnswer({{"OTHER", 1}}), 2503);
    EXPECT_EQ(Text(OrderField_Status) + Text(OrderField_DeclineText), "");
    EXPECT_EQ(Text(OrderField_GatewayReference), "");
    EXPECT_EQ(Text(OrderField_ApprovalCode), "456");
}

TEST_F(Payment, ARequestLeavesWholeOrNotAtAll) {
    for (int id = 4; id <= 15; ++id) SetText(id, std::string(200, 'x'));
    ASSERT_EQ(Process(), 1);
    const GatewayFields whole = gateway_.OnlyVisit().fields;

    // The order keeps an answer's reference until the next, so each run lets it go again.
    Order_FreeResponseTexts(order_);
    FailEachAllocationInTurn([&](const HeapProbe&) {
        const int code = Process();
        const std::vector<GatewayVisit> visits = gateway_.Visits();
        EXPECT_EQ(visits.empty(), code == 2004);
        for (const GatewayVisit& visit : visits) EXPECT_EQ(visit.fields, whole);
        Order_FreeResponseTexts(order_);
    });
}

}  // namespace
