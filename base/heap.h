// The system's heap, as the memory layer sees it. Only base/memory.cpp calls these; a test program
// links its own definitions in their place to count and to fail allocations.
#pragma once

#include <cstddef>

// A block of at least `size` bytes, or null when memory is out.
void* Heap_Allocate(size_t size);

// The usable size of a live block: at least what was asked for.
size_t Heap_BlockSize(void* block);

void Heap_Release(void* block);
