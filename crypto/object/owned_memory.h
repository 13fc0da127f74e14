// The list through which an object owns its buffers, so that none needs freeing on its own. The
// results are toolkit codes.
#pragma once

#include <initializer_list>

#include "base/result.h"
#include "crypto/crypto.h"

// Empty when value-initialised.
struct OwnedMemoryList {
    uint32_t count;
    uint32_t capacity;
    void** buffers;
};

void OwnedMemory_Init(OwnedMemoryList* memory);

// Takes over a buffer from Toolkit_Alloc. On failure it stays the caller's.
int OwnedMemory_Add(OwnedMemoryList* memory, void* buffer);

// `size` zeroed bytes; null on failure.
int OwnedMemory_Alloc(OwnedMemoryList* memory, void** buffer, size_t size);

// The same for a plain record, or for an array of `size` bytes.
template <typename T>
int OwnedMemory_Alloc(OwnedMemoryList* memory, T** buffer, size_t size = sizeof(T)) {
    void* block = nullptr;
    const int result = OwnedMemory_Alloc(memory, &block, size);
    *buffer = static_cast<T*>(block);
    return result;
}

int OwnedMemory_AllocCopy(OwnedMemoryList* memory, uint8_t** copy, ByteView bytes);

// Resizes a buffer, which may be null or not yet in the list. A failure changes nothing.
int OwnedMemory_Grow(OwnedMemoryList* memory, void** buffer, size_t size);

// Wipes and frees every buffer, and keeps the list's own array for the next ones.
void OwnedMemory_FreeAll(OwnedMemoryList* memory);

// Frees the array too, which leaves the list as OwnedMemory_Init does.
void OwnedMemory_Destroy(OwnedMemoryList* memory);

// An owned copy of an integer without its leading zero bytes.
int ByteItem_CopyStripped(ByteItem* to, const ByteItem& from, OwnedMemoryList* memory);

// The same for the listed fields of a record.
template <typename Record>
int ByteItems_CopyStripped(Record* to, const Record* from,
                           std::initializer_list<ByteItem Record::*> fields,
                           OwnedMemoryList* memory) {
    for (const auto field : fields) {
        RETURN_IF_ERROR(ByteItem_CopyStripped(&(to->*field), from->*field, memory));
    }
    return 0;
}
