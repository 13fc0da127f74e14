// The gateway client in the terms of the plug-ins that use it. All is inline, because each of them
// has its own variant of the client.
#pragma once

#include <string>
#include <utility>

#include "gateway_client/gateway_client.h"

// The merchant's account, and where its gateway is.
struct GatewayAccount {
    std::string storeName;
    std::string keyFilePath;
    std::string host;
    int port = kDefaultGatewayPort;
};

inline void Connection_SetAccount(ConnectionRecord* connection, const GatewayAccount& account) {
    // Cut to 16 bits, a number out of range could name some other port; 0 is always refused.
    const auto port =
        static_cast<uint16_t>(std::in_range<uint16_t>(account.port) ? account.port : 0);
    Connection_SetField(connection, ConnectionField_ConfigurationName, account.storeName.c_str());
    Connection_SetField(connection, ConnectionField_KeyFilePath, account.keyFilePath.c_str());
    Connection_SetField(connection, ConnectionField_Host, account.host.c_str());
    Connection_SetField(connection, ConnectionField_Port, &port);
}

// What is read from the client is cut to this size, terminator included.
inline constexpr size_t kGatewayTextSize = 1024;

inline std::string Order_GetText(OrderRecord* order, OrderField id) {
    char text[kGatewayTextSize] = {};
    Order_GetField(order, id, text, sizeof text);
    return text;
}

inline std::string Error_Text(int code) {
    char text[kGatewayTextSize] = {};
    Error_Describe(code, text, sizeof text);
    return text;
}
