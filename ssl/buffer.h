// Making and ending an SslBuffer. Its bytes are wiped whenever they are freed or moved.
#pragma once

#include <utility>

#include "base/bytes.h"
#include "ssl/ssl.h"

// Gives an empty buffer `length` bytes of unspecified content; `data` is set even for 0 bytes.
int SslBuffer_Alloc(SslBuffer* buffer, uint32_t length);

// Sets `data` to null and leaves `length` as it was.
int SslBuffer_Free(SslBuffer* buffer);

// Keeps the bytes that still fit. A failure changes nothing.
int SslBuffer_Resize(SslBuffer* buffer, uint32_t length);

// Replaces the content by a copy of `bytes`, which may lie in it. A failure changes nothing.
int SslBuffer_Assign(SslBuffer* buffer, ByteView bytes);

// A buffer that is freed at the end of its scope.
struct ScopedBuffer : SslBuffer {
    ScopedBuffer() = default;
    ScopedBuffer(const ScopedBuffer&) = delete;
    ScopedBuffer& operator=(const ScopedBuffer&) = delete;
    ~ScopedBuffer() { SslBuffer_Free(this); }

    // Frees what `owner` holds and passes the bytes on to it.
    void MoveTo(SslBuffer* owner) {
        SslBuffer_Free(owner);
        *owner = {length, std::exchange(data, nullptr)};
    }
};
