/*
 * Writes a transaction's error message for two kinds of failure. Codes that the caller names get
 * their text from the table here, with the number put in place of the mark. Codes that the gateway
 * library left on one of its records get their text from Error_Text, and for an order a warning
 * about a possible charge follows. Both ways replace the message that was there before.
 */
#include "plugins/halvern/transaction_errors.h"

#include <string_view>

namespace {

constexpr std::string_view kCodeMark = "%u";
// Stands in for a code without a row. It has the mark as well, so the number still shows.
constexpr const char* kUnspecifiedError = "CC-%u: PS_Unspecified error.";

// Every message must contain the mark, because GatewayTransaction_SetOwnError replaces it without
// checking that it was found. The gateway's codes and the driver's share this table, so their
// numbers must not overlap: the first row that matches wins.
constexpr ErrorRow kOwnErrors[] = {
    {GatewayCode_NoConfigurationName, "CC-%u: Request configuration filename must be supplied."},
    {GatewayCode_NoKeyFilePath, "CC-%u: Request certificate filename must be supplied."},
    {GatewayCode_NoHost, "CC-%u: Request hostname must be supplied."},
    {GatewayCode_NoBillingName, "CC-%u: Order billing name must be supplied."},
    {GatewayCode_NoBillingZip, "CC-%u: Order billing zip code must be supplied."},
    {GatewayCode_NoCardNumber, "CC-%u: Order credit card number must be supplied."},
    {GatewayCode_ExpiryMonth, "CC-%u: Order credit card expiration month must be supplied."},
    {GatewayCode_ExpiryYear, "CC-%u: Order credit card expiration year must be supplied."},
    {GatewayCode_ChargeType, "CC-%u: Order charge type specified is not valid."},
    {GatewayCode_ReferenceNotGiven, "CC-%u: No reference number."},
    {GatewayCode_InvalidIp, "CC-%u: Invalid IP provided."},
    {DriverCode_NoBillingAddress, "CC-%u: Order billing address (line 1) must be supplied."},
    {DriverCode_NoBillingCity, "CC-%u: Order billing city must be supplied."},
    {DriverCode_NoBillingState, "CC-%u: Order billing state must be supplied."},
    {DriverCode_NoBillingCountry, "CC-%u: Order billing country must be supplied."},
    {DriverCode_NoReferenceNumber, "CC-%u: Order reference number must be supplied."},
    {GatewayCode_TaxZip, "CC-%u: Tax zip code must be supplied."},
    {GatewayCode_TaxState, "CC-%u: Tax state must be supplied."},
    {GatewayCode_ShippingCountry, "CC-%u: Shipping country must be supplied."},
    {GatewayCode_ShippingState, "CC-%u: Shipping state must be supplied."},
    {GatewayCode_NoItemId, "CC-%u: Item identifier must be supplied."},
    {GatewayCode_NoItemDescription, "CC-%u :Item description must be supplied."},
    {GatewayCode_EsdType, "CC-%u: Item ESD type is not valid."},
    {GatewayCode_NoSoftFile, "CC-%u: Item software must be supplied."},
    {DriverCode_NoItems, "CC-%u: At least, one item must be supplied."},
    {DriverCode_ItemSerial, "CC-%u: Item serial must be supplied."},
    {DriverCode_SoftGood, "CC-%u: Version 1.0 does not support SOFTGOOD."},
    {GatewayCode_NoOption, "CC-%u: Option option must be specified."},
    {GatewayCode_NoChoice, "CC-%u: Option choice must be specified."},
};

const char* OwnErrorPattern(unsigned code) {
    for (const ErrorRow& row : kOwnErrors) {
        // The two codes may differ in signedness. This compares their values, where a plain
        // comparison could turn a negative code into a large unsigned one.
        if (std::cmp_equal(row.code, code)) return row.message;
    }
    return kUnspecifiedError;
}

// Each record keeps its own last error, so the kind must be that of the record whose call failed;
// another would give an unrelated code.
int LastResult(const GatewayTransaction::Records& records, int recordKind) {
    switch (recordKind) {
        case RecordKind_Order: return Order_GetLastError(records.order);
        case RecordKind_Item: return Item_GetLastError(records.item);
        case RecordKind_Option: return Option_GetLastError(records.option);
        case RecordKind_Tax: return Tax_GetLastError(records.tax);
        case RecordKind_Shipping: return Shipping_GetLastError(records.shipping);
        case RecordKind_Connection: return Connection_GetLastError(records.connection);
        // A kind without a record here reads as code 0.
        default: return 0;
    }
}

}  // namespace

void GatewayTransaction_SetOwnError(GatewayTransaction& transaction, unsigned code) {
    std::string& message = transaction.errorMessage;
    message = OwnErrorPattern(code);
    // Only the first mark is replaced. For a code 12 without a row, the mark is found at position
    // 3 and its two characters become "12", which gives "CC-12: PS_Unspecified error." In a
    // pattern without the mark, find would give npos and replace would throw std::out_of_range.
    message.replace(message.find(kCodeMark), kCodeMark.size(), std::to_string(code));
}

// The code is read from the live record, so this has to be called before the records are released
// or used again.
void GatewayTransaction_SetLibraryError(GatewayTransaction& transaction, int recordKind) {
    const int code = LastResult(transaction.records, recordKind);
    transaction.errorMessage = Error_Text(code);
    // Only the order is a payment; a query that fails comes before it.
    if (recordKind == RecordKind_Order) {
        // An order can fail after its request has gone out, and then the error alone does not tell
        // whether the card was charged. The warning therefore depends on whether the request left
        // and on the reference that the order holds, and is added after the error's own text.
        const OrderRecord* order = transaction.records.order;
        transaction.errorMessage +=
            Error_ChargeWarning(code, Order_RequestLeft(order) != 0, Gateway_ReferenceOf(order));
    }
}
