/*
 * Shows the card and the amount, and sends one transaction for each Submit that passes its checks.
 * A Submit saves the controls, picks an order id, prepares transaction_, has the gateway process
 * it and records the outcome in results_ before it reports anything. The authorization code in
 * results_ links one Submit to the next, since a post-authorization uses it as its order id.
 */
#include "plugins/halvern/transaction_dialog.h"

#include <cstdio>

#include "framework/text.h"
#include "framework/ui/message_box.h"
#include "framework/ui/resources.h"
#include "framework/ui/wait_cursor.h"
#include "plugins/halvern/record_dialog.h"
#include "plugins/halvern/resource_ids.h"
#include "plugins/halvern/transaction_record.h"

namespace {

// Of the month that goes out. It tells the card's expiry month, so it is wiped as the month is.
WipedText MonthName(std::string_view month) {
    const auto digits = ExpiryMonth_Read(month);
    // An unreadable month and an empty one both show as an empty name.
    if (!digits || digits->empty()) return {};
    // The month names need consecutive resource ids: "7" gives IDS_FIRST_MONTH + 6, the seventh.
    return Resource_WipedString(IDS_FIRST_MONTH + Text_ReadInteger(*digits) - 1);
}

void ShowError(const std::string& text) {
    Message_Show(text, Resource_String(IDS_ERROR_CAPTION), MB_OK | MB_ICONERROR);
}

}  // namespace

// The payment is moved in, but its order member is still a reference, so the order and the results
// must both outlive the dialog.
CHalvernTransactionDlg::CHalvernTransactionDlg(HalvernPayment payment, HalvernResults& results)
    : Dialog(IDD_TRANSACTION), payment_(std::move(payment)), results_(results) {}

std::string CHalvernTransactionDlg::MakeOrderId() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char id[40];
    // This makes 17 characters: four for the year, two each for month, day, hour, minute and
    // second, and three for the milliseconds. The zeros keep each part at its width.
    std::snprintf(id, sizeof id, "%4d%02d%02d%02d%02d%02d%03d", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    return id;
}

void CHalvernTransactionDlg::DoDataExchange(const DataExchange& exchange) {
    // The control shows a name where the card holds digits, so the exchange works on a local text.
    // What a save reads back into it is dropped, and the card's month stays as it was.
    WipedText monthName = MonthName(payment_.card.expiryMonth);
    exchange.Text(IDC_CARD_HOLDER, payment_.card.holder);
    exchange.Text(IDC_CARD_NUMBER, payment_.card.number);
    exchange.Text(IDC_EXPIRY_MONTH, monthName);
    exchange.Text(IDC_EXPIRY_YEAR, payment_.card.expiryYear);
    exchange.Text(IDC_AMOUNT, payment_.amount);
    exchange.Text(IDC_AUTHORIZATION, results_.payment.authorizationCode);
}

bool CHalvernTransactionDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    const ComboBox types = Combo(IDC_TYPE);
    for (unsigned type = 0; type < kTransactionTypeNames.size(); ++type) {
        // OnSubmit finds the type again by the item's text, so these strings must be names that
        // TransactionType_OfName knows.
        types.Add(Resource_String(IDS_FIRST_TYPE + type));
    }
    types.Select(TransactionType_ProposedFor(results_.payment.status));
    return true;
}

void CHalvernTransactionDlg::OnClick(int id) {
    if (id == IDC_SUBMIT) OnSubmit();
}

void CHalvernTransactionDlg::OnSubmit() {
    const std::string typeName = Combo(IDC_TYPE).SelectedItem();
    const auto type = TransactionType_OfName(typeName);
    // With no known type selected, Submit does nothing.
    if (!type) return;
    if (payment_.settings.testStore && type == TransactionType_PostAuthorization) {
        Message_Show(Resource_String(IDS_LIVE_MODE_ONLY), Resource_String(IDS_INFORMATION_CAPTION),
                     MB_OK | MB_ICONINFORMATION);
        return;
    }

    // This must come before ChooseOrderId, which reads the authorization code that the save writes
    // to results_.
    SaveControls();
    const std::string orderId = ChooseOrderId(*type);
    const WaitCursor waitCursor;
    // Processing starts only if the preparation succeeded, and either failure leaves its reason in
    // errorMessage. A declined payment is no failure here: it is an answer, and takes the path
    // below.
    if (!HalvernPayment_Prepare(payment_, *type, orderId, transaction_) ||
        !GatewayTransaction_Process(transaction_)) {
        HalvernResults_TakeFailure(results_, transaction_.errorMessage);
        ShowError(transaction_.errorMessage);
        return;
    }

    // The results come first, so that nothing that goes wrong on the screen can lose an approval.
    HalvernResults_TakeAnswer(results_, *type, transaction_.answer);
    // Besides showing a new authorization code, this protects it: the next Submit saves the
    // controls first, and would put the old text back over it.
    LoadControls();
    ReportAnswer(typeName);
}

// A post-authorization names its order by the reference that the pre-authorization was given.
std::string CHalvernTransactionDlg::ChooseOrderId(TransactionType type) const {
    if (type == TransactionType_PostAuthorization) {
        const std::string& code = results_.payment.authorizationCode;
        if (!code.empty()) return code;
        ShowError(Resource_String(IDS_NO_AUTHORIZATION));
    }
    return MakeOrderId();
}

void CHalvernTransactionDlg::ReportAnswer(const std::string& typeName) const {
    const unsigned verdict = transaction_.answer.IsApproved() ? IDS_COMPLETED : IDS_DECLINED;
    // The record is offered for a declined transaction too.
    const int choice =
        Message_Show(Resource_String(verdict) + Resource_String(IDS_OFFER_RECORD),
                     Resource_String(IDS_CONFIRMATION_CAPTION), MB_YESNO | MB_ICONQUESTION);
    if (choice != IDYES) return;
    // The record is built from transaction_, which the next Submit resets.
    CTransactionRecordDlg(BuildTransactionRecord(typeName, transaction_, payment_.order))
        .RunModal();
}
