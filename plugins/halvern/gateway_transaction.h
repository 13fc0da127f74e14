// Drives one payment request after another through the gateway client.
//
//     GatewayTransaction_Reset(transaction);
//     transaction.order.cardNumber = ...;  // and the rest of `order` and `account`
//     if (GatewayTransaction_AddItem(transaction, ...) && GatewayTransaction_Process(transaction))
//     {
//         ... transaction.answer ...
//     } else {
//         ... transaction.errorMessage ...
//     }
//
// An operation gives 1 for success. A failure gives 0 and leaves one message, which begins with
// "CC-" and the code; nothing is shown here. A text that is too long for its field goes out cut.
//
// Each amount below kFirstAmountBeyondCents stands for the whole cents nearest it. The subtotal and
// the total are added exactly in cents and rounded once, so each is the float nearest the exact
// sum, and reads back as that sum to the cent.
#pragma once

#include <string>

#include "framework/wiped_text.h"
#include "plugins/gateway_access.h"

struct PostalAddress {
    std::string name;
    std::string line1;
    std::string line2;
    std::string city;
    std::string state;
    std::string zip;
    std::string country;
};

struct GatewayTransaction {
    struct Order {
        std::string id;
        std::string userId;
        PostalAddress billTo;
        std::string billingCompany;
        PostalAddress shipTo;
        std::string shippingMethod;
        std::string phone;
        std::string fax;
        std::string email;
        std::string comments;
        WipedText cardNumber;
        WipedText expiryMonth;
        WipedText expiryYear;  // the card's three are wiped before they are freed
        std::string referenceNumber;
        std::string address;
        std::string ip;
        int chargeType = ChargeType_Sale;
        int resultType = ResultType_Test;
        float shippingAmount = 0;
        float taxAmount = 0;

        // The driver keeps these three.
        int itemCount = 0;
        float subtotal = 0;
        float total = 0;
    };

    // A query that is switched on runs before the order, and its answer replaces the order's
    // amount.
    struct ShippingQuery {
        bool isOn = false;
        std::string country;
        std::string state;
        int itemCount = 0;
        float weight = 0;
        int carrier = 0;
    };
    struct TaxQuery {
        bool isOn = false;
        std::string state;
        std::string zip;
    };

    struct Answer {
        bool IsApproved() const { return status == kStatusApproved; }

        std::string time;
        std::string approvalCode;
        std::string status;  // empty when the gateway gave no verdict
        std::string approvalText;
        std::string declineText;
        std::string reference;
        int itemLimit = 0;
    };

    // A record stays null when memory is out, and the request then fails.
    struct Records {
        OrderRecord* order = nullptr;
        ItemRecord* item = nullptr;  // where an item is put together
        OptionRecord* option = nullptr;
        ConnectionRecord* connection = nullptr;
        ShippingRequest* shipping = nullptr;
        TaxRequest* tax = nullptr;
    };

    GatewayTransaction();
    GatewayTransaction(const GatewayTransaction&) = delete;
    GatewayTransaction& operator=(const GatewayTransaction&) = delete;
    ~GatewayTransaction();

    GatewayAccount account;
    Order order;
    ShippingQuery shippingQuery;
    TaxQuery taxQuery;

    Answer answer;
    std::string errorMessage;
    char** esdList = nullptr;  // points into the order record; good until the next reset

    Records records;
};

// What the amounts must be, besides amounts in whole cents that can go out.
inline constexpr AmountRule kPriceRule = {
    .least = 1, .code = GatewayCode_ItemPrice, .words = "above zero"};
inline constexpr AmountRule kSurchargeRule = {
    .least = 0, .code = GatewayCode_OrderData, .words = "zero or more"};

// Clears the records and sets the defaults. Every request starts with this.
int GatewayTransaction_Reset(GatewayTransaction& transaction);

// Checks an item and appends it.
int GatewayTransaction_AddItem(GatewayTransaction& transaction, const std::string& itemId,
                               const std::string& description, float price, int quantity,
                               const std::string& softFile, int esdType, const std::string& serial);

// Checks the request, sends it and waits for the answer. A declined card is a success too.
int GatewayTransaction_Process(GatewayTransaction& transaction);

// The steps that those are made of.

int GatewayTransaction_CreateRecords(GatewayTransaction& transaction);
int GatewayTransaction_FreeRecords(GatewayTransaction& transaction);

// Leaves the records and the ESD list alone.
int GatewayTransaction_SetDefaults(GatewayTransaction& transaction);

// The subtotal and the item count rise even when the order refuses the item.
int GatewayTransaction_AppendItem(GatewayTransaction& transaction, const std::string& itemId,
                                  const std::string& description, float price, int quantity,
                                  const std::string& softFile, int esdType,
                                  const std::string& serial);

int GatewayTransaction_Validate(GatewayTransaction& transaction);
int GatewayTransaction_CopyFields(GatewayTransaction& transaction);
int GatewayTransaction_AttachConnection(GatewayTransaction& transaction);
int GatewayTransaction_SendAndRead(GatewayTransaction& transaction);
