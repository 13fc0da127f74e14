// One round trip to the gateway in typed fields: the request that goes, and the answer that comes.
#pragma once

#include <cstdint>
#include <optional>

#include "gateway_client/records.h"
#include "gateway_client/wire/field_codec.h"

// A field that is not of the type asked for counts as absent. A field's type is the kind of value
// that its marker gives (Field_KindOfType).
class Answer {
public:
    const char* Text(const char* name);  // null when absent; lasts as long as the answer
    std::optional<int32_t> Integer(const char* name);
    std::optional<float> Float(const char* name);

    // The field is there, whatever its type.
    bool Has(const char* name) const;

    // The answer held the name more than once, whatever the types; the value read is the last.
    bool IsRepeated(const char* name) const;

    // The code with which the gateway refused the request, if it did.
    std::optional<int32_t> ErrorCode() { return Integer("ENUM"); }

    // It was read to its end: no field can be missing that the gateway sent.
    bool IsWhole() const { return whole_; }

private:
    friend class Request;

    const void* Find(const char* name, FieldType type);

    template <typename Number>
    std::optional<Number> FindNumber(const char* name, FieldType type);

    MessageTablePtr table_;
    bool whole_ = false;
};

// A field that cannot be added spoils the request for good, and Send then refuses it. So a caller
// adds all its fields and looks at one result.
class Request {
public:
    explicit Request(const char* module);

    void Put(const char* name, const char* text) { Add(name, text, FieldType_Text); }
    void Put(const char* name, int32_t value) { Add(name, &value, FieldType_Integer); }
    void Put(const char* name, float value) { Add(name, &value, FieldType_Float); }
    void Put(const char* name, double value) { Add(name, &value, FieldType_Double); }

    // Gives a GatewayCode, and with GatewayCode_Ok the answer. A request is sent once.
    int Send(const ConnectionRecord& connection, Answer& answer);

private:
    void Add(const char* name, const void* value, FieldType type);

    WireBufferPtr buffer_;  // null once the request is spoilt or sent
};
