#include "gateway_client/order.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kShortestCardNumber = 13;
constexpr size_t kLongestCardNumber = 19;
constexpr long kLastMonth = 12;
constexpr long kLastYear = 99;

constexpr FieldRow kOrderFields[] = {
    {OrderField_OrderId, FIELD_PLACE(OrderRecord, orderId)},
    {OrderField_UserId, FIELD_PLACE(OrderRecord, userId)},
    {OrderField_BillingCompany, FIELD_PLACE(OrderRecord, billingCompany)},
    {OrderField_BillingCountry, FIELD_PLACE(OrderRecord, billingCountry)},
    {OrderField_BillingName, FIELD_PLACE(OrderRecord, billingName)},
    {OrderField_BillingAddress1, FIELD_PLACE(OrderRecord, billingAddress1)},
    {OrderField_BillingAddress2, FIELD_PLACE(OrderRecord, billingAddress2)},
    {OrderField_BillingCity, FIELD_PLACE(OrderRecord, billingCity)},
    {OrderField_BillingState, FIELD_PLACE(OrderRecord, billingState)},
    {OrderField_BillingZip, FIELD_PLACE(OrderRecord, billingZip)},
    {OrderField_ShippingName, FIELD_PLACE(OrderRecord, shippingName)},
    {OrderField_ShippingAddress1, FIELD_PLACE(OrderRecord, shippingAddress1)},
    {OrderField_ShippingAddress2, FIELD_PLACE(OrderRecord, shippingAddress2)},
    {OrderField_ShippingCity, FIELD_PLACE(OrderRecord, shippingCity)},
    {OrderField_ShippingState, FIELD_PLACE(OrderRecord, shippingState)},
    {OrderField_ShippingZip, FIELD_PLACE(OrderRecord, shippingZip)},
    {OrderField_ShippingCountry, FIELD_PLACE(OrderRecord, shippingCountry)},
    {OrderField_Phone, FIELD_PLACE(OrderRecord, phone)},
    {OrderField_Fax, FIELD_PLACE(OrderRecord, fax)},
    {OrderField_Referrer, FIELD_PLACE(OrderRecord, referrer)},
    {OrderField_ShippingMethod, FIELD_PLACE(OrderRecord, shippingMethod)},
    {OrderField_ShippingAmount, FIELD_PLACE(OrderRecord, shippingAmount)},
    {OrderField_TaxAmount, FIELD_PLACE(OrderRecord, taxAmount)},
    {OrderField_Subtotal, FIELD_PLACE(OrderRecord, subtotal)},
    {OrderField_VatAmount, FIELD_PLACE(OrderRecord, vatAmount)},
    {OrderField_Comments, FIELD_PLACE(OrderRecord, comments)},
    {OrderField_Email, FIELD_PLACE(OrderRecord, email)},
    {OrderField_CardNumber, FIELD_PLACE(OrderRecord, cardNumber)},
    {OrderField_ExpiryMonth, FIELD_PLACE(OrderRecord, expiryMonth)},
    {OrderField_ExpiryYear, FIELD_PLACE(OrderRecord, expiryYear)},
    {OrderField_ChargeType, FIELD_PLACE(OrderRecord, chargeType)},
    {OrderField_Total, FIELD_PLACE(OrderRecord, total)},
    {OrderField_ReferenceNumber, FIELD_PLACE(OrderRecord, referenceNumber)},
    {OrderField_ResultType, FIELD_PLACE(OrderRecord, resultType)},
    {OrderField_Address, FIELD_PLACE(OrderRecord, address)},
    {OrderField_Ip, FIELD_PLACE(OrderRecord, ip)},
    {OrderField_AnswerTime, FIELD_PLACE(OrderRecord, answerTime), FieldAccess_ReadOnly},
    {OrderField_ApprovalCode, FIELD_PLACE(OrderRecord, approvalCode), FieldAccess_ReadOnly},
    {OrderField_Status, FIELD_PLACE(OrderRecord, status), FieldAccess_ReadOnly},
    {OrderField_ApprovalText, FIELD_PLACE(OrderRecord, approvalText), FieldAccess_ReadOnly},
    {OrderField_GatewayReference, FIELD_PLACE(OrderRecord, gatewayReference), FieldAccess_ReadOnly},
    {OrderField_DeclineText, FIELD_PLACE(OrderRecord, declineText), FieldAccess_ReadOnly},
    {OrderField_FraudFlags, FIELD_PLACE(OrderRecord, fraudFlags), FieldAccess_ReadOnly},
};

const FieldRow* FindField(int id) {
    const FieldRow* row = FieldTable_Find(kOrderFields, id);
    return row ? row : FieldTable_Find(Order_ExtraFields(), id);
}

// 0 for a text that does not start with a number.
long LeadingNumber(const char* text) {
    return std::strtol(text, nullptr, 10);
}

int ValidateCard(const OrderRecord& order) {
    const size_t length = std::strlen(order.cardNumber);
    if (length == 0) return GatewayCode_NoCardNumber;
    if (length < kShortestCardNumber) return GatewayCode_CardNumberTooShort;
    if (length > kLongestCardNumber) return GatewayCode_CardNumberTooLong;

    const long month = LeadingNumber(order.expiryMonth);
    if (month < 1 || month > kLastMonth) return GatewayCode_ExpiryMonth;
    if (Field_IsEmpty(order.expiryYear) || LeadingNumber(order.expiryYear) > kLastYear) {
        return GatewayCode_ExpiryYear;
    }
    return GatewayCode_Ok;
}

bool IsChargeType(int type) {
    return (type >= ChargeType_Sale && type <= ChargeType_Credit) ||
           std::ranges::count(kExtraChargeTypes, type) > 0;
}

}  // namespace

int Order_Create(OrderRecord** out) {
    return Record_Create(out);
}

int Order_Destroy(OrderRecord* order) {
    Order_FreeResponseTexts(order);
    return Record_Free(order);
}

int Order_FreeResponseTexts(OrderRecord* order) {
    if (!order) return 0;
    Mem_Free(std::exchange(order->gatewayReference, nullptr));
    Mem_Free(std::exchange(order->declineText, nullptr));
    for (char*& text : order->esdTexts) Mem_Free(std::exchange(text, nullptr));
    return 1;
}

int Order_SetField(OrderRecord* order, int id, const void* value) {
    return Record_SetField(order, FindField(id), value);
}

int Order_GetField(OrderRecord* order, int id, void* out, size_t size) {
    if (order && out && id == OrderField_ItemLimit) {
        Mem_Copy(out, &kMaxOrderItems, sizeof kMaxOrderItems);
        return 1;
    }
    return Record_GetField(order, FindField(id), out, size);
}

int Order_GetLastError(const OrderRecord* order) {
    return Record_GetLastError(order);
}

int Order_SetConnection(OrderRecord* order, ConnectionRecord* connection) {
    return Record_SetConnection(order, connection);
}

int Order_Validate(const OrderRecord* order) {
    if (!order) return 0;
    if (Order_IsAuthorization(*order)) {
        if (const int code = ValidateCard(*order); code != GatewayCode_Ok) return code;
    }
    if (!IsChargeType(order->chargeType)) return GatewayCode_ChargeType;
    if (order->resultType < ResultType_Live || order->resultType > ResultType_Last) {
        return GatewayCode_ResultType;
    }
    return GatewayCode_Ok;
}
