/*
 * Translates between the host's status words and the transaction types, and decides what a Submit
 * may change in an order's payment record. A status proposes a type through a table, and an
 * approved type gives the next status through a switch. PaymentRecord_Take then applies the
 * outcome in steps, status first and reference last, each early return protecting the fields below
 * it.
 */
#include "framework/payment_status.h"

#include <algorithm>

namespace {

struct Proposal {
    std::string_view paymentStatus;
    TransactionType type;
};

constexpr Proposal kProposals[] = {
    {kPaymentReceived, TransactionType_Credit},
    {kPaymentNotReceivedYet, TransactionType_PreAuthorization},
    {kPaymentDeclined, TransactionType_PreAuthorization},
    {kPaymentPreauthorized, TransactionType_PostAuthorization},
    {kPaymentRefunded, TransactionType_Sale},
    {kPaymentNotRequired, TransactionType_PreAuthorization},
    {kPaymentInquiry, TransactionType_PreAuthorization},
    {kPaymentInDispute, TransactionType_Credit},
};

}  // namespace

std::optional<TransactionType> TransactionType_OfName(std::string_view name) {
    const auto* found = std::ranges::find(kTransactionTypeNames, name);
    if (found == kTransactionTypeNames.end()) return std::nullopt;
    // The position in the array is the enumerator's value, so the names must keep the order of the
    // enum: "Credit" is found at 3, which is TransactionType_Credit.
    return static_cast<TransactionType>(found - kTransactionTypeNames.begin());
}

TransactionType TransactionType_ProposedFor(std::string_view paymentStatus) {
    const auto* found = std::ranges::find(kProposals, paymentStatus, &Proposal::paymentStatus);
    return found == std::end(kProposals) ? TransactionType_PostAuthorization : found->type;
}

std::string_view PaymentStatus_AfterApproval(TransactionType type) {
    switch (type) {
        case TransactionType_PreAuthorization: return kPaymentPreauthorized;
        case TransactionType_Credit: return kPaymentRefunded;
        default: return kPaymentReceived;
    }
}

bool PaymentStatus_MoneyHasMoved(std::string_view status) {
    // An order in dispute was paid: the host's proposal for it is a credit.
    return status == kPaymentReceived || status == kPaymentPreauthorized ||
           status == kPaymentRefunded || status == kPaymentInDispute;
}

bool TransactionType_StartsTransaction(TransactionType type) {
    return type == TransactionType_Sale || type == TransactionType_PreAuthorization;
}

void PaymentRecord_Take(PaymentRecord& record, const SubmitOutcome& outcome) {
    // This must look at the old status, before the next line overwrites it. A declined credit on a
    // "Payment Received" order thus leaves the whole record alone.
    if (!outcome.approved && PaymentStatus_MoneyHasMoved(record.status)) return;
    record.status = outcome.status;
    // The code names the transaction that a later capture or refund is to act on.
    if (!outcome.approved && !outcome.startsTransaction) return;
    // An approved sale without a reference goes on and empties both texts, with the flag telling
    // the host to drop its own; a declined sale without one keeps them. The flag is only ever set
    // here, so it survives later Submits on the same record.
    const bool isNew = outcome.approved && outcome.startsTransaction;
    if (isNew) record.isNewTransaction = true;
    if (outcome.reference.empty() && !isNew) return;
    record.authorizationCode = outcome.reference;
    record.orderIdentifier = outcome.reference;
}
