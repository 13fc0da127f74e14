#include "crypto/ber_template/ber_sink.h"

#include "crypto/object/toolkit_memory.h"

namespace {

int BerSink_FixedWrite(BerSink* sink, ByteView bytes) {
    const auto* fixed = static_cast<BerFixedSink*>(sink);
    if (bytes.size() > fixed->capacity - *fixed->length) return ToolkitError_OutputTooSmall;

    Toolkit_MemCopy(fixed->buffer + *fixed->length, bytes.data(), bytes.size());
    *fixed->length += static_cast<uint32_t>(bytes.size());
    return 0;
}

int BerSink_AllocWrite(BerSink* sink, ByteView bytes) {
    ByteItem* target = static_cast<BerAllocSink*>(sink)->target;
    if (target->data) return ToolkitError_Failed;

    auto* copy = static_cast<uint8_t*>(Toolkit_Alloc(bytes.size()));
    if (!copy) return ToolkitError_NoMemory;
    Toolkit_MemCopy(copy, bytes.data(), bytes.size());
    *target = ByteItem_Of({copy, bytes.size()});
    return 0;
}

}  // namespace

void BerSink_InitFixed(BerFixedSink* sink, uint8_t* buffer, uint32_t* length, uint32_t capacity) {
    *sink = {{BerSink_FixedWrite}, buffer, length, capacity};
    *length = 0;
}

void BerSink_InitAlloc(BerAllocSink* sink, ByteItem* target) {
    *sink = {{BerSink_AllocWrite}, target};
    *target = {};
}
