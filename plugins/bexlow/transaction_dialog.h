// The dialog in which the merchant chooses the type of a transaction and submits it. It closes
// after one Submit, whatever came of that.
#pragma once

#include "framework/ui/dialog.h"
#include "plugins/bexlow/payment.h"

class CBexlowTransactionDlg final : public Dialog {
public:
    // `requestedType` is a payment-status word, from which the dialog proposes a type.
    CBexlowTransactionDlg(BexlowPayment payment, std::string_view requestedType,
                          HWND parent = nullptr);

    // Holds however the dialog ended, so that a failure on the screen cannot lose an approval.
    bool WasSubmitted() const { return !outcome_.paymentStatus.empty(); }

    const BexlowOutcome& Outcome() const { return outcome_; }
    std::string GetErrorText() const { return outcome_.errorText; }

private:
    void DoDataExchange(const DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;

    BexlowPayment payment_;
    TransactionType proposedType_;
    BexlowOutcome outcome_;
};
