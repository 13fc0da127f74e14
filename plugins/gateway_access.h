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

// A text that is too long for its field is left out, not cut: a cut store name, key file path or
// host would name another account, file or machine. Connection_Validate then refuses the connection
// with that field's own code, and nothing is sent.
inline void Connection_SetWholeText(ConnectionRecord* connection, ConnectionField id,
                                    const std::string& text, size_t fieldSize) {
    Connection_SetField(connection, id, text.size() < fieldSize ? text.c_str() : "");
}

inline void Connection_SetAccount(ConnectionRecord* connection, const GatewayAccount& account) {
    // Cut to 16 bits, a number out of range could name some other port; 0 is always refused.
    const auto port =
        static_cast<uint16_t>(std::in_range<uint16_t>(account.port) ? account.port : 0);
    Connection_SetWholeText(connection, ConnectionField_ConfigurationName, account.storeName,
                            sizeof ConnectionRecord::configurationName);
    Connection_SetWholeText(connection, ConnectionField_KeyFilePath, account.keyFilePath,
                            sizeof ConnectionRecord::keyFilePath);
    Connection_SetWholeText(connection, ConnectionField_Host, account.host,
                            sizeof ConnectionRecord::host);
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

// What the merchant must be told, after the words for a failure, when the gateway may have taken
// the request all the same: after a cut line or an answer without a verdict that can be told. The
// answer's reference, if it brought one, is what the gateway's records know the transaction by.
inline std::string Error_ChargeWarning(int code, const std::string& reference) {
    if (code != GatewayCode_ConnectionFailed && code != GatewayCode_UnreadableAnswer) return {};
    const std::string named = reference.empty() ? "" : "for reference " + reference + " ";
    return " The card may have been charged: look " + named +
           "in the gateway's records before you submit again.";
}
