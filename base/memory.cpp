#include "base/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/heap.h"

void* Mem_Alloc(size_t size) {
    return Heap_Allocate(std::max<size_t>(size, 1));
}

// The system's realloc would leave the old bytes behind in the block that it frees.
void* Mem_Realloc(void* block, size_t size) {
    void* moved = Mem_Alloc(size);
    if (!moved || !block) return moved;

    Mem_Copy(moved, block, std::min(std::max<size_t>(size, 1), Heap_BlockSize(block)));
    Mem_Free(block);
    return moved;
}

void Mem_Free(void* block) {
    if (!block) return;
    Mem_Wipe(block, Heap_BlockSize(block));
    Heap_Release(block);
}

void Mem_Set(void* to, int value, size_t size) {
    if (size != 0) std::memset(to, value, size);
}

void Mem_Copy(void* to, const void* from, size_t size) {
    if (size != 0) std::memcpy(to, from, size);
}

int Mem_Compare(const void* a, const void* b, size_t size) {
    const int order = size != 0 ? std::memcmp(a, b, size) : 0;
    return (order > 0) - (order < 0);
}

void Mem_Wipe(void* region, size_t size) {
    Mem_Set(region, 0, size);
    // The compiler has to assume that this reads the zeros.
    asm volatile("" : : "r"(region) : "memory");
}

bool Mem_EqualInConstantTime(const void* a, const void* b, size_t size) {
    const auto* left = static_cast<const volatile uint8_t*>(a);
    const auto* right = static_cast<const volatile uint8_t*>(b);
    unsigned difference = 0;
    for (size_t i = 0; i < size; ++i) difference |= left[i] ^ right[i];
    return difference == 0;
}
