#include "gateway_client/field_text.h"

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "gateway_client/gateway_client.h"

namespace {

constexpr size_t kMaxSourceLength = 1023;

bool CleansToBlank(char character) {
    constexpr uint8_t kDelete = 0x7F;
    const auto byte = static_cast<uint8_t>(character);
    return byte <= ' ' || byte == '%' || byte == '\'' || byte == kDelete;
}

int StoreAndReport(std::span<char> field, std::string_view text) {
    return Field_Store(field, text) ? GatewayCode_Ok : GatewayCode_Truncated;
}

}  // namespace

bool Field_Store(std::span<char> field, std::string_view text) {
    if (field.empty()) return false;
    const size_t length = std::min(text.size(), field.size() - 1);
    if (length > 0) std::memmove(field.data(), text.data(), length);
    field[length] = '\0';
    return length == text.size();
}

char* Field_Duplicate(std::string_view text) {
    MemPtr<char[]> copy = Mem_NewArray<char>(text.size() + 1);
    if (copy) Mem_Copy(copy.get(), text.data(), text.size());
    return copy.release();
}

std::string_view Field_TakePart(std::string_view& text) {
    const std::string_view part = text.substr(0, text.find(':'));
    text.remove_prefix(std::min(part.size() + 1, text.size()));
    return part;
}

bool Field_IsEmpty(const char* text) {
    return !text || *text == '\0';
}

int Field_Sanitize(char* text) {
    if (Field_IsEmpty(text)) return 0;
    std::replace_if(text, text + std::strlen(text), CleansToBlank, ' ');
    return 1;
}

// Trims before it copies, so that no card number is left in a work area.
int Field_CopyIn(char* field, const char* source, size_t fieldSize) {
    size_t length = 0;
    while (source && length < kMaxSourceLength && source[length] != '\0') ++length;

    std::string_view text(source, length);
    while (!text.empty() && CleansToBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && CleansToBlank(text.back())) text.remove_suffix(1);

    const int code = StoreAndReport({field, fieldSize}, text);
    if (fieldSize > 0) Field_Sanitize(field);
    return code;
}

int Field_CopyWhole(char* field, const char* source, size_t fieldSize) {
    if (fieldSize == 0) return GatewayCode_Truncated;
    size_t length = 0;
    while (length < fieldSize && source[length] != '\0') ++length;
    if (length == fieldSize) {
        field[0] = '\0';
        return GatewayCode_Truncated;
    }
    Mem_Copy(field, source, length + 1);
    return GatewayCode_Ok;
}

int Field_CopyOut(char* out, const char* field, size_t outSize) {
    return StoreAndReport({out, outSize}, field ? field : "");
}
