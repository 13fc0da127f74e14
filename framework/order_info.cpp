/*
 * Copies an order's fields out of the host's object; a value left null, not the call's result,
 * means no such field.
 */
#include "framework/order_info.h"

#include "framework/com/bstr.h"

std::optional<WipedText> OrderInfo::Find(std::string_view fieldName) const {
    BSTR value = nullptr;  // stays the order's
    if (order_) order_->GetValue(Bstr(fieldName).Get(), &value);
    if (!value) return std::nullopt;
    return Bstr_ToWipedText(value);
}
