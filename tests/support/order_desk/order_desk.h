// A merchant's order desk with Halvern or Bexlow installed, on an account at the stand-in gateway.
//
//     OrderDesk desk(kHalvern);
//     merchant.Then(EnterAccount(kHalvern));
//     desk.Configure();
//     ThenSubmit(merchant, kHalvern, "Sale");
//     const TransactionResults results = desk.Process();
//
// Without a Merchant, a person works the dialogs.
#pragma once

#include "tests/support/gateway/gateway.h"
#include "tests/support/host/host.h"

// The control ids are written out here, apart from the plug-ins' own, so that a change is noticed.

enum HalvernControl {
    // The settings dialog.
    Halvern_StoreName = 203,
    Halvern_Preauthorize = 204,
    Halvern_KeyFile = 205,
    Halvern_TestStore = 206,
    Halvern_Browse = 208,
    Halvern_Host = 209,
    Halvern_Port = 210,

    // The transaction dialog.
    Halvern_Submit = 212,
    Halvern_Type = 213,
    Halvern_CardHolder = 214,
    Halvern_CardNumber = 215,
    Halvern_ExpiryMonth = 216,
    Halvern_Amount = 217,
    Halvern_Authorization = 218,
    Halvern_ExpiryYear = 219,

    // The customer transaction record.
    Halvern_Print = 215,
    Halvern_Record = 216,
};

enum BexlowControl {
    // The settings dialog.
    Bexlow_Host = 202,
    Bexlow_KeyFile = 210,
    Bexlow_Mode = 211,
    Bexlow_TxType = 212,
    Bexlow_StoreName = 1000,
    Bexlow_Port = 1001,

    // The transaction dialog.
    Bexlow_Submit = IDOK,
    Bexlow_Type = 204,
    Bexlow_CardNumber = 205,
    Bexlow_ExpiryMonth = 207,
    Bexlow_ExpiryYear = 208,
    Bexlow_Authorization = 209,
    Bexlow_CardHolder = 1000,
    Bexlow_Amount = 1001,
};

// What the desk must know of a plug-in that takes card payments.
struct CardPlugin {
    const char* name;
    StandInCipher::Component cipher;
    int storeName, keyFile, host, port;
    int type, submit;
    bool staysOpen;  // after a Submit
};

inline constexpr CardPlugin kHalvern = {.name = "Halvern",
                                        .cipher = StandInCipher::Component_Quellith,
                                        .storeName = Halvern_StoreName,
                                        .keyFile = Halvern_KeyFile,
                                        .host = Halvern_Host,
                                        .port = Halvern_Port,
                                        .type = Halvern_Type,
                                        .submit = Halvern_Submit,
                                        .staysOpen = true};

inline constexpr CardPlugin kBexlow = {.name = "Bexlow",
                                       .cipher = StandInCipher::Component_Crypto,
                                       .storeName = Bexlow_StoreName,
                                       .keyFile = Bexlow_KeyFile,
                                       .host = Bexlow_Host,
                                       .port = Bexlow_Port,
                                       .type = Bexlow_Type,
                                       .submit = Bexlow_Submit,
                                       .staysOpen = false};

// As it is typed into a settings dialog.
struct MerchantAccount {
    std::string storeName = "CornerShop";
    std::string keyFile = StandInGateway::KeyFile();
    std::string host = StandInGateway::kHost;
    std::string port = std::to_string(StandInGateway::Port());
};

// Jane Doe's order, with every field that either plug-in reads.
StandInOrder::Fields SampleOrder();

// Fills in a settings dialog.
void TypeAccount(const Screen& dialog, const CardPlugin& plugin, const MerchantAccount& account);

// The merchant's steps: the account and OK; a transaction type and Submit.
Merchant::Step EnterAccount(const CardPlugin& plugin, const MerchantAccount& account = {});
Merchant::Step Submit(const CardPlugin& plugin, const std::string& type);

// Queues one Submit and, where the dialog stays open, its Close.
void ThenSubmit(Merchant& merchant, const CardPlugin& plugin, const std::string& type);

struct OrderDesk {
    explicit OrderDesk(const CardPlugin& plugin);

    // Opens the settings dialog, and keeps the new settings if there are any.
    void Configure();

    // Opens the transaction dialog for the order. As the store manager does, it passes the payment
    // status as the transaction type too.
    TransactionResults Process(const TransactionResults& before = {"Payment Not Received Yet"});

    InstalledPlugin installed;
    StandInCipher cipher;
    HostedGateway gateway;

    HostText settings;
    StandInOrder order{SampleOrder()};
    HostText amount = "10.00";
};
