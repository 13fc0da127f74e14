#include "tests/support/order_desk/order_desk.h"

StandInOrder::Fields SampleOrder() {
    return {
        {"Ecom_Payment_Card_Name", "Jane Q Doe"},
        {"Ecom_Payment_Card_Type", "Visa"},
        {"Ecom_Payment_Card_Number", "4111111111111111"},
        {"Ecom_Payment_Card_ExpDate_Month", "7"},
        {"Ecom_Payment_Card_ExpDate_Year", "2034"},
        {"Ecom_ShipTo_Postal_Name_First", "Jane"},
        {"Ecom_ShipTo_Postal_Name_Last", "Doe"},
        {"Ecom_ShipTo_Postal_Street_Line1", "12 Elm Street"},
        {"Ecom_ShipTo_Postal_Street_Line2", "Suite 3"},
        {"Ecom_ShipTo_Postal_City", "Springfield"},
        {"Ecom_ShipTo_Postal_StateProv", "IL"},
        {"Ecom_ShipTo_Postal_PostalCode", "62701"},
        {"Ecom_ShipTo_Postal_CountryCode", "US"},
        {"Ecom_BillTo_Telecom_Phone_Number", "555-0100"},
        {"Ecom_BillTo_Telecom_Fax_Number", "555-0199"},
        {"Ecom_Order_CurrencyName", "US Dollars"},
        {"Ecom_Order_ReferenceNo", "1001"},
        {"Shopper_BillTo_CompanyName", "Doe Trading"},
        {"Shopper_BillTo_Online_Email", "jane@shopper.example"},
        {"TaxSummary", "1.50"},
        {"ShippingSummary", "5"},
        {"Order_AddInfo", "Leave at the door"},
    };
}

void TypeAccount(const Screen& dialog, const CardPlugin& plugin, const MerchantAccount& account) {
    dialog.Type(plugin.storeName, account.storeName);
    dialog.Type(plugin.keyFile, account.keyFile);
    dialog.Type(plugin.host, account.host);
    dialog.Type(plugin.port, account.port);
}

Merchant::Step EnterAccount(const CardPlugin& plugin, const MerchantAccount& account) {
    return [=](const Screen& dialog) {
        TypeAccount(dialog, plugin, account);
        dialog.Press(IDOK);
    };
}

Merchant::Step Submit(const CardPlugin& plugin, const std::string& type) {
    return [=](const Screen& dialog) {
        dialog.Choose(plugin.type, type);
        dialog.Press(plugin.submit);
    };
}

void ThenSubmit(Merchant& merchant, const CardPlugin& plugin, const std::string& type) {
    merchant.Then(Submit(plugin, type));
    if (plugin.staysOpen) merchant.ThenPress(IDCANCEL);
}

OrderDesk::OrderDesk(const CardPlugin& plugin, const std::filesystem::path& dll)
    : installed(dll.empty() ? std::filesystem::path(Plugin_Path(plugin.name)) : dll),
      cipher(plugin.cipher),
      gateway(std::string(plugin.name) + ".PaymentGateway") {}

void OrderDesk::Configure() {
    if (const HostText changed = gateway.Configure(settings)) settings = changed;
}

TransactionResults OrderDesk::Process(const TransactionResults& before) {
    return gateway.Process({settings, &order, amount, before.paymentStatus, before});
}
