// The gateway's answer, read by each request of the variant that this is built with.
#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "base/memory.h"
#include "gateway_client/exchange/exchange.h"
#include "gateway_client/gateway_client.h"
#include "gateway_client/wire/field_codec.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

ByteView answer;

// The judge's own reading of an answer, which shares nothing with the client's: a field is a name
// marker, a 32-bit length and the name, a value marker, and a value whose kind is the first of the
// marker's type bits that is set (text, then double where the variant has them, float, integer).
class JudgesReading {
public:
    explicit JudgesReading(ByteView message) : rest_(message) {
        bool isReadable = true;
        while (isReadable && !rest_.empty()) isReadable = ReadField();
        isWhole_ = isReadable;
    }

    // An answer may approve only when it was read to its end and holds one "APPROVAL", a text that
    // starts with 'Y', and no "ENUM" and no "FRAUD" at all. It may decline only when it holds one
    // "APPROVAL", a text that starts with 'N', and no "ENUM" and no "FRAUD"; and it may flag fraud
    // only when it holds one "FRAUD" and no "ENUM" and no second "APPROVAL"; and it may refuse
    // with the gateway's error code only when it holds one "ENUM", an integer, and no second
    // "FRAUD" or "APPROVAL". Names are texts, which end at a zero byte, and are compared without
    // regard to letter case; an empty text counts as no field, as the wire's rules say.
    bool MayApprove() const { return isWhole_ && HoldsOnly(approvals_, 'Y'); }
    bool MayDecline() const { return HoldsOnly(approvals_, 'N'); }
    bool MayFlagFraud() const { return enums_ == 0 && frauds_ == 1 && approvals_.size() <= 1; }
    bool MayRefuse() const {
        return enums_ == 1 && isIntegerEnum_ && frauds_ <= 1 && approvals_.size() <= 1;
    }

private:
    static constexpr uint8_t kText = 4, kFloat = 2, kInteger = 1;

    // The first character of each "APPROVAL" text, or 0 for an "APPROVAL" of another type.
    using Approvals = std::vector<char>;

    bool HoldsOnly(const Approvals& approvals, char verdict) const {
        return enums_ == 0 && frauds_ == 0 && approvals == Approvals{verdict};
    }

    static bool NameIs(std::string_view name, std::string_view wanted) {
        name = name.substr(0, name.find('\0'));
        return name.size() == wanted.size() &&
               std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
                   return std::toupper(static_cast<unsigned char>(a)) == b;
               });
    }

    std::optional<ByteView> Take(size_t count) {
        if (rest_.size() < count) return std::nullopt;
        const ByteView taken = rest_.first(count);
        rest_ = rest_.subspan(count);
        return taken;
    }

    std::optional<std::string_view> TakeText() {
        const std::optional<ByteView> length = Take(4);
        if (!length) return std::nullopt;
        const uint32_t count = uint32_t{(*length)[0]} << 24 | uint32_t{(*length)[1]} << 16 |
                               uint32_t{(*length)[2]} << 8 | (*length)[3];
        const std::optional<ByteView> text = Take(count);
        if (!text) return std::nullopt;
        return Bytes_AsText(*text);
    }

#ifdef GATEWAY_CLIENT_BEXLOW
    static constexpr uint8_t kDouble = 8;
#else
    static constexpr uint8_t kDouble = 0;
#endif

    static size_t NumberSize(uint8_t marker) {
        if (marker & kDouble) return 8;
        return (marker & (kFloat | kInteger)) ? 4 : 0;
    }

    bool ReadField() {
        std::optional<std::string_view> name;
        std::optional<ByteView> marker;
        if (!Take(1) || !(name = TakeText()) || name->empty() || !(marker = Take(1))) return false;

        char first = 0;
        if ((*marker)[0] & kText) {
            const std::optional<std::string_view> text = TakeText();
            if (!text) return false;
            if (text->empty()) return true;
            first = text->front();
        } else {
            const size_t size = NumberSize((*marker)[0]);
            if (size == 0 || !Take(size)) return false;
        }
        if (NameIs(*name, "APPROVAL")) approvals_.push_back(first);
        if (NameIs(*name, "ENUM")) {
            ++enums_;
            isIntegerEnum_ = ((*marker)[0] & (kText | kDouble | kFloat | kInteger)) == kInteger;
        }
        if (NameIs(*name, "FRAUD")) ++frauds_;
        return true;
    }

    ByteView rest_;
    bool isWhole_ = false;
    Approvals approvals_;
    int enums_ = 0;
    bool isIntegerEnum_ = false;
    int frauds_ = 0;
};

void Pay(ConnectionRecord* connection, int chargeType) {
    // The sanitizer would map and unmap a heap block of this size for every input.
    static OrderRecord record;
    OrderRecord* order = &record;
    Mem_Set(order, 0, sizeof record);
    Order_SetConnection(order, connection);
    Order_SetField(order, OrderField_CardNumber, "4111111111111111");
    Order_SetField(order, OrderField_ExpiryMonth, "07");
    Order_SetField(order, OrderField_ExpiryYear, "30");
    Order_SetField(order, OrderField_ChargeType, &chargeType);
    Fuzz_Require(Order_Validate(order) == GatewayCode_Ok, "the order is sent");

    const bool answered = Order_Process(order);
    const std::string_view status = order->status;
    const JudgesReading judge(answer);
    if (status == kStatusApproved) {
        Fuzz_Require(answered && judge.MayApprove(), "only an approval approves");
    }
    if (status == kStatusDeclined) {
        Fuzz_Require(answered && judge.MayDecline(), "only a refusal declines");
    }
    if (status == kStatusFraud) {
        Fuzz_Require(answered && judge.MayFlagFraud(), "only a fraud flag flags fraud");
    }
    if (Order_IsRefused(order)) {
        Fuzz_Require(!answered && judge.MayRefuse(), "only an error code refuses");
    }
    char text[1024];
    Order_GetField(order, OrderField_DeclineText, text, sizeof text);
    Error_Describe(Order_GetLastError(order), text, sizeof text);
    Order_FreeResponseTexts(order);
}

#ifdef GATEWAY_CLIENT_HALVERN
void Query(ConnectionRecord* connection) {
    TaxRequest tax = {.state = "NY", .zip = "10001", .total = 10, .connection = connection};
    Tax_Query(&tax);
    ShippingRequest shipping = {.total = 10, .connection = connection};
    Shipping_Query(&shipping);
}
#else
void Query(ConnectionRecord*) {}
#endif

struct SeedField {
    const char* name;
    const void* value;
    FieldType type = FieldType_Text;
};

ByteVector Encode(std::initializer_list<SeedField> fields) {
    WireBuffer buffer{};
    for (const SeedField& field : fields) {
        WireBuffer_PutField(&buffer, field.name, field.value, field.type);
    }
    ByteVector bytes = ToVector({buffer.data, buffer.length});
    WireBuffer_Clear(&buffer);
    return bytes;
}

}  // namespace

// Takes the place of the exchange over the network.
int Gateway_Exchange(const char*, uint16_t, const char*, WireBuffer* buffer, TransportMode) {
    if (answer.empty()) return GatewayCode_ConnectionFailed;
    auto copy = Mem_NewArray<uint8_t>(answer.size());
    Mem_Copy(copy.get(), answer.data(), answer.size());
    return WireBuffer_Adopt(buffer, copy.release(), answer.size());
}

void Fuzz_Run(ByteView input) {
    answer = input;
    ConnectionRecord connection = {
        .configurationName = "store", .keyFilePath = "key.pem", .host = "gateway", .port = 1};
    Pay(&connection, ChargeType_Sale);
    Pay(&connection, ChargeType_Credit);
    Query(&connection);
}

std::vector<ByteVector> Fuzz_Seeds() {
    const int32_t number = GatewayCode_ShippingState;
    const float amount = 2.5;
    return {
        Encode({{"TIME", "noon"},
                {"REF", "R1"},
                {"APPROVAL", "Y:ABCDEF123:P1:P2:P3:REST"},
                {"ESD0", "key"},
                {"ESD24", "key"}}),
        Encode({{"APPROVAL", "YAUTH99XYZ"}, {"approval", "N:Card declined"}}),
        Encode({{"FRAUD", &number, FieldType_Integer}, {"FS", "Blocked"}}),
        Encode({{"FRAUD", &number, FieldType_Integer}, {"fraud", &number, FieldType_Integer}}),
        Encode({{"REF", "R1"}, {"APPROVAL", "y:ABCDEF123"}}),
        Encode({{"ENUM", &number, FieldType_Integer}}),
        Encode({{"APPROVAL", "Y:ABCDEF123"}, {"FRAUD", "256"}, {"ENUM", &amount, FieldType_Float}}),
        Encode({{"TAX", &amount, FieldType_Float}, {"SHIPPING", &amount, FieldType_Float}}),
    };
}
