#include "gateway_client/field_table.h"

#include <algorithm>

#include "gateway_client/field_text.h"

const FieldRow* FieldTable_Find(FieldTable table, int id) {
    const auto row = std::ranges::find(table, id, &FieldRow::id);
    return row == table.end() ? nullptr : &*row;
}

int FieldRow_Set(const FieldRow* row, void* record, const void* value) {
    if (!value) return GatewayCode_NullArgument;
    if (!row || row->access == FieldAccess_ReadOnly) return GatewayCode_UnknownField;

    char* field = static_cast<char*>(record) + row->place.offset;
    if (row->place.kind == FieldKind_Text) {
        return Field_CopyIn(field, static_cast<const char*>(value), row->place.size);
    }
    if (row->place.kind == FieldKind_WholeText) {
        return Field_CopyWhole(field, static_cast<const char*>(value), row->place.size);
    }
    Mem_Copy(field, value, row->place.size);
    return GatewayCode_Ok;
}

int FieldRow_Get(const FieldRow* row, const void* record, void* out, size_t size) {
    if (!out) return GatewayCode_NullArgument;
    if (!row || row->access == FieldAccess_WriteOnly) return GatewayCode_UnknownField;

    const char* field = static_cast<const char*>(record) + row->place.offset;
    if (row->place.kind == FieldKind_Number) {
        Mem_Copy(out, field, row->place.size);
        return GatewayCode_Ok;
    }
    const char* text = field;
    if (row->place.kind == FieldKind_HeapText) Mem_Copy(&text, field, sizeof text);
    return Field_CopyOut(static_cast<char*>(out), text, size);
}

int Record_Free(void* record) {
    if (!record) return 0;
    Mem_Free(record);
    return 1;
}
