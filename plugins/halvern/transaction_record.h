// The customer transaction record: the receipt of an exchange that the gateway has answered.
#pragma once

#include <string>
#include <string_view>

#include "framework/order_fields.h"
#include "plugins/halvern/gateway_transaction.h"

// Each line ends with a line feed alone. It names the card holder, so it is wiped when it is freed.
WipedText BuildTransactionRecord(std::string_view typeName, const GatewayTransaction& transaction,
                                 const OrderFields& order);
