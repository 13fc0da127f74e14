#include "crypto/ber_template/ber_source.h"

#include <algorithm>

#include "base/result.h"

namespace {

constexpr uint32_t kFirstCapacity = 2048;
constexpr uint32_t kGrownCapacity = 32000;

int Slide(BerSource* source, ByteView* unread, uint32_t capacity) {
    if (unread->size() > source->filled) return ToolkitError_Failed;

    const auto kept = static_cast<uint32_t>(unread->size());
    std::shift_left(source->buffer.get(), source->buffer.get() + source->filled,
                    source->filled - kept);
    source->filled = kept;
    *unread = {source->buffer.get(), kept};

    if (source->capacity < capacity) {
        MemPtr<uint8_t[]> larger = Mem_NewArray<uint8_t>(capacity);
        if (!larger) return ToolkitError_NoMemory;
        std::copy(unread->begin(), unread->end(), larger.get());
        source->buffer = std::move(larger);
        source->capacity = capacity;
        *unread = {source->buffer.get(), kept};
    }
    if (source->ended || kept == source->capacity) return 0;

    const uint32_t room = source->capacity - kept;
    uint32_t got = 0;
    RETURN_IF_ERROR(source->read(source, source->buffer.get() + kept, &got, room));
    if (got > room) return ToolkitError_Failed;
    source->filled += got;
    source->ended = source->filled < capacity;
    *unread = {source->buffer.get(), source->filled};
    return 0;
}

}  // namespace

int BerSource_Refill(BerSource* source, ByteView* unread) {
    return Slide(source, unread, kFirstCapacity);
}

int BerSource_Grow(BerSource* source, ByteView* unread) {
    return Slide(source, unread, kGrownCapacity);
}
