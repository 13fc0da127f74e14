// Bexlow's two COM classes.
#pragma once

#include "framework/gateway_facet.h"
#include "framework/transaction_facet.h"

// The one object through which the host sets up, shows and uses the gateway. It keeps nothing
// between calls.
class CBexlowPaymentGateway final : public ComObject<GatewayFacet, TransactionFacet> {
private:
    WipedText Configure(std::string_view stored) override;
    std::string Instructions() override;
    std::string Summary(std::string_view stored) override;
    bool IsComplete(std::string_view stored) override;
    GatewayLogo Logo(std::string_view stored) override;
    GatewaySignUp SignUp() override;
    void Transact(const HostRequest& request, const HostResults& host) override;
};

// Can be created, and refuses every call.
class CBexlowPymtGtwyProcessTrans final : public ComObject<Dual<IPymtGtwyProcessTrans>> {
public:
    STDMETHODIMP ProcessTransaction(BSTR, IUnknown*, BSTR, BSTR, BSTR, BSTR* status, BSTR* code,
                                    BSTR* identifier, BSTR* info) override {
        return status && code && identifier && info ? E_NOTIMPL : E_POINTER;
    }
};
