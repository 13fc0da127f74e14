/*
 * Takes one payment request from plain fields to the gateway's records, sends it and reads the
 * verdict back. Callers reset the transaction, fill in its order and account, add items and then
 * process it; the subtotal and item count build up as items are added. Processing validates first,
 * copies the fields into the records, attaches one shared connection and then sends: the shipping
 * query, the tax query and the order, in that sequence. The steps hand on 1 or 0 and are joined so
 * that the first 0 stops the rest, with its message left in the transaction.
 */
#include "plugins/halvern/gateway_transaction.h"

#include <cmath>
#include <initializer_list>

#include "plugins/halvern/transaction_errors.h"

namespace {

// Longer than the record's fields, which take the first two characters.
constexpr size_t kMaxExpiryLength = 4;

bool Fits(std::string_view text, size_t fieldSize) {
    // Strictly less, because one byte of the field is kept for the terminating null: a 16-byte
    // field takes at most 15 characters.
    return text.size() < fieldSize;
}

bool Fills(std::string_view text, size_t fieldSize) {
    return !text.empty() && Fits(text, fieldSize);
}

bool IsExpiry(std::string_view text) {
    // Only the length is checked, not that the text is digits. A four-digit year passes, but the
    // record keeps its first two characters, so "2027" would go out as "20"; callers shorten the
    // year beforehand.
    return !text.empty() && text.size() <= kMaxExpiryLength;
}

// These two give GatewayCode_Ok or the code of the first check that fails.

int CheckRequest(const GatewayTransaction& transaction) {
    // The order of the checks decides which code is reported when several values are bad. Nothing
    // is written to the records here, so a refused request leaves them as they were.
    const auto& order = transaction.order;
    if (!Fills(order.cardNumber, sizeof OrderRecord::cardNumber)) return GatewayCode_NoCardNumber;
    if (!IsExpiry(order.expiryMonth)) return GatewayCode_ExpiryMonth;
    if (!IsExpiry(order.expiryYear)) return GatewayCode_ExpiryYear;
    // The address may be empty, unlike the card number, so only its length is checked.
    if (!Fits(order.ip, sizeof OrderRecord::ip)) return GatewayCode_InvalidIp;

    const auto& account = transaction.account;
    if (account.storeName.empty()) return GatewayCode_NoConfigurationName;
    // Both ends are allowed. The test relies on the charge types being numbered without gaps from
    // ChargeType_Sale to ChargeType_Credit.
    if (order.chargeType < ChargeType_Sale || order.chargeType > ChargeType_Credit) {
        return GatewayCode_ChargeType;
    }
    if (!Fills(account.keyFilePath, sizeof ConnectionRecord::keyFilePath)) {
        return GatewayCode_NoKeyFilePath;
    }
    if (!Fills(account.host, sizeof ConnectionRecord::host)) return GatewayCode_NoHost;

    // A query's fields matter only when it is switched on. CopyShippingQuery copies them either
    // way, but SendAndRead does not send a query that is off.
    if (const auto& query = transaction.shippingQuery; query.isOn) {
        if (!Fills(query.country, sizeof ShippingRequest::country)) {
            return GatewayCode_ShippingCountry;
        }
        if (!Fills(query.state, sizeof ShippingRequest::state)) return GatewayCode_ShippingState;
    }
    if (const auto& query = transaction.taxQuery; query.isOn) {
        if (!Fills(query.state, sizeof TaxRequest::state)) return GatewayCode_TaxState;
        if (!Fills(query.zip, sizeof TaxRequest::zip)) return GatewayCode_TaxZip;
    }
    // The count is kept by GatewayTransaction_AppendItem and goes back to zero on a reset, so
    // items have to be added after the reset and before processing.
    if (order.itemCount == 0) return DriverCode_NoItems;
    return GatewayCode_Ok;
}

int CheckItem(const std::string& itemId, const std::string& description,
              const std::string& softFile, int esdType, const std::string& serial) {
    if (!Fills(itemId, sizeof ItemRecord::itemId)) return GatewayCode_NoItemId;
    if (!Fills(description, sizeof ItemRecord::description)) return GatewayCode_NoItemDescription;
    if (esdType < EsdType_None || esdType > EsdType_Last) return GatewayCode_EsdType;
    // An item with any ESD type other than EsdType_None must name its file; without one, the file
    // may be empty. The next check gives the same code for a name that is too long.
    if (esdType != EsdType_None && softFile.empty()) return GatewayCode_NoSoftFile;
    if (!Fits(softFile, sizeof ItemRecord::softFile)) return GatewayCode_NoSoftFile;
    // The serial is optional, so an empty one passes.
    if (!Fits(serial, sizeof ItemRecord::serial)) return DriverCode_ItemSerial;
    return GatewayCode_Ok;
}

// Turns the code of one of the driver's own checks into an operation's result.
int ResultOfCheck(GatewayTransaction& transaction, int code) {
    if (code == GatewayCode_Ok) return 1;
    GatewayTransaction_SetOwnError(transaction, static_cast<unsigned>(code));
    return 0;
}

// The same for a check that names the value it refuses.
int ResultOfRefusal(GatewayTransaction& transaction, std::optional<std::string> refusal) {
    if (!refusal) return 1;
    // The refusal is already a complete message, so it is moved in as it stands, with no code to
    // look up.
    transaction.errorMessage = std::move(*refusal);
    return 0;
}

// The order's own rule for an item's price, before the price counts in the subtotal. The merchant
// knows the price of the plug-in's one item as the amount.
std::optional<std::string> RefusePrice(float price) {
    if (Item_IsValidPrice(price)) return std::nullopt;
    return Gateway_RefuseAmount(kPriceRule.code, "amount", kPriceRule.words, price);
}

std::optional<std::string> RefuseCutIdentifier(const GatewayTransaction::Order& order) {
    // Other texts that are too long go out cut. A cut order identifier or e-mail address could
    // name another order or mailbox, so these two are refused instead.
    if (auto refusal = Gateway_RefuseLonger(GatewayCode_OrderIdNotGiven, "order identifier",
                                            order.id, sizeof OrderRecord::orderId)) {
        return refusal;
    }
    return Gateway_RefuseLonger(GatewayCode_NoEmail, "e-mail address", order.email,
                                sizeof OrderRecord::email);
}

// An amount, as many times as it counts in a sum.
struct Term {
    float amount;
    // The default lets a sum list plain amounts, as the total does. AppendItem gives the quantity
    // here.
    int times = 1;
};

// Amounts that can go out are whole cents, which are added exactly, so the sum rounds once when it
// becomes a float. A sum with any other amount in it is refused before it goes out, and only named.
double Sum(std::initializer_list<Term> terms) {
    Cents cents = 0;
    double beyondCents = 0;
    for (const auto& [amount, times] : terms) {
        // The absolute value sends large negative amounts to the other branch too, before they are
        // turned into cents. A value that is no number fails this comparison as well, so it makes
        // the whole sum no number and the later checks refuse it.
        if (std::abs(amount) < kFirstAmountBeyondCents) {
            cents += Cents_OfAmount(amount) * times;
        } else {
            beyondCents += static_cast<double>(amount) * times;
        }
    }
    return static_cast<double>(cents) / kCentsInUnit + beyondCents;
}

// The amounts as they are to go out, the queries' answers among them; the shipping before the tax
// query sends it. Each check also refuses a value that is no number.
std::optional<std::string> RefuseShipping(const GatewayTransaction::Order& order) {
    if (order.shippingAmount >= 0) return std::nullopt;
    return Gateway_RefuseAmount(kSurchargeRule.code, "shipping", kSurchargeRule.words,
                                order.shippingAmount);
}

std::optional<std::string> RefuseTaxAndTotal(const GatewayTransaction::Order& order) {
    if (!(order.taxAmount >= 0)) {
        return Gateway_RefuseAmount(kSurchargeRule.code, "tax", kSurchargeRule.words,
                                    order.taxAmount);
    }
    // The exact sum is the one to name, not the float that it would go out as.
    const double total = Sum({{order.taxAmount}, {order.shippingAmount}, {order.subtotal}});
    // Both forms are tested because rounding to a float can lift an exact sum just below the limit
    // up to the limit itself. The condition is written as a negated "less than" so that a total
    // that is no number is refused too. order.total must have been set before this is called.
    if (!(total < kFirstAmountBeyondCents && order.total < kFirstAmountBeyondCents)) {
        return Gateway_RefuseAmount(GatewayCode_ItemsTooLarge, "total", Gateway_LargestAmountRule(),
                                    total);
    }
    return std::nullopt;
}

int FailWith(GatewayTransaction& transaction, RecordKind failedRecord) {
    // The error has to be taken from the record that failed, so callers name its kind. The fixed
    // result of 0 lets them return this call directly.
    GatewayTransaction_SetLibraryError(transaction, failedRecord);
    return 0;
}

// Leaves out the amounts on purpose: the queries may still change shipping and tax, so SendAndRead
// writes all four amounts once they are final.
void CopyOrder(const GatewayTransaction::Order& order, OrderRecord* record) {
    // The pointers borrow the order's strings, which stay unchanged until the loop below has
    // handed them over.
    const std::pair<OrderField, const char*> texts[] = {
        {OrderField_OrderId, order.id.c_str()},
        {OrderField_UserId, order.userId.c_str()},
        {OrderField_BillingName, order.billTo.name.c_str()},
        {OrderField_BillingCompany, order.billingCompany.c_str()},
        {OrderField_BillingAddress1, order.billTo.line1.c_str()},
        {OrderField_BillingAddress2, order.billTo.line2.c_str()},
        {OrderField_BillingCity, order.billTo.city.c_str()},
        {OrderField_BillingState, order.billTo.state.c_str()},
        {OrderField_BillingZip, order.billTo.zip.c_str()},
        {OrderField_BillingCountry, order.billTo.country.c_str()},
        {OrderField_ShippingName, order.shipTo.name.c_str()},
        {OrderField_ShippingAddress1, order.shipTo.line1.c_str()},
        {OrderField_ShippingAddress2, order.shipTo.line2.c_str()},
        {OrderField_ShippingCity, order.shipTo.city.c_str()},
        {OrderField_ShippingState, order.shipTo.state.c_str()},
        {OrderField_ShippingZip, order.shipTo.zip.c_str()},
        {OrderField_ShippingCountry, order.shipTo.country.c_str()},
        {OrderField_ShippingMethod, order.shippingMethod.c_str()},
        {OrderField_Phone, order.phone.c_str()},
        {OrderField_Fax, order.fax.c_str()},
        {OrderField_Email, order.email.c_str()},
        {OrderField_Comments, order.comments.c_str()},
        {OrderField_CardNumber, order.cardNumber.c_str()},
        {OrderField_ExpiryMonth, order.expiryMonth.c_str()},
        {OrderField_ExpiryYear, order.expiryYear.c_str()},
        {OrderField_ReferenceNumber, order.referenceNumber.c_str()},
        {OrderField_Address, order.address.c_str()},
        {OrderField_Ip, order.ip.c_str()},
    };
    for (const auto& [id, text] : texts) Order_SetField(record, id, text);
    // Numbers are passed by address, while texts are passed as the character pointer itself. The
    // variable's type must match what the field expects.
    Order_SetField(record, OrderField_ChargeType, &order.chargeType);
    Order_SetField(record, OrderField_ResultType, &order.resultType);
}

void CopyShippingQuery(const GatewayTransaction::ShippingQuery& query, ShippingRequest* record) {
    Shipping_SetField(record, ShippingField_Country, query.country.c_str());
    Shipping_SetField(record, ShippingField_State, query.state.c_str());
    Shipping_SetField(record, ShippingField_Items, &query.itemCount);
    Shipping_SetField(record, ShippingField_Weight, &query.weight);
    Shipping_SetField(record, ShippingField_Carrier, &query.carrier);
}

void CopyTaxQuery(const GatewayTransaction::TaxQuery& query, TaxRequest* record) {
    // TaxField_Total is not set here, because the taxable sum depends on the shipping query's
    // answer; QueryTax sets it.
    Tax_SetField(record, TaxField_State, query.state.c_str());
    Tax_SetField(record, TaxField_Zip, query.zip.c_str());
}

int QueryShipping(GatewayTransaction& transaction) {
    ShippingRequest* request = transaction.records.shipping;
    if (!Shipping_Query(request)) return FailWith(transaction, RecordKind_Shipping);
    // Replaces the amount the caller gave, and only after the query succeeded. It has to happen
    // before QueryTax, which counts shipping in the taxable sum.
    Shipping_GetField(request, ShippingField_Shipping, &transaction.order.shippingAmount, 0);
    return 1;
}

int QueryTax(GatewayTransaction& transaction) {
    TaxRequest* request = transaction.records.tax;
    const auto& order = transaction.order;
    // Shipping is taxed along with the goods: a subtotal of 69.97 and shipping of 5.00 ask for the
    // tax on 74.97. `order` refers to the live transaction, so a shipping answer read just before
    // is already in it.
    const float taxable = Gateway_Amount(Sum({{order.shippingAmount}, {order.subtotal}}));
    Tax_SetField(request, TaxField_Total, &taxable);
    if (!Tax_Query(request)) return FailWith(transaction, RecordKind_Tax);
    Tax_GetField(request, TaxField_Tax, &transaction.order.taxAmount, 0);
    return 1;
}

void ReadAnswer(GatewayTransaction& transaction) {
    OrderRecord* record = transaction.records.order;
    // The whole answer is replaced at once, so nothing from an earlier one remains in the fields
    // not named here.
    transaction.answer = {.time = Order_GetText(record, OrderField_AnswerTime),
                          .approvalCode = Order_GetText(record, OrderField_ApprovalCode),
                          .status = Order_GetText(record, OrderField_Status),
                          .approvalText = Order_GetText(record, OrderField_ApprovalText),
                          .declineText = Order_GetText(record, OrderField_DeclineText),
                          .reference = Gateway_ReferenceOf(record)};
    Order_GetField(record, OrderField_ItemLimit, &transaction.answer.itemLimit, 0);
    // Unlike the texts above, the list stays in the order record, so it must be used before that
    // record is cleared or destroyed.
    Order_GetEsdList(record, &transaction.esdList);
}

}  // namespace

GatewayTransaction::GatewayTransaction() {
    GatewayTransaction_CreateRecords(*this);
}

GatewayTransaction::~GatewayTransaction() {
    GatewayTransaction_FreeRecords(*this);
}

int GatewayTransaction_CreateRecords(GatewayTransaction& transaction) {
    auto& records = transaction.records;
    // Creation stops at the first failure, and the records after it stay null. The pointers should
    // be null on entry, since nothing here frees records already held.
    return Order_Create(&records.order) && Item_Create(&records.item) &&
           Option_Create(&records.option) && Connection_Create(&records.connection) &&
           Shipping_Create(&records.shipping) && Tax_Create(&records.tax);
}

int GatewayTransaction_FreeRecords(GatewayTransaction& transaction) {
    // The members become null before anything is freed. An explicit call followed by the
    // destructor therefore does not free the same record twice.
    const auto records = std::exchange(transaction.records, {});
    Order_Destroy(records.order);
    Record_Free(records.item);
    Record_Free(records.option);
    Record_Free(records.connection);
    Record_Free(records.shipping);
    Record_Free(records.tax);
    return 1;
}

int GatewayTransaction_SetDefaults(GatewayTransaction& transaction) {
    transaction.account = {};
    // The defaults are the member initializers: a sale, sent as a test, with no items and zero
    // amounts. Called on its own, this zeroes the item count while items already added stay in the
    // order record; Reset clears both together.
    transaction.order = {};
    transaction.shippingQuery = {};
    transaction.taxQuery = {};
    transaction.answer = {};
    transaction.errorMessage.clear();
    return 1;
}

int GatewayTransaction_Reset(GatewayTransaction& transaction) {
    // The records are emptied in place and not allocated again, so one transaction can serve many
    // requests.
    const auto& records = transaction.records;
    Order_Clear(records.order);
    Item_Clear(records.item);
    Option_Clear(records.option);
    Connection_Clear(records.connection);
    Shipping_Clear(records.shipping);
    Tax_Clear(records.tax);
    return GatewayTransaction_SetDefaults(transaction);
}

int GatewayTransaction_AddItem(GatewayTransaction& transaction, const std::string& itemId,
                               const std::string& description, float price, int quantity,
                               const std::string& softFile, int esdType,
                               const std::string& serial) {
    // The checks come before AppendItem because it changes the subtotal and count at once and does
    // not undo them. A refused item therefore leaves the order as it was.
    return ResultOfCheck(transaction, CheckItem(itemId, description, softFile, esdType, serial)) &&
           ResultOfRefusal(transaction, RefusePrice(price)) &&
           GatewayTransaction_AppendItem(transaction, itemId, description, price, quantity,
                                         softFile, esdType, serial);
}

int GatewayTransaction_AppendItem(GatewayTransaction& transaction, const std::string& itemId,
                                  const std::string& description, float price, int quantity,
                                  const std::string& softFile, int esdType,
                                  const std::string& serial) {
    auto& order = transaction.order;
    // With a subtotal of 10.00 and three items at 19.99, the sum is 1000 + 3 × 1999 = 6997 cents,
    // which gives 69.97. Adding floats instead could drift by a cent over many items.
    order.subtotal = Gateway_Amount(Sum({{order.subtotal}, {price, quantity}}));
    ++order.itemCount;

    ItemRecord* item = transaction.records.item;
    Item_SetField(item, ItemField_ItemId, itemId.c_str());
    Item_SetField(item, ItemField_Description, description.c_str());
    Item_SetField(item, ItemField_SoftFile, softFile.c_str());
    Item_SetField(item, ItemField_Serial, serial.c_str());
    Item_SetField(item, ItemField_EsdType, &esdType);
    Item_SetField(item, ItemField_Price, &price);
    Item_SetField(item, ItemField_Quantity, &quantity);
    if (!Order_AddItem(transaction.records.order, item)) {
        return FailWith(transaction, RecordKind_Order);
    }
    // The one item record is reused for each item, so it is emptied to keep this item's values out
    // of the next.
    Item_Clear(item);
    return 1;
}

int GatewayTransaction_Process(GatewayTransaction& transaction) {
    // Validation comes first because the copy into the records would cut long texts silently. The
    // connection gets its account in CopyFields, before it is attached and used.
    return GatewayTransaction_Validate(transaction) && GatewayTransaction_CopyFields(transaction) &&
           GatewayTransaction_AttachConnection(transaction) &&
           GatewayTransaction_SendAndRead(transaction);
}

int GatewayTransaction_Validate(GatewayTransaction& transaction) {
    // The identifier check runs last, so its message appears only when every code check has
    // passed.
    return ResultOfCheck(transaction, CheckRequest(transaction)) &&
           ResultOfRefusal(transaction, RefuseCutIdentifier(transaction.order));
}

int GatewayTransaction_CopyFields(GatewayTransaction& transaction) {
    const auto& records = transaction.records;
    // Copies fields for both queries whether or not they are on. Values set in the transaction
    // after this point do not reach the records, apart from the amounts that SendAndRead writes.
    Connection_SetAccount(records.connection, transaction.account);
    CopyOrder(transaction.order, records.order);
    CopyShippingQuery(transaction.shippingQuery, records.shipping);
    CopyTaxQuery(transaction.taxQuery, records.tax);
    return 1;
}

int GatewayTransaction_AttachConnection(GatewayTransaction& transaction) {
    const auto& records = transaction.records;
    // The order and both queries share one connection record, so they all go to the same host with
    // the same account. The queries get it even when they are switched off.
    if (!Order_SetConnection(records.order, records.connection)) {
        return FailWith(transaction, RecordKind_Order);
    }
    if (!Tax_SetConnection(records.tax, records.connection)) {
        return FailWith(transaction, RecordKind_Tax);
    }
    if (!Shipping_SetConnection(records.shipping, records.connection)) {
        return FailWith(transaction, RecordKind_Shipping);
    }
    return 1;
}

int GatewayTransaction_SendAndRead(GatewayTransaction& transaction) {
    auto& order = transaction.order;
    // With the query off, the amount the caller put in the order stands and is checked in the same
    // way.
    if (transaction.shippingQuery.isOn && !QueryShipping(transaction)) return 0;
    if (!ResultOfRefusal(transaction, RefuseShipping(order))) return 0;
    if (transaction.taxQuery.isOn && !QueryTax(transaction)) return 0;

    // Computed only now, when shipping and tax are final. For example, 6.00 tax, 5.00 shipping and
    // a 69.97 subtotal give 600 + 500 + 6997 = 8097 cents, or 80.97.
    order.total =
        Gateway_Amount(Sum({{order.taxAmount}, {order.shippingAmount}, {order.subtotal}}));
    if (!ResultOfRefusal(transaction, RefuseTaxAndTotal(order))) return 0;

    OrderRecord* record = transaction.records.order;
    // The amounts go into the record only after the checks above, so a refused total is never
    // sent.
    Order_SetField(record, OrderField_Subtotal, &order.subtotal);
    Order_SetField(record, OrderField_ShippingAmount, &order.shippingAmount);
    Order_SetField(record, OrderField_TaxAmount, &order.taxAmount);
    Order_SetField(record, OrderField_Total, &order.total);
    // A failure here means there is no answer to read, so transaction.answer keeps what it held,
    // which after a reset is empty. A declined card does not come this way: it is read as an
    // answer below.
    if (!Order_Process(record)) return FailWith(transaction, RecordKind_Order);

    ReadAnswer(transaction);
    return 1;
}
