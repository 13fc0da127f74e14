// IPaymentGateway, written once. A gateway object takes this facet and says in plain texts what is
// its own; converting, the out-parameters and the rule of S_OK are dealt with here.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "framework/com/dual.h"
#include "framework/host_contract.h"
#include "framework/wiped_text.h"

struct GatewayLogo {
    struct Link {
        std::string address;
    };
    struct Resource {
        int id;  // of type CUSTOM
    };

    std::string target;  // where a click on the logo leads
    std::variant<Link, Resource> image;
    std::string fileExtension;
};

struct GatewaySignUp {
    std::string address;
    std::string buttonText;
};

class GatewayFacet : public Dual<IPaymentGateway> {
public:
    STDMETHODIMP ConfigureGateway(BSTR bstrCurrentSettings, BSTR* pbstrNewSettings) final;
    STDMETHODIMP GetPaymentGatewayName(BSTR* pbstrPaymentGatewayName) final;
    STDMETHODIMP GetDisplayableGtwySettings(BSTR bstrSettings, BSTR* pbstrDisplayableString) final;
    STDMETHODIMP ValidateGtwySettings(BSTR bstrGatewaySettings, VARIANT_BOOL* vbValid) final;
    STDMETHODIMP GetImageURL(BSTR bstrSettings, BSTR* pbstrURL, VARIANT* pvarImage,
                             BSTR* pbstrImageFileExt) final;
    STDMETHODIMP GetAccountRegistrationURL(BSTR* pbstrURL, BSTR* pbstrButtonText) final;

private:
    // In all of these `stored` is the enciphered text that the host keeps; empty when it has none.

    // Lets the merchant edit the settings and gives their new stored form. With the empty text the
    // host keeps the settings that it has.
    virtual WipedText Configure(std::string_view stored) = 0;

    // What the host shows while it has no settings, and once it has some.
    virtual std::string Instructions() = 0;
    virtual std::string Summary(std::string_view stored) = 0;

    virtual bool IsComplete(std::string_view stored) = 0;
    virtual GatewayLogo Logo(std::string_view stored) = 0;
    virtual GatewaySignUp SignUp() = 0;
};
