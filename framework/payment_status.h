// The words for an order's payment status that pass between host and plug-in, and the types of
// transaction among which the merchant chooses.
#pragma once

#include <array>
#include <optional>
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
