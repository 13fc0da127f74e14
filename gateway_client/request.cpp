#include "gateway_client/request.h"

#include <string_view>
#include <utility>

#include "base/memory.h"
#include "gateway_client/exchange/exchange.h"

const MessageField* Answer::Find(const char* name) const {
    return MessageTable_FindEntry(table_.get(), table_->hashName(name), name);
}

const void* Answer::Find(const char* name, FieldType type) const {
    const MessageField* field = Find(name);
    if (!field || Field_KindOfType(field->type) != type) return nullptr;
    if (type == FieldType_Text && field->lengths.value == 0) return nullptr;
    return field->value;
}

template <typename Number>
std::optional<Number> Answer::FindNumber(const char* name, FieldType type) const {
    const void* value = Find(name, type);
    if (!value) return std::nullopt;
    Number number = 0;
    Mem_Copy(&number, value, sizeof number);
    return number;
}

bool Answer::Has(const char* name) const {
    return Find(name) != nullptr;
}

bool Answer::HasOneWhole(const char* name, FieldType type) const {
    const MessageField* field = Find(name);
    if (!field || field->timesSet != 1 || !Find(name, type)) return false;
    return type != FieldType_Text ||
           std::string_view(static_cast<const char*>(field->value)).size() == field->lengths.value;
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
                                      buffer.get(), connection.transportMode, &answer.requestLeft_);
    if (code != GatewayCode_Ok) return code;

    answer.whole_ = WireBuffer_ParseFields(buffer.get(), answer.table_.get(), kMaxAnswerFields,
                                           &answer.overfull_);
    return GatewayCode_Ok;
}
