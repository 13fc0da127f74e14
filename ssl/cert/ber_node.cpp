/*
 * Builds, copies, searches and frees trees in which `firstChild` starts a list that goes on
 * through `nextSibling`. A parent owns its list, and freeing or copying recurses into the children
 * but leaves the siblings of the starting node alone. New nodes are linked in before the next step
 * that can fail, so a partial result is freed along with its root.
 */
#include "base/memory.h"
#include "base/result.h"
#include "ssl/cert/ber.h"

int BerNode_New(BerNode** node) {
    if (!node) return CertError_BadArgument;
    *node = Mem_New<BerNode>();
    return *node ? 0 : CertError_NoMemory;
}

int BerNode_Free(BerNode* node) {
    if (!node) return CertError_BadArgument;
    ByteString_Free(&node->encoding);
    ByteString_Free(&node->contents);
    while (BerNode* child = node->firstChild) {
        // The child is unlinked first, because its `nextSibling` is gone once it has been freed.
        node->firstChild = child->nextSibling;
        BerNode_Free(child);
    }
    Mem_Delete(node);
    return 0;
}

int BerNode_AddChildren(BerNode* node, uint32_t count) {
    if (!node) return CertError_BadArgument;
    // Asking for no children succeeds even for a node that already has some, or has contents.
    if (count == 0) return 0;
    // The encoder takes contents from a node without children only, so contents beside children
    // would be lost.
    if (node->firstChild || node->contents.length != 0) return CertError_BadArgument;

    BerNode** end = &node->firstChild;
    for (uint32_t i = 0; i < count; ++i) {
        RETURN_IF_ERROR(BerNode_New(end));
        end = &(*end)->nextSibling;
    }
    return 0;
}

// Writes the same field that BerNode_Type reads, so that function gives `type` afterwards for
// tagged and untagged nodes alike.
void BerNode_SetType(BerNode* node, BerType type) {
    (node->tagged ? node->underlyingType : node->tag) = type;
    node->tagClass = BerClass_Universal;
}

int BerNode_MakeSequence(BerNode* node, uint32_t count) {
    RETURN_IF_ERROR(BerNode_AddChildren(node, count));
    BerNode_SetType(node, BerType_Sequence);
    return 0;
}

// The child is linked in, not copied, and belongs to the parent from then on. Any siblings it
// already has come with it.
int BerNode_Append(BerNode* parent, BerNode* child) {
    if (!parent || !child) return CertError_BadArgument;
    BerNode** end = &parent->firstChild;
    while (*end) end = &(*end)->nextSibling;
    *end = child;
    return 0;
}

int BerNode_Copy(const BerNode* source, BerNode* target) {
    if (!source || !target || target->firstChild) return CertError_BadArgument;
    target->tag = source->tag;
    target->tagClass = source->tagClass;
    target->tagged = source->tagged;
    target->underlyingType = source->underlyingType;
    ByteString_Free(&target->contents);
    // The contents of a decoded node with children are the bytes of those same children. The copy
    // rebuilds them as nodes and leaves its own contents empty.
    if (!source->firstChild && source->contents.length != 0) {
        return ByteString_Copy(source->contents.View(), &target->contents);
    }

    // BerNode_Append would walk the list anew for each child.
    BerNode** end = &target->firstChild;
    for (const BerNode* child = source->firstChild; child; child = child->nextSibling) {
        RETURN_IF_ERROR(BerNode_New(end));
        RETURN_IF_ERROR(BerNode_Copy(child, *end));
        end = &(*end)->nextSibling;
    }
    return 0;
}

BerNode* BerNode_Child(const BerNode* node, int32_t position) {
    BerNode* child = node ? node->firstChild : nullptr;
    // A position below 1 gives the first child too.
    for (; child && position > 1; --position) child = child->nextSibling;
    return child;
}

uint32_t BerNode_ChildCount(const BerNode* node) {
    uint32_t count = 0;
    for (const BerNode* child = BerNode_Child(node, 1); child; child = child->nextSibling) ++count;
    return count;
}

int BerNode_CheckChildCount(const BerNode* node, uint32_t most) {
    // A missing node counts as having no children and therefore passes.
    return BerNode_ChildCount(node) > most ? CertError_Syntax : 0;
}

uint32_t BerNode_Type(const BerNode* node) {
    if (!node) return 0;
    return node->tagged ? node->underlyingType : node->tag;
}

bool BerNode_IsConstructed(const BerNode* node) {
    const uint32_t type = BerNode_Type(node);
    return type == BerType_Sequence || type == BerType_Set;
}

bool BerNode_Is(const BerNode* node, BerType type) {
    // The tag alone would not do: the byte 82 carries tag 2, the number of INTEGER, but its class
    // is context-specific.
    return node && node->tagClass == BerClass_Universal && node->tag == type;
}

uint32_t BerNode_ContentLength(const BerNode* node) {
    if (!node) return UINT32_MAX;
    if (!node->firstChild) return node->contents.length;

    uint32_t length = 0;
    for (const BerNode* child = node->firstChild; child; child = child->nextSibling) {
        // A missing node has the length UINT32_MAX, but the loop passes existing children only, so
        // that value does not enter the sum.
        length += BerNode_ContentLength(child);
    }
    return length;
}

uint8_t BerNode_ByteAt(const BerNode* node, uint32_t offset) {
    if (!node || !node->firstChild) return BerNode_LeafByteAt(node, offset);

    for (const BerNode* child = node->firstChild; child; child = child->nextSibling) {
        const uint32_t length = BerNode_ContentLength(child);
        if (offset < length) return BerNode_ByteAt(child, offset);
        // From here the offset counts from the next child. With segments of 3 and 4 bytes, offset
        // 5 becomes offset 2 in the second.
        offset -= length;
    }
    return 0;
}

uint8_t BerNode_LeafByteAt(const BerNode* node, uint32_t offset) {
    return node && offset < node->contents.length ? node->contents.data[offset] : 0;
}
