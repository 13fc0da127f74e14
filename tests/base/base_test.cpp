/*
 * Pins down what callers may rely on in the memory helpers, the byte reader and the byte writer.
 * The memory tests look at raw blocks, through a heap probe or in storage that outlives its
 * record, since the point is what a release leaves behind. The reader and the writer are driven
 * past their limits and have to report it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/memory.h"
#include "tests/support/heap_probe.h"
#include "tests/support/hex.h"

namespace {

TEST(Memory, ReallocationKeepsTheBytesAndLeavesNoCopy) {
    HeapProbe heap;
    std::vector<std::string> released;
    heap.onRelease = [&](ByteView block) { released.push_back(ToHex(block)); };

    void* block = Mem_Realloc(nullptr, 2);
    Mem_Copy(block, "ab", 2);
    block = Mem_Realloc(block, 3);
    EXPECT_EQ(Mem_Compare(block, "ab", 2), 0);
    // A size of zero still gives a block of one byte, so the first byte can be compared, and the
    // last release below is "00".
    block = Mem_Realloc(block, 0);
    EXPECT_EQ(Mem_Compare(block, "a", 1), 0);
    Mem_Free(block);

    EXPECT_EQ(released, (std::vector<std::string>{"0000", "000000", "00"}));
}

TEST(Memory, FailureLeavesTheOldBlockIntact) {
    HeapProbe heap(1);
    const auto block = Mem_NewArray<char>(2);
    block[0] = 'a';
    EXPECT_EQ(Mem_Realloc(block.get(), 100), nullptr);
    // The array comes zeroed, so its second byte ends the string.
    EXPECT_STREQ(block.get(), "a");
    EXPECT_EQ(Mem_NewArray<uint32_t>(SIZE_MAX / 2), nullptr);
}

// An optimised build drops plain stores to a record whose life is ending.
TEST(Memory, AWipedRecordLeavesZerosBehind) {
    using Secret = Wiped<std::array<uint8_t, 4>>;
    std::array<uint8_t, sizeof(Secret)> storage{};
    auto* secret = new (storage.data()) Secret;
    secret->fill(0xAA);
    ASSERT_EQ(ToHex(*secret), "aaaaaaaa");
    secret->~Secret();
    EXPECT_EQ(ToHex(storage), "00000000");
}

TEST(Memory, ComparesBytesAsUnsigned) {
    // As signed characters 0xF0 would be negative and sort before 0x01.
    EXPECT_EQ(Mem_Compare("a\x01", "a\xF0", 2), -1);
    EXPECT_EQ(Mem_Compare("a\xF0", "a\x01", 2), 1);
    EXPECT_EQ(Mem_Compare(nullptr, nullptr, 0), 0);
    EXPECT_TRUE(Mem_EqualInConstantTime("abc", "abc", 3));
    EXPECT_FALSE(Mem_EqualInConstantTime("abc", "abd", 3));
    EXPECT_FALSE(Mem_EqualInConstantTime("xbc", "abc", 3));
}

TEST(ByteReader, ReadsALayoutAndRefusesEveryCutOfIt) {
    const ByteVector message = FromHex("01 0203 040506 0002 aabb");
    for (size_t length = 0; length <= message.size(); ++length) {
        ByteReader reader(message.data(), length);
        // Braces evaluate in order, so the reads follow the layout. Lengths 8 and 9 hold the
        // vector's length but not both its bytes, and give an empty vector.
        const std::array<uint32_t, 3> numbers = {reader.U8(), reader.U16(), reader.U24()};
        const ByteView vector = reader.Vector16();

        ASSERT_EQ(reader.Finished(), length == message.size());
        EXPECT_EQ(ToHex(vector), reader.Ok() ? "aabb" : "");
        if (!reader.Ok()) continue;
        EXPECT_EQ(numbers, (std::array<uint32_t, 3>{0x01, 0x0203, 0x040506}));
    }
}

TEST(ByteWriter, RefusesWhatDoesNotFitTheRoomOrTheWidth) {
    std::array<uint8_t, 5> room{};
    ByteWriter writer(room);
    writer.U16(0x0102);
    writer.Vector8(FromHex("aabb"));
    EXPECT_TRUE(writer.Finished());
    writer.U8(0);
    EXPECT_FALSE(writer.Ok());
    EXPECT_EQ(ToHex(writer.Written()), "010202aabb");

    ByteWriter narrow(room);
    // There is room, but 0x10000 needs 17 bits.
    narrow.U16(0x10000);
    EXPECT_FALSE(narrow.Ok());
}

}  // namespace
