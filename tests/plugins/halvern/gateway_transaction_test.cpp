#include "plugins/halvern/gateway_transaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <new>

#include "framework/text.h"
#include "plugins/halvern/transaction_errors.h"
#include "tests/support/allocation_sweep.h"
#include "tests/support/gateway/gateway.h"

namespace {

std::string OfLength(size_t length) {
    return std::string(length, '1');
}

// Passes on the driver's result, 1 for added and 0 for refused. Software, serial and ESD type stay
// empty or zero, so only price and quantity can decide the outcome.
int AddItem(GatewayTransaction& transaction, float price, int quantity = 1) {
    return GatewayTransaction_AddItem(transaction, "id", "thing", price, quantity, "", 0, "");
}

// A sale that the stand-in gateway approves, once it has an item.
void StartSale(GatewayTransaction& transaction) {
    // Has to come before the assignments below. It drops the items, amounts and answer of an
    // earlier sale, which lets tests call StartSale again halfway through.
    GatewayTransaction_Reset(transaction);
    transaction.account = {"store", StandInGateway::KeyFile(), StandInGateway::kHost,
                           StandInGateway::Port()};
    transaction.order.cardNumber = "4111111111111111";
    transaction.order.expiryMonth = "07";
    transaction.order.expiryYear = "30";
}

class Driver : public testing::Test {
protected:
    Driver() { StartSale(transaction); }

    // The two queries name different states, NY and CA, so a test that expects each in its own
    // request notices if they are swapped.
    void SwitchQueriesOn() {
        transaction.shippingQuery = {true, "US", "NY", 3, 1.5F, 4};
        transaction.taxQuery = {true, "CA", "90210"};
    }

    // Declared before the transaction, so it is built first and destroyed last.
    StandInGateway gateway;
    GatewayTransaction transaction;
};

TEST_F(Driver, SendsItemsAndTheirSumAndReadsTheAnswer) {
    transaction.order.shippingAmount = 2.5F;
    transaction.order.taxAmount = 0.75F;
    transaction.order.shippingMethod = "Air";
    transaction.order.referenceNumber = "R9";
    transaction.order.address = "12";
    transaction.order.ip = "10.0.0.1";
    ASSERT_EQ(AddItem(transaction, 2, 3), 1);
    ASSERT_EQ(GatewayTransaction_AddItem(transaction, "id2", "tune", 4, 1, "a.zip", 2, "S1"), 1);
    // The first letter of APPROVAL is the verdict, Y or N. After a Y, the next six characters are
    // the approval code and the whole remainder is the text: YAUTH99XYZ gives AUTH99 and
    // AUTH99XYZ.
    gateway.Answer({{"TIME", "noon"}, {"APPROVAL", "YAUTH99XYZ"}, {"REF", "R1"}, {"ESD1", "key"}});
    ASSERT_EQ(GatewayTransaction_Process(transaction), 1) << transaction.errorMessage;

    const GatewayVisit visit = gateway.OnlyVisit();
    // The subtotal is 3 x 2 + 1 x 4 = 10, and shipping of 2.5 and tax of 0.75 bring the total to
    // 13.25. Binary floats hold all of these exactly, so rounding plays no part here.
    const GatewayFields expected = {{"CF", "store"},        {"subtotal", 10.0F},
                                    {"TOTAL", 13.25F},      {"res", 1},
                                    {"shiptype", "Air"},    {"RefNum", "R9"},
                                    {"addr", "12"},         {"IP", "10.0.0.1"},
                                    {"item_0_quantity", 3}, {"item_1_itemid", "id2"},
                                    {"item_1_price", 4.0F}, {"item_1_description", "tune"},
                                    {"item_1_esdtype", 2},  {"item_1_softfile", "a.zip"},
                                    {"item_1_serial", "S1"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(visit.Value(name), value) << name;

    // A reference, not a copy: the last check of this test reads the second answer through it.
    const auto& answer = transaction.answer;
    EXPECT_TRUE(answer.IsApproved());
    EXPECT_EQ(answer.time, "noon");
    EXPECT_EQ(answer.approvalCode, "AUTH99");
    EXPECT_EQ(answer.approvalText, "AUTH99XYZ");
    EXPECT_EQ(answer.reference, "R1");
    EXPECT_EQ(answer.itemLimit, 25);
    // Numbering starts at zero, so ESD1 belongs to the second item, the one sent as item_1.
    EXPECT_STREQ(transaction.esdList[1], "key");

    // Nothing of it, least of all the approval, is left for the next request.
    StartSale(transaction);
    AddItem(transaction, 1);
    gateway.Answer({{"TIME", "dusk"}, {"APPROVAL", "N:No funds"}});
    ASSERT_EQ(GatewayTransaction_Process(transaction), 1);
    EXPECT_EQ(gateway.OnlyVisit().Number("TOTAL"), 1);
    // Joining the three texts checks them at once: a leftover R1 or AUTH99 would make the result
    // longer than the bare status.
    EXPECT_EQ(answer.status + answer.reference + answer.approvalCode, "DECLINED");
}

// A float sum of floats loses cents: 25 items of 5000.01 came to 4 cents short.
TEST_F(Driver, SendsTheSubtotalAndTheTotalNearestTheirExactSums) {
    StartSale(transaction);
    for (int i = 0; i < 25; ++i) ASSERT_EQ(AddItem(transaction, 5000.01F), 1);
    transaction.order.taxAmount = 0.01F;
    ASSERT_EQ(GatewayTransaction_Process(transaction), 1) << transaction.errorMessage;
    const GatewayVisit visit = gateway.OnlyVisit();
    // In cents the sum is 25 x 500001 = 12500025, and the tax adds 1. Floats of this size lie
    // 1/128 apart, so 125000.26 is held as 125000.2578125, which still prints as .26.
    EXPECT_EQ(visit.Value("subtotal"), GatewayValue(125000.25F));
    EXPECT_EQ(visit.Value("TOTAL"), GatewayValue(125000.26F));
    EXPECT_EQ(Text_WithTwoDecimals(transaction.order.total), "125000.26");
}

// Each amount below the limit is the float nearest its cents, and gives them back.
TEST(DriverAmounts, EveryAmountInCentsIsTheNearestFloatAndReadsBack) {
    // Measured in double, where a float's 24 significant bits times a hundred still fit exactly,
    // so the comparison adds no rounding of its own.
    const auto centsAway = [](float amount, Cents cents) {
        return std::abs(static_cast<double>(amount) * kCentsInUnit - static_cast<double>(cents));
    };
    for (Cents cents = 0; cents < kFirstCentsBeyondCents; ++cents) {
        const float amount = Amount_OfCents(cents);
        const double away = centsAway(amount, cents);
        // Compares the amount with the next float on either side. A tie passes, and so does zero,
        // whose lower neighbour here is zero itself.
        if (away > centsAway(std::nextafter(amount, 0.0F), cents) ||
            away > centsAway(std::nextafter(amount, HUGE_VALF), cents) ||
            Cents_OfAmount(amount) != cents) {
            // FAIL leaves the test at the first bad value, so a systematic error doesn't report
            // once for each amount in the range.
            FAIL() << cents;
        }
    }
}

TEST_F(Driver, QueriesReplaceTheCallersShippingAndTax) {
    SwitchQueriesOn();
    // Values that would show if they survived: the payment must carry the gateway's 2.5 and 0.75
    // instead, for a total of 10 + 2.5 + 0.75 = 13.25.
    transaction.order.shippingAmount = transaction.order.taxAmount = 99;
    AddItem(transaction, 10);
    ASSERT_EQ(GatewayTransaction_Process(transaction), 1) << transaction.errorMessage;

    const auto visits = gateway.Visits();
    ASSERT_EQ(visits.size(), 3U);
    const GatewayFields shipping = {{"module", "shipping"}, {"CF", "store"},  {"state", "NY"},
                                    {"total", 0.0F},        {"items", 3},     {"weight", 1.5F},
                                    {"carrier", 4},         {"country", "US"}};
    // The tax query's total is 12.5, the items plus the shipping just fetched, so it can't be sent
    // before the shipping answer is in. The shipping query itself carries a total of zero.
    const GatewayFields tax = {
        {"module", "tax"}, {"CF", "store"}, {"state", "CA"}, {"zip", "90210"}, {"total", 12.5F}};
    EXPECT_EQ(visits[0].fields, shipping);
    EXPECT_EQ(visits[1].fields, tax);
    EXPECT_EQ(visits[2].Number("shipping"), 2.5);
    EXPECT_EQ(visits[2].Number("tax"), 0.75);
    EXPECT_EQ(visits[2].Number("TOTAL"), 13.25);
}

TEST_F(Driver, AnAmountThatAQueryBringsBackIsCheckedAsTheCallersAre) {
    const std::pair<GatewayFields, std::string> answers[] = {
        {{{"SHIPPING", -12.5F}}, "CC-4045: The shipping must be zero or more, not -12.50."},
        {{{"TAX", -20.0F}}, "CC-4045: The tax must be zero or more, not -20.00."},
        {{{"TAX", 131060.0F}}, "CC-4016: The total must be at most 131071.99, not 131072.50."},
    };
    for (const auto& [answer, message] : answers) {
        SwitchQueriesOn();
        AddItem(transaction, 10);
        // The empty step is used up by the shipping visit, which gets the usual answer, so the
        // scripted tax reaches the second visit.
        if (answer[0].name == "TAX") gateway.Script({});
        gateway.Answer(answer);
        EXPECT_EQ(GatewayTransaction_Process(transaction), 0);
        EXPECT_EQ(transaction.errorMessage, message);
        for (const GatewayVisit& visit : gateway.Visits()) {
            EXPECT_NE(visit.Text("module"), "payment") << message;
        }
        // Without a fresh sale the next round would add a second item of 10 and change the totals
        // in the messages.
        StartSale(transaction);
    }
}

TEST_F(Driver, AFailedQueryStopsThePayment) {
    SwitchQueriesOn();
    AddItem(transaction, 10);
    gateway.Refuse(2602);
    EXPECT_EQ(GatewayTransaction_Process(transaction), 0);
    EXPECT_EQ(transaction.errorMessage, "CC-2602: Unable to open shipping configuration file.");
    EXPECT_EQ(gateway.Visits().size(), 1U);

    gateway.Script({});
    gateway.Refuse(5002);
    // The same transaction is processed again without a reset: a failed query leaves its item and
    // settings usable. The two visits counted below are the shipping and tax queries of this
    // second attempt.
    EXPECT_EQ(GatewayTransaction_Process(transaction), 0);
    EXPECT_EQ(transaction.errorMessage, "CC-5002: Invalid tax zipcode.");
    EXPECT_EQ(gateway.Visits().size(), 2U);
}

// A template because the card's texts have a different type from the others. The text is a
// reference, so assigning through a const Limit still changes the fixture's transaction.
template <typename Text>
struct Limit {
    Text& text;
    size_t longest;
    bool required;
    std::string code;
};

TEST_F(Driver, ChecksEachTextAtItsLimits) {
    const Limit<WipedText> cardLimits[] = {
        {transaction.order.cardNumber, 23, true, "4004"},
        {transaction.order.expiryMonth, 4, true, "4005"},
        {transaction.order.expiryYear, 4, true, "4006"},
    };
    const Limit<std::string> limits[] = {
        {transaction.order.ip, 19, false, "4042"},
        {transaction.order.id, 99, false, "4040"},
        {transaction.order.email, 79, false, "4003"},
        {transaction.account.keyFilePath, 1023, true, "3002"},
        {transaction.account.host, 39, true, "3003"},
        {transaction.shippingQuery.country, 2, true, "6003"},
        {transaction.shippingQuery.state, 2, true, "6004"},
        {transaction.taxQuery.state, 2, true, "5003"},
        {transaction.taxQuery.zip, 5, true, "5002"},
    };
    SwitchQueriesOn();
    AddItem(transaction, 1);
    // Gives the four digits after "CC-", so "CC-4005: ..." becomes 4005, or an empty text if the
    // request is valid.
    const auto refusal = [&] {
        return GatewayTransaction_Validate(transaction) ? ""
                                                        : transaction.errorMessage.substr(3, 4);
    };
    // The longest allowed text comes last on purpose: it leaves the field valid, so the next limit
    // is tested on a request with no other error.
    const auto expectRefusalsAt = [&](const auto& limit) {
        limit.text = "";
        EXPECT_EQ(refusal(), limit.required ? limit.code : "");
        limit.text = OfLength(limit.longest + 1);
        EXPECT_EQ(refusal(), limit.code);
        limit.text = OfLength(limit.longest);
        EXPECT_EQ(refusal(), "") << limit.code;
    };
    for (const auto& limit : cardLimits) expectRefusalsAt(limit);
    for (const auto& limit : limits) expectRefusalsAt(limit);
}

TEST_F(Driver, ARefusedRequestIsNotSent) {
    // Adding or subtracting 65536 gives a number that would turn back into the valid port if cut
    // to 16 bits, so the check has to see the full value.
    const std::string badPort = "CC-3004: Request port numuber must be supplied.";
    // Each change spoils one valid sale holding a single item of 1. Hence a tax of 131071 totals
    // 131072.00, one cent over the limit. NAN has a case because a plain test for less than zero
    // is false for it.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { StartSale(transaction); }, "CC-7008: At least, one item must be supplied."},
        {[&] { transaction.account.storeName = ""; },
         "CC-3001: Request configuration filename must be supplied."},
        {[&] { transaction.order.chargeType = 4; },
         "CC-4011: Order charge type specified is not valid."},
        {[&] { transaction.order.expiryMonth = "13"; },
         "CC-4005: Invalid credit card expiration month."},
        {[&] { transaction.account.port = 32768; }, badPort},
        {[&] { transaction.account.port += 65536; }, badPort},
        {[&] { transaction.account.port -= 65536; }, badPort},
        {[&] { transaction.order.shippingAmount = -0.01F; },
         "CC-4045: The shipping must be zero or more, not -0.01."},
        {[&] { transaction.order.taxAmount = NAN; },
         "CC-4045: The tax must be zero or more, not nan."},
        {[&] { transaction.order.taxAmount = 131071; },
         "CC-4016: The total must be at most 131071.99, not 131072.00."},
        {[&] { AddItem(transaction, 131071.5F); },
         "CC-4016: The total must be at most 131071.99, not 131072.50."},
    };
    for (const auto& [spoil, message] : cases) {
        StartSale(transaction);
        AddItem(transaction, 1);
        spoil();
        EXPECT_EQ(GatewayTransaction_Process(transaction), 0);
        EXPECT_EQ(transaction.errorMessage, message);
    }
    EXPECT_TRUE(gateway.Visits().empty());
}

TEST_F(Driver, ChecksItems) {
    // The first row has the longest texts that are accepted, and later rows go one past a limit or
    // leave out something required. Software may be empty with ESD type 0 but not with type 1.
    const struct {
        size_t id, description, softFile;
        int esdType;
        size_t serial;
        std::string message;
    } cases[] = {
        {253, 253, 253, 2, 79, ""},
        {0, 1, 0, 0, 0, "CC-7001: Item identifier must be supplied."},
        {254, 1, 0, 0, 0, "CC-7001: Item identifier must be supplied."},
        {1, 254, 0, 0, 0, "CC-7002 :Item description must be supplied."},
        {1, 1, 1, 3, 0, "CC-7005: Item ESD type is not valid."},
        {1, 1, 0, 1, 0, "CC-7006: Item software must be supplied."},
        {1, 1, 254, 0, 0, "CC-7006: Item software must be supplied."},
        {1, 1, 0, 0, 80, "CC-7009: Item serial must be supplied."},
    };
    for (const auto& item : cases) {
        // A reset is enough here, since adding an item checks neither account nor card. It also
        // clears the previous row's error.
        GatewayTransaction_Reset(transaction);
        const int added = GatewayTransaction_AddItem(
            transaction, OfLength(item.id), OfLength(item.description), 1, 1,
            OfLength(item.softFile), item.esdType, OfLength(item.serial));
        EXPECT_EQ(added, item.message.empty());
        EXPECT_EQ(transaction.errorMessage, item.message);
    }

    for (const float price : {0.0F, -1.0F, NAN}) {
        EXPECT_EQ(AddItem(transaction, price), 0);
        EXPECT_EQ(transaction.errorMessage, "CC-7003: The amount must be above zero, not " +
                                                Text_WithTwoDecimals(price) + ".");
    }

    // All 25 fit only if the refused items above took no place in the list.
    for (int i = 0; i < 25; ++i) ASSERT_EQ(AddItem(transaction, 1), 1);
    EXPECT_EQ(AddItem(transaction, 1), 0);
    EXPECT_EQ(transaction.errorMessage, "CC-4013: Number of items exceeds precompiled limit.");
}

TEST_F(Driver, HasWordsForUnknownCodesAndRecords) {
    // An unknown code of the driver's own keeps its number in the message, while an unknown
    // library code, below, is shown as 0000.
    GatewayTransaction_SetOwnError(transaction, 4003);
    EXPECT_EQ(transaction.errorMessage, "CC-4003: PS_Unspecified error.");
    GatewayTransaction_SetLibraryError(transaction, 7);
    EXPECT_EQ(transaction.errorMessage, "CC-0000: Unknown Error.");
}

TEST(DriverMemory, AMissingRecordFailsTheRequestAndLeaksNothing) {
    // The transaction lives inside the callback, so each round builds and destroys its own, even
    // when it returns early.
    FailEachAllocationInTurn([](const HeapProbe& heap) {
        GatewayTransaction transaction;
        try {
            StartSale(transaction);
        } catch (const std::bad_alloc&) {
            return;  // the card's texts share this heap, and throw as any text does without it
        }
        // The chain stops at the first step that fails, so no later step runs on a half-built
        // request.
        const bool ready = AddItem(transaction, 1) && GatewayTransaction_CopyFields(transaction) &&
                           GatewayTransaction_AttachConnection(transaction);
        // Past StartSale, a failed allocation must surface as a zero result with an error text,
        // not as an exception, and a round without one must leave no error.
        EXPECT_EQ(ready, !heap.HasFailed());
        EXPECT_EQ(transaction.errorMessage.starts_with("CC-"), !ready);
    });
}

}  // namespace
