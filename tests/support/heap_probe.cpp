#include "tests/support/heap_probe.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "base/heap.h"

namespace {

constexpr int kFreshBlockFill = 0xCD;  // so that nothing gets away with relying on zeroed blocks

HeapProbe* probe = nullptr;

// Never destroyed: static objects may still free their blocks after main.
std::unordered_map<void*, size_t>& BlockSizes() {
    static auto* sizes = new std::unordered_map<void*, size_t>;
    return *sizes;
}

// Keeps the table from counting as a reference to the block, which would hide a leak from ASan.
void* Disguised(void* block) {
    return reinterpret_cast<void*>(~reinterpret_cast<uintptr_t>(block));
}

}  // namespace

HeapProbe::HeapProbe(size_t failingAllocation) : failAt(failingAllocation) {
    probe = this;
}

HeapProbe::~HeapProbe() {
    probe = nullptr;
}

void* Heap_Allocate(size_t size) {
    if (probe && probe->allocations++ == probe->failAt) return nullptr;
    void* block = std::malloc(size);
    if (!block) return nullptr;

    std::memset(block, kFreshBlockFill, size);
    BlockSizes()[Disguised(block)] = size;
    if (probe) {
        ++probe->liveBlocks;
        probe->liveBytes += static_cast<ptrdiff_t>(size);
        probe->peakBytes = std::max(probe->peakBytes, probe->liveBytes);
    }
    return block;
}

size_t Heap_BlockSize(void* block) {
    return BlockSizes().at(Disguised(block));
}

void Heap_Release(void* block) {
    if (probe) {
        const size_t size = Heap_BlockSize(block);
        --probe->liveBlocks;
        probe->liveBytes -= static_cast<ptrdiff_t>(size);
        if (probe->onRelease) probe->onRelease({static_cast<const uint8_t*>(block), size});
    }
    BlockSizes().erase(Disguised(block));
    std::free(block);
}
