#include "plugins/bexlow/payment_gateway.h"

#include "framework/key_file.h"
#include "framework/text.h"
#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"
#include "plugins/bexlow/build_settings.h"
#include "plugins/bexlow/gateway_settings.h"
#include "plugins/bexlow/resource_ids.h"
#include "plugins/bexlow/settings_dialog.h"
#include "plugins/bexlow/transaction_dialog.h"

namespace {

constexpr const char* kBadKeyFile = "Invalid KeyFile parameter!";

}  // namespace

WipedText CBexlowPaymentGateway::Configure(std::string_view stored) {
    GatewaySettings codec;
    if (!stored.empty()) codec.Decrypt(stored);

    CBexlowSettingsDlg dialog(codec.GetAll());
    while (dialog.RunModal() == IDOK) {
        const BexlowSettings& settings = dialog.Settings();
        WipedText keyText;
        const auto fault = KeyFile_ReadText(settings.keyFile, keyText);
        if (!fault) return codec.Encrypt(settings, keyText);
        Message_Show(KeyFile_Explain(*fault, kBadKeyFile));
    }
    return {};
}

std::string CBexlowPaymentGateway::Instructions() {
    return Resource_String(IDS_INSTRUCTIONS);
}

std::string CBexlowPaymentGateway::Summary(std::string_view stored) {
    return BexlowSettings_Summary(GatewaySettings(stored).GetAll());
}

bool CBexlowPaymentGateway::IsComplete(std::string_view stored) {
    const BexlowSettings settings = GatewaySettings(stored).GetAll();
    if (!settings.keyFile.empty() && !KeyFile_CanOpen(settings.keyFile)) {
        Message_Show(kBadKeyFile);
        return false;
    }
    return BexlowSettings_AreComplete(settings);
}

GatewayLogo CBexlowPaymentGateway::Logo(std::string_view) {
    return {.target = BEXLOW_SITE "/",
            .image = GatewayLogo::Resource{IDR_LOGO},
            .fileExtension = "gif"};
}

GatewaySignUp CBexlowPaymentGateway::SignUp() {
    return {MAKER_SITE "/client/gateway/bexlow", "Acquire merchant account..."};
}

void CBexlowPaymentGateway::Transact(const HostRequest& request, const HostResults& host) {
    const BexlowPayment payment = {.settings = GatewaySettings(request.storedSettings).GetAll(),
                                   .card = PaymentCard_Read(request.order),
                                   .amount = request.amount,
                                   .authorizationNumber = request.authorizationCode};
    // The host is asked for this field too, though the gateway has no use for it.
    request.order.Find("Ecom_Order_ReferenceNo");

    CBexlowTransactionDlg dialog(payment, request.transactionType);
    dialog.RunModal();
    if (!dialog.WasSubmitted()) return;

    PaymentRecord held = {.status = request.paymentStatus,
                          .authorizationCode = request.authorizationCode};
    BexlowOutcome_Record(dialog.Outcome(), held);
    // The host may keep a value of its own in the order identifier, which Bexlow leaves alone.
    HostResults_HandBack({host.paymentStatus, host.authorizationCode, nullptr, host.additionalInfo},
                         held);
    Bstr_Clear(host.additionalInfo);
    if (const std::string error = dialog.GetErrorText(); !error.empty()) {
        Bstr_Return(host.additionalInfo, "Bexlow transaction error.\r\n" + error);
    }
}
