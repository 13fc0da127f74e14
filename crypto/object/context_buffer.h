// The memory in which a bound method keeps its state.
#pragma once

#include <cstdint>

// Empty when value-initialised.
struct ContextBuffer {
    void* data;
    uint32_t size;
    void (*cleanup)(void* data);  // releases what the state owns; may be null
};

void ContextBuffer_Init(ContextBuffer* buffer);

// Runs and forgets the cleanup, and leaves `size` zero bytes, so a cleanup installed next never
// meets stale pointers. On ToolkitError_NoMemory the buffer is empty.
int ContextBuffer_Resize(ContextBuffer* buffer, uint32_t size);

// Runs the cleanup, wipes and frees the memory, and leaves the buffer empty.
void ContextBuffer_Free(ContextBuffer* buffer);
