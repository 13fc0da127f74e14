// Halvern's order has no fields of its own, but can be cleared and can take items.
#include "gateway_client/order.h"

FieldTable Order_ExtraFields() {
    return {};
}

void Order_PutExtraFields(const OrderRecord&, Request&) {}

void Order_ReadApprovalTail(OrderRecord&, std::string_view) {}

int Order_Clear(OrderRecord* order) {
    Order_FreeResponseTexts(order);
    return Record_Clear(order);
}

int Order_AddItem(OrderRecord* order, ItemRecord* item) {
    if (!order) return 0;
    if (!item) return Record_Report(order, GatewayCode_NullArgument);
    if (!Record_Report(order, Item_Validate(item))) return 0;
    if (order->itemCount >= kMaxOrderItems) return Record_Report(order, GatewayCode_TooManyItems);

    item->itemNumber = order->itemCount + 1;
    order->items[order->itemCount++] = *item;
    return 1;
}

int Order_GetEsdList(OrderRecord* order, char*** out) {
    if (!order) return 0;
    if (!out) return Record_Report(order, GatewayCode_NullArgument);
    *out = order->esdTexts;
    return 1;
}
