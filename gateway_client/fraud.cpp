#include <algorithm>
#include <string_view>

#include "base/memory.h"
#include "gateway_client/gateway_client.h"

namespace {

struct FraudFlagRow {
    uint32_t mask;
    std::string_view message;
};

// In the order in which the messages are listed.
constexpr FraudFlagRow FraudFlagTable[] = {
    {1U << 8, "Name must be filled in.\n"},
    {1U << 5, "State must be selected.\n"},
    {1U << 4, "Zip/Postal Code must be filled in.\n"},
    {1U << 12, "Zip/Postal Code not found in state.\n"},
    {1U << 0, "E-Mail Address must be filled in.\n"},
    {1U << 9, "Invalid E-Mail Address.\n"},
    {1U << 1, "Credit Card Expiration Month must be selected.\n"},
    {1U << 2, "Credit Card Expiration Year must be selected.\n"},
    {1U << 11, "This credit card appears to have expired.\n"},
    {1U << 3, "Credit Card Number must be filled in.\n"},
    {1U << 10, "This is not a valid credit card.\n"},
    {1U << 15, "The domain of your host has been blocked.\n"},
    {1U << 13, "The host you are ordering from has been blocked.\n"},
    {1U << 14, "The credit card you are using has been blocked.\n"},
    {1U << 16, "The class C subnet for this ip has been blocked.\n"},
    {1U << 17, "The name that was entered has been blocked.\n"},
    {1U << 18, "The host you are ordering from has been temporarily blocked.\n"},
    {1U << 19, "The credit card you are using has been temporarily blocked.\n"},
    {1U << 20, "Purchase amount exceeds merchant limit.\n"},
    {1U << 22, "Duplicate transaction.\n"},
};

}  // namespace

char* Fraud_DescribeFlags(uint32_t flags, const char* gatewayText) {
    if (flags == 0) return nullptr;

    const std::string_view opening = gatewayText ? gatewayText : "";
    size_t length = opening.size();
    for (const FraudFlagRow& row : FraudFlagTable) {
        if (flags & row.mask) length += row.message.size();
    }
    if (length == 0) return nullptr;

    MemPtr<char[]> text = Mem_NewArray<char>(length + 1);
    if (!text) return nullptr;
    char* end = std::ranges::copy(opening, text.get()).out;
    for (const FraudFlagRow& row : FraudFlagTable) {
        if (flags & row.mask) end = std::ranges::copy(row.message, end).out;
    }
    return text.release();
}
