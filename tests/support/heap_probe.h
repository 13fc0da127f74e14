#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/bytes.h"

// Watches the memory layer's heap for as long as it lives, and can make one allocation fail. One
// probe at a time, on one thread.
struct HeapProbe {
    static constexpr size_t kNever = SIZE_MAX;

    // Fails the allocation with this number, counted from 0.
    explicit HeapProbe(size_t failingAllocation = kNever);
    HeapProbe(const HeapProbe&) = delete;
    HeapProbe& operator=(const HeapProbe&) = delete;
    ~HeapProbe();

    bool HasFailed() const { return allocations > failAt; }

    size_t failAt;
    size_t allocations = 0;
    ptrdiff_t liveBlocks = 0;
    ptrdiff_t liveBytes = 0;
    ptrdiff_t peakBytes = 0;
    std::function<void(ByteView block)> onRelease;  // sees each block as it goes back to the system
};
