#include "gateway_client/request.h"

#include <utility>

#include "base/memory.h"
#include "gateway_client/exchange/exchange.h"

const void* Answer::Find(const char* name, FieldType type) {
    int actualType = 0;
    const void* value = MessageTable_Get(table_.get(), name, &actualType);
    return Field_KindOfType(actualType) == type ? value : nullptr;
}

template <typename Number>
std::optional<Number> Answer::FindNumber(const char* name, FieldType type) {
    const void* value = Find(name, type);
    if (!value) return std::nullopt;
    Number number = 0;
    Mem_Copy(&number, value, sizeof number);
    return number;
}

bool Answer::Has(const char* name) const {
    return MessageTable_Get(table_.get(), name, nullptr) != nullptr;
}

bool Answer::IsRepeated(const char* name) const {
    const MessageField* field = MessageTable_FindEntry(table_.get(), table_->hashName(name), name);
    return field && field->timesSet > 1;
}

const char* Answer::Text(const char* name) {
    return static_cast<const char*>(Find(name, FieldType_Text));
}

std::optional<int32_t> Answer::Integer(const char* name) {
    return FindNumber<int32_t>(name, FieldType_Integer);
}

std::optional<float> Answer::Float(const char* name) {
    return FindNumber<float>(name, FieldType_Float);
}

Request::Request(const char* module) {
    WireBuffer* buffer = nullptr;
    WireBuffer_Create(&buffer);
    buffer_.reset(buffer);
    Put("module", module);
}

void Request::Add(const char* name, const void* value, FieldType type) {
    if (!WireBuffer_PutField(buffer_.get(), name, value, type)) buffer_.reset();
}

int Request::Send(const ConnectionRecord& connection, Answer& answer) {
    // The answer's table is made first, while failing still costs the card holder nothing.
    const WireBufferPtr buffer = std::move(buffer_);
    answer.table_.reset(MessageTable_Create(nullptr));
    if (!buffer || !answer.table_) return GatewayCode_NoMemory;

    const int code = Gateway_Exchange(connection.host, connection.port, connection.keyFilePath,
                                      buffer.get(), connection.transportMode);
    if (code != GatewayCode_Ok) return code;

    answer.whole_ = WireBuffer_ParseFields(buffer.get(), answer.table_.get());
    return GatewayCode_Ok;
}
