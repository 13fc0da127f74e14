// What only the Halvern variant does.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/gateway_client/fixture.h"
#include "tests/support/heap_probe.h"

namespace {

static_assert(OrderField_AnswerTime == 37 && OrderField_GatewayReference == 41 &&
              OrderField_DeclineText == 42 && OrderField_FraudFlags == 43);

class Halvern : public GatewayTest {
protected:
    Halvern() {
        Item_Create(&item_);
        Tax_Create(&tax_);
        Shipping_Create(&shipping_);
    }
    ~Halvern() override {
        Record_Free(item_);
        Record_Free(tax_);
        Record_Free(shipping_);
    }

    void FillItem(const char* id, const char* description, float price, int quantity, int esdType,
                  const char* softFile) {
        Item_SetField(item_, 0, id);
        Item_SetField(item_, 1, description);
        Item_SetField(item_, 2, &price);
        Item_SetField(item_, 3, &quantity);
        Item_SetField(item_, 4, softFile);
        Item_SetField(item_, 5, &esdType);
    }

    int AddItem() {
        const int added = Order_AddItem(order_, item_);
        EXPECT_EQ(added, LastResult() == GatewayCode_Ok);
        return LastResult();
    }

    ItemRecord* item_ = nullptr;
    TaxRequest* tax_ = nullptr;
    ShippingRequest* shipping_ = nullptr;
};

TEST_F(Halvern, SendsEmptyTextsAndSinglePrecisionInAVersion8Frame) {
    ASSERT_EQ(Process(), 1);
    const GatewayVisit visit = gateway_.OnlyVisit();
    EXPECT_EQ(visit.header.substr(0, 16), "53534c5303080000");
    EXPECT_EQ(visit.fields.size(), 40U);
    EXPECT_EQ(visit.Value("TOTAL"), GatewayValue(12.5F));

    EXPECT_EQ(ProcessWithAnswer({{"OTHER", 1.0}, {"APPROVAL", "Y"}}), 2503);
    SetNumber(OrderField_ChargeType, 9);
    EXPECT_EQ(Order_Validate(order_), 4011);
    EXPECT_EQ(Described(4048), "CC-0000: Unknown Error.");
}

TEST_F(Halvern, TakesUpTo25ValidItems) {
    const struct {
        const char* id;
        const char* description;
        float price;
        int quantity;
        int esdType;
        int code;
    } cases[] = {
        {"", "", 0, 0, 3, 7001},     {"i", "", 0, 0, 3, 7002},  {"i", "d", 0, 0, 3, 7003},
        {"i", "d", NAN, 1, 0, 7003}, {"i", "d", 1, 0, 3, 7004}, {"i", "d", 1, 1, 3, 7005},
        {"i", "d", 1, 1, -1, 7005},  {"i", "d", 1, 1, 1, 7006}, {"i", "d", 1, 1, 2, 7006},
    };
    for (const auto& test : cases) {
        FillItem(test.id, test.description, test.price, test.quantity, test.esdType, "");
        EXPECT_EQ(AddItem(), test.code);
    }

    FillItem("i", "d", 1, 1, 0, "");
    for (int i = 0; i < 25; ++i) ASSERT_EQ(AddItem(), 1);
    EXPECT_EQ(AddItem(), 4013);
    EXPECT_EQ(item_->itemNumber, 25);
    EXPECT_EQ(order_->itemCount, 25);
}

TEST_F(Halvern, SendsItemsAsTheyWereWhenAdded) {
    FillItem("first", "Book", 1.25, 2, 0, "");
    AddItem();
    FillItem("second", "Song", 0.5, 3, 2, "song.zip");
    Item_SetField(item_, 6, "S-1");
    item_->options[0] = {"Format", "Lossless"};
    item_->options[2] = {"After a gap", "Not sent"};
    AddItem();
    Item_Clear(item_);
    ASSERT_EQ(Process(), 1);

    GatewayFields fields = gateway_.OnlyVisit().fields;
    ASSERT_GT(fields.size(), 39U);
    fields.erase(fields.begin(), fields.begin() + 39);
    // clang-format off
    const GatewayFields expected = {
        {"nitems", 2},
        {"item_0_itemnum", 1}, {"item_0_itemid", "first"}, {"item_0_description", "Book"},
        {"item_0_price", 1.25F}, {"item_0_quantity", 2}, {"item_0_softfile", ""},
        {"item_0_esdtype", 0}, {"item_0_serial", ""}, {"item_0_noptions", 0},
        {"item_1_itemnum", 2}, {"item_1_itemid", "second"}, {"item_1_description", "Song"},
        {"item_1_price", 0.5F}, {"item_1_quantity", 3}, {"item_1_softfile", "song.zip"},
        {"item_1_esdtype", 2}, {"item_1_serial", "S-1"}, {"item_1_noptions", 0},
        {"item_1_option_0_option", "Format"}, {"item_1_option_0_choice", "Lossless"}};
    // clang-format on
    EXPECT_EQ(fields, expected);
}

TEST_F(Halvern, AnOrderOfSeveralSslRecordsArrivesWhole) {
    const std::string longest(253, 'x');
    for (int id = 0; id <= 20; ++id) SetText(id, longest);
    FillItem(longest.c_str(), longest.c_str(), 1, 1, 1, longest.c_str());
    Item_SetField(item_, 6, longest.c_str());
    for (int i = 0; i < 25; ++i) ASSERT_EQ(AddItem(), 1);

    const HeapProbe heap;
    ASSERT_EQ(Process(), 1);
    EXPECT_LT(heap.peakBytes, 256 * 1024);  // besides the caller's records
    EXPECT_EQ(gateway_.OnlyVisit().Text("item_24_softfile"), longest);
}

TEST_F(Halvern, EsdTextsComeWithAnApprovedAuthorizationOnly) {
    const GatewayFields answer = {{"APPROVAL", "Y"}, {"ESD0", "a"}, {"ESD24", "z"}, {"ESD25", "-"}};
    char** texts = nullptr;
    ASSERT_EQ(Order_GetEsdList(order_, &texts), 1);
    ProcessWithAnswer(answer);
    EXPECT_STREQ(texts[0], "a");
    EXPECT_STREQ(texts[1], nullptr);
    EXPECT_STREQ(texts[24], "z");

    SetNumber(OrderField_ChargeType, ChargeType_Credit);
    ProcessWithAnswer(answer);
    EXPECT_STREQ(texts[0], nullptr);

    ProcessWithAnswer({{"APPROVAL", "N:No funds"}});
    EXPECT_EQ(Order_Clear(order_), 1);
    EXPECT_EQ(Text(OrderField_DeclineText) + Text(OrderField_CardNumber), "");
    EXPECT_EQ(Process(), 3005);
}

TEST_F(Halvern, AsksForTheTax) {
    const auto query = [&] { return Tax_Query(tax_) ? 1 : Tax_GetLastError(tax_); };
    const auto tax = [&] {
        float value = -1;
        Tax_GetField(tax_, 3, &value, 0);
        return value;
    };
    ConnectionRecord invalid = {};
    EXPECT_EQ(Tax_SetConnection(tax_, &invalid), 0);
    EXPECT_EQ(query(), 3005);
    EXPECT_EQ(Tax_SetConnection(tax_, connection_), 1);
    EXPECT_EQ(query(), 5002);
    Tax_SetField(tax_, 1, "94107-1234");
    EXPECT_EQ(query(), 5003);
    Tax_SetField(tax_, 0, "CA");
    EXPECT_EQ(query(), 5004);
    const float total = 10;
    Tax_SetField(tax_, 2, &total);

    EXPECT_EQ(query(), 1);
    EXPECT_EQ(tax(), 0.75F);
    const GatewayFields expected = {
        {"module", "tax"}, {"CF", "store"}, {"state", "CA"}, {"zip", "94107"}, {"total", 10.0F}};
    EXPECT_EQ(gateway_.OnlyVisit().fields, expected);

    gateway_.Refuse(5005);
    gateway_.Answer({{"TAX", 1}});
    for (const int code : {5005, 2001}) {
        EXPECT_EQ(query(), code);
        EXPECT_EQ(tax(), 0);
    }
}

TEST_F(Halvern, AsksForTheShippingCharge) {
    EXPECT_EQ(Shipping_SetConnection(shipping_, connection_), 1);
    EXPECT_EQ(Shipping_Query(shipping_), 0);
    EXPECT_EQ(Shipping_GetLastError(shipping_), 6002);

    const float total = 20;
    const float weight = 1.5;
    const int items = 3;
    const int carrier = 7;
    const std::pair<int, const void*> bases[] = {{2, &total}, {3, &items}, {4, &weight}};
    for (const auto& [id, value] : bases) {
        ShippingRequest alone = {};
        Shipping_SetField(&alone, id, value);
        EXPECT_EQ(Shipping_Validate(&alone), 1);
        Shipping_SetField(shipping_, id, value);
    }
    Shipping_SetField(shipping_, 0, "US");
    Shipping_SetField(shipping_, 1, "CA");
    Shipping_SetField(shipping_, 5, &carrier);

    EXPECT_EQ(Shipping_Query(shipping_), 1);
    float charge = 0;
    Shipping_GetField(shipping_, 6, &charge, 0);
    EXPECT_EQ(charge, 2.5F);
    const GatewayFields expected = {{"module", "shipping"}, {"CF", "store"},  {"state", "CA"},
                                    {"total", 20.0F},       {"items", 3},     {"weight", 1.5F},
                                    {"carrier", 7},         {"country", "US"}};
    EXPECT_EQ(gateway_.OnlyVisit().fields, expected);
}

}  // namespace
