#include "base/bytes.h"

#include <algorithm>

uint32_t Bytes_GetBigEndian(const uint8_t* from, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | from[i];
    return value;
}

uint8_t* Bytes_PutBigEndian(uint8_t* to, uint32_t value, size_t count) {
    for (size_t i = count; i-- > 0; value >>= 8) to[i] = static_cast<uint8_t>(value);
    return to + count;
}

bool Bytes_Equal(ByteView a, ByteView b) {
    return std::ranges::equal(a, b);
}

ByteView Bytes_StripLeadingZeros(ByteView integer) {
    while (!integer.empty() && integer.front() == 0) integer = integer.subspan(1);
    return integer;
}
