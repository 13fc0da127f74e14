// An order as a set of named texts, and the payment card among them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/wiped_text.h"

class OrderFields {
public:
    // Nothing when the order has no such field. The text is wiped as it goes, for it may be the
    // card's.
    virtual std::optional<WipedText> Find(std::string_view fieldName) const = 0;

    // The empty text when the order has no such field. For fields other than the card's, as the
    // copy is not wiped.
    std::string Get(std::string_view fieldName) const {
        const auto value = Find(fieldName);
        return value ? std::string(*value) : std::string();
    }

    // The same for the card's fields.
    WipedText GetWiped(std::string_view fieldName) const {
        return Find(fieldName).value_or(WipedText());
    }

protected:
    ~OrderFields() = default;
};

inline constexpr std::string_view kCardHolderField = "Ecom_Payment_Card_Name";

// Wiped before it is freed, wherever it goes.
struct PaymentCard {
    WipedText holder;
    WipedText number;
    WipedText expiryMonth;
    WipedText expiryYear;
};

inline PaymentCard PaymentCard_Read(const OrderFields& order) {
    return {.holder = order.GetWiped(kCardHolderField),
            .number = order.GetWiped("Ecom_Payment_Card_Number"),
            .expiryMonth = order.GetWiped("Ecom_Payment_Card_ExpDate_Month"),
            .expiryYear = order.GetWiped("Ecom_Payment_Card_ExpDate_Year")};
}

// The year as the gateway takes it: its last two characters.
inline WipedText ShortExpiryYear(std::string_view year) {
    return WipedText(year.size() > 2 ? year.substr(year.size() - 2) : year);
}
