// What keys and algorithm objects have in common: their kind, their memory, and the pieces of
// information that they hold, each filed under the address of its type.
#pragma once

#include "crypto/object/owned_memory.h"

struct InfoEntry {
    const void* type;
    const void* info;
};

struct InfoList {
    uint32_t count;
    InfoEntry* entries;  // in the object's owned memory
};

// Both kinds begin with what tells them apart, so that a handle of either kind, given where the
// other is expected, is refused on what lies within the object that it points to.
struct ToolkitObject {
    const void* kind;  // the address of a marker of the kind
    const ToolkitObject* self;
    OwnedMemoryList memory;
    InfoList infos;
};

// Whether a handle, which may be null or of another kind, is a live object of this kind.
inline bool ToolkitObject_Is(const ToolkitObject* object, const void* kind) {
    return object && object->kind == kind && object->self == object;
}

// A failure leaves the list as it was.
int InfoList_Add(ToolkitObject* object, const void* type, const void* info);

// The first entry of this type, or ToolkitError_NotSupported.
int InfoList_Find(const ToolkitObject* object, const void** info, const void* type);
