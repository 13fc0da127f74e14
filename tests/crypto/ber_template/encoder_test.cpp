/*
 * Builds small templates from helpers, encodes them into a buffer and compares the hex. A
 * repetition pulls its values through Next, which moves them one at a time into the current slot,
 * and the string record inside the repetition encodes that slot. Encode ties this together: it
 * sets up the values and the table of fields, and turns a failure into text, so that results and
 * errors are compared alike.
 */
#include "base/memory.h"
#include "crypto/ber_template/ber_encoder.h"
#include "crypto/ber_template/ber_template.h"
#include "crypto/object/method.h"
#include "tests/crypto/helpers.h"
#include "tests/support/allocation_sweep.h"

namespace {

using Template = std::vector<BerTemplateElement>;

// The values of a repetition, which `Next` puts into `current` one after another.
struct Values {
    std::vector<ByteVector> all;
    size_t next = 0;
    ByteItem current{};
};

// The end item stops the repetition. Since `next` is not reset, a Values serves one encoding, and
// each run makes its own.
int Next(BerEncoder* encoder, uint8_t, ByteView, void* field) {
    Values& values = *static_cast<Values*>(field);
    if (values.next == values.all.size()) return BerEncoder_AddItem(encoder, {}, BerItem_End, {});
    values.current = ByteItem_Of(values.all[values.next++]);
    return 0;
}

// Adds all the values as the pieces of one element with a high tag number.
int AddPieces(BerEncoder* encoder, uint8_t identifier, ByteView, void* field) {
    // In base 128, where the high bit says that more follows, this is 1 * 128 + 1 = 129.
    static constexpr std::array<uint8_t, 2> kTagNumber = {0x81, 0x01};
    for (const ByteVector& piece : static_cast<Values*>(field)->all) {
        RETURN_IF_ERROR(
            BerEncoder_AddItem(encoder, piece, identifier | BerItem_Continued, kTagNumber));
    }
    // Each piece promises a continuation, so an empty item without the flag has to close the
    // element.
    return BerEncoder_AddItem(encoder, {}, identifier, kTagNumber);
}

// Indices into the table of fields in Encode, so both must keep the same order.
enum Field { Field_None, Field_Values, Field_Current, Field_Null, Field_Skipped };

constexpr BerTemplateElement kEnd = {BerCode_End};
// An ANY without a callback puts in its field as it stands, so the field has to hold a whole
// element with its header.
constexpr BerTemplateElement kNull = {BerCode_Any, nullptr, nullptr, Field_Null};

BerTemplateElement String(uint32_t flags = 0) {
    return {BerId_OctetString | flags, nullptr, BerField_PutContents, Field_Current};
}

Template ListOfStrings(uint32_t code) {
    return {{code | BerCode_Repeated, nullptr, Next, Field_Values}, String(), kEnd};
}

Template Wrapped(uint32_t code, Template inner) {
    inner.insert(inner.begin(), {code});
    inner.push_back(kEnd);
    return inner;
}

// Gives the encoding in hex, or "error" and the code.
std::string Encode(const Template& records, std::vector<ByteVector> all, uint32_t room = 40000) {
    const ByteVector nullElement = FromHex("0500");
    ByteItem null = ByteItem_Of(nullElement);
    Values values{std::move(all)};
    void* const fields[] = {nullptr, &values, &values.current, &null, kSkipField};
    ByteVector out(room);
    uint32_t length = 0;
    const int result =
        BerTemplate_EncodeToBuffer(out.data(), &length, room, records.data(), fields);
    return result == 0 ? ToHex({out.data(), length}) : "error " + std::to_string(result);
}

std::string Error(ToolkitError code) {
    return "error " + std::to_string(code);
}

TEST(BerHeader, IsWrittenInItsShortestForm) {
    const std::pair<uint32_t, const char*> kCases[] = {
        {127, "047f"}, {128, "048180"}, {255, "0481ff"}, {256, "04820100"}};
    uint8_t out[4];
    uint32_t size = 0;
    for (const auto& [length, expected] : kCases) {
        ASSERT_EQ(Ber_WriteHeader(out, &size, 4, 0x04, {}, nullptr, length), 0);
        EXPECT_EQ(ToHex({out, size}), expected);
    }
    const uint8_t contents[] = {1, 2, 3};
    ASSERT_EQ(Ber_WriteHeader(out, &size, 4, 0x04, {}, contents, 2), 0);
    EXPECT_EQ(ToHex({out, size}), "04020102");
    EXPECT_EQ(Ber_WriteHeader(out, &size, 4, 0x04, {}, contents, 3), MethodError_OutputTooSmall);
    // The length alone would take 83010000, and with the identifier that makes five bytes for a
    // room of four.
    EXPECT_EQ(Ber_WriteHeader(out, &size, 4, 0x04, {}, nullptr, 65536), MethodError_OutputTooSmall);
}

// Sorting goes by the encoded bytes, so 04020000 lands behind 040103. The parent of a streamed
// record takes the indefinite form even without the flag, as in a080, because its length is not
// known when its header goes out. A set inside a stream keeps a definite length and is still
// sorted.
TEST(BerEncoder, FollowsItsTemplate) {
    const BerTemplateElement skipped = {0x02 | BerCode_Optional, nullptr, nullptr, Field_Skipped};
    const std::string inOrder = "040102 04020000 040103 040101";
    const std::string sorted = "040101 040102 040103 04020000";
    const std::pair<Template, std::string> kCases[] = {
        {ListOfStrings(BerId_Sequence), "300d" + inOrder},
        {ListOfStrings(BerId_Set), "310d" + sorted},
        {ListOfStrings(0xA2 | BerCode_Implicit), "a20d" + inOrder},
        {ListOfStrings(0xA2 | BerCode_Implicit | BerCode_Sorted), "a20d" + sorted},
        {Wrapped(0xA0, ListOfStrings(BerId_Set)), "a00f 310d" + sorted},
        {Wrapped(BerId_Set, {{0xA0}, kNull, kEnd, kNull}), "3106 0500 a0020500"},
        {Wrapped(BerId_Sequence, {String(BerCode_Optional), skipped, kNull}), "3002 0500"},
        {Wrapped(BerId_Sequence, {kNull, {0x9F, nullptr, AddPieces, Field_Values}}),
         "300b 0500 9f810105 0200000301"},
        {Wrapped(0xA0, ListOfStrings(0x24 | BerCode_Streamed)),
         "a080 2480" + inOrder + "0000 0000"},
        {Wrapped(BerId_Sequence | BerCode_Streamed, ListOfStrings(BerId_Set)),
         "3080 310d" + sorted + "0000"},
    };
    for (const auto& [records, hex] : kCases) {
        const std::vector<ByteVector> values = {{2}, {0, 0}, {3}, {1}};
        const ByteVector expected = FromHex(hex);
        EXPECT_EQ(Encode(records, values, expected.size()), ToHex(expected));
        // The exact room suffices, and one byte less has to fail.
        EXPECT_EQ(Encode(records, values, expected.size() - 1), Error(ToolkitError_OutputTooSmall));
    }
    EXPECT_EQ(Encode(ListOfStrings(BerId_Set), {}), "3100");
    EXPECT_EQ(Encode(Wrapped(BerId_Sequence, ListOfStrings(BerId_Set)), {}), "30023100");
}

TEST(BerEncoder, RefusesWhatHasNoValue) {
    // In turn: a required string with no current value, a sequence without components, a
    // repetition without a function to supply values, and 0x1F, which announces a tag number in
    // further bytes that are not given.
    const Template kCases[] = {
        Wrapped(BerId_Sequence, {kNull, String()}),
        Wrapped(BerId_Sequence, {}),
        Wrapped(BerId_Set | BerCode_Repeated, {kNull}),
        {{0x1F, nullptr, BerField_PutContents, Field_Null}},
    };
    for (const Template& records : kCases) {
        EXPECT_EQ(Encode(records, {}), Error(ToolkitError_Failed));
    }
}

TEST(BerEncoder, BoundsEveryLengthUnlessItStreams) {
    const Template list = ListOfStrings(BerId_Sequence);
    const Template stream = ListOfStrings(BerId_Sequence | BerCode_Streamed);
    const std::string tooLong = Error(ToolkitError_EncodingTooLong);
    const std::vector<ByteVector> manyItems(8200, ByteVector(1));
    // The string takes 4 + 32759 = 32763 bytes and the list 4 more, which makes 32767, the longest
    // allowed. A stream has no total, but a string in it is bound the same way. The 8200 items
    // take only 24600 bytes, so the list refuses them for their number.
    EXPECT_EQ(Encode(list, {ByteVector(32759)}).substr(0, 16), "30827ffb04827ff7");
    EXPECT_EQ(Encode(list, {ByteVector(32760)}), tooLong);
    EXPECT_EQ(Encode(stream, {ByteVector(32768)}), tooLong);
    EXPECT_EQ(Encode(list, manyItems), tooLong);
    EXPECT_EQ(Encode(stream, manyItems).size(), 2 * (2 + 3 * manyItems.size() + 2));
}

TEST(BerEncoder, EncodesToANewBlockOrLeavesNothing) {
    for (const bool streamed : {false, true}) {
        const Template records = ListOfStrings(streamed ? 0x31 | BerCode_Streamed : 0x31);
        FailEachAllocationInTurn([&](const HeapProbe& heap) {
            Values values{std::vector<ByteVector>(12, {7})};
            void* const fields[] = {nullptr, &values, &values.current};
            ByteItem encoding{};
            const int result = BerTemplate_EncodeToNew(&encoding, records.data(), fields);

            // A stream takes more than the one write that a new block allows.
            const int expected = streamed ? ToolkitError_Failed : 0;
            // A failed allocation comes before the refusal of a stream. Twelve strings of three
            // bytes and a header give 36 + 2 = 38, so equal values are kept, although this is a
            // set.
            EXPECT_EQ(result, heap.HasFailed() ? ToolkitError_NoMemory : expected);
            EXPECT_EQ(encoding.length, result == 0 ? 38u : 0u);
            Mem_Free(const_cast<uint8_t*>(encoding.data));
        });
    }
}

}  // namespace
