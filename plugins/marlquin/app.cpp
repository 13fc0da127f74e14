// Marlquin as a module.
#include "framework/plugin_app.h"
#include "plugins/marlquin/key_pair_file.h"
#include "plugins/marlquin/marlquin.h"
#include "plugins/marlquin/payment_gateway.h"
#include "plugins/marlquin/resource_ids.h"

namespace {

constexpr ComClass kClasses[] = {
    {CLSID_PaymentGateway, "PaymentGateway", IDR_PAYMENT_GATEWAY,
     ComObject_New<CMarlquinPaymentGateway>},
};

constexpr PluginDescription kPlugin = {
    .server = {"Marlquin", LIBID_MARLQUINLib, kClasses},
    .gatewayClass = CLSID_PaymentGateway,
    .category = {kAllContexts, IDS_FIRST_CATEGORY_MESSAGE, IDS_CATEGORY_LISTING_MESSAGE},
    .unregistersTypeLibrary = true,
    .leavesCategory = true,
    .prepareFolder = KeyPairFile_Prepare,
};

class CMarlquinApp : public PluginApp {
public:
    CMarlquinApp() : PluginApp(kPlugin) {}
} app;

}  // namespace
