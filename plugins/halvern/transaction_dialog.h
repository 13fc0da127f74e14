// The dialog in which the merchant chooses the type of a transaction and submits it. It stays open
// afterwards, so a pre-authorization can be followed by its post-authorization.
#pragma once

#include "framework/ui/dialog.h"
#include "plugins/halvern/payment.h"

class CHalvernTransactionDlg final : public Dialog {
public:
    // `results` starts with what the host holds, and each Submit brings it up to date.
    CHalvernTransactionDlg(HalvernPayment payment, HalvernResults& results);

private:
    // The local time, from the year to the millisecond.
    static std::string MakeOrderId();

    void DoDataExchange(const DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnClick(int id) override;
    void OnSubmit();

    std::string ChooseOrderId(TransactionType type) const;
    void ReportAnswer(const std::string& typeName) const;

    HalvernPayment payment_;
    HalvernResults& results_;
    GatewayTransaction transaction_;
};
