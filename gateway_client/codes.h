// The result codes of the gateway client: its own, and those that the gateway reports in an answer.
// Error_Describe gives each one's message. Part of gateway_client/gateway_client.h.
#pragma once

enum GatewayCode : int {
    GatewayCode_Ok = 1,

    // The call.
    GatewayCode_Unknown = 2001,
    GatewayCode_Truncated = 2002,
    GatewayCode_InvalidCharacters = 2003,
    GatewayCode_NoMemory = 2004,
    GatewayCode_NullArgument = 2005,
    GatewayCode_UnknownField = 2006,

    // The gateway's own faults.
    GatewayCode_ServerResources = 2201,
    GatewayCode_ServerDatabase = 2202,
    GatewayCode_ServerCannotEncode = 2203,
    GatewayCode_ServerCannotDecode = 2204,
    GatewayCode_UnsupportedModule = 2205,

    // The connection.
    GatewayCode_CannotConnect = 2501,
    GatewayCode_ConnectionFailed = 2502,
    GatewayCode_UnreadableAnswer = 2503,

    // Configuration and certificate files.
    GatewayCode_MerchantFile = 2601,
    GatewayCode_ShippingFile = 2602,
    GatewayCode_KeyFile = 2603,
    GatewayCode_IncompleteConfiguration = 2604,
    GatewayCode_ContactName = 2701,

    // The connection record.
    GatewayCode_NoConfigurationName = 3001,
    GatewayCode_NoKeyFilePath = 3002,
    GatewayCode_NoHost = 3003,
    GatewayCode_NoPort = 3004,
    GatewayCode_NoConnection = 3005,

    // Orders.
    GatewayCode_NoBillingName = 4001,
    GatewayCode_NoBillingZip = 4002,
    GatewayCode_NoEmail = 4003,
    GatewayCode_NoCardNumber = 4004,
    GatewayCode_ExpiryMonth = 4005,
    GatewayCode_ExpiryYear = 4006,
    GatewayCode_NoReferenceToCapture = 4007,
    GatewayCode_NoReferenceToVoid = 4008,
    GatewayCode_NoOrderIdToCapture = 4009,
    GatewayCode_ChargeType = 4011,
    GatewayCode_ResultType = 4012,
    GatewayCode_TooManyItems = 4013,
    GatewayCode_DuplicateItems = 4015,
    GatewayCode_ItemsTooLarge = 4016,
    GatewayCode_CardNumberTooLong = 4017,
    GatewayCode_CardNumberTooShort = 4018,
    GatewayCode_TotalMismatch = 4019,
    GatewayCode_Simulating = 4020,
    GatewayCode_CreditTooLarge = 4022,
    GatewayCode_DuplicateOrderId = 4023,
    GatewayCode_NoProcessingType = 4024,
    GatewayCode_DialupHost = 4025,
    GatewayCode_CardNumberNotGiven = 4026,
    GatewayCode_CardNumberMismatch = 4027,
    GatewayCode_ExpiryYearNotGiven = 4028,
    GatewayCode_ExpiryYearMismatch = 4029,
    GatewayCode_ExpiryMonthNotGiven = 4030,
    GatewayCode_ExpiryMonthMismatch = 4031,
    GatewayCode_ReferenceNotGiven = 4032,
    GatewayCode_ReferenceMismatch = 4033,
    GatewayCode_AmountNotGiven = 4034,
    GatewayCode_AmountTooLarge = 4035,
    GatewayCode_AmountTooSmall = 4036,
    GatewayCode_NoPreAuthorization = 4037,
    GatewayCode_NoApprovedPreAuthorization = 4038,
    GatewayCode_AuthorizationNotApproved = 4039,
    GatewayCode_OrderIdNotGiven = 4040,
    GatewayCode_UnsupportedCard = 4041,
    GatewayCode_InvalidIp = 4042,
    GatewayCode_CannotLockOrder = 4043,
    GatewayCode_CannotUnlockOrder = 4044,
    GatewayCode_OrderData = 4045,
    GatewayCode_AlreadyCaptured = 4046,

    // Tax and shipping queries.
    GatewayCode_TaxZip = 5002,
    GatewayCode_TaxState = 5003,
    GatewayCode_TaxTotal = 5004,
    GatewayCode_TaxConfiguration = 5005,
    GatewayCode_NothingToShip = 6002,
    GatewayCode_ShippingCountry = 6003,
    GatewayCode_ShippingState = 6004,

    // Items and their options.
    GatewayCode_NoItemId = 7001,
    GatewayCode_NoItemDescription = 7002,
    GatewayCode_ItemPrice = 7003,
    GatewayCode_ItemQuantity = 7004,
    GatewayCode_EsdType = 7005,
    GatewayCode_NoSoftFile = 7006,
    GatewayCode_TooManyOptions = 7007,
    GatewayCode_NoOption = 8001,
    GatewayCode_NoChoice = 8002,
};

struct ErrorRow {
    int code;
    const char* message;
};
