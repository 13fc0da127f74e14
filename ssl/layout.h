// Encoding without adding up lengths by hand. A layout is a function of `auto& writer`, which runs
// once to be measured and once to be written, so it must do nothing but write.
#pragma once

#include "base/byte_writer.h"
#include "base/result.h"
#include "ssl/buffer.h"

// Takes the place of a ByteWriter and counts what that would write.
struct ByteCounter {
    void Bytes(ByteView bytes) { size += bytes.size(); }

    void U8(uint64_t) { size += 1; }
    void U16(uint64_t) { size += 2; }
    void U24(uint64_t) { size += 3; }
    void U32(uint64_t) { size += 4; }

    void Vector8(ByteView bytes) { size += 1 + bytes.size(); }
    void Vector16(ByteView bytes) { size += 2 + bytes.size(); }
    void Vector24(ByteView bytes) { size += 3 + bytes.size(); }
    void Vector32(ByteView bytes) { size += 4 + bytes.size(); }

    size_t size = 0;
};

template <typename Layout>
size_t Layout_Size(Layout layout) {
    ByteCounter counter;
    layout(counter);
    return counter.size;
}

// Fills an empty buffer. A field that is too long for its width gives SslError_BadArgument.
template <typename Layout>
int Layout_Encode(SslBuffer* out, Layout layout) {
    RETURN_IF_ERROR(SslBuffer_Alloc(out, Layout_Size(layout)));
    ByteWriter writer(out->Bytes());
    layout(writer);
    return writer.Finished() ? 0 : SslError_BadArgument;
}
