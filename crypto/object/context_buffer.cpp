/*
 * Holds the state of a bound method in one block of memory, and runs the cleanup of the old state
 * before that memory is reused or freed.
 */
#include "crypto/object/context_buffer.h"

#include "crypto/crypto.h"
#include "crypto/object/toolkit_memory.h"

namespace {

void RunCleanup(ContextBuffer* buffer) {
    if (buffer->data && buffer->cleanup) buffer->cleanup(buffer->data);
    buffer->cleanup = nullptr;
}

}  // namespace

void ContextBuffer_Init(ContextBuffer* buffer) {
    *buffer = {};
}

int ContextBuffer_Resize(ContextBuffer* buffer, uint32_t size) {
    RunCleanup(buffer);
    // An equal size keeps the block, but the old state has been cleaned up and is zeroed all the
    // same.
    if (size != buffer->size) {
        ContextBuffer_Free(buffer);
        buffer->data = Toolkit_Alloc(size);
        if (!buffer->data) return ToolkitError_NoMemory;
        buffer->size = size;
    }
    Toolkit_MemSet(buffer->data, 0, size);
    return 0;
}

void ContextBuffer_Free(ContextBuffer* buffer) {
    RunCleanup(buffer);
    Toolkit_Free(buffer->data);
    ContextBuffer_Init(buffer);
}
