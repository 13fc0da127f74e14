// The five fields that only Bexlow's order has.
#include "gateway_client/field_text.h"
#include "gateway_client/order.h"
#include "gateway_client/request.h"

namespace {

constexpr FieldRow kExtraFields[] = {
    {OrderField_MerchantType, FIELD_PLACE(OrderRecord, extras.merchantType), FieldAccess_WriteOnly},
    {OrderField_SwitchDate, FIELD_PLACE(OrderRecord, extras.switchDate), FieldAccess_WriteOnly},
    {OrderField_SwitchIssue, FIELD_PLACE(OrderRecord, extras.switchIssue), FieldAccess_WriteOnly},
    {OrderField_ApprovalPart, FIELD_PLACE(OrderRecord, extras.approvalPart), FieldAccess_ReadOnly},
    {OrderField_ApprovalRest, FIELD_PLACE(OrderRecord, extras.approvalRest), FieldAccess_ReadOnly},
};

}  // namespace

FieldTable Order_ExtraFields() {
    return kExtraFields;
}

void Order_PutExtraFields(const OrderRecord& order, Request& request) {
    request.Put("merctype", order.extras.merchantType);
    if (!Order_IsAuthorization(order)) return;
    request.Put("switchdate", order.extras.switchDate);
    request.Put("switchissue", order.extras.switchIssue);
}

// The tail reads "<skipped>:<skipped>:<part>:<rest>", and may end anywhere.
void Order_ReadApprovalTail(OrderRecord& order, std::string_view tail) {
    Field_TakePart(tail);
    Field_TakePart(tail);
    const bool hasRest = tail.find(':') != std::string_view::npos;
    Field_Store(order.extras.approvalPart, Field_TakePart(tail));
    if (hasRest) Field_Store(order.extras.approvalRest, tail);
}
