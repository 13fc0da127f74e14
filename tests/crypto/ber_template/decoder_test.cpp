/*
 * Feeds hand-written BER to the header reader and to the template decoder. Decode is the common
 * path: it hands over a template, a table of fields and the input, either as one view or through a
 * source that copies it out on request. The Log callback appends what the decoder delivers to a
 * string, so one comparison covers contents, order and chunking. Malformed input has to end in the
 * bad-data error, while a failing source or allocation shows through with its own code.
 */
#include "base/byte_reader.h"
#include "crypto/ber_template/ber_source.h"
#include "crypto/ber_template/ber_template.h"
#include "crypto/object/method.h"
#include "tests/crypto/helpers.h"
#include "tests/support/allocation_sweep.h"

namespace {

constexpr int kBadData = ToolkitError_BadData;

// Writes down the contents of each element, and a "+" after a piece that has more to come.
int Log(const BerElement& element, void* field) {
    *static_cast<std::string*>(field) +=
        ToHex(element.contents) + (element.identifier & BerCode_Chunked ? "+" : ";");
    return 0;
}

// The 1 is an index into Decode's table of fields, where the log stands, so these records need a
// table with a string at that place.
constexpr BerTemplateElement Logged(uint32_t code) {
    return {code, Log, nullptr, 1};
}

std::string Repeat(std::string_view text, size_t count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

struct Source : BerSource {
    explicit Source(ByteView bytes) : BerSource{Read}, reader(bytes) {}

    // A read at the end of the input succeeds with no bytes, which is how the decoder learns that
    // nothing follows. The cast holds because only a Source installs this function.
    static int Read(BerSource* source, uint8_t* to, uint32_t* got, uint32_t room) {
        ByteReader& reader = static_cast<Source*>(source)->reader;
        *got = std::min<size_t>(room, reader.Remaining());
        std::ranges::copy(reader.Bytes(*got), to);
        return 0;
    }

    ByteReader reader;
};

// Decodes from memory or through a source, and expects that a success uses all the input.
int Decode(const BerTemplateElement* records, ByteView input, bool streamed, std::string& log) {
    Source source(input);
    // In a streamed run the view starts empty, so the input has to come through the source.
    ByteView unread = streamed ? ByteView() : input;
    uint32_t consumed = 0;
    void* const fields[] = {nullptr, &log, kSkipField};
    log.clear();
    const int result = BerTemplate_DecodeElement(&consumed, records, fields, &unread,
                                                 streamed ? &source : nullptr);
    EXPECT_TRUE(result != 0 || consumed == input.size());
    return result;
}

// A failing header may still report its lengths: 3005 lacks its contents but gives 2 + 5 = 7.
// Where the length cannot be read or is not allowed, both must be zero. The indefinite form gives
// zeros too, but with success, and only on a constructed element, so 3080 passes and 0480 does
// not. 3083000010 means just 16 bytes, yet a length in three bytes is refused.
TEST(BerHeader, IsReadInEveryForm) {
    const struct {
        const char* input;
        int result;
        uint32_t elementLength, contentsLength;
    } kCases[] = {
        {"0401aa bb", 0, 3, 1},
        {"048101aa", 0, 4, 1},
        {"bf8101 00", 0, 4, 0},
        {"3080", 0, 0, 0},
        {"3005", MethodError_BadInputLength, 7, 5},
        {"3082ffff", MethodError_BadInputLength, 65539, 65535},
        {"", MethodError_BadInputLength},
        {"1f81", MethodError_BadInputLength},
        {"308201", MethodError_BadInputLength},
        {"0480", MethodError_BadData},
        {"3083000010", MethodError_BadData},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.input);
        BerHeader header;
        EXPECT_EQ(Ber_ReadHeader(&header, FromHex(test.input)), test.result);
        EXPECT_EQ(header.elementLength, test.elementLength);
        EXPECT_EQ(header.contents.length, test.contentsLength);
    }
}

TEST(BerDecoder, FollowsItsTemplateFromMemoryAndFromASource) {
    // SEQUENCE { [0] INTEGER OPTIONAL, a skipped BOOLEAN, an OCTET STRING whole or in pieces,
    //            [1] IMPLICIT SEQUENCE { INTEGER, INTEGER } OPTIONAL, ANY OPTIONAL }
    constexpr BerTemplateElement kTemplate[] = {
        {BerId_Sequence},
        {0xA0 | BerCode_Optional},
        Logged(0x02),
        {BerCode_End},
        {0x01, nullptr, nullptr, 2},
        {0x24 | BerCode_Repeated},
        Logged(BerId_OctetString),
        {BerCode_End},
        {0xA1 | BerCode_Implicit | BerCode_Optional},
        Logged(0x02),
        Logged(0x02),
        {BerCode_End},
        Logged(BerCode_Any | BerCode_Optional),
        {BerCode_End},
    };
    // Field 2 is kSkipField, so no input supplies the BOOLEAN. In the fifth input the empty string
    // logs ";". The ANY then runs from its 3080 to the matching 0000, so the log holds 3080 0000
    // 0500 without that end, and the last 0000 closes the SEQUENCE. A constructed string without
    // pieces, 2400, logs nothing.
    const std::pair<const char*, const char*> kCases[] = {
        {"3003 0401aa", "aa;"},
        {"300d a003020107 2406 0401aa 0401bb", "07;aa;bb;"},
        {"3080 a080020107 0000 2480 0401aa 0000 0000", "07;aa;"},
        {"300e 2400 a106020101020102 5f2a01cc", "01;02;cc;"},
        {"3080 0400 3080 3080 0000 0500 0000 0000", ";308000000500;"},
        {"3000", nullptr},                        // the string is missing
        {"3103 0401aa", nullptr},                 // not a SEQUENCE
        {"3003 0402aa", nullptr},                 // a component overruns its parent
        {"3006 0400 0500 0500", nullptr},         // one component too many
        {"3080 0400 0500 0500 0000", nullptr},    // the same, where the end should be
        {"300a a006020107020108 0400", nullptr},  // two elements under an explicit tag
        {"3007 0400 a103020101", nullptr},        // half of the implicit sequence
        {"3004 2402 0500", nullptr},              // a repetition of another type
    };
    std::string log;
    for (const bool streamed : {false, true}) {
        for (const auto& [hex, expected] : kCases) {
            SCOPED_TRACE(hex);
            const ByteVector input = FromHex(hex);
            EXPECT_EQ(Decode(kTemplate, input, streamed, log), expected ? 0 : kBadData);
            if (!expected) continue;

            EXPECT_EQ(log, expected);
            // Each proper prefix has to fail, the empty one included, so a missing end marker is
            // noticed as well as a short element.
            for (auto end = input.begin(); end != input.end(); ++end) {
                EXPECT_EQ(Decode(kTemplate, ByteVector(input.begin(), end), streamed, log),
                          kBadData);
            }
        }
    }
}

TEST(BerDecoder, EndsOnARepetitionThatReadsNothing) {
    constexpr BerTemplateElement kTemplate[] = {{BerId_Set | BerCode_Repeated},
                                                Logged(BerId_OctetString | BerCode_Optional),
                                                {BerCode_End}};
    std::string log;
    // The NULL does not match the optional string, so a round reads nothing and still succeeds.
    // The decoder has to stop there, or the repetition would go on for ever.
    EXPECT_EQ(Decode(kTemplate, FromHex("3102 0500"), false, log), kBadData);
}

TEST(BerDecoder, BoundsTheNesting) {
    constexpr BerTemplateElement kAny[] = {Logged(BerCode_Any)};
    std::string log;
    for (const size_t depth : {kMaxBerNesting, kMaxBerNesting + 1, 200000u}) {
        const ByteVector input = FromHex(Repeat("3080", depth) + Repeat("0000", depth));
        EXPECT_EQ(Decode(kAny, input, false, log), depth <= kMaxBerNesting ? 0 : kBadData);
    }

    // A stream is never measured as a whole, so there the decoder has to count for itself.
    for (const size_t depth : {kMaxBerNesting, kMaxBerNesting + 1}) {
        // The template nests as deep as the input: the openings, one NULL, then as many ends.
        std::vector<BerTemplateElement> records(depth, {BerId_Sequence});
        records.push_back(Logged(BerId_Null));
        records.insert(records.end(), depth, {BerCode_End});
        const ByteVector input = FromHex(Repeat("3080", depth) + "0500" + Repeat("0000", depth));
        EXPECT_EQ(Decode(records.data(), input, true, log), depth <= kMaxBerNesting ? 0 : kBadData);
    }
}

TEST(BerDecoder, PassesOnTheFailureOfItsSource) {
    BerSource failing{
        [](BerSource*, uint8_t*, uint32_t*, uint32_t) -> int { return ToolkitError_Cancelled; }};
    const BerTemplateElement any = {BerCode_Any};
    ByteView unread;
    EXPECT_EQ(BerTemplate_DecodeElement(nullptr, &any, {}, &unread, &failing),
              ToolkitError_Cancelled);
}

TEST(BerDecoder, StreamsInputLongerThanItsBuffer) {
    constexpr BerTemplateElement kList[] = {
        {BerId_Sequence | BerCode_Repeated}, Logged(BerCode_Any), {BerCode_End}};
    const std::string large = ToHex(SeededInputs().Bytes(0x7000));
    const ByteVector input =
        FromHex("3080" + Repeat("0403abcdef", 1000) + Repeat("04827000" + large, 3) + "0000");
    // Each large element takes 4 + 28672 bytes and still has to reach the callback whole, since
    // its record is not chunked.
    FailEachAllocationInTurn([&](const HeapProbe& heap) {
        std::string log;
        const int result = Decode(kList, input, true, log);
        EXPECT_EQ(result, heap.HasFailed() ? ToolkitError_NoMemory : 0);
        EXPECT_TRUE(result != 0 || log == Repeat("abcdef;", 1000) + Repeat(large + ";", 3));
    });
}

TEST(BerDecoder, HandsOverAChunkedElementInPieces) {
    constexpr BerTemplateElement kChunked[] = {
        {BerId_Sequence}, Logged(BerCode_Any | BerCode_Chunked), Logged(0x02), {BerCode_End}};
    const std::string contents = ToHex(SeededInputs().Bytes(0xFFFF));
    const ByteVector input = FromHex("3080 0482ffff" + contents + "020107 0000");
    std::string log;
    ASSERT_EQ(Decode(kChunked, input, true, log), 0);
    // Two marks mean three pieces, as the last one carries none. Without the marks the pieces must
    // join to the original contents.
    EXPECT_EQ(std::erase(log, '+'), 2u);
    EXPECT_TRUE(log == contents + ";07;");

    // Drops the outer 3080. The cuts at 60000 then fall inside the contents, which end at 4 +
    // 65535.
    const ByteView element = ByteView(input).subspan(2);
    EXPECT_EQ(Decode(&kChunked[1], element.first(60000), true, log), kBadData);
    EXPECT_EQ(Decode(&kChunked[1], element.first(60000), false, log), kBadData);
    const BerTemplateElement notChunked = Logged(BerCode_Any);
    EXPECT_EQ(Decode(&notChunked, element, true, log), kBadData);
    // Chunking goes only with ANY. Here the template is refused and not the input, hence the
    // different code.
    const BerTemplateElement notAny = Logged(BerId_OctetString | BerCode_Chunked);
    EXPECT_EQ(Decode(&notAny, element, true, log), ToolkitError_Failed);
}

}  // namespace
