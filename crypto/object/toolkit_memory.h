// The toolkit's way to the shared memory layer. Freeing a block wipes it.
#pragma once

#include "base/memory.h"

inline void* Toolkit_Alloc(size_t size) {
    return Mem_Alloc(size);
}

inline void* Toolkit_Realloc(void* block, size_t size) {
    return Mem_Realloc(block, size);
}

inline void Toolkit_Free(void* block) {
    Mem_Free(block);
}

inline void Toolkit_MemSet(void* to, int value, size_t size) {
    Mem_Set(to, value, size);
}

inline void Toolkit_MemCopy(void* to, const void* from, size_t size) {
    Mem_Copy(to, from, size);
}

inline int Toolkit_MemCompare(const void* a, const void* b, size_t size) {
    return Mem_Compare(a, b, size);
}
