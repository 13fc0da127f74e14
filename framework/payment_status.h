// The words for an order's payment status that pass between host and plug-in, and the types of
// transaction among which the merchant chooses.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kPaymentReceived = "Payment Received";
inline constexpr std::string_view kPaymentNotReceivedYet = "Payment Not Received Yet";
inline constexpr std::string_view kPaymentDeclined = "Payment Declined";
inline constexpr std::string_view kPaymentPreauthorized = "Payment Preauthorized";
inline constexpr std::string_view kPaymentRefunded = "Refunded";
inline constexpr std::string_view kPaymentNotRequired = "Payment Not Required";
inline constexpr std::string_view kPaymentInquiry = "Inquiry";
inline constexpr std::string_view kPaymentInDispute = "In Dispute";

// The values are the gateway's charge types.
enum TransactionType {
    TransactionType_Sale,
    TransactionType_PreAuthorization,
    TransactionType_PostAuthorization,
    TransactionType_Credit,
};

inline constexpr std::array<std::string_view, 4> kTransactionTypeNames = {
    "Sale", "PreAuthorization", "PostAuthorization", "Credit"};

std::optional<TransactionType> TransactionType_OfName(std::string_view name);

// The type that a transaction dialog starts with. Words are compared exactly, and any other text
// proposes a post-authorization.
TransactionType TransactionType_ProposedFor(std::string_view paymentStatus);

// An order's status once the gateway has approved a transaction of this type.
std::string_view PaymentStatus_AfterApproval(TransactionType type);

// True for the words of an order on which money has moved: it has been taken, held or paid back,
// or it is in dispute.
bool PaymentStatus_MoneyHasMoved(std::string_view status);

// A sale or a pre-authorization starts a transaction of its own; the other two act on the one that
// the authorization code names.
bool TransactionType_StartsTransaction(TransactionType type);

// What the host holds of an order's payment. The three describe one and the same transaction. An
// empty text is one that the host keeps as it has it, unless the code and the identifier are new.
struct PaymentRecord {
    std::string status;
    std::string authorizationCode;
    std::string orderIdentifier;
    bool isNewTransaction = false;  // the code and identifier replace the host's even when empty
};

// What one Submit came to.
struct SubmitOutcome {
    bool approved = false;
    std::string_view status;     // what the Submit makes of the order
    std::string_view reference;  // the gateway's; empty when it gave none, or never answered

    // By TransactionType_StartsTransaction of the Submit's type.
    bool startsTransaction = false;
};

// Brings the record up to date after a Submit. Once money has moved on the order, only an approval
// changes it: a decline or a failure then says nothing about the money that was taken or held, and
// must not make the host forget the reference that names it. A post-authorization or credit that
// is not approved never changes the code or the identifier, whatever the status: they name the
// transaction that it was to act on. Where the record does change, the Submit's reference becomes
// both the code and the identifier; without one, the old ones stay, except after an approval that
// started a transaction, which an older reference does not name.
void PaymentRecord_Take(PaymentRecord& record, const SubmitOutcome& outcome);
