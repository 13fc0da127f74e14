#include "gateway_client/wire/field_codec.h"

#include <type_traits>

#include "base/memory.h"
#include "gateway_client/variant.h"

namespace {

constexpr uint8_t kNameMarker = 0x80;
constexpr uint8_t kValueMarker = 0x40;
constexpr uint8_t kTypeMask = 0x0F;

constexpr bool kHasDoubles = std::is_same_v<Amount, double>;

bool PutMarker(WireBuffer* buffer, uint8_t kind, int type) {
    const auto marker = static_cast<uint8_t>(kind | type);
    return WireBuffer_PutBytes(buffer, &marker, sizeof marker);
}

bool PutValue(WireBuffer* buffer, const void* value, int type) {
    if (type == FieldType_Text) {
        return WireBuffer_PutString(buffer, static_cast<const char*>(value));
    }
    if constexpr (kHasDoubles) {
        if (type == FieldType_Double) {
            return WireBuffer_PutDouble(buffer, *static_cast<const double*>(value));
        }
    }
    if (type != FieldType_Integer && type != FieldType_Float) return false;
    uint32_t bits = 0;
    Mem_Copy(&bits, value, sizeof bits);
    return WireBuffer_PutU32(buffer, bits);
}

template <typename Number>
bool ReadNumber(WireBuffer* buffer, int (*read)(WireBuffer*, Number*), void*& value) {
    Number number = 0;
    if (!read(buffer, &number)) return false;
    value = Mem_Alloc(sizeof number);
    if (value) Mem_Copy(value, &number, sizeof number);
    return value != nullptr;
}

bool ReadValue(WireBuffer* buffer, int kind, void*& value, uint32_t& textLength) {
    switch (kind) {
        case FieldType_Text: {
            char* text = nullptr;
            if (!WireBuffer_ReadString(buffer, &text, &textLength)) return false;
            // An empty text is one terminator.
            value = text ? text : Mem_NewArray<char>(1).release();
            return value != nullptr;
        }
        case FieldType_Double:  // a kind only in the variant that has doubles
            if constexpr (kHasDoubles) return ReadNumber(buffer, WireBuffer_ReadDouble, value);
            return false;
        case FieldType_Float:
        case FieldType_Integer: return ReadNumber(buffer, WireBuffer_ReadU32, value);
        default: return false;
    }
}

}  // namespace

int Field_KindOfType(int type) {
    if (type & FieldType_Text) return FieldType_Text;
    if (kHasDoubles && (type & FieldType_Double)) return FieldType_Double;
    if (type & FieldType_Float) return FieldType_Float;
    return type & FieldType_Integer;
}

int WireBuffer_PutField(WireBuffer* buffer, const char* name, const void* value, int type) {
    if (!buffer || !name) return 0;
    if (!value) return 1;
    const bool isEmptyText = type == FieldType_Text && *static_cast<const char*>(value) == '\0';
    if (isEmptyText && !kSendsEmptyTexts) return 1;

    const uint32_t start = buffer->length;
    const bool written = PutMarker(buffer, kNameMarker, type) &&
                         WireBuffer_PutString(buffer, name) &&
                         PutMarker(buffer, kValueMarker, type) && PutValue(buffer, value, type);
    if (!written) buffer->length = start;
    return written;
}

int WireBuffer_ReadField(WireBuffer* buffer, char** outName, void** outValue, int* outType,
                         FieldLengths* outLengths) {
    if (!outName || !outValue) return 0;
    *outName = nullptr;
    *outValue = nullptr;

    // Only the value's marker tells the type.
    uint8_t marker = 0;
    char* text = nullptr;
    FieldLengths lengths = {};
    if (!WireBuffer_ReadBytes(buffer, &marker, sizeof marker)) return 0;
    if (!WireBuffer_ReadString(buffer, &text, &lengths.name) || !text) return 0;
    MemPtr<char[]> name(text);

    if (!WireBuffer_ReadBytes(buffer, &marker, sizeof marker)) return 0;
    if (outType) *outType = marker & kTypeMask;
    if (!ReadValue(buffer, Field_KindOfType(marker & kTypeMask), *outValue, lengths.value)) {
        return 0;
    }
    if (outLengths) *outLengths = lengths;
    *outName = name.release();
    return 1;
}

int WireBuffer_ParseFields(WireBuffer* buffer, MessageTable* table, uint32_t maxFields,
                           bool* overfull) {
    if (!buffer || !table) return 0;
    if (overfull) *overfull = false;
    for (uint32_t count = 0; buffer->readPosition != buffer->length; ++count) {
        if (count == maxFields) {
            if (overfull) *overfull = true;
            return 0;
        }
        char* name = nullptr;
        void* value = nullptr;
        int type = 0;
        FieldLengths lengths = {};
        if (!WireBuffer_ReadField(buffer, &name, &value, &type, &lengths)) return 0;
        if (!MessageTable_Set(table, name, value, type, &lengths)) return 0;
    }
    return 1;
}
