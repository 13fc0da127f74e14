/*
 * Tracks an object's buffers in an array of pointers, so that they can be resized one by one and
 * released together. Functions that add a buffer secure its place in the array before they commit,
 * so that running out of memory leaves no buffer without an owner.
 */
#include "crypto/object/owned_memory.h"

#include <algorithm>

#include "crypto/object/toolkit_memory.h"

namespace {

constexpr uint32_t kGrowthStep = 10;

int MakeRoomForOne(OwnedMemoryList* memory) {
    if (memory->count < memory->capacity) return 0;

    // From an empty list the first call makes room for 10 pointers, and the eleventh buffer raises
    // the capacity to 20.
    const uint32_t capacity = memory->count + kGrowthStep;
    void* grown = Toolkit_Realloc(memory->buffers, capacity * sizeof(void*));
    if (!grown) return ToolkitError_NoMemory;
    memory->buffers = static_cast<void**>(grown);
    memory->capacity = capacity;
    return 0;
}

}  // namespace

void OwnedMemory_Init(OwnedMemoryList* memory) {
    *memory = {};
}

int OwnedMemory_Add(OwnedMemoryList* memory, void* buffer) {
    RETURN_IF_ERROR(MakeRoomForOne(memory));
    memory->buffers[memory->count++] = buffer;
    return 0;
}

int OwnedMemory_Alloc(OwnedMemoryList* memory, void** buffer, size_t size) {
    *buffer = nullptr;
    MemPtr<uint8_t[]> block = Mem_NewArray<uint8_t>(size);
    if (!block) return ToolkitError_NoMemory;
    // `block` keeps ownership until the list has accepted the pointer, so a failed Add frees the
    // memory on return.
    RETURN_IF_ERROR(OwnedMemory_Add(memory, block.get()));
    *buffer = block.release();
    return 0;
}

int OwnedMemory_AllocCopy(OwnedMemoryList* memory, uint8_t** copy, ByteView bytes) {
    RETURN_IF_ERROR(OwnedMemory_Alloc(memory, copy, bytes.size()));
    Toolkit_MemCopy(*copy, bytes.data(), bytes.size());
    return 0;
}

int OwnedMemory_Grow(OwnedMemoryList* memory, void** buffer, size_t size) {
    void** const end = memory->buffers + memory->count;
    // A buffer that is not listed gives an index equal to `count`, which is the place a new one
    // will take. An index also stays valid when MakeRoomForOne moves the array, as a pointer into
    // it would not.
    const auto index =
        static_cast<uint32_t>(std::find(memory->buffers, end, *buffer) - memory->buffers);
    const bool isNew = index == memory->count;
    // The place comes first, because the move of the buffer cannot be taken back.
    if (isNew) RETURN_IF_ERROR(MakeRoomForOne(memory));

    void* grown = Toolkit_Realloc(*buffer, size);
    if (!grown) return ToolkitError_NoMemory;
    *buffer = memory->buffers[index] = grown;
    // Counted only after the resize has worked; until then the place is merely spare capacity.
    if (isNew) ++memory->count;
    return 0;
}

void OwnedMemory_FreeAll(OwnedMemoryList* memory) {
    for (void* buffer : std::span(memory->buffers, memory->count)) Toolkit_Free(buffer);
    memory->count = 0;
}

void OwnedMemory_Destroy(OwnedMemoryList* memory) {
    OwnedMemory_FreeAll(memory);
    Toolkit_Free(memory->buffers);
    OwnedMemory_Init(memory);
}

int ByteItem_CopyStripped(ByteItem* to, const ByteItem& from, OwnedMemoryList* memory) {
    const ByteView digits = Bytes_StripLeadingZeros(from.View());
    uint8_t* copy = nullptr;
    RETURN_IF_ERROR(OwnedMemory_AllocCopy(memory, &copy, digits));
    *to = ByteItem_Of({copy, digits.size()});
    return 0;
}
