#include <gtest/gtest.h>

#include "base/memory.h"
#include "gateway_client/field_text.h"
#include "gateway_client/variant.h"
#include "gateway_client/wire/field_codec.h"
#include "tests/support/allocation_sweep.h"
#include "tests/support/hex.h"

namespace {

constexpr char kThreeFields[] =
    "81 00000003 726573 41 00000001"
    "82 00000005 544f54414c 42 41480000"
    "84 00000006 6d6f64756c65 44 00000007 7061796d656e74";

struct Message : WireBuffer {
    explicit Message(ByteView bytes = {}) : WireBuffer() {
        WireBuffer_PutBytes(this, bytes.data(), bytes.size());
    }
    ~Message() { WireBuffer_Clear(this); }

    bool Parse() { return WireBuffer_ParseFields(this, table.get()); }

    MessageTablePtr table{MessageTable_Create(nullptr)};
};

TEST(FieldCodec, WritesWholeFieldsOrNothing) {
    const int32_t integer = 1;
    const float single = 12.5;
    Message message;
    EXPECT_TRUE(WireBuffer_PutField(&message, "res", &integer, FieldType_Integer));
    EXPECT_TRUE(WireBuffer_PutField(&message, "absent", nullptr, FieldType_Text));
    EXPECT_TRUE(WireBuffer_PutField(&message, "TOTAL", &single, FieldType_Float));
    EXPECT_FALSE(WireBuffer_PutField(&message, "odd", &integer, 3));
    EXPECT_FALSE(WireBuffer_PutField(&message, nullptr, &integer, FieldType_Integer));
    EXPECT_TRUE(WireBuffer_PutField(&message, "module", "payment", FieldType_Text));
    EXPECT_EQ(ToVector({message.data, message.length}), FromHex(kThreeFields));
}

TEST(FieldCodec, ACutMessageKeepsTheFieldsBeforeTheCut) {
    const ByteVector whole = FromHex(kThreeFields);
    for (size_t length = 0; length <= whole.size(); ++length) {
        Message message(ByteView(whole).first(length));
        EXPECT_EQ(message.Parse(), length == 0 || length == 13 || length == 28 || length == 51);
        EXPECT_EQ(message.table->entryCount, (length >= 13) + (length >= 28) + (length >= 51));
    }
}

TEST(FieldCodec, JudgesMarkersAndLengthsBeforeItAllocates) {
    const struct {
        const char* hex;
        bool parses;
        int type;  // of the field "a"; 0 for none
    } cases[] = {
        {"00 00000001 61 01 00000005", true, 1},     // only the value's type bits count
        {"84 00000001 61 47 00000001 62", true, 7},  // read as a text
        {"84 00000001 61 44 00000000", true, 4},     // an empty text is a field too
        {"81 00000001 61 40 00000005", false, 0},
        {"81 00000000 41 00000005", false, 0},
        {"84 ffffffff 61", false, 0},
        {"84 00000001 61 44 ffffffff 62", false, 0},
        {"84 00000001 61 44 fffffff6 62", false, 0},
        {"84 00000001 61 44 00100000 62", false, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.hex);
        Message message(FromHex(test.hex));
        const HeapProbe heap;
        EXPECT_EQ(message.Parse(), test.parses);
        EXPECT_LT(heap.peakBytes, 100);
        int type = 0;
        MessageTable_Get(message.table.get(), "A", &type);
        EXPECT_EQ(type, test.type);
    }
}

// An empty text counts as the name's coming too.
TEST(FieldCodec, ANameThatComesAgainTakesTheNewValueAndTypeAndCountsEachTime) {
    Message message(
        FromHex("84 00000001 61 44 00000001 62  84 00000001 41 44 00000000"
                "81 00000001 41 41 000004d2"));
    ASSERT_TRUE(message.Parse());
    int type = 0;
    EXPECT_EQ(*static_cast<int32_t*>(MessageTable_Get(message.table.get(), "a", &type)), 1234);
    EXPECT_EQ(type, FieldType_Integer);
    EXPECT_EQ(message.table->entryCount, 1);
    const MessageTable& table = *message.table;
    EXPECT_EQ(MessageTable_FindEntry(&table, MessageTable_HashName("a"), "a")->timesSet, 3);
}

// A name is the bytes that came, so one with a NUL is another name; a text keeps its NULs too.
TEST(FieldCodec, TakesNamesAndTextsWithAllTheirBytes) {
    Message message(
        FromHex("84 00000003 610062 44 00000003 790078  84 00000001 61 44 00000001 6e"));
    ASSERT_TRUE(message.Parse());
    EXPECT_EQ(message.table->entryCount, 2);
    const MessageTable& table = *message.table;
    const std::string_view withNul("a\0b", 3);
    const MessageField* field =
        MessageTable_FindEntry(&table, MessageTable_HashName(withNul), withNul);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::string_view(static_cast<const char*>(field->value), field->lengths.value),
              std::string_view("y\0x", 3));
    EXPECT_STREQ(static_cast<const char*>(MessageTable_Get(&table, "A", nullptr)), "n");
}

// Names with one hash, two of which share their bucket's chain, would take seconds to store.
TEST(FieldCodec, ReadsNoFurtherThanTheFieldsThatItMayTake) {
    ASSERT_EQ(MessageTable_HashName("a~"), MessageTable_HashName("b_"));
    ByteVector bytes;
    for (uint32_t i = 0; i < 1U << 14; ++i) {
        std::string name;
        for (int pair = 0; pair < 14; ++pair) name += (i >> pair & 1) ? "b_" : "a~";
        const ByteVector field =
            FromHex("81 0000001c " + ToHex(Bytes_OfText(name)) + " 41 00000001");
        bytes.insert(bytes.end(), field.begin(), field.end());
    }
    Message message(bytes);
    bool overfull = false;
    EXPECT_FALSE(WireBuffer_ParseFields(&message, message.table.get(), 31, &overfull));
    EXPECT_TRUE(overfull);
    EXPECT_EQ(message.table->entryCount, 31);

    Message within(ByteView(bytes).first(31 * 38));
    EXPECT_TRUE(WireBuffer_ParseFields(&within, within.table.get(), 31, &overfull));
    EXPECT_FALSE(overfull);
}

TEST(WireBuffer, GrowsByDoublingOrByTheNeedAndNeverWraps) {
    Message message;
    for (const auto& [need, capacity] : {std::pair(1U, kFirstWireCapacity),
                                         {10, 2 * kFirstWireCapacity},
                                         {5000, 2 * kFirstWireCapacity + 5000}}) {
        EXPECT_TRUE(WireBuffer_Grow(&message, need));
        EXPECT_EQ(message.capacity, capacity);
    }
    EXPECT_TRUE(WireBuffer_PutU32(&message, 1));
    EXPECT_FALSE(WireBuffer_Reserve(&message, UINT32_MAX - 4));
    EXPECT_FALSE(WireBuffer_Adopt(&message, message.data, 0));
    EXPECT_EQ(message.length, 4U);
}

TEST(MessageTable, HashesSignedBytesInLowerCase) {
    EXPECT_EQ(MessageTable_HashName("Ab"), 97U * 31 + 98);
    EXPECT_EQ(MessageTable_HashName("\xFF"), UINT32_MAX);
    EXPECT_FALSE(MessageTable_NamesEqual("TIME", "times"));
}

TEST(MessageTable, TellsNamesWithTheSameHashApart) {
    ASSERT_EQ(MessageTable_HashName("a~"), MessageTable_HashName("b_"));
    const MessageTablePtr table(MessageTable_Create(nullptr));
    ASSERT_TRUE(MessageTable_Set(table.get(), Field_Duplicate("a~"), Field_Duplicate("Y"), 4));
    EXPECT_EQ(MessageTable_Get(table.get(), "b_", nullptr), nullptr);
}

TEST(MessageTable, KeepsItsEntriesWhetherOrNotItCanGrow) {
    FailEachAllocationInTurn([](const HeapProbe& heap) {
        const MessageTablePtr table(MessageTable_Create(nullptr));
        if (!table) return;

        std::vector<std::string> stored;
        for (int i = 1; i <= 16; ++i) {
            const std::string number = std::to_string(i);
            char* name = Field_Duplicate("Name" + number);
            if (name && MessageTable_Set(table.get(), name, Field_Duplicate(number), 4)) {
                stored.push_back(number);
            }
            if (!heap.HasFailed()) {
                EXPECT_EQ(table->bucketCount, i < 8 ? 10 : i < 16 ? 21 : 43);
            }
        }
        EXPECT_GE(stored.size(), 15U);
        for (const std::string& number : stored) {
            const void* value = MessageTable_Get(table.get(), ("nAME" + number).c_str(), nullptr);
            EXPECT_STREQ(static_cast<const char*>(value), number.c_str());
        }
    });
}

}  // namespace
