// The records of the gateway client and the ids of their fields. A text's size includes its
// terminator. Part of gateway_client/gateway_client.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gateway_client/variant.h"

constexpr size_t kLongTextSize = 254;
constexpr uint16_t kDefaultGatewayPort = 1139;
constexpr int kMaxOrderItems = 25;
constexpr int kMaxItemOptions = 10;

// The first byte on every connection. Any value but TransportMode_Ssl means in clear.
enum TransportMode : uint8_t { TransportMode_Ssl = 0, TransportMode_Clear = 1 };

// Where the gateway is, and who calls.
struct ConnectionRecord {
    char configurationName[40];
    char keyFilePath[1024];
    char host[40];
    uint16_t port;
    int lastResult;
    TransportMode transportMode;
};

enum ConnectionField : int {
    ConnectionField_ConfigurationName = 0,  // the merchant's store name at the gateway
    ConnectionField_KeyFilePath = 1,
    ConnectionField_Host = 3,  // a name or a dotted IPv4 address
    ConnectionField_Port = 4,  // uint16_t, 1 to 32767
};

struct OptionRecord {
    char option[kLongTextSize];
    char choice[kLongTextSize];
    int lastResult;
};

// How an item is delivered electronically. Every type but the first needs a soft file.
enum EsdType : int { EsdType_None = 0, EsdType_Last = 2 };

struct ItemRecord {
    int itemNumber;  // its place in the order, from 1
    char itemId[kLongTextSize];
    char description[kLongTextSize];
    Amount price;
    int quantity;
    char softFile[kLongTextSize];
    int esdType;
    char serial[80];
    OptionRecord options[kMaxItemOptions];
    int optionCount;
    int lastResult;
};

enum ItemField : int {
    ItemField_ItemId = 0,
    ItemField_Description = 1,
    ItemField_Price = 2,     // Amount
    ItemField_Quantity = 3,  // int
    ItemField_SoftFile = 4,
    ItemField_EsdType = 5,  // int
    ItemField_Serial = 6,
};

enum ChargeType : int {
    ChargeType_Sale = 0,
    ChargeType_PreAuthorization = 1,
    ChargeType_PostAuthorization = 2,
    ChargeType_Credit = 3,
};

// The gateway gives these their meaning; the client only bounds them.
enum ResultType : int { ResultType_Live = 0, ResultType_Test = 1, ResultType_Last = 3 };

// What OrderField_Status holds after an answer with a verdict.
constexpr char kStatusApproved[] = "APPROVED";
constexpr char kStatusDeclined[] = "DECLINED";
constexpr char kStatusFraud[] = "FRAUD";

// One payment request and its answer.
struct OrderRecord {
    char orderId[100];
    char userId[kLongTextSize];
    char billingName[kLongTextSize];
    char billingCompany[kLongTextSize];
    char billingAddress1[kLongTextSize];
    char billingAddress2[kLongTextSize];
    char billingCity[kLongTextSize];
    char billingState[kLongTextSize];
    char billingZip[kLongTextSize];
    char billingCountry[5];
    char shippingName[kLongTextSize];
    char shippingAddress1[kLongTextSize];
    char shippingAddress2[kLongTextSize];
    char shippingCity[kLongTextSize];
    char shippingState[kLongTextSize];
    char shippingZip[kLongTextSize];
    char shippingCountry[5];
    char phone[kLongTextSize];
    char fax[kLongTextSize];
    char referrer[kLongTextSize];
    char shippingMethod[kLongTextSize];
    Amount shippingAmount;
    Amount taxAmount;
    Amount subtotal;
    Amount vatAmount;
    char comments[kLongTextSize];

    ItemRecord items[kMaxOrderItems];
    int itemCount;

    char cardNumber[24];
    char expiryMonth[3];
    char expiryYear[3];
    int chargeType;
    Amount total;
    char referenceNumber[12];
    int resultType;
    char address[10];
    char email[80];
    char ip[20];

    char answerTime[80];
    char approvalCode[20];
    char status[10];
    char approvalText[256];
    char* declineText;               // owned; null while there is none
    char* gatewayReference;          // owned likewise, and whole: it names the transaction
    char* esdTexts[kMaxOrderItems];  // owned likewise
    int fraudFlags;

    OrderExtras extras;
    ConnectionRecord* connection;  // not owned
    int lastResult;
    bool isRefused;    // the last Order_Process ended on the gateway's own error code
    bool requestLeft;  // its request may have reached the gateway
};

// Texts, unless a type is named.
enum OrderField : int {
    OrderField_OrderId = 0,
    OrderField_UserId = 1,
    OrderField_BillingCompany = 2,
    OrderField_BillingCountry = 3,
    OrderField_BillingName = 4,
    OrderField_BillingAddress1 = 5,
    OrderField_BillingAddress2 = 6,
    OrderField_BillingCity = 7,
    OrderField_BillingState = 8,
    OrderField_BillingZip = 9,
    OrderField_ShippingName = 10,
    OrderField_ShippingAddress1 = 11,
    OrderField_ShippingAddress2 = 12,
    OrderField_ShippingCity = 13,
    OrderField_ShippingState = 14,
    OrderField_ShippingZip = 15,
    OrderField_ShippingCountry = 16,
    OrderField_Phone = 17,
    OrderField_Fax = 18,
    OrderField_Referrer = 19,
    OrderField_ShippingMethod = 20,
    OrderField_ShippingAmount = 21,  // Amount
    OrderField_TaxAmount = 22,       // Amount
    OrderField_Subtotal = 23,        // Amount
    OrderField_VatAmount = 24,       // Amount
    OrderField_Comments = 25,
    OrderField_ItemLimit = 26,  // int, read only: always kMaxOrderItems
    OrderField_Email = 27,
    OrderField_CardNumber = 28,
    OrderField_ExpiryMonth = 29,
    OrderField_ExpiryYear = 30,
    OrderField_ChargeType = 31,  // int
    OrderField_Total = 32,       // Amount
    OrderField_ReferenceNumber = 33,
    OrderField_ResultType = 34,  // int
    OrderField_Address = 35,
    OrderField_Ip = 36,

    // The answer, read only.
    OrderField_AnswerTime = kFirstAnswerField,
    OrderField_ApprovalCode,
    OrderField_Status,
    OrderField_ApprovalText,
    OrderField_GatewayReference,
    OrderField_DeclineText,  // why the order was declined or taken for fraud
    OrderField_FraudFlags,   // int
};

// A query for the tax on an amount. Halvern only.
struct TaxRequest {
    char state[3];
    char zip[6];
    float total;
    float tax;
    ConnectionRecord* connection;  // not owned
    int lastResult;
};

enum TaxField : int {
    TaxField_State = 0,
    TaxField_Zip = 1,
    TaxField_Total = 2,  // float
    TaxField_Tax = 3,    // float, read only: the answer
};

// A query for a shipping charge. Halvern only.
struct ShippingRequest {
    char country[3];
    char state[3];
    float total;
    int items;
    float weight;
    int carrier;
    float shipping;
    ConnectionRecord* connection;  // not owned
    int lastResult;
};

enum ShippingField : int {
    ShippingField_Country = 0,
    ShippingField_State = 1,
    ShippingField_Total = 2,     // float
    ShippingField_Items = 3,     // int
    ShippingField_Weight = 4,    // float
    ShippingField_Carrier = 5,   // int
    ShippingField_Shipping = 6,  // float, read only: the answer
};
