#include "plugins/bexlow/settings.h"

#include <gtest/gtest.h>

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
