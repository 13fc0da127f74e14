// The gateway client in the terms of the plug-ins that use it. All is inline, because each of them
// has its own variant of the client.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "framework/text.h"
#include "gateway_client/gateway_client.h"

// The merchant's account, and where its gateway is.
struct GatewayAccount {
    std::string storeName;
    std::string keyFilePath;
    std::string host;
    int port = kDefaultGatewayPort;
};

// The longest store name and host that the gateway takes, and the longest key file path that the
// connection holds. The settings dialogs refuse longer ones.
inline constexpr size_t kMaxStoreNameLength = sizeof ConnectionRecord::configurationName - 1;
inline constexpr size_t kMaxHostLength = sizeof ConnectionRecord::host - 1;
inline constexpr size_t kMaxKeyFilePathLength = sizeof ConnectionRecord::keyFilePath - 1;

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

// What the merchant is told of a value that is refused before anything is sent, as in "CC-4003: The
// e-mail address must be at most 79 characters long, not 100."
inline std::string Gateway_Refusal(int code, std::string_view field, std::string_view rule,
                                   std::string_view value) {
    return Text_Format("CC-%s: The %s must be %s, not %s.",
                       {std::to_string(code), field, rule, value});
}

// A text that names something goes out whole or not at all: cut to its field, an order identifier
// or an e-mail address would name another. None when the text fits.
inline std::optional<std::string> Gateway_RefuseLonger(int code, std::string_view field,
                                                       std::string_view text, size_t fieldSize) {
    if (text.size() < fieldSize) return std::nullopt;
    return Gateway_Refusal(code, field,
                           "at most " + std::to_string(fieldSize - 1) + " characters long",
                           std::to_string(text.size()));
}

// The amount as the merchant is told it, in two decimals: what would have gone out.
inline std::string Gateway_RefuseAmount(int code, std::string_view field, std::string_view rule,
                                        double amount) {
    return Gateway_Refusal(code, field, rule, Text_WithTwoDecimals(amount));
}

// From this amount up, neighbouring values of the client's Amount lie more than a cent apart, so an
// amount in cents could go out as another: 131072 for a float, 2^46 for a double. Between 2^e and
// 2^(e+1) they lie 2^(e+1-digits) apart, and of the powers of two only 2^-7 and below are within a
// cent.
inline constexpr double kFirstAmountBeyondCents =
    static_cast<double>(uint64_t{1} << (std::numeric_limits<Amount>::digits - 7));

// The host writes amounts in whole cents, and they are added in cents, exactly.
using Cents = int64_t;
inline constexpr Cents kFirstCentsBeyondCents =
    static_cast<Cents>(kFirstAmountBeyondCents) * kCentsInUnit;

// The Amount nearest an amount in cents below kFirstCentsBeyondCents. The quotient is the double
// nearest the exact amount, and rounding that to a float still gives the float nearest it: a
// hundredth of a whole number lies further from the midpoint of two floats than the double's own
// rounding can move it.
inline Amount Amount_OfCents(Cents cents) {
    return static_cast<Amount>(static_cast<double>(cents) / kCentsInUnit);
}

// The whole cents nearest an amount below kFirstAmountBeyondCents, and so those that it was made
// from, as neighbouring values there lie less than a cent apart.
inline Cents Cents_OfAmount(Amount amount) {
    return std::llround(static_cast<double>(amount) * kCentsInUnit);
}

// What an amount of the host's must be besides a number in whole cents that can go out.
struct AmountRule {
    Cents least;  // in cents
    int code;     // for an amount below the least
    std::string_view words;
};

// A number as the client's Amount; beyond the range of that, an infinity, which no check lets out.
inline Amount Gateway_Amount(double number) {
    using Limits = std::numeric_limits<Amount>;
    if (number > Limits::max()) return Limits::infinity();
    if (number < -Limits::max()) return -Limits::infinity();
    return static_cast<Amount>(number);
}

// The rule for the largest amount that goes out: "at most 131071.99" for a float.
inline std::string Gateway_LargestAmountRule() {
    return "at most " + Text_OfCents(kFirstCentsBeyondCents - 1);
}

// Why the host's text of an amount must not go out, quoting the text as it came and, when long,
// cut; none when it may. It goes out as Amount_OfCents(*Text_ReadCents(text)).
inline std::optional<std::string> Gateway_RefuseAmountText(std::string_view field,
                                                           std::string_view text,
                                                           const AmountRule& rule) {
    const auto cents = Text_ReadCents(text);
    std::string must;
    int code = GatewayCode_InvalidCharacters;
    if (!cents) {
        must = "a number in whole cents, such as 12.50";
    } else if (*cents < rule.least) {
        code = rule.code;
        must = rule.words;
    } else if (*cents >= kFirstCentsBeyondCents) {
        code = GatewayCode_ItemsTooLarge;
        must = Gateway_LargestAmountRule();
    } else {
        return std::nullopt;
    }
    constexpr size_t kShownLength = 40;
    const std::string shown = text.size() > kShownLength
                                  ? std::string(text.substr(0, kShownLength)) + "..."
                                  : std::string(text);
    return Gateway_Refusal(code, field, must, "\"" + shown + "\"");
}

// The whole reference of the order's last answer, empty when it brought none.
inline std::string Gateway_ReferenceOf(const OrderRecord* order) {
    const char* reference = Order_GetReference(order);
    return reference ? reference : "";
}

// What the merchant must be told, after the words for a failure of a payment, of whether the card
// may have been charged: after a cut line or an answer without a verdict that can be told, the
// gateway may have taken the request all the same, unless it never left. The answer's reference, if
// it brought one, is what the gateway's records know the transaction by.
inline std::string Error_ChargeWarning(int code, bool requestLeft, const std::string& reference) {
    if (code != GatewayCode_ConnectionFailed && code != GatewayCode_UnreadableAnswer) return {};
    if (!requestLeft) return " Nothing was sent, so the card was not charged.";
    const std::string named = reference.empty() ? "" : "for reference " + reference + " ";
    return " The card may have been charged: look " + named +
           "in the gateway's records before you submit again.";
}
