#include "plugins/bexlow/payment.h"

#include "base/scope_guard.h"
#include "framework/text.h"
#include "plugins/gateway_access.h"

namespace {

constexpr const char* kNoMode =
    "Nothing was sent: the settings' Mode is neither Test nor Live. Choose one in the settings.";

void FillOrder(OrderRecord* order, const BexlowPayment& payment, const WipedText& month,
               double amount, int chargeType, BexlowMode mode) {
    const PaymentCard& card = payment.card;
    const int resultType = mode == BexlowMode_Test ? ResultType_Test : ResultType_Live;
    Order_SetField(order, OrderField_BillingName, card.holder.c_str());
    Order_SetField(order, OrderField_CardNumber, card.number.c_str());
    Order_SetField(order, OrderField_ChargeType, &chargeType);
    Order_SetField(order, OrderField_ExpiryMonth, month.c_str());
    Order_SetField(order, OrderField_ExpiryYear, ShortExpiryYear(card.expiryYear).c_str());
    Order_SetField(order, OrderField_ResultType, &resultType);
    Order_SetField(order, OrderField_Total, &amount);
}

BexlowOutcome OutcomeOfAnswer(OrderRecord* order, TransactionType type) {
    const std::string reference = Gateway_ReferenceOf(order);
    const bool startsTransaction = TransactionType_StartsTransaction(type);
    if (Order_GetText(order, OrderField_Status) == kStatusApproved) {
        return {.message = "Transaction approved!",
                .approved = true,
                .paymentStatus = std::string(PaymentStatus_AfterApproval(type)),
                .reference = reference,
                .startsTransaction = startsTransaction};
    }
    const std::string reason = Order_GetText(order, OrderField_DeclineText);
    return {.message = "Transaction declined!\n" + reason,
            .paymentStatus = std::string(kPaymentDeclined),
            .reference = reference,
            .errorText = reason,
            .startsTransaction = startsTransaction};
}

// A failure is no verdict: whatever the gateway did, it did not decline.
BexlowOutcome OutcomeOfFailure(const std::string& error) {
    const std::string status(kPaymentNotReceivedYet);
    return {.message = error, .paymentStatus = status, .errorText = error};
}

BexlowOutcome OutcomeOfFailure(OrderRecord* order) {
    const int code = Order_GetLastError(order);
    return OutcomeOfFailure(Error_Text(code) + Error_ChargeWarning(code,
                                                                   Order_RequestLeft(order) != 0,
                                                                   Gateway_ReferenceOf(order)));
}

// The gateway's own error code is its refusal of the transaction, which is a decline.
BexlowOutcome OutcomeOfRefusal(const OrderRecord* order) {
    const std::string error = Error_Text(Order_GetLastError(order));
    return {.message = error, .paymentStatus = std::string(kPaymentDeclined), .errorText = error};
}

}  // namespace

BexlowOutcome BexlowPayment_Submit(const BexlowPayment& payment, TransactionType type,
                                   const std::function<void(const std::string&)>& warn) {
    // A record that cannot be had stays null, and the request then fails like any other.
    OrderRecord* order = nullptr;
    ConnectionRecord* connection = nullptr;
    const ScopeGuard freeRecords([&] {
        Order_Destroy(order);
        Record_Free(connection);
    });
    Order_Create(&order);
    Connection_Create(&connection);

    const BexlowSettings& settings = payment.settings;
    Connection_SetAccount(connection, {settings.storeName, settings.keyFile, settings.host,
                                       Text_ReadInteger(settings.port)});
    // Order_Process would dial even a connection that was refused.
    if (!Order_SetConnection(order, connection)) return OutcomeOfFailure(order);
    // The merchant cannot have meant both, so neither goes out.
    const auto mode = BexlowMode_Of(settings.mode);
    if (!mode) return OutcomeOfFailure(kNoMode);

    if (auto refusal = BexlowPayment_RefuseAmount(payment.amount)) {
        return OutcomeOfFailure(*refusal);
    }
    const auto month = ExpiryMonth_Read(payment.card.expiryMonth);
    if (!month) return OutcomeOfFailure(Error_Text(GatewayCode_ExpiryMonth));
    FillOrder(order, payment, *month, Amount_OfCents(*Text_ReadCents(payment.amount)), type, *mode);
    if (type == TransactionType_PostAuthorization || type == TransactionType_Credit) {
        if (payment.authorizationNumber.empty()) {
            warn("Missing Reference # for PostAuth or Credit.");
        }
        if (auto refusal =
                Gateway_RefuseLonger(GatewayCode_OrderIdNotGiven, "authorization number",
                                     payment.authorizationNumber, sizeof OrderRecord::orderId)) {
            return OutcomeOfFailure(*refusal);
        }
        Order_SetField(order, OrderField_OrderId, payment.authorizationNumber.c_str());
    }
    if (Order_Process(order)) return OutcomeOfAnswer(order, type);
    return Order_IsRefused(order) ? OutcomeOfRefusal(order) : OutcomeOfFailure(order);
}

std::optional<std::string> BexlowPayment_RefuseAmount(std::string_view amount) {
    constexpr AmountRule kRule = {
        .least = 1, .code = GatewayCode_AmountNotGiven, .words = "above zero"};
    return Gateway_RefuseAmountText("amount", amount, kRule);
}

void BexlowOutcome_Record(const BexlowOutcome& outcome, PaymentRecord& record) {
    std::string_view status = outcome.paymentStatus;
    if (!outcome.approved && record.status.empty()) status = {};
    PaymentRecord_Take(record,
                       {outcome.approved, status, outcome.reference, outcome.startsTransaction});
}
