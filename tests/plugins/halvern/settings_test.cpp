#include "plugins/halvern/settings.h"

#include <gtest/gtest.h>

#include "plugins/halvern/build_settings.h"

namespace {

const std::string kComplete =
    "Halvern_Configfile=Main&Halvern_KeyFile_Path=C%3A%5Ck.pem&Halvern_Host=h&Halvern_Port=1139&"
    "Halvern_ChargeType=Yes&Halvern_Result=No";

std::string Changed(std::string_view from, std::string_view to) {
    return std::string(kComplete).replace(kComplete.find(from), from.size(), to);
}

std::string Values(std::string_view text) {
    return HalvernSettings_Summary("%s|%s|%s|%s|%s|%s", text);
}

HalvernSettings ForEditing(std::string_view text) {
    NameValueList list;
    HalvernSettings_Parse(list, text);
    return HalvernSettings_ForEditing(list);
}

TEST(HalvernSettings, AreSixEscapedPairsAndThenTheKeyTextAsItIs) {
    NameValueList list;
    NameValueList_Add(list, "stale", "pair");
    HalvernSettings_ToList({"Main", "C:\\k.pem", "h", "1139", true, false}, list);
    EXPECT_EQ(std::string(HalvernSettings_Serialize(list, "a+b==\n%s")),
              kComplete + "&Halvern_KeyFile=a+b==\n%s");
}

TEST(HalvernSettings, KeyTextCannotChangeASetting) {
    EXPECT_EQ(Values(kComplete + "&Halvern_KeyFile=x&Halvern_Host=thief&Halvern_Result=Yes"),
              "Main|C:\\k.pem|h|1139|Yes|No");
}

TEST(HalvernSettings, SummaryShowsWhatCanBeRead) {
    EXPECT_EQ(Values(""), "|||||");
    EXPECT_EQ(Values("Halvern_Host=%25s%25n&Halvern_Result=maybe%"), "||%s%n|||maybe%");
    EXPECT_EQ(Values(kComplete + "&Halvern_KeyFile=a\rb"), "Main|C:\\k.pem|h|1139|Yes|No");
    EXPECT_EQ(
        Values("Halvern_Configfile=A%0D%0AHost%3A%20evil&Halvern_Port=%0A&Halvern_Result=%0D"),
        "A<CR><LF>Host: evil|||<LF>||<CR>");
}

TEST(HalvernSettings, Completeness) {
    const std::pair<std::string, bool> cases[] = {
        {kComplete, true},
        {kComplete + "&Halvern_KeyFile=a\nb==", true},
        {Changed("=h&Halvern_Port=1139", "=&Halvern_Port="), true},
        {"", false},
        {Changed("Main", ""), false},
        {Changed("C%3A%5Ck.pem", ""), false},
        {Changed("&Halvern_Host=h", ""), false},
        {Changed("&Halvern_Port=1139", ""), false},
        {Changed("Yes", "yes"), false},
        {Changed("=No", "=Not"), false},
        {Changed("&Halvern_Result=No", ""), false},
        {kComplete + "&Halvern_KeyFile=a\rb", true},
        {kComplete + "&Halvern_KeyFile=a\r", true},
        {"Halvern_Configfile=Main\r&Halvern_KeyFile=", false},
    };
    for (const auto& [text, complete] : cases) {
        EXPECT_EQ(HalvernSettings_AreComplete(text), complete) << text;
    }
}

TEST(HalvernSettings, TextsStartFromTheDefaultsOnlyWithoutAStoreName) {
    const HalvernSettings unnamed = ForEditing(Changed("Main", "") + "&Halvern_Port=7");
    EXPECT_EQ(unnamed.keyFilePath, "");
    EXPECT_EQ(unnamed.host, HALVERN_DEFAULT_HOST);
    EXPECT_EQ(unnamed.port, "1139");
    EXPECT_TRUE(unnamed.preauthorize);

    const HalvernSettings named = ForEditing("Halvern_Configfile=Main&Halvern_ChargeType=yes");
    EXPECT_EQ(named.host, "");
    EXPECT_EQ(named.port, "");
    EXPECT_FALSE(named.preauthorize);
}

}  // namespace
