// What all records have in common: their life cycle, their last result, and access to their fields
// by id through a table.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

#include "base/memory.h"
#include "gateway_client/gateway_client.h"

// A whole text is one of this machine's, never sent: it is stored as it came, or not at all.
enum FieldKind { FieldKind_Text, FieldKind_WholeText, FieldKind_HeapText, FieldKind_Number };
enum FieldAccess { FieldAccess_ReadWrite, FieldAccess_ReadOnly, FieldAccess_WriteOnly };

struct FieldPlace {
    FieldKind kind;
    size_t offset;
    size_t size;
};

template <typename Member>
constexpr FieldKind kFieldKindOf = std::is_array_v<Member>     ? FieldKind_Text
                                   : std::is_pointer_v<Member> ? FieldKind_HeapText
                                                               : FieldKind_Number;

#define FIELD_PLACE(Record, member)                                                      \
    FieldPlace {                                                                         \
        kFieldKindOf<decltype(std::declval<Record>().member)>, offsetof(Record, member), \
            sizeof(std::declval<Record>().member)                                        \
    }

#define WHOLE_TEXT_PLACE(Record, member)                                                     \
    FieldPlace {                                                                             \
        FieldKind_WholeText, offsetof(Record, member), sizeof(std::declval<Record>().member) \
    }

struct FieldRow {
    int id;
    FieldPlace place;
    FieldAccess access = FieldAccess_ReadWrite;
};

using FieldTable = std::span<const FieldRow>;

// Null when the table has no such field.
const FieldRow* FieldTable_Find(FieldTable table, int id);

// Both give a GatewayCode. A null row stands for an id that the record does not have.
int FieldRow_Set(const FieldRow* row, void* record, const void* value);
int FieldRow_Get(const FieldRow* row, const void* record, void* out, size_t size);

// False for a value that is not a number, too.
inline bool Field_IsPositive(Amount value) {
    return value > 0;
}

template <typename Record>
int Record_Create(Record** out) {
    if (!out) return 0;
    *out = Mem_New<Record>();
    return *out != nullptr;
}

template <typename Record>
int Record_Clear(Record* record) {
    if (!record) return 0;
    Mem_Set(record, 0, sizeof(Record));
    return 1;
}

template <typename Record>
int Record_GetLastError(const Record* record) {
    return record ? record->lastResult : 0;
}

// Stores the code as the last result, and gives the 1 or 0 that goes with it.
template <typename Record>
int Record_Report(Record* record, int code) {
    record->lastResult = code;
    return code == GatewayCode_Ok;
}

template <typename Record>
int Record_SetField(Record* record, const FieldRow* row, const void* value) {
    if (!record) return 0;
    const int code = FieldRow_Set(row, record, value);
    return code == GatewayCode_Ok ? 1 : Record_Report(record, code);
}

template <typename Record>
int Record_GetField(Record* record, const FieldRow* row, void* out, size_t size) {
    if (!record) return 0;
    const int code = FieldRow_Get(row, record, out, size);
    return code == GatewayCode_Ok ? 1 : Record_Report(record, code);
}

// Attaches the connection even when it is not valid.
template <typename Record>
int Record_SetConnection(Record* record, ConnectionRecord* connection) {
    if (!record) return 0;
    if (!connection) return Record_Report(record, GatewayCode_NoConnection);
    record->connection = connection;
    return Record_Report(record, Connection_Validate(connection));
}
