// Bexlow as a module.
#include "framework/plugin_app.h"
#include "plugins/bexlow/bexlow.h"
#include "plugins/bexlow/payment_gateway.h"
#include "plugins/bexlow/resource_ids.h"

namespace {

constexpr ComClass kClasses[] = {
    {CLSID_PaymentGateway, "PaymentGateway", IDR_PAYMENT_GATEWAY,
     ComObject_New<CBexlowPaymentGateway>},
    {CLSID_PymtGtwyProcessTrans, "PymtGtwyProcessTrans", IDR_PROCESS_TRANS,
     ComObject_New<CBexlowPymtGtwyProcessTrans>},
};

constexpr PluginDescription kPlugin = {
    .server = {"Bexlow", LIBID_QuadrelLib, kClasses},
    .gatewayClass = CLSID_PaymentGateway,
    .category = {kAllContexts, IDS_FIRST_CATEGORY_MESSAGE, IDS_CATEGORY_LISTING_MESSAGE},
    .unregistersTypeLibrary = true,
    .leavesCategory = false,
};

class CBexlowApp : public PluginApp {
public:
    CBexlowApp() : PluginApp(kPlugin) {}
} app;

}  // namespace
