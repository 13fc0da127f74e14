/*
 * Keeps the bytes of a string together with the mark of who frees them: allocating and copying set
 * `owned`, views leave it false, and ByteString_Free releases owned bytes alone.
 */
#include "base/memory.h"
#include "base/result.h"
#include "ssl/cert/cert.h"

int ByteString_Alloc(ByteString* string, uint32_t length) {
    // Refuses a null string, and leaves an empty one behind if the allocation fails.
    RETURN_IF_ERROR(ByteString_Clear(string));
    auto* data = static_cast<uint8_t*>(Mem_Alloc(length));
    if (!data) return CertError_NoMemory;
    *string = {.length = length, .data = data, .owned = true};
    return 0;
}

int ByteString_Copy(ByteView source, ByteString* target) {
    RETURN_IF_ERROR(ByteString_Alloc(target, static_cast<uint32_t>(source.size())));
    Mem_Copy(target->data, source.data(), target->length);
    return 0;
}

int ByteString_Free(ByteString* string) {
    if (string && string->owned) Mem_Free(string->data);
    return ByteString_Clear(string);
}

int ByteString_Clear(ByteString* string) {
    if (!string) return CertError_BadArgument;
    *string = {};
    return 0;
}

int ByteString_View(const ByteItem* source, ByteString* target) {
    if (!source || !target) return CertError_BadArgument;
    *target = ByteString_Of(source->View());
    return 0;
}

// The length is cut to 32 bits, so longer input must be refused before this call.
ByteString ByteString_Of(ByteView bytes) {
    return {.length = static_cast<uint32_t>(bytes.size()),
            .data = const_cast<uint8_t*>(bytes.data())};
}
