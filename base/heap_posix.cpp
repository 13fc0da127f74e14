#include <malloc.h>

#include "base/heap.h"

void* Heap_Allocate(size_t size) {
    return malloc(size);
}

size_t Heap_BlockSize(void* block) {
    return malloc_usable_size(block);
}

void Heap_Release(void* block) {
    free(block);
}
