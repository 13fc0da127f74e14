#include "plugins/halvern/transaction_record.h"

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

// Cleaned as the requests clean them, so that no text of the order can pass for a line of the
// gateway's.
template <typename Text>
Text Cleaned(Text text) {
    Field_Sanitize(text.data());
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
