// The two queries that come before a payment: for the tax, and for the shipping charge.
#include "gateway_client/field_table.h"
#include "gateway_client/gateway_client.h"
#include "gateway_client/request.h"

namespace {

constexpr FieldRow kTaxFields[] = {
    {TaxField_State, FIELD_PLACE(TaxRequest, state)},
    {TaxField_Zip, FIELD_PLACE(TaxRequest, zip)},
    {TaxField_Total, FIELD_PLACE(TaxRequest, total)},
    {TaxField_Tax, FIELD_PLACE(TaxRequest, tax), FieldAccess_ReadOnly},
};

constexpr FieldRow kShippingFields[] = {
    {ShippingField_Country, FIELD_PLACE(ShippingRequest, country)},
    {ShippingField_State, FIELD_PLACE(ShippingRequest, state)},
    {ShippingField_Total, FIELD_PLACE(ShippingRequest, total)},
    {ShippingField_Items, FIELD_PLACE(ShippingRequest, items)},
    {ShippingField_Weight, FIELD_PLACE(ShippingRequest, weight)},
    {ShippingField_Carrier, FIELD_PLACE(ShippingRequest, carrier)},
    {ShippingField_Shipping, FIELD_PLACE(ShippingRequest, shipping), FieldAccess_ReadOnly},
};

// Sends the request, and takes `amount` from the answer's field of that name.
template <typename Query>
int AskForAmount(Query* query, Request& request, const char* name, float& amount) {
    Answer answer;
    if (!Record_Report(query, request.Send(*query->connection, answer))) return 0;

    const std::optional<float> value = answer.Float(name);
    amount = value.value_or(0);
    if (!value) query->lastResult = answer.ErrorCode().value_or(GatewayCode_Unknown);
    return value.has_value();
}

}  // namespace

int Tax_Create(TaxRequest** out) {
    return Record_Create(out);
}

int Tax_Clear(TaxRequest* tax) {
    return Record_Clear(tax);
}

int Tax_SetField(TaxRequest* tax, int id, const void* value) {
    return Record_SetField(tax, FieldTable_Find(kTaxFields, id), value);
}

int Tax_GetField(TaxRequest* tax, int id, void* out, size_t size) {
    return Record_GetField(tax, FieldTable_Find(kTaxFields, id), out, size);
}

int Tax_GetLastError(const TaxRequest* tax) {
    return Record_GetLastError(tax);
}

int Tax_Validate(const TaxRequest* tax) {
    if (!tax) return 0;
    if (Field_IsEmpty(tax->zip)) return GatewayCode_TaxZip;
    if (Field_IsEmpty(tax->state)) return GatewayCode_TaxState;
    if (!Field_IsPositive(tax->total)) return GatewayCode_TaxTotal;
    return GatewayCode_Ok;
}

int Tax_SetConnection(TaxRequest* tax, ConnectionRecord* connection) {
    if (!tax) return 0;
    if (!connection) return Record_Report(tax, GatewayCode_NullArgument);
    if (!Record_Report(tax, Connection_Validate(connection))) return 0;
    tax->connection = connection;
    return 1;
}

int Tax_Query(TaxRequest* tax) {
    if (!tax) return 0;
    if (!tax->connection) return Record_Report(tax, GatewayCode_NoConnection);
    if (!Record_Report(tax, Tax_Validate(tax))) return 0;

    Request request("tax");
    request.Put("CF", tax->connection->configurationName);
    request.Put("state", tax->state);
    request.Put("zip", tax->zip);
    request.Put("total", tax->total);
    return AskForAmount(tax, request, "TAX", tax->tax);
}

int Shipping_Create(ShippingRequest** out) {
    return Record_Create(out);
}

int Shipping_Clear(ShippingRequest* shipping) {
    return Record_Clear(shipping);
}

int Shipping_SetField(ShippingRequest* shipping, int id, const void* value) {
    return Record_SetField(shipping, FieldTable_Find(kShippingFields, id), value);
}

int Shipping_GetField(ShippingRequest* shipping, int id, void* out, size_t size) {
    return Record_GetField(shipping, FieldTable_Find(kShippingFields, id), out, size);
}

int Shipping_GetLastError(const ShippingRequest* shipping) {
    return Record_GetLastError(shipping);
}

int Shipping_Validate(const ShippingRequest* shipping) {
    if (!shipping) return 0;
    const bool hasBasis = Field_IsPositive(shipping->total) || shipping->items != 0 ||
                          Field_IsPositive(shipping->weight);
    return hasBasis ? GatewayCode_Ok : GatewayCode_NothingToShip;
}

int Shipping_SetConnection(ShippingRequest* shipping, ConnectionRecord* connection) {
    return Record_SetConnection(shipping, connection);
}

int Shipping_Query(ShippingRequest* shipping) {
    if (!shipping) return 0;
    if (!shipping->connection) return Record_Report(shipping, GatewayCode_NoConnection);
    if (!Record_Report(shipping, Shipping_Validate(shipping))) return 0;

    Request request("shipping");
    request.Put("CF", shipping->connection->configurationName);
    request.Put("state", shipping->state);
    request.Put("total", shipping->total);
    request.Put("items", shipping->items);
    request.Put("weight", shipping->weight);
    request.Put("carrier", shipping->carrier);
    request.Put("country", shipping->country);
    return AskForAmount(shipping, request, "SHIPPING", shipping->shipping);
}
