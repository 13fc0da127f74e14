// A text for what may hold a key file or a card number: its heap blocks are wiped as they go.
#pragma once

#include <new>
#include <string>

#include "base/memory.h"

template <typename T>
struct WipingAllocator {
    using value_type = T;

    WipingAllocator() = default;
    template <typename Other>
    WipingAllocator(const WipingAllocator<Other>&) {}

    T* allocate(size_t count) {
        void* block = Mem_Alloc(count * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { Mem_Free(block); }

    bool operator==(const WipingAllocator&) const = default;
};

// Pass it on as a std::string_view; a copy into a std::string would not be wiped.
using WipedText = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;
