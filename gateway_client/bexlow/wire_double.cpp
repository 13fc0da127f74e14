#include "gateway_client/wire/wire_buffer.h"

int WireBuffer_PutDouble(WireBuffer* buffer, double value) {
    return WireBuffer_PutReversed(buffer, &value, sizeof value);
}

int WireBuffer_ReadDouble(WireBuffer* buffer, double* out) {
    return WireBuffer_ReadReversed(buffer, out, sizeof *out);
}
