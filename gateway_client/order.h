// The inner side of an order, with the three steps that each variant does in its own way.
#pragma once

#include <string_view>

#include "gateway_client/field_table.h"
#include "gateway_client/gateway_client.h"

class Request;

// A sale or a pre-authorization: the charge types that present a card and earn an approval code.
inline bool Order_IsAuthorization(const OrderRecord& order) {
    return order.chargeType == ChargeType_Sale || order.chargeType == ChargeType_PreAuthorization;
}

// The rows of the variant's OrderExtras.
FieldTable Order_ExtraFields();

// Adds what the variant sends between the item count and the items.
void Order_PutExtraFields(const OrderRecord& order, Request& request);

// Takes what the variant wants from the approval text after the approval code and its ':'.
void Order_ReadApprovalTail(OrderRecord& order, std::string_view tail);
