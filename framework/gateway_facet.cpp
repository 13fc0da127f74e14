#include "framework/gateway_facet.h"

#include "framework/com/bstr.h"
#include "framework/plugin_app.h"
#include "framework/ui/resources.h"

namespace {

// Hosts are given 1, not VARIANT_TRUE.
constexpr VARIANT_BOOL kValid = 1;

void PutImage(VARIANT& image, const GatewayLogo::Link& link) {
    Bstr_Return(&image.bstrVal, link.address);
    image.vt = VT_BSTR;
}

void PutImage(VARIANT& image, const GatewayLogo::Resource& resource) {
    const ByteView bytes = Resource_Bytes("CUSTOM", resource.id);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, bytes.size());
    if (!array) return;
    Mem_Copy(array->pvData, bytes.data(), bytes.size());
    image.parray = array;
    image.vt = VT_ARRAY;  // hosts expect the flag alone, without an element type
}

}  // namespace

STDMETHODIMP GatewayFacet::ConfigureGateway(BSTR bstrCurrentSettings, BSTR* pbstrNewSettings) {
    return Host_Serve([&] {
        const WipedText stored = Configure(Bstr_ToWipedText(bstrCurrentSettings));
        if (!stored.empty()) Bstr_Return(pbstrNewSettings, stored);
    });
}

STDMETHODIMP GatewayFacet::GetPaymentGatewayName(BSTR* pbstrPaymentGatewayName) {
    return Host_Serve(
        [&] { Bstr_Return(pbstrPaymentGatewayName, PluginApp::Description().server.name); });
}

STDMETHODIMP GatewayFacet::GetDisplayableGtwySettings(BSTR bstrSettings,
                                                      BSTR* pbstrDisplayableString) {
    return Host_Serve([&] {
        const WipedText stored = Bstr_ToWipedText(bstrSettings);
        Bstr_Return(pbstrDisplayableString, stored.empty() ? Instructions() : Summary(stored));
    });
}

STDMETHODIMP GatewayFacet::ValidateGtwySettings(BSTR bstrGatewaySettings, VARIANT_BOOL* vbValid) {
    return Host_Serve([&] {
        if (!vbValid) return;
        *vbValid = VARIANT_FALSE;
        if (IsComplete(Bstr_ToWipedText(bstrGatewaySettings))) *vbValid = kValid;
    });
}

STDMETHODIMP GatewayFacet::GetImageURL(BSTR bstrSettings, BSTR* pbstrURL, VARIANT* pvarImage,
                                       BSTR* pbstrImageFileExt) {
    return Host_Serve([&] {
        if (pvarImage) VariantInit(pvarImage);
        const GatewayLogo logo = Logo(Bstr_ToWipedText(bstrSettings));
        Bstr_Return(pbstrURL, logo.target);
        Bstr_Return(pbstrImageFileExt, logo.fileExtension);
        if (!pvarImage) return;
        std::visit([&](const auto& image) { PutImage(*pvarImage, image); }, logo.image);
    });
}

STDMETHODIMP GatewayFacet::GetAccountRegistrationURL(BSTR* pbstrURL, BSTR* pbstrButtonText) {
    return Host_Serve([&] {
        const GatewaySignUp signUp = SignUp();
        Bstr_Return(pbstrURL, signUp.address);
        Bstr_Return(pbstrButtonText, signUp.buttonText);
    });
}
