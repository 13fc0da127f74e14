#include "plugins/halvern/transaction_record.h"

#include <algorithm>

#include "framework/text.h"
#include "plugins/halvern/build_settings.h"

namespace {

constexpr std::string_view kRecordPattern =
    "========== TRANSACTION RECORD ==========\n\n\n"
    "Halvern\n"
    "%s\n"
    "%s\n"
    "%s\n\n\n"
    "TYPE:\t%s\n\n"
    "ACCT:\t%s\t\t$%s %s\n\n"
    "CARD HOLDER:\t%s\n"
    "DATE/TIME  :\t%s\n"
    "AUTHOR. #  :\t%s\n\n"
    "\t\t%s\n\n"
    "SIGNATURE\n\n\n"
    "__________________\n";

// With each control character a blank, so that no text of the order can pass for a line of the
// gateway's. The rest stays as the customer signs it: "O'Brien", "100% Canadian".
template <typename Text>
Text Cleaned(Text text) {
    constexpr char kDelete = 0x7F;
    std::replace_if(
        text.begin(), text.end(),
        [](char character) {
            const auto byte = static_cast<unsigned char>(character);
            return byte < ' ' || byte == kDelete;
        },
        ' ');
    return text;
}

std::string Verdict(const GatewayTransaction::Answer& answer) {
    if (!answer.declineText.empty()) return answer.declineText;
    return answer.IsApproved() ? answer.status + " - Thank You" : answer.status;
}

}  // namespace

WipedText BuildTransactionRecord(std::string_view typeName, const GatewayTransaction& transaction,
                                 const OrderFields& order) {
    const GatewayTransaction::Answer& answer = transaction.answer;
    return Text_FormatWiped(kRecordPattern, {HALVERN_STREET, HALVERN_CITY, HALVERN_COUNTRY,
                                             typeName, Cleaned(order.Get("Ecom_Payment_Card_Type")),
                                             Text_WithTwoDecimals(transaction.order.total),
                                             Cleaned(order.Get("Ecom_Order_CurrencyName")),
                                             Cleaned(order.GetWiped(kCardHolderField)), answer.time,
                                             answer.reference, Verdict(answer)});
}
