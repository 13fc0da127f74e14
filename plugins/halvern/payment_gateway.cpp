/*
 * Turns the host's calls into work on the settings text and on two dialogs. Stored settings are
 * decrypted in each method that reads them, and encrypted again only when the settings dialog ends
 * with OK. A payment runs inside one modal dialog, which writes to a results object that goes back
 * to the host once the dialog has closed.
 */
#include "plugins/halvern/payment_gateway.h"

#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"
#include "plugins/halvern/build_settings.h"
#include "plugins/halvern/resource_ids.h"
#include "plugins/halvern/settings_dialog.h"
#include "plugins/halvern/transaction_dialog.h"

WipedText CHalvernPaymentGateway::Configure(std::string_view stored) {
    CHalvernSettingsDlg dialog;
    HalvernSettings_Parse(dialog.List(), DecryptSettings(stored));
    // Leaving the dialog without OK gives the empty text, as a failed encryption does.
    if (dialog.RunModal() != IDOK) return {};
    return EncryptSettings(HalvernSettings_Serialize(dialog.List(), dialog.KeyText()));
}

std::string CHalvernPaymentGateway::Instructions() {
    return Resource_String(IDS_INSTRUCTIONS);
}

std::string CHalvernPaymentGateway::Summary(std::string_view stored) {
    return HalvernSettings_Summary(Resource_String(IDS_SUMMARY), DecryptSettings(stored));
}

bool CHalvernPaymentGateway::IsComplete(std::string_view stored) {
    return HalvernSettings_AreComplete(DecryptSettings(stored));
}

GatewayLogo CHalvernPaymentGateway::Logo(std::string_view) {
    return {.target = HALVERN_SITE "/",
            .image = GatewayLogo::Link{HALVERN_SITE "/images/halvern_enabled.jpg"},
            .fileExtension = "jpg"};
}

GatewaySignUp CHalvernPaymentGateway::SignUp() {
    return {MAKER_SITE "/client/gateway/halvern", Resource_String(IDS_SIGN_UP)};
}

void CHalvernPaymentGateway::Transact(const HostRequest& request, const HostResults& host) {
    const PaymentCard card = PaymentCard_Read(request.order);
    NameValueList settings;
    HalvernSettings_Parse(settings, DecryptSettings(request.storedSettings));

    // The dialog needs both values from the start: it proposes a transaction type from the status,
    // and a post-authorization takes the code as its order id.
    HalvernResults results = {.payment = {.status = request.paymentStatus,
                                          .authorizationCode = request.authorizationCode}};
    CHalvernTransactionDlg dialog(
        {request.order, card, request.amount, HalvernSettings_FromList(settings)}, results);
    // How the dialog ended does not matter here, as a transaction may have been approved before it
    // was closed.
    dialog.RunModal();

    HostResults_HandBack(host, results.payment);
    if (!results.additionalInfo.empty()) Bstr_Replace(host.additionalInfo, results.additionalInfo);
}

WipedText CHalvernPaymentGateway::DecryptSettings(std::string_view stored) const {
    if (!cipher_.IsPresent()) Message_Show("Failed to decrypt!");
    return cipher_.Decrypt(stored);
}

WipedText CHalvernPaymentGateway::EncryptSettings(std::string_view text) const {
    WipedText stored = cipher_.Encrypt(text);
    if (stored.empty()) Message_Show("Failed to encrypt!");
    return stored;
}
