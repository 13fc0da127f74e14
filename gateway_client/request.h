// One round trip to the gateway in typed fields: the request that goes, and the answer that comes.
#pragma once

#include <cstdint>
#include <optional>

#include "gateway_client/records.h"
#include "gateway_client/wire/field_codec.h"

// No answer holds more fields than one to a payment can: its verdict (APPROVAL, ENUM, FRAUD), its
// REF, its TIME, a fraud text (FS) and the ESD texts of its items. One with more is read no
// further.
constexpr uint32_t kAnswerFieldsBesideItems = 6;
constexpr uint32_t kMaxAnswerFields = kAnswerFieldsBesideItems + kMaxOrderItems;

// A field that is not of the type asked for counts as absent, and so does an empty text. A field's
// type is the kind of value that its marker gives (Field_KindOfType).
class Answer {
public:
    const char* Text(const char* name);  // null when absent; lasts as long as the answer
    std::optional<int32_t> Integer(const char* name);
    std::optional<float> Float(const char* name);

    // The name came, whatever its value.
    bool Has(const char* name) const;

    // The name came once, with one value of this type that is all there: a text is not empty and
    // holds no NUL of its own.
    bool HasOneWhole(const char* name, FieldType type) const;

    // The code with which the gateway refused the request, if it did.
    std::optional<int32_t> ErrorCode() { return Integer("ENUM"); }

    // It was read to its end: no field can be missing that the gateway sent.
    bool IsWhole() const { return whole_; }

    // It held more than kMaxAnswerFields fields.
    bool IsOverfull() const { return overfull_; }

    // The request may have reached the gateway, whatever came back. Before it left, nothing of the
    // exchange can have charged a card.
    bool RequestLeft() const { return requestLeft_; }

private:
    friend class Request;

    const MessageField* Find(const char* name) const;
    const void* Find(const char* name, FieldType type) const;

    template <typename Number>
    std::optional<Number> FindNumber(const char* name, FieldType type) const;

    MessageTablePtr table_;
    bool whole_ = false;
    bool overfull_ = false;
    bool requestLeft_ = false;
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

    // Gives a GatewayCode, and with GatewayCode_Ok the answer; whether the request left, in any
    // case. A request is sent once.
    int Send(const ConnectionRecord& connection, Answer& answer);

private:
    void Add(const char* name, const void* value, FieldType type);

    WireBufferPtr buffer_;  // null once the request is spoilt or sent
};
