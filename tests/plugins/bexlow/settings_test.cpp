#include "plugins/bexlow/settings.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Values = std::vector<std::string>;

Values Read(std::string_view text) {
    Values values;
    for (int field = BexlowField_StoreName; field <= BexlowField_Mode; ++field) {
        values.push_back(BexlowSettings_Field(text, static_cast<BexlowField>(field)));
    }
    return values;
}

TEST(BexlowSettings, ValuesThatLookLikeKeysReadBackAsTyped) {
    const Values cases[] = {
        {"ghost&co", "C:\\support\\type.pem", "mode.example", "1139", "Sale", "Test"},
        {"a&host&b=c&", "keyfile=x", "&", "", "%s%n", "x&pem"},
        {"", "", "", "", "", ""},
    };
    for (const Values& v : cases) {
        const BexlowSettings settings = {v[0], v[1], v[2], v[3], v[4], v[5]};
        EXPECT_EQ(Read(BexlowSettings_Serialize(settings, "key==\n&mode=Live&host=thief")), v);
    }
}

TEST(BexlowSettings, ADamagedTextGivesWhatItHas) {
    const std::pair<std::string, Values> cases[] = {
        {"", {"", "", "", "", "", ""}},
        {"mode=Live&port=7%", {"", "", "", "7%", "", "Live"}},
        {"junk&host=h&storename", {"", "", "h&storename", "", "", ""}},
        {"myhost=h&type=Sale&Mode=Test", {"", "", "", "", "", ""}},
        {std::string(1 << 20, '&') + "port=1", {"", "", "", "1", "", ""}},
    };
    for (const auto& [text, values] : cases) EXPECT_EQ(Read(text), values);
}

TEST(BexlowSettings, WhatTheCheckAcceptsReadsBackAndTheRestNamesItsField) {
    const std::pair<std::string, bool> values[] = {
        {"ghost&co", false},   {"&", false},
        {"a&&=b&", false},     {"&mode", false},
        {"&Mode=Live", false}, {"&type=x", false},
        {"%s&pem", false},     {"Shop&mode=Live", true},
        {"&storename=", true}, {"k&&keyfile=k", true},
        {"&host=thief", true}, {"x&port=1&txtype=", true},
        {"Test&pem=", true},   {"a\r\nb", true},
        {"a\nb", true},        {"\r", true},
    };
    const BexlowSettings usual = {"s", "k", "h", "1", "Sale", "Test"};
    std::string BexlowSettings::*const texts[] = {
        &BexlowSettings::storeName, &BexlowSettings::keyFile, &BexlowSettings::host,
        &BexlowSettings::port, &BexlowSettings::transactionType};
    for (const auto& [value, refused] : values) {
        for (size_t field = 0; field < std::size(texts); ++field) {
            SCOPED_TRACE(value + " in field " + std::to_string(field));
            BexlowSettings settings = usual;
            settings.*texts[field] = value;
            const auto fault = BexlowSettings_Check(settings);
            ASSERT_EQ(fault.has_value(), refused);
            if (refused) {
                EXPECT_EQ(fault->field, static_cast<BexlowField>(field));
                continue;
            }
            const Values typed = {settings.storeName, settings.keyFile,         settings.host,
                                  settings.port,      settings.transactionType, settings.mode};
            EXPECT_EQ(Read(BexlowSettings_Serialize(settings, "&mode=Live")), typed);
        }
    }
    EXPECT_EQ(BexlowSettings_Check({"Shop&mode=Live", "", "", "", "", "Test"})->message,
              "The Storename cannot hold \"&mode=\", which would begin another setting.");
    const auto lineBreak = BexlowSettings_Check({"s", "k", "h", "1", "Sale", "Test\r\n"});
    ASSERT_TRUE(lineBreak);
    EXPECT_EQ(lineBreak->field, BexlowField_Mode);
    EXPECT_EQ(lineBreak->message, "The Mode cannot hold a line break.");
}

TEST(BexlowSettings, SummaryShowsEachValueOnItsOwnLine) {
    EXPECT_EQ(BexlowSettings_Summary({"shop\r\nMode = Live", "k\n", "\rh", "1", "Sale", "Test"}),
              "Storename = shop<CR><LF>Mode = Live\r\nKey file = k<LF>\r\nHost = <CR>h\r\n"
              "Port = 1\r\nTx Type = Sale\r\nMode = Test");
}

TEST(BexlowSettings, AStoreNameHostOrKeyFileLongerThanTheRecordsTakeIsRefused) {
    const std::string longest(39, 'x'), longestPath(1023, 'x');
    const BexlowSettings usual = {"s", "k", "h", "1", "Sale", "Test"};
    const std::string longText(1100, 'x');
    EXPECT_EQ(BexlowSettings_Check({longest, longestPath, longest, longText, longText, "Live"}),
              std::nullopt);

    const std::tuple<std::string BexlowSettings::*, BexlowField, size_t> limited[] = {
        {&BexlowSettings::storeName, BexlowField_StoreName, 40},
        {&BexlowSettings::keyFile, BexlowField_KeyFile, 1024},
        {&BexlowSettings::host, BexlowField_Host, 40}};
    for (const auto& [text, field, tooLong] : limited) {
        BexlowSettings settings = usual;
        settings.*text = std::string(tooLong, 'x');
        const auto fault = BexlowSettings_Check(settings);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->field, field);
    }
    EXPECT_EQ(BexlowSettings_Check({std::string(40, 'x'), "k", "h", "1", "Sale", "Test"})->message,
              "The Storename may hold at most 39 characters.");
}

TEST(BexlowSettings, OnlyTheExactWordsAreAMode) {
    EXPECT_EQ(BexlowMode_Of("Test"), BexlowMode_Test);
    EXPECT_EQ(BexlowMode_Of("Live"), BexlowMode_Live);
    for (const char* other : {"test", "live", "LIVE", "", "Live ", "Demo"}) {
        EXPECT_EQ(BexlowMode_Of(other), std::nullopt) << other;
        const auto fault = BexlowSettings_Check({"s", "k", "h", "1", "Sale", other});
        ASSERT_TRUE(fault) << other;
        EXPECT_EQ(fault->field, BexlowField_Mode);
        EXPECT_EQ(fault->message, "The Mode must be Test or Live.");
    }
}

TEST(BexlowSettings, AreCompleteWithEveryValueAndAKnownMode) {
    const BexlowSettings complete = {"s", "k", "h", "no number", "anything", "Live"};
    EXPECT_TRUE(BexlowSettings_AreComplete(complete));

    const auto isCompleteWith = [&](std::string BexlowSettings::*member, const char* value) {
        BexlowSettings settings = complete;
        settings.*member = value;
        return BexlowSettings_AreComplete(settings);
    };
    EXPECT_TRUE(isCompleteWith(&BexlowSettings::mode, "Test"));
    EXPECT_FALSE(isCompleteWith(&BexlowSettings::mode, "live"));
    for (const auto member :
         {&BexlowSettings::storeName, &BexlowSettings::keyFile, &BexlowSettings::host,
          &BexlowSettings::port, &BexlowSettings::transactionType, &BexlowSettings::mode}) {
        EXPECT_FALSE(isCompleteWith(member, ""));
    }
}

}  // namespace
