#include "ssl/buffer.h"

#include "base/memory.h"
#include "base/result.h"

int SslBuffer_Alloc(SslBuffer* buffer, uint32_t length) {
    *buffer = {length, static_cast<uint8_t*>(Mem_Alloc(length))};
    return buffer->data ? 0 : SslError_NoMemory;
}

int SslBuffer_Free(SslBuffer* buffer) {
    Mem_Free(std::exchange(buffer->data, nullptr));
    return 0;
}

int SslBuffer_Resize(SslBuffer* buffer, uint32_t length) {
    void* moved = Mem_Realloc(buffer->data, length);
    if (!moved) return SslError_NoMemory;

    *buffer = {length, static_cast<uint8_t*>(moved)};
    return 0;
}

int SslBuffer_Assign(SslBuffer* buffer, ByteView bytes) {
    ScopedBuffer copy;
    RETURN_IF_ERROR(SslBuffer_Alloc(&copy, bytes.size()));
    Mem_Copy(copy.data, bytes.data(), bytes.size());
    copy.MoveTo(buffer);
    return 0;
}
