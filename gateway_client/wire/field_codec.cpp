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

// A marker may have several type bits; the first of them in this order decides.
bool ReadValue(WireBuffer* buffer, uint8_t marker, void*& value) {
    if (marker & FieldType_Text) {
        char* text = nullptr;
        if (!WireBuffer_ReadString(buffer, &text)) return false;
        value = text;
        return true;
    }
    if constexpr (kHasDoubles) {
        if (marker & FieldType_Double) return ReadNumber(buffer, WireBuffer_ReadDouble, value);
    }
    return (marker & (FieldType_Float | FieldType_Integer)) &&
           ReadNumber(buffer, WireBuffer_ReadU32, value);
}

}  // namespace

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

int WireBuffer_ReadField(WireBuffer* buffer, char** outName, void** outValue, int* outType) {
    if (!outName || !outValue) return 0;
    *outName = nullptr;
    *outValue = nullptr;

    // Only the value's marker tells the type.
    uint8_t marker = 0;
    char* text = nullptr;
    if (!WireBuffer_ReadBytes(buffer, &marker, sizeof marker)) return 0;
    if (!WireBuffer_ReadString(buffer, &text) || !text) return 0;
    MemPtr<char[]> name(text);

    if (!WireBuffer_ReadBytes(buffer, &marker, sizeof marker)) return 0;
    if (outType) *outType = marker & kTypeMask;
    if (!ReadValue(buffer, marker, *outValue)) return 0;

    if (*outValue) *outName = name.release();
    return 1;
}

int WireBuffer_ParseFields(WireBuffer* buffer, MessageTable* table) {
    if (!buffer || !table) return 0;
    while (buffer->readPosition != buffer->length) {
        char* name = nullptr;
        void* value = nullptr;
        int type = 0;
        if (!WireBuffer_ReadField(buffer, &name, &value, &type)) return 0;
        if (value && !MessageTable_Set(table, name, value, type)) return 0;
    }
    return 1;
}
