// The encoder measures the tree, allocates once, and writes.
#include <algorithm>
#include <bit>

#include "base/byte_writer.h"
#include "base/result.h"
#include "ssl/cert/ber.h"

namespace {

// Divides the number of significant bits by the group size, rounding up: 300 has 9 bits and needs
// two groups of 8. Zero would give no group, but both callers treat small values themselves.
uint32_t CountGroups(uint32_t value, uint32_t bitsPerGroup) {
    return (static_cast<uint32_t>(std::bit_width(value)) + bitsPerGroup - 1) / bitsPerGroup;
}

uint32_t Der_TagSize(uint32_t tag) {
    // Tag 30 fits in the first byte. Tag 200 has 8 bits, so it takes two groups after that byte, 3
    // bytes in all.
    return tag < kBerLongTag ? 1 : 1 + CountGroups(tag, kBerTagGroupBits);
}

uint32_t Der_LengthSize(uint32_t length) {
    // 127 takes one byte, 128 takes two (81 80) and 256 takes three (82 01 00).
    return length < kBerLongLength ? 1 : 1 + CountGroups(length, 8);
}

// In 64 bits, so that a header added to contents of nearly 4 GiB does not wrap.
uint64_t MeasuredSize(const BerNode& node) {
    return uint64_t{node.contentLength} + Der_TagSize(node.tag) +
           Der_LengthSize(node.contentLength);
}

int CheckSegment(const BerNode& segment, uint32_t stringType) {
    // The contents of a segment start with its own count of unused bits, so joining them plainly
    // would leave such counts among the data.
    if (stringType == BerType_BitString) return CertError_Unsupported;
    if (segment.tagged || segment.tag != stringType) return CertError_BadType;
    return segment.firstChild ? CertError_Unsupported : 0;
}

// Works from the leaves up, because MeasuredSize reads the `contentLength` that the call for the
// child has just stored. The writing pass depends on these numbers, so the tree must not change in
// between.
int Der_MeasureNode(BerNode& node) {
    const bool constructed = BerNode_IsConstructed(&node);
    uint64_t length = node.firstChild ? 0 : node.contents.length;

    // A SEQUENCE that was sent as a primitive has no children for a reader to see, yet would encode
    // to the bytes that were signed: a way to hide a certificate's extensions.
    if (constructed && length != 0) return CertError_BadType;

    for (BerNode* child = node.firstChild; child; child = child->nextSibling) {
        RETURN_IF_ERROR(constructed ? Der_MeasureNode(*child)
                                    : CheckSegment(*child, BerNode_Type(&node)));
        // The members of a SEQUENCE or SET count with their headers, the segments of a string
        // without. A SEQUENCE of 02 01 05 and 05 00 has a content length of 3 + 2 = 5 and a size
        // of 7.
        length += constructed ? MeasuredSize(*child) : child->contents.length;
    }
    node.contentLength = static_cast<uint32_t>(length);
    // The uncut length has to be tested as well: 2^32 would have been stored as 0 and measured as
    // a mere 2 bytes.
    return std::max(length, MeasuredSize(node)) > UINT32_MAX ? CertError_LengthOverflow : 0;
}

void Der_PutIdentifier(const BerNode& node, ByteWriter& out) {
    // A context-specific 0 with a SEQUENCE inside gives 80 | 20 | 0 = A0. A string in segments
    // loses the constructed bit here, because it is written as one primitive.
    out.U8(node.tagClass << kBerClassShift | (BerNode_IsConstructed(&node) ? kBerConstructed : 0) |
           std::min<uint32_t>(node.tag, kBerLongTag));
    for (uint32_t groups = Der_TagSize(node.tag) - 1; groups > 0; --groups) {
        // The highest group comes first, and the last one lacks the continuation bit. Tag 200
        // gives 81 48.
        const uint32_t group = node.tag >> (kBerTagGroupBits * (groups - 1)) & kBerTagGroup;
        out.U8(groups > 1 ? group | kBerTagContinues : group);
    }
}

void Der_PutLength(uint32_t length, ByteWriter& out) {
    const uint32_t width = Der_LengthSize(length) - 1;
    if (width != 0) out.U8(kBerLongLength | width);
    // A short length has a width of 0 but still takes one byte: 5 is written as 05, and 300 as 82
    // 01 2C.
    out.Number(length, std::max(width, 1U));
}

int Der_EncodeNode(BerNode& node, ByteWriter& out);

int Der_PutSequence(BerNode& node, ByteWriter& out) {
    for (BerNode* child = node.firstChild; child; child = child->nextSibling) {
        RETURN_IF_ERROR(Der_EncodeNode(*child, out));
    }
    return 0;
}

// Whether `a` sorts after `b`.
bool Der_CompareEncodings(ByteView a, ByteView b) {
    // The bytes in common decide first; if they are equal, the longer encoding sorts after the
    // shorter.
    const int order = Mem_Compare(a.data(), b.data(), std::min(a.size(), b.size()));
    return order != 0 ? order > 0 : b.size() < a.size();
}

// DER orders the members of a SET OF by their encodings, so they are first encoded into scratch
// memory, then sorted as views and copied out.
int Der_PutSetOf(BerNode& node, ByteWriter& out) {
    const uint32_t count = BerNode_ChildCount(&node);
    // A single member needs no sorting and goes straight to the output, so its encoding stays
    // usable.
    if (count == 1) return Der_PutSequence(node, out);

    // The encodings of the members refer to this memory, which is freed on return. They must not
    // be read after that.
    const auto scratch = Mem_NewArray<uint8_t>(node.contentLength);
    const auto array = Mem_NewArray<ByteView>(count);
    if (!scratch || !array) return CertError_NoMemory;
    ByteWriter unsorted({scratch.get(), node.contentLength});
    RETURN_IF_ERROR(Der_PutSequence(node, unsorted));

    const std::span members(array.get(), count);
    const BerNode* child = node.firstChild;
    for (ByteView& member : members) {
        member = child->encoding.View();
        child = child->nextSibling;
    }
    // The arguments are swapped: `a` goes first when `b` sorts after it. Equal members give false
    // both ways, as std::sort requires.
    std::sort(members.begin(), members.end(),
              [](ByteView a, ByteView b) { return Der_CompareEncodings(b, a); });
    for (const ByteView member : members) out.Bytes(member);
    return 0;
}

void Der_PutChildContents(const BerNode& node, ByteWriter& out) {
    for (const BerNode* child = node.firstChild; child; child = child->nextSibling) {
        // The segments 04 02 AA BB and 04 01 CC become AA BB CC behind a single header.
        out.Bytes(child->contents.View());
    }
}

void PutLeaf(const BerNode& node, ByteWriter& out) {
    const ByteView contents = node.contents.View();
    out.Bytes(contents);

    // DER wants the bits that a BIT STRING ignores to be zero.
    if (BerNode_Type(&node) == BerType_BitString && contents.size() > 1 && contents[0] < 8) {
        // Changes the output and not the node. With a count of 4 the mask keeps the upper four
        // bits, so 04 AF is written as 04 A0. Contents of one byte are left alone, since their
        // last byte is the count itself.
        out.Written().back() &= 0xFF << contents[0];
    }
}

int Der_PutContents(BerNode& node, ByteWriter& out) {
    if (!node.firstChild) {
        PutLeaf(node, out);
        return 0;
    }
    // Reached with children only. The types refused here have no form made of parts, and the
    // default joins the segments of a string.
    switch (BerNode_Type(&node)) {
        case BerType_Boolean:
        case BerType_Integer:
        case BerType_Null:
        case BerType_ObjectId: return CertError_BadType;
        case BerType_Sequence: return Der_PutSequence(node, out);
        case BerType_Set: return Der_PutSetOf(node, out);
        default: Der_PutChildContents(node, out); return 0;
    }
}

int Der_EncodeNode(BerNode& node, ByteWriter& out) {
    const size_t start = out.Written().size();
    Der_PutIdentifier(node, out);
    Der_PutLength(node.contentLength, out);
    RETURN_IF_ERROR(Der_PutContents(node, out));

    ByteString_Free(&node.encoding);
    // Set once the contents are written, so that the view runs from the identifier to the last
    // byte.
    node.encoding = ByteString_Of(out.Written().subspan(start));
    return 0;
}

}  // namespace

int Der_Encode(BerNode* root, ByteString* output) {
    if (!root || !output) return CertError_BadArgument;
    ByteString_Clear(output);
    RETURN_IF_ERROR(Der_MeasureNode(*root));
    // The cast loses nothing, because Der_MeasureNode has refused any size above UINT32_MAX.
    RETURN_IF_ERROR(ByteString_Alloc(output, static_cast<uint32_t>(MeasuredSize(*root))));

    ByteWriter out({output->data, output->length});
    // Both passes must agree to the byte: a change in what is written needs the same change in
    // what is measured.
    return Der_EncodeNode(*root, out);
}
