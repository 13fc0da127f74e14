/*
 * Converts between the contents of a node and plain values. The getters check BerNode_Type, which
 * is 0 for a missing node, so that case ends as CertError_BadArgument like a wrong type. Bytes are
 * handed out as views and stay good only as long as the node's contents do, whereas the integer
 * setters give the node a copy of its own.
 */
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/result.h"
#include "ssl/cert/ber.h"

namespace {

constexpr uint8_t kSignBit = 0x80;
constexpr uint8_t kFalse = 0x00;
constexpr uint8_t kTrue = 0xFF;  // the one octet that DER writes for TRUE (X.690 11.1)
constexpr uint8_t kMaxUnusedBits = 7;

bool HasSignBit(ByteView integer) {
    return !integer.empty() && (integer[0] & kSignBit);
}

}  // namespace

int BerNode_GetBoolean(const BerNode* node, uint32_t* value) {
    if (BerNode_Type(node) != BerType_Boolean || !value) return CertError_BadArgument;
    ByteReader contents(node->contents.View());
    const uint8_t octet = contents.U8();
    // BER lets any octet but 00 stand for TRUE, yet 01 is refused here.
    if (!contents.Finished() || (octet != kFalse && octet != kTrue)) return CertError_Syntax;
    *value = octet == kTrue;
    return 0;
}

int BerNode_GetSmallInteger(const BerNode* node, uint32_t* value) {
    if (!value) return CertError_BadArgument;
    ByteString magnitude;
    RETURN_IF_ERROR(BerNode_GetIntegerBytes(node, &magnitude));
    // The sign is looked up in the node's contents because the magnitude has lost its leading
    // zero. So 00 FF is 255, while FF alone, which is -1, is CertError_IntegerRange. The five
    // bytes 00 80 00 00 00 leave a magnitude of four and are taken.
    if (HasSignBit(node->contents.View()) || magnitude.length > sizeof *value) {
        return CertError_IntegerRange;
    }
    *value = Bytes_GetBigEndian(magnitude.data, magnitude.length);
    return 0;
}

// Drops one leading zero: 00 80 becomes 80, and 00 alone becomes an empty magnitude. The sign is
// not checked, so a caller that must refuse negative numbers has to look at the contents itself,
// as BerNode_GetSmallInteger does.
int BerNode_GetIntegerBytes(const BerNode* node, ByteString* magnitude) {
    if (BerNode_Type(node) != BerType_Integer || !magnitude) return CertError_BadArgument;
    const ByteView contents = node->contents.View();
    *magnitude = ByteString_Of(contents.subspan(!contents.empty() && contents[0] == 0 ? 1 : 0));
    return 0;
}

int BerNode_GetUnsigned(const BerNode* node, ByteItem* magnitude) {
    if (!magnitude) return CertError_BadArgument;
    ByteString bytes;
    RETURN_IF_ERROR(BerNode_GetIntegerBytes(node, &bytes));
    *magnitude = ByteItem_Of(bytes.View());
    return 0;
}

int BerNode_SetIntegerBytes(const ByteString* magnitude, BerNode* node) {
    if (!magnitude || !node) return CertError_BadArgument;
    // A magnitude with its top bit set would read as negative, so 80 is stored as 00 80.
    const uint32_t padding = HasSignBit(magnitude->View()) ? 1 : 0;
    ByteString contents;
    RETURN_IF_ERROR(ByteString_Alloc(&contents, padding + magnitude->length));
    ByteWriter out({contents.data, contents.length});
    out.Number(0, padding);
    out.Bytes(magnitude->View());

    // Only now, because the magnitude may be a view of the old contents.
    ByteString_Free(&node->contents);
    // The node takes over the allocation, and BerNode_Free releases it.
    node->contents = contents;
    BerNode_SetType(node, BerType_Integer);
    return 0;
}

int BerNode_SetUnsigned(const ByteItem* magnitude, BerNode* node) {
    ByteString bytes;
    // A view is enough, since BerNode_SetIntegerBytes makes the copy.
    RETURN_IF_ERROR(ByteString_View(magnitude, &bytes));
    return BerNode_SetIntegerBytes(&bytes, node);
}

int BerNode_GetBitString(const BerNode* node, ByteString* bytes, uint32_t* bitCount) {
    if (BerNode_Type(node) != BerType_BitString || !bytes || !bitCount) {
        return CertError_BadArgument;
    }
    // Its contents would be the headers of the segments.
    if (node->firstChild) return CertError_Unsupported;
    ByteReader contents(node->contents.View());
    // The unused bits of the last octet number 0 to 7, and none when there is no octet (X.690
    // 8.6.2.2 and 8.6.2.3); a count of 8 would read as bits that are present and set.
    const uint8_t ignoredBits = contents.U8();
    // In 64 bits, since eight times a 32-bit length can overflow. The contents 04 F0 give 8 bits
    // here and a `bitCount` of 4. A lone 00 is an empty bit string.
    const uint64_t bits = uint64_t{8} * contents.Remaining();
    if (!contents.Ok() || ignoredBits > kMaxUnusedBits || ignoredBits > bits || bits > UINT32_MAX) {
        return CertError_Syntax;
    }

    *bytes = ByteString_Of(contents.Rest());
    *bitCount = static_cast<uint32_t>(bits - ignoredBits);
    return 0;
}

int BerNode_GetBitStringBytes(const BerNode* node, ByteString* bytes) {
    uint32_t bitCount = 0;
    RETURN_IF_ERROR(BerNode_GetBitString(node, bytes, &bitCount));
    // The product cannot wrap, because BerNode_GetBitString has refused anything above UINT32_MAX
    // bits.
    return bitCount == 8 * bytes->length ? 0 : CertError_Syntax;
}

int BerNode_GetObjectId(const BerNode* node, uint32_t* id) {
    if (!id) return CertError_BadArgument;
    *id = ObjectId_Unknown;
    // The id is already ObjectId_Unknown at this point, so a wrong type or a failed look-up leaves
    // that value behind.
    if (BerNode_Type(node) != BerType_ObjectId) return CertError_BadArgument;

    const ObjectTableEntry* row = nullptr;
    RETURN_IF_ERROR(ObjectTable_Find(&node->contents, &row));
    *id = row->id;
    return 0;
}

int BerNode_GetAnyObjectId(const BerNode* node, uint32_t* id) {
    const int result = BerNode_GetObjectId(node, id);
    // Relies on BerNode_GetObjectId having stored ObjectId_Unknown before the look-up. A node of
    // another type still fails.
    return result == CertError_NotFound ? 0 : result;
}
