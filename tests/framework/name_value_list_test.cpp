#include "framework/name_value_list.h"

#include <gtest/gtest.h>

#include "framework/url_escape.h"
#include "tests/support/heap_probe.h"

namespace {

std::string Shown(const NameValueList& list) {
    std::string text;
    for (const auto& pair : list.pairs) text += "(" + pair.name + "," + pair.value + ")";
    return text;
}

TEST(NameValueList, ReadsEveryShapeOfText) {
    const struct {
        std::string_view text;
        bool read;
        const char* pairs;
    } cases[] = {
        {"", true, "(,)"},
        {"a=1&&b=2&", true, "(a,1)(,)(b,2)(,)"},
        {"a&=x&a=b=c", true, "(a,)(,x)(a,bc)"},
        {"a=1\n\xFF\r\nb=2", true, "(a,1\n\xFF)"},
        {"a=1\r", false, ""},
        {"x=0&a=1\rb", false, "(x,0)"},
        {"a%3Db=x%26y%0D", true, "(a=b,x&y\r)"},
        {"n=%4a%4A+", true, "(n,JJ+)"},
        {"a%00b=x%00y", true, "(a,x)"},
        {{"a=1\0&b=2", 8}, true, "(a,1)"},
        {"a=%&b=%4&c=%", true, "(a,%)(b,%4)(c,%)"},
        {"a=%zz%\xC1\xC1", true, "(a,S\xA1)"},
    };
    NameValueList list;
    for (const auto& [text, read, pairs] : cases) {
        EXPECT_EQ(NameValueList_Parse(list, text), read) << text;
        EXPECT_EQ(Shown(list), pairs);
    }
}

TEST(NameValueList, WritesATextThatReadsBackPairForPair) {
    std::string everyByte;
    for (int code = 1; code < 256; ++code) everyByte += static_cast<char>(code);
    NameValueList list;
    NameValueList_Add(list, "", "");
    NameValueList_Add(list, "b", "x y+\x01\x7F\xE9");

    WipedText text = "stale";
    NameValueList_Serialize(list, text);
    EXPECT_EQ(text, "=&b=x%20y+%01%7F%E9");

    NameValueList_Add(list, everyByte, everyByte);
    NameValueList_Serialize(list, text);
    NameValueList again;
    ASSERT_TRUE(NameValueList_Parse(again, text));
    EXPECT_EQ(Shown(again), Shown(list));
    EXPECT_EQ(UrlEscape(everyByte).size(), 69 + 3 * (255 - 69u));
}

TEST(NameValueList, FindsWholeNamesFromTheEnd) {
    NameValueList list;
    NameValueList_Parse(list, "k=1&key=x&k=2&K=y");
    std::string value;
    EXPECT_TRUE(NameValueList_Get(list, "k", value));
    EXPECT_EQ(value, "2");
    EXPECT_TRUE(NameValueList_FindNth(list, "k", 1, value));
    EXPECT_FALSE(NameValueList_FindNth(list, "k", 2, value));
    EXPECT_FALSE(NameValueList_Get(list, "Key", value));
    EXPECT_EQ(value, "1");
}

TEST(NameValueList, LeavesNoKeyTextInFreedMemory) {
    HeapProbe heap;
    size_t released = 0;
    heap.onRelease = [&](ByteView block) {
        released += block.size();
        EXPECT_EQ(Bytes_AsText(block).find("KKKK"), std::string_view::npos);
    };
    {
        NameValueList list;
        NameValueList_Parse(list, "pem=" + std::string(2048, 'K'));
    }
    EXPECT_GT(released, 2048u);
    EXPECT_EQ(heap.liveBlocks, 0);
}

}  // namespace
