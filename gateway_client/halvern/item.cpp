#include "gateway_client/field_table.h"
#include "gateway_client/gateway_client.h"

namespace {

constexpr FieldRow kItemFields[] = {
    {ItemField_ItemId, FIELD_PLACE(ItemRecord, itemId)},
    {ItemField_Description, FIELD_PLACE(ItemRecord, description)},
    {ItemField_Price, FIELD_PLACE(ItemRecord, price)},
    {ItemField_Quantity, FIELD_PLACE(ItemRecord, quantity)},
    {ItemField_SoftFile, FIELD_PLACE(ItemRecord, softFile)},
    {ItemField_EsdType, FIELD_PLACE(ItemRecord, esdType)},
    {ItemField_Serial, FIELD_PLACE(ItemRecord, serial)},
};

}  // namespace

int Item_Create(ItemRecord** out) {
    return Record_Create(out);
}

int Item_Clear(ItemRecord* item) {
    return Record_Clear(item);
}

int Item_SetField(ItemRecord* item, int id, const void* value) {
    return Record_SetField(item, FieldTable_Find(kItemFields, id), value);
}

int Item_GetLastError(const ItemRecord* item) {
    return Record_GetLastError(item);
}

int Item_Validate(const ItemRecord* item) {
    if (!item) return 0;
    if (Field_IsEmpty(item->itemId)) return GatewayCode_NoItemId;
    if (Field_IsEmpty(item->description)) return GatewayCode_NoItemDescription;
    if (!Item_IsValidPrice(item->price)) return GatewayCode_ItemPrice;
    if (item->quantity < 1) return GatewayCode_ItemQuantity;
    if (item->esdType < EsdType_None || item->esdType > EsdType_Last) return GatewayCode_EsdType;
    if (item->esdType != EsdType_None && Field_IsEmpty(item->softFile)) {
        return GatewayCode_NoSoftFile;
    }
    return GatewayCode_Ok;
}

bool Item_IsValidPrice(Amount price) {
    return Field_IsPositive(price);
}

int Option_Create(OptionRecord** out) {
    return Record_Create(out);
}

int Option_Clear(OptionRecord* option) {
    return Record_Clear(option);
}

int Option_GetLastError(const OptionRecord* option) {
    return Record_GetLastError(option);
}
