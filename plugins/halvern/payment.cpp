/*
 * Turns a host's order fields, card and settings into a filled transaction, and turns the outcome
 * back into results for the host. HalvernPayment_Prepare resets the transaction, copies the fields
 * in and adds the whole amount as a single item; sending it is left to the caller. The outcome
 * then goes to HalvernResults_TakeAnswer if the gateway answered, or to HalvernResults_TakeFailure
 * if there is only an error message. Both update the payment record and rebuild the additional
 * information from the list of approvals, which grows across the transactions of one dialog.
 */
#include "plugins/halvern/payment.h"

#include "framework/text.h"

namespace {

constexpr const char* kUserId = "KvOrderDesk";
constexpr const char* kItemName = "Kv Order Desk";

// The host's text of an amount, which a refusal quotes; the message is left in the transaction.
// The transaction checks the amounts again as they go out, the queries' answers among them.
bool ReadAmount(std::string_view field, std::string_view text, const AmountRule& rule,
                float& amount, GatewayTransaction& transaction) {
    if (auto refusal = Gateway_RefuseAmountText(field, text, rule)) {
        transaction.errorMessage = std::move(*refusal);
        return false;
    }
    // The result is used without a test, which relies on the refusal above having caught any text
    // that cannot be read as cents. After a refusal, `amount` keeps its old value.
    amount = Amount_OfCents(*Text_ReadCents(text));
    return true;
}

// An order without tax or shipping may leave its field out or empty.
bool ReadSurcharge(const OrderFields& fields, std::string_view name, std::string_view field,
                   float& amount, GatewayTransaction& transaction) {
    const std::string text = fields.Get(name);
    // Text of blanks alone counts as empty. The amount is then left alone, which after a reset
    // means zero.
    if (Text_TrimBlanks(text).empty()) return true;
    return ReadAmount(field, text, kSurchargeRule, amount, transaction);
}

PostalAddress ReadShipTo(const OrderFields& order) {
    std::string name = order.Get("Ecom_ShipTo_Postal_Name_First");
    // The space is added whenever the last-name field exists, even if it is empty: "Ann" and "Lee"
    // give "Ann Lee", and two empty fields give a single space, which ReadOrder looks for.
    if (const auto last = order.Find("Ecom_ShipTo_Postal_Name_Last")) name += " " + *last;

    return {.name = name,
            .line1 = order.Get("Ecom_ShipTo_Postal_Street_Line1"),
            .line2 = order.Get("Ecom_ShipTo_Postal_Street_Line2"),
            .city = order.Get("Ecom_ShipTo_Postal_City"),
            .state = order.Get("Ecom_ShipTo_Postal_StateProv"),
            .zip = order.Get("Ecom_ShipTo_Postal_PostalCode"),
            .country = order.Get("Ecom_ShipTo_Postal_CountryCode")};
}

void ReadOrder(const OrderFields& fields, GatewayTransaction::Order& order) {
    order.billingCompany = fields.Get("Shopper_BillTo_CompanyName");
    order.shipTo = ReadShipTo(fields);
    order.phone = fields.Get("Ecom_BillTo_Telecom_Phone_Number");
    order.fax = fields.Get("Ecom_BillTo_Telecom_Fax_Number");
    order.email = fields.Get("Shopper_BillTo_Online_Email");
    order.comments = fields.Get("Order_AddInfo");

    // The gateway gets the ship-to address as the billing one too.
    order.billTo = order.shipTo;
    // A lone space is what ReadShipTo makes of two empty name fields. Only the billing copy is
    // changed; the ship-to name keeps the space.
    if (order.billTo.name == " ") order.billTo.name = "Not Supplied";
}

// What the Submit came to, and, once the dialog has approved more than one transaction, each of
// them: the money of every one was taken or held, though the host keeps one reference.
void SetAdditionalInfo(HalvernResults& results, std::string text) {
    // A single approval needs no list, as its reference is already in the payment record. With
    // two, the names and references are joined by a comma, on a new line if other text comes
    // first.
    if (results.approvals.size() > 1) {
        std::string named;
        for (const auto& [type, reference] : results.approvals) {
            named += (named.empty() ? "" : ", ") + std::string(type) + " " +
                     (reference.empty() ? "without a reference" : reference);
        }
        text += (text.empty() ? "" : "\r\n") + ("Approved in this dialog: " + named + ".");
    }
    // Replaces the earlier text, so the list is built anew from all approvals each time.
    results.additionalInfo = std::move(text);
}

std::string_view StatusAfter(TransactionType type, const GatewayTransaction::Answer& answer) {
    if (answer.IsApproved()) return PaymentStatus_AfterApproval(type);
    // A post-authorization follows an earlier authorization, so its refusal is reported as money
    // not yet received, not as a declined payment.
    return type == TransactionType_PostAuthorization ? kPaymentNotReceivedYet : kPaymentDeclined;
}

}  // namespace

WipedText PadExpiryMonth(std::string_view month) {
    // "7" becomes "07", while "12" and an empty month stay as they are. Both branches build
    // WipedText, so the padded copy is wiped as well.
    return month.size() == 1 ? "0" + WipedText(month) : WipedText(month);
}

bool HalvernPayment_Prepare(const HalvernPayment& payment, TransactionType type,
                            const std::string& orderId, GatewayTransaction& transaction) {
    // Must come first: it clears the items and amounts of the previous request and leaves both
    // queries off, so the tax and shipping read below go out as given.
    GatewayTransaction_Reset(transaction);

    const HalvernSettings& settings = payment.settings;
    transaction.account = {settings.storeName, settings.keyFilePath, settings.host,
                           Text_ReadInteger(settings.port)};

    GatewayTransaction::Order& order = transaction.order;
    ReadOrder(payment.order, order);
    order.id = orderId;
    order.userId = kUserId;
    order.cardNumber = payment.card.number;
    const auto month = ExpiryMonth_Read(payment.card.expiryMonth);
    if (!month) {
        transaction.errorMessage = Error_Text(GatewayCode_ExpiryMonth);
        return false;
    }
    order.expiryMonth = PadExpiryMonth(*month);
    order.expiryYear = ShortExpiryYear(payment.card.expiryYear);
    order.chargeType = type;
    order.resultType = settings.testStore ? ResultType_Test : ResultType_Live;

    // The amount is the price of the one item and does not include tax or shipping. An amount of
    // 100.00 with 8.25 tax and 5.00 shipping makes a total of 113.25. The item is added last, once
    // every amount has been read.
    float price = 0;
    return ReadAmount("amount", payment.amount, kPriceRule, price, transaction) &&
           ReadSurcharge(payment.order, "TaxSummary", "tax", order.taxAmount, transaction) &&
           ReadSurcharge(payment.order, "ShippingSummary", "shipping", order.shippingAmount,
                         transaction) &&
           GatewayTransaction_AddItem(transaction, kItemName, kItemName, price, /*quantity=*/1,
                                      /*softFile=*/"", EsdType_None, /*serial=*/"");
}

void HalvernResults_TakeAnswer(HalvernResults& results, TransactionType type,
                               const GatewayTransaction::Answer& answer) {
    PaymentRecord_Take(results.payment,
                       {answer.IsApproved(), StatusAfter(type, answer), answer.reference,
                        TransactionType_StartsTransaction(type)});
    // Added before SetAdditionalInfo runs, so that its list includes this approval.
    if (answer.IsApproved()) {
        results.approvals.emplace_back(kTransactionTypeNames[type], answer.reference);
    }
    std::string text = answer.declineText;
    // Drops one closing line feed, since SetAdditionalInfo puts its own line break before the
    // list.
    if (text.ends_with('\n')) text.pop_back();
    SetAdditionalInfo(results, std::move(text));
}

void HalvernResults_TakeFailure(HalvernResults& results, const std::string& errorMessage) {
    // Only the status is given, so the other members take their defaults. Earlier approvals stay
    // in the results, and SetAdditionalInfo still lists them after the error when there are
    // several.
    PaymentRecord_Take(results.payment, {.status = kPaymentNotReceivedYet});
    SetAdditionalInfo(results, errorMessage);
}
