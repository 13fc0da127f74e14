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

std::string Verdict(const GatewayTransaction::Answer& answer) {
    if (!answer.declineText.empty()) return answer.declineText;
    return answer.IsApproved() ? answer.status + " - Thank You" : answer.status;
}

}  // namespace

WipedText BuildTransactionRecord(std::string_view typeName, const GatewayTransaction& transaction,
                                 const OrderFields& order) {
    const GatewayTransaction::Answer& answer = transaction.answer;
    return Text_FormatWiped(
        kRecordPattern,
        {HALVERN_STREET, HALVERN_CITY, HALVERN_COUNTRY, typeName,
         order.Get("Ecom_Payment_Card_Type"), Text_WithTwoDecimals(transaction.order.total),
         order.Get("Ecom_Order_CurrencyName"), order.GetWiped(kCardHolderField), answer.time,
         answer.reference, Verdict(answer)});
}
