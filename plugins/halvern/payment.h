// What a Submit does: makes the gateway's request from the host's order, and the host's results
// from the gateway's answer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/order_fields.h"
#include "framework/payment_status.h"
#include "plugins/halvern/gateway_transaction.h"
#include "plugins/halvern/settings.h"

struct HalvernPayment {
    const OrderFields& order;
    PaymentCard card;
    std::string amount;  // before tax and shipping
    HalvernSettings settings;
};

// Those that are not empty go back to the host.
struct HalvernResults {
    PaymentRecord payment;
    std::string additionalInfo;

    // Every transaction that the dialog had approved, by the name of its type and its reference:
    // the code names only one of them.
    std::vector<std::pair<std::string_view, std::string>> approvals;
};

// The month as the gateway takes it: "7" gives "07".
WipedText PadExpiryMonth(std::string_view month);

// Resets the transaction and fills it with the payment as its one item. False, with the
// transaction's error message set, when the expiry month names no month, an amount cannot go out,
// or the item is refused.
bool HalvernPayment_Prepare(const HalvernPayment& payment, TransactionType type,
                            const std::string& orderId, GatewayTransaction& transaction);

// The payment follows PaymentRecord_Take; the additional information tells what the Submit came to,
// and names each approval once the dialog has had more than one.
void HalvernResults_TakeAnswer(HalvernResults& results, TransactionType type,
                               const GatewayTransaction::Answer& answer);
void HalvernResults_TakeFailure(HalvernResults& results, const std::string& errorMessage);
