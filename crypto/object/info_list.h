// What keys and algorithm objects have in common: their memory, and the pieces of information that
// they hold, each filed under the address of its type.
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

struct ToolkitObject {
    OwnedMemoryList memory;
    InfoList infos;
};

// A failure leaves the list as it was.
int InfoList_Add(ToolkitObject* object, const void* type, const void* info);

// The first entry of this type, or ToolkitError_NotSupported.
int InfoList_Find(const ToolkitObject* object, const void** info, const void* type);
