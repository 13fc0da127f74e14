// Input that is too long to decode from memory, seen through a buffer that slides along it.
#pragma once

#include "base/memory.h"
#include "crypto/crypto.h"

// A source derives from this record and sets `read`.
struct BerSource {
    // Fills the room, or less of it only when the input ends.
    int (*read)(BerSource* source, uint8_t* to, uint32_t* got, uint32_t room) = nullptr;

    MemPtr<uint8_t[]> buffer;
    bool ended = false;
    uint32_t capacity = 0;
    uint32_t filled = 0;
};

// Moves the unread end of the buffer to its front and reads on behind it; `unread` then covers all
// that is buffered. Any other view of the buffer becomes invalid.
int BerSource_Refill(BerSource* source, ByteView* unread);

// The same, after enlarging the buffer if it still has its first size.
int BerSource_Grow(BerSource* source, ByteView* unread);
