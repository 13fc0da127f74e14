#include "tests/support/heap_probe.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "base/heap.h"

namespace {

constexpr int kFreshBlockFill = 0xCD;  // so that nothing gets away with relying on zeroed blocks

HeapProbe* probe = nullptr;

// Keeps the table from counting as a reference to the block, which would hide a leak from ASan.
void* Disguised(void* block) {
    return reinterpret_cast<void*>(~reinterpret_cast<uintptr_t>(block));
}

// The size of each live block. A test may run the engine on two threads, one for each end of a
// socket, and they allocate side by side.
class BlockSizes {
public:
    void Add(void* block, size_t size) {
        const std::lock_guard hold(lock_);
        sizes_[Disguised(block)] = size;
    }

    size_t Of(void* block) {
        const std::lock_guard hold(lock_);
        return sizes_.at(Disguised(block));
    }

    void Remove(void* block) {
        const std::lock_guard hold(lock_);
        sizes_.erase(Disguised(block));
    }

private:
    std::mutex lock_;
    std::unordered_map<void*, size_t> sizes_;
};

// Never destroyed: static objects may still free their blocks after main.
BlockSizes& Blocks() {
    static auto* blocks = new BlockSizes;
    return *blocks;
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
    Blocks().Add(block, size);
    if (probe) {
        ++probe->liveBlocks;
        probe->liveBytes += static_cast<ptrdiff_t>(size);
        probe->peakBytes = std::max(probe->peakBytes, probe->liveBytes);
    }
    return block;
}

size_t Heap_BlockSize(void* block) {
    return Blocks().Of(block);
}

void Heap_Release(void* block) {
    if (probe) {
        const size_t size = Heap_BlockSize(block);
        --probe->liveBlocks;
        probe->liveBytes -= static_cast<ptrdiff_t>(size);
        if (probe->onRelease) probe->onRelease({static_cast<const uint8_t*>(block), size});
    }
    Blocks().Remove(block);
    std::free(block);
}
