// The encoding of a message: its fields one after another, with no count and no end mark.
//
//     0x80 | type,  name length (32 bits),  name,  0x40 | type,  value
//
// A number is its bits, big-endian; a text is a 32-bit length and that many bytes. The operations
// give 1 or 0.
#pragma once

#include "gateway_client/wire/message_table.h"
#include "gateway_client/wire/wire_buffer.h"

// The kind of value that a marker's type bits stand for: the first that is set of text, double (in
// the variant that has them), float and integer, or 0 for none. A field keeps the bits that it came
// with, so whoever asks for a type must ask by this rule.
int Field_KindOfType(int type);

// Appends the whole field or nothing. A null value is left out, and so is an empty text in the
// variant that sends none.
int WireBuffer_PutField(WireBuffer* buffer, const char* name, const void* value, int type);

// The name and the value are blocks for Mem_Free, both null after a failure. A text, and the name,
// are the bytes that came, NULs included, then a terminator; `outLengths` tells how many bytes
// came. An empty text is a value too, for a field is there when its name came. `outType` and
// `outLengths` may be null.
int WireBuffer_ReadField(WireBuffer* buffer, char** outName, void** outValue, int* outType,
                         FieldLengths* outLengths = nullptr);

// Stores every unread field. After a failure the table holds the fields that came before it. A
// message of more than `maxFields` fields is read no further: it fails, with `overfull` set.
int WireBuffer_ParseFields(WireBuffer* buffer, MessageTable* table, uint32_t maxFields = UINT32_MAX,
                           bool* overfull = nullptr);
