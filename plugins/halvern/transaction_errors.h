// The error messages of a GatewayTransaction.
#pragma once

#include "plugins/halvern/gateway_transaction.h"

// The codes that the driver has besides the gateway client's.
enum DriverCode : int {
    DriverCode_NoBillingAddress = 4047,
    DriverCode_NoBillingCity = 4048,
    DriverCode_NoBillingState = 4049,
    DriverCode_NoBillingCountry = 4050,
    DriverCode_NoReferenceNumber = 4051,
    DriverCode_NoItems = 7008,
    DriverCode_ItemSerial = 7009,
    DriverCode_SoftGood = 7010,
};

enum RecordKind : int {
    RecordKind_Order = 1,
    RecordKind_Item,
    RecordKind_Option,
    RecordKind_Tax,
    RecordKind_Shipping,
    RecordKind_Connection,
};

// Sets the driver's own words for a GatewayCode or a DriverCode.
void GatewayTransaction_SetOwnError(GatewayTransaction& transaction, unsigned code);

// Sets the gateway client's words for the last result of the record of this kind.
void GatewayTransaction_SetLibraryError(GatewayTransaction& transaction, int recordKind);
