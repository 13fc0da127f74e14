// A card payment: the order as the gateway wants it, and the gateway's answer back into the order.
#include <array>
#include <cstdio>
#include <utility>

#include "gateway_client/field_text.h"
#include "gateway_client/order.h"
#include "gateway_client/request.h"

namespace {

// An approval text opens with this many characters, which one form of it takes for the code.
constexpr size_t kApprovalLeadLength = 6;

using FieldName = std::array<char, 64>;

template <typename Value>
void PutItemField(Request& request, int item, const char* part, Value value) {
    FieldName name;
    std::snprintf(name.data(), name.size(), "item_%d_%s", item, part);
    request.Put(name.data(), value);
}

void PutOptionField(Request& request, int item, int option, const char* part, const char* text) {
    FieldName name;
    std::snprintf(name.data(), name.size(), "item_%d_option_%d_%s", item, option, part);
    request.Put(name.data(), text);
}

void PutItem(Request& request, int index, const ItemRecord& item) {
    PutItemField(request, index, "itemnum", item.itemNumber);
    PutItemField(request, index, "itemid", item.itemId);
    PutItemField(request, index, "description", item.description);
    PutItemField(request, index, "price", item.price);
    PutItemField(request, index, "quantity", item.quantity);
    PutItemField(request, index, "softfile", item.softFile);
    PutItemField(request, index, "esdtype", item.esdType);
    PutItemField(request, index, "serial", item.serial);
    PutItemField(request, index, "noptions", item.optionCount);
    for (int i = 0; i < kMaxItemOptions && !Field_IsEmpty(item.options[i].option); ++i) {
        PutOptionField(request, index, i, "option", item.options[i].option);
        PutOptionField(request, index, i, "choice", item.options[i].choice);
    }
}

void PutOrder(Request& request, const OrderRecord& order) {
    request.Put("IP", order.ip);
    request.Put("CN", order.cardNumber);
    request.Put("EM", order.expiryMonth);
    request.Put("EY", order.expiryYear);
    request.Put("email", order.email);
    request.Put("TOTAL", order.total);
    request.Put("CF", order.connection->configurationName);
    request.Put("RefNum", order.referenceNumber);
    request.Put("zip", order.billingZip);
    request.Put("addr", order.address);
    request.Put("res", order.resultType);
    request.Put("TYPE", order.chargeType);
    request.Put("oid", order.orderId);
    request.Put("userid", order.userId);

    request.Put("bname", order.billingName);
    request.Put("bcompany", order.billingCompany);
    request.Put("baddr1", order.billingAddress1);
    request.Put("baddr2", order.billingAddress2);
    request.Put("bcity", order.billingCity);
    request.Put("bstate", order.billingState);
    request.Put("bzip", order.billingZip);
    request.Put("bcountry", order.billingCountry);

    request.Put("sname", order.shippingName);
    request.Put("saddr1", order.shippingAddress1);
    request.Put("saddr2", order.shippingAddress2);
    request.Put("scity", order.shippingCity);
    request.Put("sstate", order.shippingState);
    request.Put("szip", order.shippingZip);
    request.Put("scountry", order.shippingCountry);

    request.Put("phone", order.phone);
    request.Put("fax", order.fax);
    request.Put("refer", order.referrer);
    request.Put("shiptype", order.shippingMethod);
    request.Put("shipping", order.shippingAmount);
    request.Put("tax", order.taxAmount);
    request.Put("subtotal", order.subtotal);
    request.Put("vattax", order.vatAmount);
    request.Put("comments", order.comments);

    request.Put("nitems", order.itemCount);
    Order_PutExtraFields(order, request);
    for (int i = 0; i < order.itemCount; ++i) PutItem(request, i, order.items[i]);
}

// Every field that the answer to a payment may have. A text is null when it is absent.
struct PaymentAnswer {
    const char* time;
    std::optional<int32_t> errorCode;
    std::optional<int32_t> fraudFlags;
    const char* fraudText;
    const char* reference;  // only when it came once, whole
    const char* approval;
    std::array<const char*, kMaxOrderItems> esdTexts;

    // "ENUM", "FRAUD" or "APPROVAL" came more than once, in another type than the one read here,
    // or as a text that is empty or holds a NUL.
    bool hasDamagedVerdict;

    // "REF" came, but not once as a whole text.
    bool hasDamagedReference;
};

// The field came, but not as one whole value of its type.
bool IsDamaged(const Answer& answer, const char* name, FieldType type) {
    return answer.Has(name) && !answer.HasOneWhole(name, type);
}

PaymentAnswer ReadPaymentAnswer(Answer& answer) {
    PaymentAnswer fields = {
        .time = answer.Text("TIME"),
        .errorCode = answer.ErrorCode(),
        .fraudFlags = answer.Integer("FRAUD"),
        .fraudText = answer.Text("FS"),
        .reference = answer.HasOneWhole("REF", FieldType_Text) ? answer.Text("REF") : nullptr,
        .approval = answer.Text("APPROVAL"),
    };
    for (int i = 0; i < kMaxOrderItems; ++i) {
        FieldName name;
        std::snprintf(name.data(), name.size(), "ESD%d", i);
        fields.esdTexts[i] = answer.Text(name.data());
    }
    fields.hasDamagedVerdict = IsDamaged(answer, "ENUM", FieldType_Integer) ||
                               IsDamaged(answer, "FRAUD", FieldType_Integer) ||
                               IsDamaged(answer, "APPROVAL", FieldType_Text);
    fields.hasDamagedReference = IsDamaged(answer, "REF", FieldType_Text);
    return fields;
}

bool Skip(std::string_view& text, char character) {
    const bool found = text.starts_with(character);
    if (found) text.remove_prefix(1);
    return found;
}

void StoreFraud(OrderRecord& order, int32_t flags, const char* gatewayText) {
    Field_Store(order.status, kStatusFraud);
    order.declineText = Fraud_DescribeFlags(static_cast<uint32_t>(flags), gatewayText);
    order.fraudFlags = flags;
}

void StoreDecline(OrderRecord& order, std::string_view text) {
    Field_Store(order.status, kStatusDeclined);
    Skip(text, ':');
    order.declineText = Field_Duplicate(text);
}

// After the 'Y' comes either ":<lead><code>:<tail>" or "<code><anything>".
void StoreApprovalText(OrderRecord& order, std::string_view text) {
    const bool isInParts = Skip(text, ':');
    Field_Store(order.approvalText, text);

    std::string_view stored = order.approvalText;
    if (isInParts && stored.size() > kApprovalLeadLength) {
        stored.remove_prefix(kApprovalLeadLength);
        Field_Store(order.approvalCode, Field_TakePart(stored));
        Order_ReadApprovalTail(order, stored);
    } else if (!isInParts && stored.size() >= kApprovalLeadLength) {
        Field_Store(order.approvalCode, stored.substr(0, kApprovalLeadLength));
    }
}

void StoreApproval(OrderRecord& order, std::string_view text, const PaymentAnswer& fields) {
    Field_Store(order.status, kStatusApproved);
    if (!Order_IsAuthorization(order)) return;

    StoreApprovalText(order, text);
    for (int i = 0; i < kMaxOrderItems; ++i) {
        if (fields.esdTexts[i]) order.esdTexts[i] = Field_Duplicate(fields.esdTexts[i]);
    }
}

bool IsApproval(const PaymentAnswer& fields) {
    return fields.approval && fields.approval[0] == 'Y';
}

// The codes that say that there is no error.
bool IsNoError(int32_t code) {
    return code == 0 || code == GatewayCode_Ok;
}

// Gives false when there is no memory for it: the reference names the transaction, so a verdict
// without it is no verdict that the caller could act on.
bool StoreReference(OrderRecord& order, const char* reference) {
    Mem_Free(std::exchange(order.gatewayReference, nullptr));
    if (!reference) return true;
    order.gatewayReference = Field_Duplicate(reference);
    return order.gatewayReference != nullptr;
}

// An answer from which the gateway's verdict cannot be told. Its reference, if it brought one
// whole, is how the merchant finds the transaction in the gateway's records.
int ReportUnreadable(OrderRecord& order, const PaymentAnswer& fields) {
    StoreReference(order, fields.reference);
    return Record_Report(&order, GatewayCode_UnreadableAnswer);
}

// Which of the verdicts that the answer holds the gateway meant cannot be told, so none counts.
bool IsContradictory(const PaymentAnswer& fields) {
    return IsApproval(fields) && (fields.errorCode || fields.fraudFlags);
}

// The gateway declines with an error code, a fraud flag or an approval text that starts with 'N',
// and approves with one that starts with 'Y'. Any other answer gives no verdict, and so does one
// that gives two. The verdict stands even when there is no memory for a text that comes with it,
// but for the reference.
int StoreAnswer(OrderRecord& order, Answer& answer) {
    const PaymentAnswer fields = ReadPaymentAnswer(answer);
    if (fields.time) Field_Store(order.answerTime, fields.time);
    // A damaged verdict field, or a field past the most that an answer holds, may hide a verdict.
    if (answer.IsOverfull() || fields.hasDamagedVerdict || IsContradictory(fields)) {
        return ReportUnreadable(order, fields);
    }
    if (fields.errorCode) {
        if (IsNoError(*fields.errorCode)) return ReportUnreadable(order, fields);
        order.lastResult = *fields.errorCode;
        order.isRefused = true;
        return 0;
    }
    // The part of an answer that could not be read may hide a refusal or a fraud flag: such an
    // answer approves nothing. Every verdict but the error code hands its reference on, which
    // must then be the one whole reference that the gateway gave.
    if ((IsApproval(fields) && !answer.IsWhole()) || fields.hasDamagedReference) {
        return ReportUnreadable(order, fields);
    }
    if (!StoreReference(order, fields.reference)) {
        return Record_Report(&order, GatewayCode_UnreadableAnswer);
    }

    std::string_view text = fields.approval ? fields.approval : "";
    if (fields.fraudFlags) {
        StoreFraud(order, *fields.fraudFlags, fields.fraudText);
    } else if (Skip(text, 'N')) {
        StoreDecline(order, text);
    } else if (Skip(text, 'Y')) {
        StoreApproval(order, text, fields);
    } else {
        return ReportUnreadable(order, fields);
    }
    return 1;
}

}  // namespace

int Order_Process(OrderRecord* order) {
    if (!order) return 0;
    order->isRefused = false;
    order->requestLeft = false;
    if (!order->connection) return Record_Report(order, GatewayCode_NoConnection);
    if (!Record_Report(order, Order_Validate(order))) return 0;

    // An earlier verdict must not pass for this request's.
    Order_FreeResponseTexts(order);
    Field_Store(order->status, "");

    Request request("payment");
    PutOrder(request, *order);
    Answer answer;
    const int sent = request.Send(*order->connection, answer);
    order->requestLeft = answer.RequestLeft();
    if (!Record_Report(order, sent)) return 0;
    return StoreAnswer(*order, answer);
}

int Order_IsRefused(const OrderRecord* order) {
    return order && order->isRefused ? 1 : 0;
}

int Order_RequestLeft(const OrderRecord* order) {
    return order && order->requestLeft ? 1 : 0;
}

const char* Order_GetReference(const OrderRecord* order) {
    return order ? order->gatewayReference : nullptr;
}
