// An order as a set of named texts, and the payment card among them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class OrderFields {
public:
    // Nothing when the order has no such field.
    virtual std::optional<std::string> Find(std::string_view fieldName) const = 0;

    // The empty text when the order has no such field.
    std::string Get(std::string_view fieldName) const { return Find(fieldName).value_or(""); }

protected:
    ~OrderFields() = default;
};

inline constexpr std::string_view kCardHolderField = "Ecom_Payment_Card_Name";

struct PaymentCard {
    std::string holder;
    std::string number;
    std::string expiryMonth;
    std::string expiryYear;
};

inline PaymentCard PaymentCard_Read(const OrderFields& order) {
    return {.holder = order.Get(kCardHolderField),
            .number = order.Get("Ecom_Payment_Card_Number"),
            .expiryMonth = order.Get("Ecom_Payment_Card_ExpDate_Month"),
            .expiryYear = order.Get("Ecom_Payment_Card_ExpDate_Year")};
}

// The year as the gateway takes it: its last two characters.
inline std::string ShortExpiryYear(const std::string& year) {
    return year.size() > 2 ? year.substr(year.size() - 2) : year;
}
