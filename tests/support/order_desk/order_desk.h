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
#include "tests/support/host/control_ids.h"
#include "tests/support/host/host.h"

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
    // With a DLL, that copy of the plug-in; otherwise the build's.
    explicit OrderDesk(const CardPlugin& plugin, const std::filesystem::path& dll = {});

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
