#include "gateway_client/field_table.h"
#include "gateway_client/gateway_client.h"

int Connection_Clear(ConnectionRecord* connection) {
    return Record_Clear(connection);
}

int Connection_GetLastError(const ConnectionRecord* connection) {
    return Record_GetLastError(connection);
}
