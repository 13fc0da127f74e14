// A growable buffer that holds one encoded message: first the request, then the answer. Operations
// give 1 or 0, and 0 for a null buffer; one that fails leaves the buffer's bytes as they were.
#pragma once

#include <cstdint>
#include <memory>

// readPosition <= length <= capacity.
struct WireBuffer {
    uint8_t* data;
    uint32_t capacity;
    uint32_t length;
    uint32_t readPosition;
};

int WireBuffer_Create(WireBuffer** out);
int WireBuffer_Clear(WireBuffer* buffer);
int WireBuffer_Free(WireBuffer* buffer);

struct WireBufferDeleter {
    void operator()(WireBuffer* buffer) const { WireBuffer_Free(buffer); }
};
using WireBufferPtr = std::unique_ptr<WireBuffer, WireBufferDeleter>;

// Takes over a block from Mem_Alloc in place of the present bytes. An empty one is refused, and
// stays the caller's.
int WireBuffer_Adopt(WireBuffer* buffer, uint8_t* data, uint32_t count);

// Both make room for `need` more bytes: the first if it must, the second in any case.
int WireBuffer_Reserve(WireBuffer* buffer, uint32_t need);
int WireBuffer_Grow(WireBuffer* buffer, uint32_t need);

// Reading no bytes is a failure; writing none is not.
int WireBuffer_PutBytes(WireBuffer* buffer, const void* bytes, uint32_t count);
int WireBuffer_CanRead(const WireBuffer* buffer, uint32_t count);
int WireBuffer_ReadBytes(WireBuffer* buffer, void* out, uint32_t count);

// Numbers are big-endian on the wire, which is the reverse of their order in memory.
void Bytes_Reverse(void* bytes, uint32_t count);
int WireBuffer_PutReversed(WireBuffer* buffer, const void* bytes, uint32_t count);
int WireBuffer_ReadReversed(WireBuffer* buffer, void* out, uint32_t count);
int WireBuffer_PutU32(WireBuffer* buffer, uint32_t value);
int WireBuffer_ReadU32(WireBuffer* buffer, uint32_t* out);

// Bexlow only.
int WireBuffer_PutDouble(WireBuffer* buffer, double value);
int WireBuffer_ReadDouble(WireBuffer* buffer, double* out);

// A 32-bit length and that many bytes. A null text is written as an empty one, and an empty one is
// read as null; any other is read into a block for Mem_Free, with a terminator after its bytes.
// `outLength`, which may be null, receives their count.
int WireBuffer_PutString(WireBuffer* buffer, const char* text);
int WireBuffer_ReadString(WireBuffer* buffer, char** out, uint32_t* outLength = nullptr);
