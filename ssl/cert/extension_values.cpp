/*
 * Turns the DER of three certificate extensions into plain values: a CA flag with a path length, a
 * mask of usage bits and a list of purpose ids. Each decoder first puts its result in an empty
 * state, then parses into a local BerTree and checks type and form. After a failure the result may
 * be partly filled, so it is usable only when 0 was returned.
 */
#include <algorithm>

#include "base/memory.h"
#include "base/result.h"
#include "ssl/cert/cert.h"

// The values are read as the DER of RFC 5280, section 4.2.1: each fills its OCTET STRING, and one
// of another type or form is CertError_Syntax.

namespace {

constexpr uint32_t kKeyUsageBits = 32;

}  // namespace

int Ext_DecodeBasicConstraints(const ByteString* value, BasicConstraints* constraints) {
    if (!value || !constraints) return CertError_BadArgument;
    *constraints = {.cA = 0, .pathLength = kNoPathLength};
    BerTree tree;
    RETURN_IF_ERROR(Ber_DecodeTree(*value, tree));
    if (!BerNode_Is(tree.get(), BerType_Sequence)) return CertError_Syntax;

    const BerNode* element = tree->firstChild;
    if (BerNode_Is(element, BerType_Boolean)) {
        RETURN_IF_ERROR(BerNode_GetBoolean(element, &constraints->cA));
        element = element->nextSibling;
    }
    if (BerNode_Is(element, BerType_Integer)) {
        uint32_t length = 0;
        RETURN_IF_ERROR(BerNode_GetSmallInteger(element, &length));
        // A length above INT32_MAX would turn negative in the cast, so 3000000000 is stored as
        // 2147483647.
        constraints->pathLength = static_cast<int32_t>(std::min<uint32_t>(length, INT32_MAX));
        element = element->nextSibling;
    }
    return element ? CertError_Syntax : 0;
}

int Ext_DecodeKeyUsage(const ByteString* value, uint32_t* mask) {
    if (!value || !mask) return CertError_BadArgument;
    *mask = 0;
    BerTree tree;
    RETURN_IF_ERROR(Ber_DecodeTree(*value, tree));
    if (!BerNode_Is(tree.get(), BerType_BitString) || tree->firstChild) return CertError_Syntax;

    ByteString bytes;
    uint32_t bitCount = 0;
    RETURN_IF_ERROR(BerNode_GetBitString(tree.get(), &bytes, &bitCount));
    if (bitCount > kKeyUsageBits) return CertError_Syntax;

    // Missing bytes stay zero, so the first named bit is the top bit of the mask whatever the
    // length: one byte A0 with a bitCount of 3 gives 0xA0000000.
    uint8_t leading[sizeof *mask] = {};
    Mem_Copy(leading, bytes.data, std::min<size_t>(bytes.length, sizeof leading));
    *mask = Bytes_GetBigEndian(leading, sizeof leading);
    // Shifting a 32-bit value by 32 is undefined, so an empty bit string skips this.
    if (bitCount != 0) *mask &= UINT32_MAX << (kKeyUsageBits - bitCount);
    return 0;
}

int Ext_DecodeExtKeyUsage(const ByteString* value, ByteString* purposes) {
    if (!value || !purposes) return CertError_BadArgument;
    ByteString_Clear(purposes);
    BerTree tree;
    RETURN_IF_ERROR(Ber_DecodeTree(*value, tree));
    if (!BerNode_Is(tree.get(), BerType_Sequence) || !tree->firstChild) return CertError_Syntax;

    const uint32_t count = BerNode_ChildCount(tree.get());
    uint32_t* id = Mem_NewArray<uint32_t>(count).release();
    if (!id) return CertError_NoMemory;
    *purposes = {.length = count * uint32_t{sizeof *id},
                 .data = reinterpret_cast<uint8_t*>(id),
                 .owned = true};
    // purposes owns the array already, so a failure in this loop leaves it to the caller to free.
    for (const BerNode* purpose = tree->firstChild; purpose; purpose = purpose->nextSibling) {
        if (!BerNode_Is(purpose, BerType_ObjectId)) return CertError_Syntax;
        RETURN_IF_ERROR(BerNode_GetAnyObjectId(purpose, id++));
    }
    return 0;
}

// Reads the layout that Ext_DecodeExtKeyUsage writes: a length of 12 is three ids. purposes must
// not be null.
bool Ext_ListsPurpose(const ByteString* purposes, uint32_t id) {
    const std::span ids(reinterpret_cast<const uint32_t*>(purposes->data),
                        purposes->length / sizeof id);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
