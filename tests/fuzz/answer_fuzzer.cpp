// The gateway's answer, read by each request of the variant that this is built with.
#include "base/memory.h"
#include "gateway_client/exchange/exchange.h"
#include "gateway_client/gateway_client.h"
#include "gateway_client/wire/field_codec.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

ByteView answer;

bool AnswerHolds(std::string_view text) {
    return Bytes_AsText(answer).find(text) != std::string_view::npos;
}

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
    if (std::string_view(order->status) == kStatusApproved) {
        Fuzz_Require(answered && AnswerHolds("Y"), "only an approval approves");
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
        Encode({{"ENUM", &number, FieldType_Integer}}),
        Encode({{"TAX", &amount, FieldType_Float}, {"SHIPPING", &amount, FieldType_Float}}),
    };
}
