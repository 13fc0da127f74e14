/*
 * Turns BER bytes into a tree of nodes whose `encoding` and `contents` are views into the input.
 * ReadElement takes the identifier, the form, the length and the contents in that order, then
 * gives the contents of a constructed element to a second reader and recurses. A child is linked
 * to its parent before it is filled, so after a failure the root still owns what was built.
 */
#include "base/byte_reader.h"
#include "base/result.h"
#include "ssl/cert/ber.h"

namespace {

// One byte of identifier and one of length, as in the NULL 05 00.
constexpr size_t kShortestElement = 2;

int ReadLongTag(ByteReader& input, uint32_t& tag) {
    tag = 0;
    for (bool continues = true; continues;) {
        const uint8_t group = input.U8();
        if (!input.Ok()) return CertError_Truncated;
        // Tested before the shift, which would push the top bits out of any tag above 0x1FFFFFF.
        if (tag > UINT32_MAX >> kBerTagGroupBits) return CertError_TagOverflow;
        // The bytes 81 01 give 1, then 1 << 7 | 1 = 129.
        tag = tag << kBerTagGroupBits | (group & kBerTagGroup);
        continues = group & kBerTagContinues;
    }
    return 0;
}

int ReadIdentifier(ByteReader& input, BerNode& node, bool& constructed) {
    const uint8_t first = input.U8();
    constructed = first & kBerConstructed;
    node.tagClass = static_cast<BerClass>(first >> kBerClassShift);
    node.tagged = node.tagClass != BerClass_Universal;
    // The tag number of such an element does not tell its type, so its form has to: A0 is taken
    // for a SEQUENCE, 80 for an OCTET STRING.
    if (node.tagged) {
        node.underlyingType = constructed ? BerType_Sequence : BerType_OctetString;
    }
    node.tag = first & kBerLongTag;
    return node.tag == kBerLongTag ? ReadLongTag(input, node.tag) : 0;
}

int ReadLength(ByteReader& input, uint32_t& length) {
    const uint8_t first = input.U8();
    if (!input.Ok()) return CertError_Truncated;
    if (first == kBerLongLength) return CertError_Unsupported;  // the indefinite form

    length = first < kBerLongLength ? first : 0;
    // In the short form `left` is negative and the loop does not run. For 82 01 00 it runs twice
    // and gives 256. Leading zero bytes pass, because the length stays 0 until the first other
    // byte.
    for (int left = first - kBerLongLength; left > 0; --left) {
        const uint8_t byte = input.U8();
        if (!input.Ok()) return CertError_Truncated;
        if (length > UINT32_MAX >> 8) return CertError_LengthOverflow;
        length = length << 8 | byte;
    }
    return 0;
}

// X.690 8.2, 8.3, 8.8, 8.19, 8.9 and 8.11: these universal types have one form only. An INTEGER
// sent in segments would read as the bytes of their headers, and an empty SEQUENCE sent as a
// primitive would come out of the encoder constructed. A tag of another class may take either
// form, whatever its number.
int CheckForm(const BerNode& node, bool constructed) {
    if (node.tagged) return 0;
    switch (node.tag) {
        case BerType_Boolean:
        case BerType_Integer:
        case BerType_Null:
        case BerType_ObjectId: return constructed ? CertError_BadType : 0;
        case BerType_Sequence:
        case BerType_Set: return constructed ? 0 : CertError_BadType;
        default: return 0;
    }
}

int ReadElement(ByteReader& input, BerNode& node, int depth) {
    if (depth > kBerMaxDepth) return CertError_Unsupported;
    // Overwrites the node without freeing anything, so it must not own contents or children yet.
    node = {};

    const ByteView start = input.Peek();
    bool constructed = false;
    uint32_t length = 0;
    RETURN_IF_ERROR(ReadIdentifier(input, node, constructed));
    RETURN_IF_ERROR(CheckForm(node, constructed));
    RETURN_IF_ERROR(ReadLength(input, length));
    const ByteView contents = input.Bytes(length);
    if (!input.Ok()) return CertError_Truncated;
    node.contents = ByteString_Of(contents);
    // What was consumed since `start`: identifier, length and contents together.
    node.encoding = ByteString_Of(start.first(start.size() - input.Remaining()));
    if (!constructed) return 0;

    // This reader ends where the contents end, so a child whose length reaches beyond its parent
    // is CertError_Truncated.
    ByteReader children(contents);
    for (BerNode** end = &node.firstChild; !children.AtEnd(); end = &(*end)->nextSibling) {
        if (children.Remaining() < kShortestElement) return CertError_BadArgument;
        RETURN_IF_ERROR(BerNode_New(end));
        RETURN_IF_ERROR(ReadElement(children, **end, depth + 1));
    }
    return 0;
}

}  // namespace

int Ber_Decode(ByteString input, BerNode* root) {
    if (!input.data || input.length < kShortestElement || !root) return CertError_BadArgument;
    ByteReader reader(input.View());
    return ReadElement(reader, *root, 1);
}

int Ber_DecodeTree(ByteString input, BerTree& tree) {
    BerNode* root = nullptr;
    RETURN_IF_ERROR(BerNode_New(&root));
    // The tree takes the root over before decoding starts, so a partly built tree is freed with
    // it.
    tree.reset(root);
    RETURN_IF_ERROR(Ber_Decode(input, root));
    return root->encoding.length == input.length ? 0 : CertError_Syntax;
}
