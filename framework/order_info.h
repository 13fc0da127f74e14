// The host's order object, as a transaction reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/host_contract.h"

// Takes no reference, so it must not outlive the call that brought the object.
class OrderInfo {
public:
    // A null object is an order without fields.
    explicit OrderInfo(IUnknown* order) : order_(static_cast<IKVOrderInfo*>(order)) {}

    // Nothing when the order has no such field.
    std::optional<std::string> Find(std::string_view fieldName) const;

    // The empty text when the order has no such field.
    std::string Get(std::string_view fieldName) const { return Find(fieldName).value_or(""); }

private:
    IKVOrderInfo* order_;
};
