// Halvern as a module.
#include "framework/plugin_app.h"
#include "plugins/halvern/halvern.h"
#include "plugins/halvern/payment_gateway.h"
#include "plugins/halvern/resource_ids.h"

namespace {

// kPlugin names the PaymentGateway entry by its class identifier, so a change to that identifier
// has to be made in both places.
constexpr ComClass kClasses[] = {
    {CLSID_PymtGtwyProcessTrans, "PymtGtwyProcessTrans", IDR_PROCESS_TRANS,
     ComObject_New<CHalvernPymtGtwyProcessTrans>},
    {CLSID_PaymentGateway, "PaymentGateway", IDR_PAYMENT_GATEWAY,
     ComObject_New<CHalvernPaymentGateway>},
};

constexpr PluginDescription kPlugin = {
    .server = {"Halvern", LIBID_HALVERNLib, kClasses},
    .gatewayClass = CLSID_PaymentGateway,
    .category = {kLocalContexts, IDS_FIRST_CATEGORY_MESSAGE, IDS_CATEGORY_LISTING_MESSAGE},
    .unregistersTypeLibrary = false,
    .leavesCategory = true,
};

// The constructor runs during static initialization. It can rely on kPlugin and kClasses because
// both are constexpr and so are ready beforehand.
class CHalvernApp : public PluginApp {
public:
    CHalvernApp() : PluginApp(kPlugin) {}
} app;

}  // namespace
