// Halvern's two COM classes.
#pragma once

#include "framework/gateway_facet.h"
#include "framework/host_cipher.h"
#include "framework/transaction_facet.h"

// The one object through which the host sets up, shows and uses the gateway.
class CHalvernPaymentGateway final
    : public ComObject<ErrorInfoFor<IPaymentGateway>, GatewayFacet, TransactionFacet> {
private:
    WipedText Configure(std::string_view stored) override;
    std::string Instructions() override;
    std::string Summary(std::string_view stored) override;
    bool IsComplete(std::string_view stored) override;
    GatewayLogo Logo(std::string_view stored) override;
    GatewaySignUp SignUp() override;
    void Transact(const HostRequest& request, const HostResults& host) override;

    // When the cipher lets them down, both tell the merchant and give the empty text.
    WipedText DecryptSettings(std::string_view stored) const;
    WipedText EncryptSettings(std::string_view text) const;

    HostCipher cipher_{kQuellith};
};

// Can be created, and does nothing.
class CHalvernPymtGtwyProcessTrans final
    : public ComObject<Dual<IPymtGtwyProcessTrans>, ErrorInfoFor<IPymtGtwyProcessTrans>> {
public:
    STDMETHODIMP ProcessTransaction(BSTR, IUnknown*, BSTR, BSTR, BSTR, BSTR*, BSTR*, BSTR*,
                                    BSTR*) override {
        return S_OK;
    }
};
