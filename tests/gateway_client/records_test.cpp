// Ids and codes are written as numbers here, because callers and the gateway know them as numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/memory.h"
#include "tests/gateway_client/fixture.h"
#include "tests/support/allocation_sweep.h"

namespace {

TEST(FieldText, IsCleanedTrimmedAndCut) {
    const struct {
        std::string source;
        size_t size;
        std::string stored;
        int code;
    } cases[] = {
        {" a%b' ", 10, "a b", 1},
        {"a\x01\x1F\x7F!b", 10, "a   !b", 1},
        {" \t\r\n%'", 10, "", 1},
        {"", 10, "", 1},
        {"\x80 \xFF ", 10, "\x80 \xFF", 1},
        {"  abc  ", 4, "abc", 1},
        {"ab cd", 4, "ab ", 2002},
        {std::string(1500, 'x'), 1024, std::string(1023, 'x'), 1},
        {std::string(1022, ' ') + "ab", 10, "a", 1},
    };
    for (const auto& test : cases) {
        std::vector<char> field(test.size, '?');
        EXPECT_EQ(Field_CopyIn(field.data(), test.source.c_str(), test.size), test.code);
        EXPECT_EQ(field.data(), test.stored);
    }

    char field[4] = "old";
    EXPECT_EQ(Field_CopyIn(field, nullptr, sizeof field), 1);
    EXPECT_STREQ(field, "");
    EXPECT_EQ(Field_Sanitize(field), 0);
}

TEST(Records, NullAndMissingMemoryGiveZero) {
    char text[4];
    EXPECT_FALSE(Order_Create(nullptr) || Order_Destroy(nullptr) || Record_Free(nullptr) ||
                 Order_SetField(nullptr, 0, "") || Order_GetField(nullptr, 26, text, 4) ||
                 Order_SetConnection(nullptr, nullptr) || Order_GetLastError(nullptr) ||
                 Order_Process(nullptr) || Connection_SetField(nullptr, 0, ""));

    FailEachAllocationInTurn([](const HeapProbe& heap) {
        ConnectionRecord* connection = nullptr;
        const int created = Connection_Create(&connection);
        EXPECT_EQ(created, !heap.HasFailed());
        EXPECT_TRUE(created ? connection->port == 1139 : !connection);
        Record_Free(connection);
    });
}

TEST_F(OrderTest, EachTextFieldHoldsItsOwnLength) {
    std::map<int, size_t> lengths = {{0, 99}, {3, 4},  {16, 4},  {25, 253}, {27, 79}, {28, 23},
                                     {29, 2}, {30, 2}, {33, 11}, {35, 9},   {36, 19}};
    for (int id = 0; id <= 20; ++id) lengths.emplace(id, 253);

    const auto filling = [](int id, size_t length) { return std::string(length, 'A' + id); };
    for (const auto& [id, length] : lengths) {
        EXPECT_EQ(SetText(id, filling(id, length + 1)), 0) << id;
    }
    EXPECT_EQ(LastResult(), 2002);
    for (const auto& [id, length] : lengths) EXPECT_EQ(Text(id), filling(id, length));
}

TEST_F(OrderTest, CallingErrorsStayUntilAnotherCodeIsStored) {
    char text[5];
    EXPECT_EQ(Order_GetField(order_, OrderField_CardNumber, text, sizeof text), 0);
    EXPECT_STREQ(text, "4111");
    EXPECT_EQ(SetText(OrderField_Phone, "1"), 1);
    EXPECT_EQ(Number<int>(26), 25);
    EXPECT_EQ(LastResult(), 2002);

    for (const int id : {-1, 26, static_cast<int>(OrderField_Status), 49}) {
        EXPECT_EQ(Order_SetField(order_, id, nullptr), 0);
        EXPECT_EQ(LastResult(), 2005);
        EXPECT_EQ(SetText(id, "APPROVED"), 0);
        EXPECT_EQ(LastResult(), 2006);
    }
    EXPECT_EQ(Order_GetField(order_, 26, nullptr, 0), 0);
    EXPECT_EQ(LastResult(), 2005);
    EXPECT_EQ(Connection_SetField(connection_, 2, "x"), 0);
    EXPECT_EQ(connection_->lastResult, 2006);

    EXPECT_EQ(Order_SetConnection(order_, nullptr), 0);
    EXPECT_EQ(LastResult(), 3005);
    EXPECT_EQ(Order_SetConnection(order_, connection_), 1);
    EXPECT_EQ(LastResult(), 1);
}

TEST_F(OrderTest, AnInvalidConnectionIsReportedButAttached) {
    const std::pair<uint16_t, int> ports[] = {{1, 1}, {32767, 1}, {0, 3004}, {32768, 3004}};
    for (const auto& [port, code] : ports) {
        Connection_SetField(connection_, 4, &port);
        EXPECT_EQ(Connection_Validate(connection_), code) << port;
    }
    for (const auto& [id, code] : {std::pair(3, 3003), {1, 3002}, {0, 3001}}) {
        order_->connection = nullptr;
        Connection_SetField(connection_, id, id == 1 ? "" : " ");
        EXPECT_EQ(Order_SetConnection(order_, connection_), 0);
        EXPECT_EQ(LastResult(), code);
        EXPECT_EQ(order_->connection, connection_);
    }
}

// Cleaned, trimmed or cut, the path could name another file.
TEST_F(OrderTest, TheKeyFilePathIsKeptAsItCameOrNotAtAll) {
    const std::string longest = "C:\\" + std::string(1020, 'k');
    const std::pair<std::string, bool> paths[] = {
        {"C:\\O'Brien\\100%\\merchant.pem", true},
        {" C:\\a\t\x01.pem ", true},
        {longest, true},
        {longest + "x", false},
    };
    for (const auto& [path, kept] : paths) {
        EXPECT_EQ(Connection_SetField(connection_, 1, path.c_str()), kept);
        EXPECT_EQ(connection_->keyFilePath, kept ? path : "");
        EXPECT_EQ(Connection_Validate(connection_), kept ? 1 : 3002);
    }
    EXPECT_EQ(connection_->lastResult, 2002);
}

TEST_F(OrderTest, ValidationGivesTheFirstFault) {
    const struct {
        size_t digits;
        const char* month;
        const char* year;
        int chargeType;
        int resultType;
        int code;
    } cases[] = {
        {13, "1", "00", 0, 0, 1},    {19, "12", "xx", 1, 3, 1},   {0, "", "", 0, 4, 4004},
        {12, "", "", 1, 0, 4018},    {20, "", "", 0, 0, 4017},    {16, "", "", 0, 0, 4005},
        {16, "00", "1", 0, 0, 4005}, {16, "13", "1", 0, 0, 4005}, {16, "ab", "1", 0, 0, 4005},
        {16, "-1", "1", 0, 0, 4005}, {16, "5x", "", 0, 0, 4006},  {0, "", "", 2, 0, 1},
        {0, "", "", 3, 0, 1},        {0, "", "", 4, 4, 4011},     {0, "", "", -1, 0, 4011},
        {0, "", "", 2, 4, 4012},     {0, "", "", 2, -1, 4012},
    };
    for (const auto& test : cases) {
        SetText(OrderField_CardNumber, std::string(test.digits, '4'));
        SetText(OrderField_ExpiryMonth, test.month);
        SetText(OrderField_ExpiryYear, test.year);
        SetNumber(OrderField_ChargeType, test.chargeType);
        SetNumber(OrderField_ResultType, test.resultType);
        EXPECT_EQ(Order_Validate(order_), test.code) << "case " << &test - cases;
    }
}

TEST(ErrorTable, DescribesTheFirstRowOfACodeWithinTheRoom) {
    EXPECT_EQ(Described(4018), "CC-4018: Order credit card number is too short.");
    EXPECT_EQ(Described(2203), "CC-2203: Server unable to encode client reponse. ");

    char text[10];
    EXPECT_EQ(Error_Describe(2002, text, sizeof text), 1);
    EXPECT_STREQ(text, "CC-2002: ");
    EXPECT_EQ(Error_Describe(2002, text, 0), 0);
    EXPECT_EQ(Error_Describe(9999, text, sizeof text), 0);
    EXPECT_EQ(Described(9999), "CC-0000: Unknown Error.");
}

TEST(FraudFlags, AreListedInTheTablesOrderAfterTheGatewaysText) {
    const auto describe = [](uint32_t flags, const char* text) {
        const MemPtr<char[]> described(Fraud_DescribeFlags(flags, text));
        return std::string(described ? described.get() : "none");
    };
    EXPECT_EQ(describe(0x400108, "Hm. "),
              "Hm. Name must be filled in.\nCredit Card Number must be filled in.\n"
              "Duplicate transaction.\n");
    EXPECT_EQ(describe(0x40, "Hm."), "Hm.");
    EXPECT_EQ(describe(0xFFA000C0, nullptr), "none");
    EXPECT_EQ(describe(0, "Hm."), "none");
    EXPECT_EQ(std::ranges::count(describe(UINT32_MAX, nullptr), '\n'), 20);
}

}  // namespace
