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
        for (size_t count = 0; isReadable && !rest_.empty(); ++count) {
            isOverfull_ = count == kMostFields;
            isReadable = !isOverfull_ && ReadField();
        }
        isWhole_ = isReadable;
    }

    // A verdict field ("APPROVAL", "ENUM", "FRAUD") counts only when its name came once, with a
    // value of its type that is all there: an "APPROVAL" a text without NUL that is not empty, the
    // other two integers. Where one came otherwise, or the answer held more than kMostFields
    // fields, nothing counts. An approval, a text that starts with 'Y', may stand only alone, and
    // in an answer that was read to its end. A refusal by error code needs a code other than 0 and
    // 1, and beside it may stand a fraud flag or an "APPROVAL" that starts with 'N'; a fraud flag
    // likewise. A decline needs an "APPROVAL" that starts with 'N' alone. Every verdict but the
    // error code takes the reference, which must then be absent or one whole text. Names are all
    // the bytes that came, compared without regard to letter case.
    bool MayApprove() const {
        return isWhole_ && Counts() && Approval() == 'Y' && enum_.count == 0 && fraud_.count == 0 &&
               reference_.Fits();
    }
    bool MayDecline() const {
        return Counts() && Approval() == 'N' && enum_.count == 0 && fraud_.count == 0 &&
               reference_.Fits();
    }
    bool MayFlagFraud() const {
        return Counts() && fraud_.count == 1 && enum_.count == 0 && Approval() != 'Y' &&
               reference_.Fits();
    }
    bool MayRefuse() const {
        return Counts() && enum_.count == 1 && enumValue_ != 0 && enumValue_ != 1 &&
               Approval() != 'Y';
    }

    // The one whole reference, if it came.
    std::optional<std::string_view> Reference() const { return reference_.text; }

private:
    static constexpr uint8_t kText = 4, kFloat = 2, kInteger = 1;
    static constexpr size_t kMostFields = 31;

    // What came under one name.
    struct Seen {
        int count = 0;
        bool isWhole = false;  // of the last
        std::optional<std::string_view> text;

        bool Fits() const { return count == 0 || (count == 1 && isWhole); }
    };

    bool Counts() const {
        return !isOverfull_ && approval_.Fits() && enum_.Fits() && fraud_.Fits();
    }

    // The first character of the "APPROVAL", or 0.
    char Approval() const { return approval_.count == 1 ? approval_.text->front() : 0; }

    static bool NameIs(std::string_view name, std::string_view wanted) {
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

    static uint32_t BigEndian(ByteView bytes) {
        return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
               bytes[3];
    }

    std::optional<std::string_view> TakeText() {
        const std::optional<ByteView> length = Take(4);
        if (!length) return std::nullopt;
        const std::optional<ByteView> text = Take(BigEndian(*length));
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

    static void Note(Seen& seen, bool isWhole, std::optional<std::string_view> text) {
        ++seen.count;
        seen.isWhole = isWhole;
        seen.text = isWhole ? text : std::nullopt;
    }

    bool ReadField() {
        std::optional<std::string_view> name;
        std::optional<ByteView> marker;
        if (!Take(1) || !(name = TakeText()) || name->empty() || !(marker = Take(1))) return false;

        const uint8_t type = (*marker)[0];
        std::optional<std::string_view> text;
        std::optional<ByteView> number;
        if (type & kText) {
            if (!(text = TakeText())) return false;
        } else {
            const size_t size = NumberSize(type);
            if (size == 0 || !(number = Take(size))) return false;
        }
        const bool isWholeText = text && !text->empty() && text->find('\0') == text->npos;
        const bool isInteger = (type & (kText | kDouble | kFloat | kInteger)) == kInteger;
        if (NameIs(*name, "APPROVAL")) Note(approval_, isWholeText, text);
        if (NameIs(*name, "REF")) Note(reference_, isWholeText, text);
        if (NameIs(*name, "FRAUD")) Note(fraud_, isInteger, std::nullopt);
        if (NameIs(*name, "ENUM")) {
            Note(enum_, isInteger, std::nullopt);
            if (isInteger) enumValue_ = static_cast<int32_t>(BigEndian(*number));
        }
        return true;
    }

    ByteView rest_;
    bool isWhole_ = false;
    bool isOverfull_ = false;
    Seen approval_, enum_, fraud_, reference_;
    int32_t enumValue_ = 0;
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
    if (!status.empty()) {
        const char* reference = Order_GetReference(order);
        Fuzz_Require(judge.Reference() ==
                         (reference ? std::optional<std::string_view>(reference) : std::nullopt),
                     "a verdict hands on the one whole reference");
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
int Gateway_Exchange(const char*, uint16_t, const char*, WireBuffer* buffer, TransportMode,
                     bool* requestLeft) {
    if (requestLeft) *requestLeft = true;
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
        Encode({{"REF", "R1"},
                {"APPROVAL", "N:No funds"},
                {"ENUM", &number, FieldType_Integer},
                {"ref", "R2"}}),
    };
}
