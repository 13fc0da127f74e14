/*
 * Decodes short hex strings into trees of BerNode, encodes trees back as DER, and reads single
 * values out of their nodes. Most tests are tables of input and expected answer, run through
 * DecodedTree, which keeps the input bytes alive beside the tree because the nodes point into
 * them. The encoder tests also build or alter trees by hand, to reach forms that the reader
 * refuses.
 */
#include <gtest/gtest.h>

#include "base/result.h"
#include "tests/ssl/cert/decoded.h"
#include "tests/support/allocation_sweep.h"

namespace {

// The element alone is read; a whole value, as Ber_DecodeTree reads it, must also end with it.
TEST(BerDecode, GivesViewsOfTheInput) {
    // The SEQUENCE takes 10 bytes, 2 of header and 8 of contents, and the final 00 lies outside
    // it. Ber_DecodeTree refuses that extra byte, while Ber_Decode stops before it.
    const ByteVector bytes = FromHex("30 08 02 01 05 a0 03 80 01 ff  00");
    EXPECT_EQ(DecodedTree(bytes).result, CertError_Syntax);
    BerNode* root = nullptr;
    ASSERT_EQ(BerNode_New(&root), 0);
    const BerTree sequence(root);
    ASSERT_EQ(Ber_Decode(ByteString_Of(bytes), root), 0);
    EXPECT_EQ(sequence->encoding.length, 10U);
    EXPECT_EQ(BerNode_ChildCount(root), 2U);

    // Positions count from 1, and 0 gives the first child too: below, 2 is the second child and 3
    // is past the end.
    const BerNode* integer = BerNode_Child(root, 0);
    EXPECT_EQ(integer->contents.data, &bytes[4]);
    EXPECT_EQ(ToHex(integer->encoding.View()), "020105");

    const BerNode* tagged = BerNode_Child(root, 2);
    // A context-specific element has no universal type, so its form decides: the constructed a0
    // passes for a SEQUENCE, the primitive 80 inside it for an OCTET STRING.
    EXPECT_EQ(tagged->tag, 0U);
    EXPECT_EQ(BerNode_Type(tagged), BerType_Sequence);
    EXPECT_EQ(BerNode_Type(tagged->firstChild), BerType_OctetString);
    EXPECT_EQ(BerNode_Child(root, 3), nullptr);
}

TEST(BerDecode, RefusesMalformedInput) {
    // A lone byte cannot hold a tag and a length and is a bad argument, both as the whole input
    // and as the 00 left over inside the second row's SEQUENCE. The two overflow rows go just past
    // 32 bits: the length 01 00 00 00 00 is 2^32, and so is the tag whose first group of seven
    // bits is 10, shifted up by 28.
    const std::pair<const char*, int> cases[] = {
        {"04", CertError_BadArgument},
        {"30 04 02 01 05 00", CertError_BadArgument},
        {"04 05 01 02", CertError_Truncated},
        {"30 03 02 02 05 06", CertError_Truncated},
        {"1f 81", CertError_Truncated},
        {"1f 01", CertError_Truncated},
        {"04 82 01", CertError_Truncated},
        {"04 84 ff ff ff ff 00", CertError_Truncated},
        {"04 85 01 00 00 00 00", CertError_LengthOverflow},
        {"1f 90 80 80 80 00 00", CertError_TagOverflow},
        {"30 80 00 00", CertError_Unsupported},
        // Types of one form only, in the other.
        {"22 03 02 01 05", CertError_BadType},
        {"21 03 01 01 ff", CertError_BadType},
        {"25 00", CertError_BadType},
        {"26 03 06 01 2a", CertError_BadType},
        {"10 00", CertError_BadType},
        {"11 03 02 01 05", CertError_BadType},
        {"30 05 22 03 02 01 05", CertError_BadType},
    };
    for (const auto& [hex, code] : cases) EXPECT_EQ(DecodedTree(hex).result, code) << hex;
}

TEST(BerDecode, BoundsTheNesting) {
    ByteVector nested = FromHex("05 00");
    // The NULL is level 1 and each turn wraps one more SEQUENCE around it, so the loop ends with
    // exactly kBerMaxDepth levels, the deepest tree that is taken.
    for (int depth = 1; depth < kBerMaxDepth; ++depth) nested = Element(0x30, nested);
    EXPECT_EQ(DecodedTree(nested).result, 0);
    EXPECT_EQ(DecodedTree(Element(0x30, nested)).result, CertError_Unsupported);
}

// In quadratic time any one of these steps would outlast the program's time-out.
TEST(BerCodec, CopesWithAVeryWideSet) {
    constexpr uint32_t kMembers = 300000;
    ByteVector members;
    for (uint32_t i = 0; i < kMembers; ++i) {
        // Each member is an OCTET STRING of one byte, 3 bytes in all. As 7 is odd, i * 7 runs
        // through all 256 byte values before it repeats, which gives the sort both disorder and
        // many duplicates.
        for (const uint32_t byte : {4U, 1U, i * 7}) members.push_back(static_cast<uint8_t>(byte));
    }
    const DecodedTree set(Element(0x31, members));
    const DecodedTree copy("05 00");
    ASSERT_EQ(BerNode_Copy(set.get(), copy.get()), 0);

    const ByteVector der = Encoded(copy.get());
    // Duplicates stay, so the contents keep their 900000 bytes, 0x0dbba0. That length needs three
    // bytes after the 83, hence a header of 5. Sorted, the set starts with a member 00 and ends
    // with an FF.
    ASSERT_EQ(der.size(), 5 + members.size());
    EXPECT_EQ(ToHex(ByteView(der).first(8)), "31830dbba0040100");
    EXPECT_EQ(der.back(), 0xFF);
}

TEST(DerEncode, WritesTheCanonicalForm) {
    // Two digits make a byte, so 254 of them are 127 bytes, the most that the short length form
    // holds; 128 bytes need 81 80, and 256 need 82 01 00. Unused bits of a BIT STRING are cleared:
    // with 3 unused, ff becomes f8. The members of a SET are sorted by their encoded bytes, inner
    // sets included, but those of the application-class 71 keep their order.
    const std::pair<std::string, std::string> cases[] = {
        {"04 85 00 00 00 00 01 aa", "04 01 aa"},
        {"1f 05 00", "05 00"},
        {"1f 1e 00", "1e 00"},
        {"5f 80 1f 00", "5f 1f 00"},
        {"bf 81 00 02 05 00", "bf 81 00 02 05 00"},
        {"df 8f ff ff ff 7f 00", "df 8f ff ff ff 7f 00"},
        {"04 81 7f" + std::string(254, '1'), "04 7f" + std::string(254, '1')},
        {"04 82 00 80" + std::string(256, '1'), "04 81 80" + std::string(256, '1')},
        {"04 83 00 01 00" + std::string(512, '1'), "04 82 01 00" + std::string(512, '1')},
        {"03 02 03 ff", "03 02 03 f8"},
        {"03 00", "03 00"},
        {"24 07 04 01 aa 04 02 bb cc", "04 03 aa bb cc"},
        {"31 09 02 01 07 02 01 03 01 01 ff", "31 09 01 01 ff 02 01 03 02 01 07"},
        {"31 0c 31 06 04 01 80 04 01 7f 05 00 05 00", "31 0c 05 00 05 00 31 06 04 01 7f 04 01 80"},
        {"31 00", "31 00"},
        // Of other classes, whatever universal type has the same number.
        {"61 03 02 01 05", "61 03 02 01 05"},
        {"50 00", "50 00"},
        {"d0 00", "d0 00"},
        {"85 00", "85 00"},
        {"a2 03 01 01 ff", "a2 03 01 01 ff"},
        {"71 06 04 01 bb 04 01 aa", "71 06 04 01 bb 04 01 aa"},
    };
    for (const auto& [ber, der] : cases) {
        EXPECT_EQ(ToHex(Encoded(DecodedTree(ber).get())), ToHex(FromHex(der)));
    }
}

// The reader makes no tree with a type in its other form, but a program may build one.
TEST(DerEncode, RefusesWhatHasNoCanonicalForm) {
    const std::tuple<const char*, int32_t, uint32_t, int> cases[] = {
        {"24 03 02 01 01", 0, BerType_OctetString, CertError_BadType},
        {"24 03 84 01 01", 0, BerType_OctetString, CertError_BadType},
        {"24 03 44 01 01", 0, BerType_OctetString, CertError_BadType},
        {"23 04 03 02 00 ff", 0, BerType_BitString, CertError_Unsupported},
        {"24 05 24 03 04 01 aa", 0, BerType_OctetString, CertError_Unsupported},
        {"30 03 02 01 01", 0, BerType_Integer, CertError_BadType},
        {"04 03 02 01 01", 0, BerType_Sequence, CertError_BadType},
        {"31 07 05 00 30 03 01 01 ff", 2, BerType_Boolean, CertError_BadType},
    };
    for (const auto& [hex, position, type, code] : cases) {
        const DecodedTree tree(hex);
        BerNode* node = position == 0 ? tree.get() : BerNode_Child(tree.get(), position);
        // This changes the number alone; class and form stay. The last row thus turns the SEQUENCE
        // inside a SET into a constructed BOOLEAN, and the error must come up from there. In the
        // first five rows the type is the one the node had, and its segments are at fault.
        node->tag = type;
        ScopedByteString der;
        EXPECT_EQ(Der_Encode(tree.get(), &der), code) << hex;
    }
}

TEST(BerNode, BuildsATreeWhateverAllocationFails) {
    // The top bit is set, so as an unsigned INTEGER it needs a 00 in front: 02 03 00 80 01.
    const ByteVector magnitude = FromHex("80 01");
    const auto build = [&](ByteString* der) {
        BerNode* root = nullptr;
        RETURN_IF_ERROR(BerNode_New(&root));
        // The owner is in place before the next step that can fail, so an early return frees the
        // whole tree.
        const BerTree owner(root);
        RETURN_IF_ERROR(BerNode_MakeSequence(root, 1));
        // MakeSequence has already given the root its one child, and a node with children is
        // refused.
        EXPECT_EQ(BerNode_AddChildren(root, 1), CertError_BadArgument);
        const ByteItem item = ByteItem_Of(magnitude);
        RETURN_IF_ERROR(BerNode_SetUnsigned(&item, root->firstChild));

        const DecodedTree set("31 06 02 01 07 02 01 03");
        RETURN_IF_ERROR(set.result);
        BerNode* copy = nullptr;
        RETURN_IF_ERROR(BerNode_New(&copy));
        // Appended while still empty, so that the root's owner also frees this node if the copy
        // fails.
        RETURN_IF_ERROR(BerNode_Append(root, copy));
        RETURN_IF_ERROR(BerNode_Copy(set.get(), copy));
        return Der_Encode(root, der);
    };
    FailEachAllocationInTurn([&](const HeapProbe& heap) {
        ScopedByteString der;
        const int result = build(&der);
        ASSERT_EQ(result, heap.HasFailed() ? CertError_NoMemory : 0);
        if (result != 0) return;
        EXPECT_EQ(ToHex(der.View()), "300d02030080013106020103020107");
    });
}

TEST(BerValues, ReadsSmallIntegers) {
    // The value must fit in 32 bits without a sign. FFFFFFFF needs its leading 00, as 80 alone is
    // negative. Six bytes are refused even where the value is 1, but no bytes at all read as 0.
    const std::tuple<const char*, int, uint32_t> cases[] = {
        {"02 00", 0, 0},
        {"02 02 01 02", 0, 0x0102},
        {"02 05 00 ff ff ff ff", 0, 0xFFFFFFFF},
        {"02 01 80", CertError_IntegerRange, 0},
        {"02 05 01 00 00 00 00", CertError_IntegerRange, 0},
        {"02 06 00 00 00 00 00 01", CertError_IntegerRange, 0},
        {"04 01 01", CertError_BadArgument, 0},
    };
    for (const auto& [hex, code, expected] : cases) {
        uint32_t value = 0;
        EXPECT_EQ(BerNode_GetSmallInteger(DecodedTree(hex).get(), &value), code) << hex;
        EXPECT_EQ(value, expected) << hex;
    }
}

TEST(BerValues, ReadsBooleansAsDerWritesThem) {
    const std::tuple<const char*, int, uint32_t> cases[] = {
        {"01 01 ff", 0, 1},
        {"01 01 00", 0, 0},
        {"01 01 01", CertError_Syntax, 2},
        {"01 01 80", CertError_Syntax, 2},
        {"01 00", CertError_Syntax, 2},
        {"01 02 ff ff", CertError_Syntax, 2},
        {"02 01 ff", CertError_BadArgument, 2},
    };
    for (const auto& [hex, code, expected] : cases) {
        // Neither boolean gives a 2, so finding it afterwards shows that a refused value leaves
        // the output alone.
        uint32_t value = 2;
        EXPECT_EQ(BerNode_GetBoolean(DecodedTree(hex).get(), &value), code) << hex;
        EXPECT_EQ(value, expected) << hex;
    }
}

TEST(BerValues, TakesOnlyWholeBytesAsABitStringsBytes) {
    // The first byte of the contents counts the unused bits and must be 00; the bytes are what
    // follows it, possibly none.
    const std::pair<const char*, int> cases[] = {
        {"03 01 00", 0},
        {"03 02 01 fe", CertError_Syntax},
        {"03 01 07", CertError_Syntax},
        {"03 00", CertError_Syntax},
        {"23 03 03 01 00", CertError_Unsupported},
    };
    for (const auto& [hex, code] : cases) {
        ByteString bytes;
        EXPECT_EQ(BerNode_GetBitStringBytes(DecodedTree(hex).get(), &bytes), code) << hex;
    }
}

TEST(ObjectTable, KnowsIdentifiersByTheirWholeEncoding) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"2a864886f70d0202", 1},
        {"2a864886f70d010102", 5},
        {"2a864886f70d010901", 12},
        {"55040a", 28},
        {"550421", 50},
        {"551d23", 77},
        {"551d24", 76},
        {"2b06010505070308", 90},
        {"6086480186f8420401", 91},
        {"2b0601040182370a0302", 92},
        {"55040e", 0},
        {"551d", 0},
        {"551d1300", 0},
    };
    for (const auto& [hex, expected] : cases) {
        // Starting from 1 shows that a failed search writes 0. The beginning 551d of the known
        // 551d23 does not match, nor does an encoding with a byte too many.
        uint32_t id = 1;
        EXPECT_EQ(BerNode_GetObjectId(DecodedTree(Element(0x06, FromHex(hex))).get(), &id),
                  expected != 0 ? 0 : CertError_NotFound);
        EXPECT_EQ(id, expected) << hex;
    }
}

}  // namespace
