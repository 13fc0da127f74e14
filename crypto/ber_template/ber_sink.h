// Where an encoder's output goes. A sink derives from BerSink and keeps its state beside it.
#pragma once

#include "crypto/crypto.h"

struct BerSink {
    int (*write)(BerSink* sink, ByteView bytes);
};

// Appends to the caller's buffer and counts the bytes in `length`.
struct BerFixedSink : BerSink {
    uint8_t* buffer;
    uint32_t* length;
    uint32_t capacity;
};

void BerSink_InitFixed(BerFixedSink* sink, uint8_t* buffer, uint32_t* length, uint32_t capacity);

// Takes one write, into a block from Toolkit_Alloc that becomes the caller's.
struct BerAllocSink : BerSink {
    ByteItem* target;
};

void BerSink_InitAlloc(BerAllocSink* sink, ByteItem* target);
