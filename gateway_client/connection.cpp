#include "gateway_client/field_table.h"
#include "gateway_client/gateway_client.h"

namespace {

constexpr FieldRow kConnectionFields[] = {
    {ConnectionField_ConfigurationName, FIELD_PLACE(ConnectionRecord, configurationName)},
    // Read on this machine and never sent, the path is not cleaned as the gateway's texts are.
    {ConnectionField_KeyFilePath, WHOLE_TEXT_PLACE(ConnectionRecord, keyFilePath)},
    {ConnectionField_Host, FIELD_PLACE(ConnectionRecord, host)},
    {ConnectionField_Port, FIELD_PLACE(ConnectionRecord, port)},
};

}  // namespace

int Connection_Create(ConnectionRecord** out) {
    if (!Record_Create(out)) return 0;
    (*out)->port = kDefaultGatewayPort;
    return 1;
}

int Connection_SetField(ConnectionRecord* connection, int id, const void* value) {
    return Record_SetField(connection, FieldTable_Find(kConnectionFields, id), value);
}

int Connection_Validate(const ConnectionRecord* connection) {
    if (!connection) return 0;
    if (Field_IsEmpty(connection->configurationName)) return GatewayCode_NoConfigurationName;
    if (Field_IsEmpty(connection->keyFilePath)) return GatewayCode_NoKeyFilePath;
    if (Field_IsEmpty(connection->host)) return GatewayCode_NoHost;
    if (connection->port == 0 || connection->port > INT16_MAX) return GatewayCode_NoPort;
    return GatewayCode_Ok;
}
