// What a Submit does: one card transaction through the gateway client.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/order_fields.h"
#include "framework/payment_status.h"
#include "plugins/bexlow/settings.h"

struct BexlowPayment {
    BexlowSettings settings;
    PaymentCard card;
    std::string amount;               // as the host gave it
    std::string authorizationNumber;  // names the order that is post-authorized or credited
};

struct BexlowOutcome {
    std::string message;  // for the merchant
    bool approved = false;
    std::string paymentStatus;
    std::string reference;  // empty when the gateway gave none
    std::string errorText;
    bool startsTransaction = false;  // by TransactionType_StartsTransaction
};

// Sends the payment and waits for the answer. `warn` hears beforehand of a missing reference, which
// is for the gateway to judge. Unusable settings, settings whose mode is neither "Test" nor "Live",
// an amount that is not above zero or not in whole cents, an expiry month that names no month, and
// a reference too long for its field send nothing: the outcome's message tells of them.
BexlowOutcome BexlowPayment_Submit(const BexlowPayment& payment, TransactionType type,
                                   const std::function<void(const std::string&)>& warn);

// Why the host's amount must not go out, quoting it; none when it goes out, as its cents.
std::optional<std::string> BexlowPayment_RefuseAmount(std::string_view amount);

// What the host is to hold after the Submit, by PaymentRecord_Take. Where the host gave no status,
// only an approval gives it one.
void BexlowOutcome_Record(const BexlowOutcome& outcome, PaymentRecord& record);
