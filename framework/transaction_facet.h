// IPymtGtwyProcessTrans, written once for the gateway objects that take card payments.
#pragma once

#include <string>

#include "framework/com/bstr.h"
#include "framework/com/dual.h"
#include "framework/order_info.h"
#include "framework/payment_status.h"

// What the host asks for, and what it holds about the order so far.
struct HostRequest {
    WipedText storedSettings;
    OrderInfo order;
    std::string amount;
    std::string transactionType;
    std::string paymentStatus;
    std::string authorizationCode;
};

// The host's variables, for Bstr_Replace and Bstr_Clear.
struct HostResults {
    BSTR* paymentStatus;
    BSTR* authorizationCode;
    BSTR* orderIdentifier;
    BSTR* additionalInfo;
};

// Each text of the payment that is not empty replaces the host's; an empty one leaves it as it is,
// unless it is the code or identifier of a new transaction.
inline void HostResults_HandBack(const HostResults& host, const PaymentRecord& payment) {
    if (!payment.status.empty()) Bstr_Replace(host.paymentStatus, payment.status);
    for (const auto& [variable, text] :
         {std::pair{host.authorizationCode, &payment.authorizationCode},
          std::pair{host.orderIdentifier, &payment.orderIdentifier}}) {
        if (!text->empty() || payment.isNewTransaction) Bstr_Replace(variable, *text);
    }
}

class TransactionFacet : public Dual<IPymtGtwyProcessTrans> {
public:
    STDMETHODIMP ProcessTransaction(BSTR bstrGatewaySettings, IUnknown* pIKVOrderInfo,
                                    BSTR bstrAmount, BSTR /*bstrAVSInfo*/, BSTR bstrTransactionType,
                                    BSTR* pbstrPaymentStatus, BSTR* pbstrAuthoCode,
                                    BSTR* pbstrOrderIdentifier, BSTR* pbstrAdditionalInfo) final {
        return Host_Serve([&] {
            const HostRequest request = {.storedSettings = Bstr_ToWipedText(bstrGatewaySettings),
                                         .order = OrderInfo(pIKVOrderInfo),
                                         .amount = Bstr_ToText(bstrAmount),
                                         .transactionType = Bstr_ToText(bstrTransactionType),
                                         .paymentStatus = TextIn(pbstrPaymentStatus),
                                         .authorizationCode = TextIn(pbstrAuthoCode)};
            Transact(request, {pbstrPaymentStatus, pbstrAuthoCode, pbstrOrderIdentifier,
                               pbstrAdditionalInfo});
        });
    }

private:
    static std::string TextIn(const BSTR* variable) {
        return Bstr_ToText(variable ? *variable : nullptr);
    }

    // Lets the merchant run the transaction, and hands back what came of it.
    virtual void Transact(const HostRequest& request, const HostResults& results) = 0;
};
