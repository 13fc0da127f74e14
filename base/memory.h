// The memory layer of the crypto toolkit, the SSL engine and the gateway client. They take all
// their heap memory here, and every block is wiped when it is freed or moved, so no secret is left
// behind.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

// `size` bytes (one when `size` is 0) of unspecified content, or null when memory is out.
void* Mem_Alloc(size_t size);

// Moves a block, which may be null, into one of `size` bytes. On failure the result is null and the
// old block is intact.
void* Mem_Realloc(void* block, size_t size);

// Wipes and frees a block; null is allowed.
void Mem_Free(void* block);

// These three take null pointers when `size` is 0.
void Mem_Set(void* to, int value, size_t size);
void Mem_Copy(void* to, const void* from, size_t size);      // the regions must not overlap
int Mem_Compare(const void* a, const void* b, size_t size);  // -1, 0 or 1; bytes are unsigned

// Zeroes a region in a way that the optimiser cannot drop.
void Mem_Wipe(void* region, size_t size);

// Compares secrets in a time that does not depend on where they differ.
bool Mem_EqualInConstantTime(const void* a, const void* b, size_t size);

// A value-initialised record, or null when memory is out.
template <typename T>
T* Mem_New() {
    void* block = Mem_Alloc(sizeof(T));
    return block ? new (block) T() : nullptr;
}

// Ends a record made by Mem_New; null is allowed.
template <typename T>
void Mem_Delete(T* record) {
    if (record) record->~T();
    Mem_Free(record);
}

struct MemDeleter {
    template <typename T>
    void operator()(T* record) const {
        Mem_Delete(record);
    }
};

// Owns a record from Mem_New, or, as MemPtr<T[]>, an array of plain values from Mem_NewArray.
template <typename T>
using MemPtr = std::unique_ptr<T, MemDeleter>;

// `count` zeroed plain values, or null when memory is out.
template <typename T>
MemPtr<T[]> Mem_NewArray(size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    size_t size = 0;
    if (__builtin_mul_overflow(count, sizeof(T), &size)) return nullptr;
    void* block = Mem_Alloc(size);
    if (block) Mem_Set(block, 0, size);
    return MemPtr<T[]>(static_cast<T*>(block));
}

// A plain record or std::array on the stack that starts zeroed and is wiped at the end of its
// scope.
template <typename T>
struct Wiped : T {
    static_assert(std::is_trivially_copyable_v<T>);

    Wiped() : T() {}
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;
    ~Wiped() { Mem_Wipe(static_cast<T*>(this), sizeof(T)); }
};
