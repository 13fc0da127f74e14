#include "gateway_client/wire/wire_buffer.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "base/memory.h"
#include "gateway_client/variant.h"

static_assert(std::endian::native == std::endian::little, "Numbers are reversed for the wire.");

int WireBuffer_Create(WireBuffer** out) {
    if (!out) return 0;
    *out = Mem_New<WireBuffer>();
    return *out != nullptr;
}

int WireBuffer_Clear(WireBuffer* buffer) {
    if (!buffer) return 0;
    Mem_Free(buffer->data);
    *buffer = {};
    return 1;
}

int WireBuffer_Free(WireBuffer* buffer) {
    if (!WireBuffer_Clear(buffer)) return 0;
    Mem_Delete(buffer);
    return 1;
}

int WireBuffer_Adopt(WireBuffer* buffer, uint8_t* data, uint32_t count) {
    if (!data || count == 0 || !WireBuffer_Clear(buffer)) return 0;
    *buffer = {.data = data, .capacity = count, .length = count};
    return 1;
}

int WireBuffer_Reserve(WireBuffer* buffer, uint32_t need) {
    if (!buffer) return 0;
    return need < buffer->capacity - buffer->length || WireBuffer_Grow(buffer, need);
}

int WireBuffer_Grow(WireBuffer* buffer, uint32_t need) {
    if (!buffer) return 0;
    const uint64_t present = buffer->capacity;
    const uint64_t capacity =
        std::max(present + need, present < kFirstWireCapacity ? kFirstWireCapacity : 2 * present);
    if (capacity > UINT32_MAX) return 0;

    void* data = Mem_Realloc(buffer->data, static_cast<size_t>(capacity));
    if (!data) return 0;
    buffer->data = static_cast<uint8_t*>(data);
    buffer->capacity = static_cast<uint32_t>(capacity);
    return 1;
}

int WireBuffer_PutBytes(WireBuffer* buffer, const void* bytes, uint32_t count) {
    if (!buffer) return 0;
    if (count == 0) return 1;
    if (!WireBuffer_Reserve(buffer, count)) return 0;
    Mem_Copy(buffer->data + buffer->length, bytes, count);
    buffer->length += count;
    return 1;
}

int WireBuffer_CanRead(const WireBuffer* buffer, uint32_t count) {
    return buffer && count <= buffer->length - buffer->readPosition;
}

int WireBuffer_ReadBytes(WireBuffer* buffer, void* out, uint32_t count) {
    if (count == 0 || !WireBuffer_CanRead(buffer, count)) return 0;
    Mem_Copy(out, buffer->data + buffer->readPosition, count);
    buffer->readPosition += count;
    return 1;
}

void Bytes_Reverse(void* bytes, uint32_t count) {
    auto* first = static_cast<uint8_t*>(bytes);
    std::reverse(first, first + count);
}

int WireBuffer_PutReversed(WireBuffer* buffer, const void* bytes, uint32_t count) {
    if (!WireBuffer_PutBytes(buffer, bytes, count)) return 0;
    Bytes_Reverse(buffer->data + (buffer->length - count), count);
    return 1;
}

int WireBuffer_ReadReversed(WireBuffer* buffer, void* out, uint32_t count) {
    if (!WireBuffer_ReadBytes(buffer, out, count)) return 0;
    Bytes_Reverse(out, count);
    return 1;
}

int WireBuffer_PutU32(WireBuffer* buffer, uint32_t value) {
    return WireBuffer_PutReversed(buffer, &value, sizeof value);
}

int WireBuffer_ReadU32(WireBuffer* buffer, uint32_t* out) {
    return WireBuffer_ReadReversed(buffer, out, sizeof *out);
}

int WireBuffer_PutString(WireBuffer* buffer, const char* text) {
    const auto length = static_cast<uint32_t>(std::string_view(text ? text : "").size());
    if (!WireBuffer_PutU32(buffer, length)) return 0;
    if (WireBuffer_PutBytes(buffer, text, length)) return 1;
    buffer->length -= sizeof length;
    return 0;
}

int WireBuffer_ReadString(WireBuffer* buffer, char** out, uint32_t* outLength) {
    if (!out) return 0;
    *out = nullptr;
    uint32_t length = 0;
    if (!WireBuffer_ReadU32(buffer, &length) || !WireBuffer_CanRead(buffer, length)) return 0;
    if (outLength) *outLength = length;
    if (length == 0) return 1;

    *out = Mem_NewArray<char>(size_t{length} + 1).release();
    return *out && WireBuffer_ReadBytes(buffer, *out, length);
}
