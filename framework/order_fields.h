// An order as a set of named texts, and the payment card among them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/text.h"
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

// The year as the gateway takes it: the last two characters of what stands between the blanks.
inline WipedText ShortExpiryYear(std::string_view year) {
    year = Text_TrimBlanks(year);
    return WipedText(year.size() > 2 ? year.substr(year.size() - 2) : year);
}

// The month as the gateway takes it: a number from 1 to 12 in digits, blanks around it dropped,
// with no more zeros in front than two digits need ("012" is "12", December). Empty for a month of
// blanks, which is missing; nothing for any other text, which names no month.
inline std::optional<WipedText> ExpiryMonth_Read(std::string_view month) {
    constexpr int kMonthsInYear = 12;
    constexpr size_t kDigits = 2;
    month = Text_TrimBlanks(month);
    if (month.empty()) return WipedText();
    if (month.find_first_not_of("0123456789") != month.npos) return std::nullopt;
    while (month.size() > kDigits && month.front() == '0') month.remove_prefix(1);
    if (month.size() > kDigits) return std::nullopt;
    const int number = Text_ReadInteger(month);
    if (number < 1 || number > kMonthsInYear) return std::nullopt;
    return WipedText(month);
}
