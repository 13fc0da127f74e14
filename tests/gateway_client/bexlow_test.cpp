// What only the Bexlow variant does.
#include <gtest/gtest.h>

#include "tests/gateway_client/fixture.h"

namespace {

static_assert(OrderField_AnswerTime == 40 && OrderField_GatewayReference == 44 &&
              OrderField_DeclineText == 45 && OrderField_FraudFlags == 46);

using Bexlow = ClearGatewayTest;

TEST_F(Bexlow, SendsNoEmptyTextsAndDoublePrecisionInAVersion9Frame) {
    SetNumber(OrderField_Total, 1234567.89);
    ASSERT_EQ(ProcessWithAnswer({{"OTHER", 1.0}, {"APPROVAL", "Y"}}), 1);
    EXPECT_EQ(Text(OrderField_Status), "APPROVED");

    const GatewayVisit visit = gateway_.OnlyVisit();
    EXPECT_EQ(visit.header.substr(0, 16), "53534c5303090000");
    EXPECT_EQ(visit.Value("TOTAL"), GatewayValue(1234567.89));
    EXPECT_EQ(visit.fields.size(), 13U);
}

TEST_F(Bexlow, SendsTheSwitchFieldsWithAnAuthorizationOnly) {
    for (const int id : {37, 38, 39}) {
        SetText(id, "123456");
        char text[8];
        EXPECT_EQ(Order_GetField(order_, id, text, sizeof text), 0);
        EXPECT_EQ(LastResult(), 2006);
    }
    const auto lastFields = [&](int chargeType, size_t count) {
        SetNumber(OrderField_ChargeType, chargeType);
        EXPECT_EQ(Process(), 1);
        const GatewayFields fields = gateway_.OnlyVisit().fields;
        return GatewayFields(fields.end() - std::min(count, fields.size()), fields.end());
    };
    GatewayFields expected = {
        {"nitems", 0}, {"merctype", "1"}, {"switchdate", "1234"}, {"switchissue", "12"}};
    EXPECT_EQ(lastFields(1, 4), expected);
    expected.resize(2);
    EXPECT_EQ(lastFields(2, 2), expected);
    EXPECT_EQ(lastFields(9, 2), expected);
}

TEST_F(Bexlow, CutsTwoMorePartsFromTheApproval) {
    // One order throughout: a part that an answer does not reach keeps its value.
    const struct {
        const char* approval;
        const char* part;
        const char* rest;
    } answers[] = {
        {"Y:ABCDEF123:P1:P2:P3:REST:MORE", "P3", "REST:MORE"},
        {"YABCDEF123:P1:P2:Q3:OTHER", "P3", "REST:MORE"},
        {"Y:ABCDEF123:P1:P2:0123456789", "012345678", "REST:MORE"},
        {"Y:ABCDEF123:P1", "", "REST:MORE"},
        {"Y:ABCDEF:::P3:", "P3", ""},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.approval);
        EXPECT_EQ(ProcessWithAnswer({{"APPROVAL", answer.approval}}), 1);
        EXPECT_EQ(Text(47), answer.part);
        EXPECT_EQ(Text(48), answer.rest);
    }
}

TEST_F(Bexlow, KnowsMoreOfTheGatewaysCodes) {
    gateway_.Refuse(4049);
    EXPECT_EQ(Described(Process()), "CC-4049: No post autorization has been run to void.");
}

}  // namespace
