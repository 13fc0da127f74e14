// The gateway client: describes a card payment in plain records, sends it to the gateway over one
// SSL 3.0 connection, and reads the answer back into the record.
//
//     Connection_Create(&connection);
//     Connection_SetField(connection, ConnectionField_Host, "gateway.example");  // and so on
//     Order_Create(&order);
//     Order_SetConnection(order, connection);
//     Order_SetField(order, OrderField_Total, &total);                           // and so on
//     if (Order_Process(order)) {
//         Order_GetField(order, OrderField_Status, text, sizeof text);
//     } else {
//         Error_Describe(Order_GetLastError(order), text, sizeof text);
//     }
//     Order_Destroy(order);
//     Record_Free(connection);
//
// Unless it says otherwise, an operation gives 1 for success and 0 for failure, and a failure
// leaves its GatewayCode in the record as the last result. A null record gives 0 and changes
// nothing. Attaching, adding and sending store their code even when it is GatewayCode_Ok; a setter
// or getter that succeeds leaves the last result alone. A validator gives GatewayCode_Ok or the
// first failing code, and changes nothing.
//
// A setter's value points to a zero-terminated text, or to a number of the field's type. A getter's
// `out` is a buffer of `size` bytes for a text, or a number of the field's type. A text that had to
// be cut is stored or handed out all the same, and reported as GatewayCode_Truncated.
//
// There is no state outside the records. A record is for one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gateway_client/codes.h"
#include "gateway_client/records.h"

// Connections. One must outlive the records that it is attached to.

// Zeroed, but for the port, which is kDefaultGatewayPort.
int Connection_Create(ConnectionRecord** out);

// The key file's path names a file on this machine and is never sent, so it is stored as it came,
// neither cleaned nor trimmed; one that does not fit is not stored at all (GatewayCode_Truncated),
// and the connection is then refused as one without a key file.
int Connection_SetField(ConnectionRecord* connection, int id, const void* value);
int Connection_Validate(const ConnectionRecord* connection);

// Wipes and frees a record of any kind but an order.
int Record_Free(void* record);

// Orders.

int Order_Create(OrderRecord** out);
int Order_Destroy(OrderRecord* order);
int Order_SetField(OrderRecord* order, int id, const void* value);
int Order_GetField(OrderRecord* order, int id, void* out, size_t size);
int Order_GetLastError(const OrderRecord* order);
int Order_Validate(const OrderRecord* order);

// Attaches the connection whatever its state, and succeeds when it is valid.
int Order_SetConnection(OrderRecord* order, ConnectionRecord* connection);

// Frees the reference, the decline text and the ESD texts of the last answer.
int Order_FreeResponseTexts(OrderRecord* order);

// Validates the order, sends it and waits for the answer, with no retry. Connecting, and each send
// and receive, wait two minutes at most; past that the call fails as for a cut line.
//
// Success means that the gateway answered without an error code; the status tells its verdict, and
// is empty when it gave none. The reference, the decline and the ESD texts are this answer's too,
// but the other answer fields keep an earlier answer's value until a later one sets them. Of a
// damaged answer, what can be read counts, except that it never approves. An answer whose verdict
// cannot be told gives GatewayCode_UnreadableAnswer: a verdict field ("ENUM", "FRAUD", "APPROVAL")
// that came more than once, in another type, empty or with a NUL; an approval beside an error code
// or a fraud flag, or in an answer that breaks off; an error code that says there is none; a
// "REF" that is not one whole text, beside a verdict that takes it; too many fields. After
// GatewayCode_ConnectionFailed or GatewayCode_UnreadableAnswer the card may have been charged all
// the same, if the request left (Order_RequestLeft).
int Order_Process(OrderRecord* order);

// 1 when the last Order_Process failed on the gateway's own error code ("ENUM"): the gateway
// refused the transaction, where every other failure is the client's and tells nothing of it.
int Order_IsRefused(const OrderRecord* order);

// 1 when the request of the last Order_Process began to go out, whatever came of it.
int Order_RequestLeft(const OrderRecord* order);

// The whole reference of the last answer, or null. It lasts until the order is next processed,
// cleared or destroyed.
const char* Order_GetReference(const OrderRecord* order);

// Texts.

// Writes "CC-<code>: <message>", cut to `size`. Gives 0, and a general text, for an unknown code.
int Error_Describe(int code, char* out, size_t size);

// The gateway's own text, which may be null, and then one line for each fraud flag. The caller
// frees it with Mem_Free. Null when there are no flags, nothing to say or no memory.
char* Fraud_DescribeFlags(uint32_t flags, const char* gatewayText);

// True for null too.
bool Field_IsEmpty(const char* text);

// Turns control characters, '%' and apostrophes into blanks. Gives 0 for a null or empty text.
int Field_Sanitize(char* text);

// The way of every text that a setter stores but the key file's path: its first 1023 bytes are
// sanitized, trimmed, and cut to the field. Both give GatewayCode_Ok or GatewayCode_Truncated.
int Field_CopyIn(char* field, const char* source, size_t fieldSize);
int Field_CopyOut(char* out, const char* field, size_t outSize);

#ifdef GATEWAY_CLIENT_HALVERN

// Only Halvern has the rest. Clearing zeroes a whole record, a connection's port included.

int Connection_Clear(ConnectionRecord* connection);
int Connection_GetLastError(const ConnectionRecord* connection);

int Order_Clear(OrderRecord* order);

// Validates the item, numbers it, and copies it into the order.
int Order_AddItem(OrderRecord* order, ItemRecord* item);

// `out` receives the order's kMaxOrderItems ESD texts, each of which may be null. They last until
// the order is next processed, cleared or destroyed.
int Order_GetEsdList(OrderRecord* order, char*** out);

// Items and options.

int Item_Create(ItemRecord** out);
int Item_Clear(ItemRecord* item);
int Item_SetField(ItemRecord* item, int id, const void* value);
int Item_GetLastError(const ItemRecord* item);
int Item_Validate(const ItemRecord* item);

// Item_Validate's rule for the price, for a caller that checks one before it makes an item of it:
// above zero, and so a number.
bool Item_IsValidPrice(Amount price);

int Option_Create(OptionRecord** out);
int Option_Clear(OptionRecord* option);
int Option_GetLastError(const OptionRecord* option);

// Tax queries.

int Tax_Create(TaxRequest** out);
int Tax_Clear(TaxRequest* tax);
int Tax_SetField(TaxRequest* tax, int id, const void* value);
int Tax_GetField(TaxRequest* tax, int id, void* out, size_t size);
int Tax_GetLastError(const TaxRequest* tax);
int Tax_Validate(const TaxRequest* tax);

// Attaches the connection only when it is valid.
int Tax_SetConnection(TaxRequest* tax, ConnectionRecord* connection);

// Asks the gateway, and succeeds when TaxField_Tax holds its answer.
int Tax_Query(TaxRequest* tax);

// Shipping queries.

int Shipping_Create(ShippingRequest** out);
int Shipping_Clear(ShippingRequest* shipping);
int Shipping_SetField(ShippingRequest* shipping, int id, const void* value);
int Shipping_GetField(ShippingRequest* shipping, int id, void* out, size_t size);
int Shipping_GetLastError(const ShippingRequest* shipping);
int Shipping_Validate(const ShippingRequest* shipping);

// Attaches the connection whatever its state, and succeeds when it is valid.
int Shipping_SetConnection(ShippingRequest* shipping, ConnectionRecord* connection);

// Asks the gateway, and succeeds when ShippingField_Shipping holds its answer.
int Shipping_Query(ShippingRequest* shipping);

#endif
