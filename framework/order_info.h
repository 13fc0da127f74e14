// The host's order object, as a transaction reads it.
#pragma once

#include "framework/host_contract.h"
#include "framework/order_fields.h"

// Takes no reference, so it must not outlive the call that brought the object.
class OrderInfo final : public OrderFields {
public:
    // A null object is an order without fields.
    explicit OrderInfo(IUnknown* order) : order_(static_cast<IKVOrderInfo*>(order)) {}

    std::optional<WipedText> Find(std::string_view fieldName) const override;

private:
    IKVOrderInfo* order_;
};
