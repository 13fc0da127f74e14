#include "plugins/bexlow/transaction_dialog.h"

#include "framework/text.h"
#include "framework/ui/message_box.h"
#include "framework/ui/wait_cursor.h"
#include "plugins/bexlow/resource_ids.h"

CBexlowTransactionDlg::CBexlowTransactionDlg(BexlowPayment payment, std::string_view requestedType,
                                             HWND parent)
    : Dialog(IDD_TRANSACTION, parent),
      payment_(std::move(payment)),
      proposedType_(TransactionType_ProposedFor(requestedType)) {}

void CBexlowTransactionDlg::DoDataExchange(const DataExchange& exchange) {
    exchange.Text(IDC_CARD_HOLDER, payment_.card.holder);
    exchange.Text(IDC_CARD_NUMBER, payment_.card.number);
    exchange.Text(IDC_EXPIRY_MONTH, payment_.card.expiryMonth);
    exchange.Text(IDC_EXPIRY_YEAR, payment_.card.expiryYear);
    exchange.Text(IDC_AUTHORIZATION, payment_.authorizationNumber);
}

bool CBexlowTransactionDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // As it goes out; an amount that is refused, and does not go out, as it came.
    const bool goesOut = !BexlowPayment_RefuseAmount(payment_.amount);
    Item(IDC_AMOUNT)
        .SetText(goesOut ? "$" + Text_OfCents(*Text_ReadCents(payment_.amount)) : payment_.amount);
    Combo(IDC_TYPE).SelectByPrefix(kTransactionTypeNames[proposedType_]);
    return true;
}

void CBexlowTransactionDlg::OnOK() {
    // Typing in the box clears its selection, and an order without a type would go out as a sale.
    const auto type = TransactionType_OfName(Combo(IDC_TYPE).SelectedItem());
    if (!type) {
        Message_Show("Please select a transaction type from the list.");
        Item(IDC_TYPE).Focus();
        return;
    }

    const WaitCursor waitCursor;
    outcome_ = BexlowPayment_Submit(payment_, *type,
                                    [](const std::string& warning) { Message_Show(warning); });
    Message_Show(outcome_.message);
    Dialog::OnOK();
}
