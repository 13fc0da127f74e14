#include <algorithm>
#include <cstdio>
#include <span>

#include "base/memory.h"
#include "gateway_client/gateway_client.h"

namespace {

// The first row of a code wins. The spelling is the gateway's, and callers may match on it.
constexpr ErrorRow ErrorTable[] = {
    {GatewayCode_Truncated, "Results truncated."},
    {GatewayCode_InvalidCharacters, "Data contains invalid characters."},
    {GatewayCode_NoMemory, "Unable to allocate memory."},
    {GatewayCode_NullArgument, "Uninitialized/invalid handle supplied as argument."},
    {GatewayCode_UnknownField, "Unknown field name."},
    {GatewayCode_Unknown, "Unknown error."},
    {GatewayCode_CannotConnect, "Unable to connect to SSL Server."},
    {GatewayCode_ConnectionFailed, "Unrecoverable SSL error. Connection closed."},
    {GatewayCode_UnreadableAnswer, "Unable to decode received message."},
    {GatewayCode_ServerResources, "Server unable to allocate required resources."},
    {GatewayCode_ServerDatabase, "Server encountered a database error."},
    {GatewayCode_ServerCannotEncode, "Server unable to encode client reponse. "},
    {GatewayCode_ServerCannotDecode, "Server unable to decode client request. "},
    {GatewayCode_UnsupportedModule, "Unsupported server module. "},
    {GatewayCode_MerchantFile, "Unable to open merchant configuration file."},
    {GatewayCode_ShippingFile, "Unable to open shipping configuration file."},
    {GatewayCode_KeyFile, "Unable to open/parse client certificate file."},
    {GatewayCode_IncompleteConfiguration, "Missing configuration file information."},
    {GatewayCode_ContactName, "Invalid contact name in merchant certificate."},
    {GatewayCode_NoConfigurationName, "Request configuration filename must be supplied."},
    {GatewayCode_NoKeyFilePath, "Request certificate filename must be supplied."},
    {GatewayCode_NoHost, "Request hostname must be supplied."},
    {GatewayCode_NoPort, "Request port numuber must be supplied."},
    {GatewayCode_NoConnection, "Request context must be allocated."},
    {GatewayCode_CannotLockOrder, "Unable to set transaction lock on order."},
    {GatewayCode_CannotUnlockOrder, "Unable to remove transaction lock on order."},
    {GatewayCode_OrderData, "Error processing order data."},
    {GatewayCode_NoBillingName, "Order billing Name must be supplied."},
    {GatewayCode_NoBillingZip, "Order billing zipcode must be supplied."},
    {GatewayCode_NoEmail, "Order recipient E-Mail address must be supplied."},
    {GatewayCode_NoCardNumber, "Order credit card number must be supplied."},
    {GatewayCode_ExpiryMonth, "Invalid credit card expiration month."},
    {GatewayCode_ExpiryYear, "Invalid credit card expiration year."},
    {GatewayCode_ChargeType, "Order Charge type specified is not valid."},
    {GatewayCode_ResultType, "Order Result type specified is not valid."},
    {GatewayCode_UnsupportedCard, "Unsupported credit card type."},
    {GatewayCode_TooManyItems, "Number of items exceeds precompiled limit."},
    {GatewayCode_CardNumberTooLong, "Order credit card number is too long."},
    {GatewayCode_CardNumberTooShort, "Order credit card number is too short."},
    {GatewayCode_NoReferenceToCapture, "No reference number given for postauth."},
    {GatewayCode_NoReferenceToVoid, "No reference number given for void sale."},
    {GatewayCode_NoOrderIdToCapture, "No order number given for postauth."},
    {GatewayCode_DuplicateItems, "Duplicate item numbers found in order."},
    {GatewayCode_ItemsTooLarge, "Transaction item information over maximum limit."},
    {GatewayCode_CardNumberTooLong, "Credit card number has too many digits."},
    {GatewayCode_CardNumberTooShort, "Credt card number has too few digits."},
    {GatewayCode_Simulating, "Simulating process time."},
    {GatewayCode_TotalMismatch,
     "Total charge amount did not match sum of the subtotal, shipping, tax and vattax amounts."},
    {GatewayCode_CreditTooLarge, "Tried to credit more than original mount."},
    {GatewayCode_DuplicateOrderId, "Order number given must be unique."},
    {GatewayCode_NoProcessingType, "No transaction processing type defined."},
    {GatewayCode_DialupHost, "Could not connect to dialup host."},
    {GatewayCode_CardNumberNotGiven, "No credit card number provided."},
    {GatewayCode_CardNumberMismatch, "Credit card number does not match."},
    {GatewayCode_ExpiryYearNotGiven, "No credit card expiration year provided."},
    {GatewayCode_ExpiryYearMismatch, "Credit card expiration year does not match."},
    {GatewayCode_ExpiryMonthNotGiven, "No credit card expiration month provided."},
    {GatewayCode_ExpiryMonthMismatch, "Credit card expiration month does not match."},
    {GatewayCode_ReferenceNotGiven, "No reference number provided."},
    {GatewayCode_ReferenceMismatch, "Reference number does not match."},
    {GatewayCode_AmountNotGiven, "No amount provided."},
    {GatewayCode_AmountTooLarge, "Amount exceeds order total."},
    {GatewayCode_AmountTooSmall, "Amount is less than one dollar."},
    {GatewayCode_NoPreAuthorization, "No matching PREAUTH transaction found."},
    {GatewayCode_NoApprovedPreAuthorization, "No Approved PREAUTH found."},
    {GatewayCode_AlreadyCaptured, "Approved POSTAUTH found.  Transaction already POSTAUTHed."},
    {GatewayCode_AuthorizationNotApproved, "Original authorization was not approved."},
    {GatewayCode_OrderIdNotGiven, "No order number provided."},
    {GatewayCode_InvalidIp, "Invalid IP provided."},
    {GatewayCode_TaxZip, "Invalid tax zipcode."},
    {GatewayCode_TaxState, "Invalid tax state."},
    {GatewayCode_TaxTotal, "Total amount to be taxed is 0 or less."},
    {GatewayCode_TaxConfiguration, "Invalid fulltax in merchant config file."},
    {GatewayCode_NothingToShip, "Total, items, or weight must be specified for shipping."},
    {GatewayCode_ShippingCountry, "Shipping country code must be two characters"},
    {GatewayCode_ShippingState, "Shipping state code must be two characters"},
    {GatewayCode_NoItemId, "Item identifier must be supplied."},
    {GatewayCode_NoItemDescription, "Item descruption must be supplied."},
    {GatewayCode_ItemPrice, "Item price must be supplied."},
    {GatewayCode_ItemQuantity, "Item quantity must be supplied."},
    {GatewayCode_EsdType, "Item ESD type is not valid."},
    {GatewayCode_NoSoftFile, "Item Softfile must be included for ESD."},
    {GatewayCode_TooManyOptions, "Maximum number of options exceeded for this item."},
    {GatewayCode_NoOption, "Option option must be specified."},
    {GatewayCode_NoChoice, "Option choice must be specified."},
};

const char* FindMessage(std::span<const ErrorRow> rows, int code) {
    const auto row = std::ranges::find(rows, code, &ErrorRow::code);
    return row == rows.end() ? nullptr : row->message;
}

}  // namespace

int Error_Describe(int code, char* out, size_t size) {
    if (!out || size == 0) return 0;
    Mem_Set(out, 0, size);

    const char* message = FindMessage(ErrorTable, code);
    if (!message) message = FindMessage(kExtraErrorRows, code);
    if (!message) {
        Field_CopyOut(out, "CC-0000: Unknown Error.", size);
        return 0;
    }
    std::snprintf(out, size, "CC-%d: %s", code, message);
    return 1;
}
