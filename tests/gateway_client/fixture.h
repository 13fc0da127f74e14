// Fixtures for the gateway client's tests: a valid sale, and the same with a gateway to send it to.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gateway_client/gateway_client.h"
#include "tests/support/gateway/gateway.h"

inline std::string Described(int code) {
    char text[256];
    Error_Describe(code, text, sizeof text);
    return text;
}

class OrderTest : public testing::Test {
protected:
    OrderTest() {
        Connection_Create(&connection_);
        Connection_SetField(connection_, ConnectionField_ConfigurationName, "store");
        Connection_SetField(connection_, ConnectionField_KeyFilePath,
                            StandInGateway::KeyFile().c_str());
        Connection_SetField(connection_, ConnectionField_Host, StandInGateway::kHost);
        StartNewOrder();
    }
    ~OrderTest() override {
        Order_Destroy(order_);
        Record_Free(connection_);
    }

    void StartNewOrder() {
        Order_Destroy(order_);
        Order_Create(&order_);
        Order_SetConnection(order_, connection_);
        SetText(OrderField_CardNumber, "4111111111111111");
        SetText(OrderField_ExpiryMonth, "12");
        SetText(OrderField_ExpiryYear, "30");
        SetNumber(OrderField_Total, Amount{12.5});
    }

    int SetText(int id, const std::string& text) {
        return Order_SetField(order_, id, text.c_str());
    }

    template <typename Number>
    int SetNumber(int id, Number value) {
        return Order_SetField(order_, id, &value);
    }

    std::string Text(int id) {
        char text[1024] = "?";
        EXPECT_EQ(Order_GetField(order_, id, text, sizeof text), 1) << "field " << id;
        return text;
    }

    template <typename Value>
    Value Number(int id) {
        Value value = -1;
        EXPECT_EQ(Order_GetField(order_, id, &value, 0), 1) << "field " << id;
        return value;
    }

    int LastResult() const { return Order_GetLastError(order_); }

    ConnectionRecord* connection_ = nullptr;
    OrderRecord* order_ = nullptr;
};

class GatewayTest : public OrderTest {
protected:
    GatewayTest() { SetPort(StandInGateway::Port()); }

    void SetPort(uint16_t port) { Connection_SetField(connection_, ConnectionField_Port, &port); }

    // Sends the order and gives its last result, which must agree with what the call gave.
    int Process() {
        const int succeeded = Order_Process(order_);
        EXPECT_EQ(succeeded, LastResult() == GatewayCode_Ok);
        return LastResult();
    }

    int ProcessWithAnswer(const GatewayFields& fields) {
        gateway_.Answer(fields);
        return Process();
    }

    StandInGateway gateway_;
};

// For tests of what is said, which need no handshake.
class ClearGatewayTest : public GatewayTest {
protected:
    ClearGatewayTest() { connection_->transportMode = TransportMode_Clear; }
};
