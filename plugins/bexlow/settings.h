// Bexlow's settings, and the text that the host's cipher turns into the stored settings string:
//
//     storename=...&keyfile=...&host=...&port=...&txtype=...&mode=...&pem=...
//
// Nothing in it is escaped. The last value is the key file's text, for the host to keep.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/wiped_text.h"

inline constexpr std::string_view kTestMode = "Test";
inline constexpr std::string_view kLiveMode = "Live";

enum BexlowMode { BexlowMode_Test, BexlowMode_Live };

// Only the exact words name a mode. With any other text nothing may go out, neither live nor as a
// test, for the merchant cannot have meant both.
std::optional<BexlowMode> BexlowMode_Of(std::string_view text);

struct BexlowSettings {
    std::string storeName;
    std::string keyFile;
    std::string host;
    std::string port;
    std::string transactionType;  // kept and shown, but no transaction looks at it
    std::string mode;
};

enum BexlowField {
    BexlowField_StoreName,
    BexlowField_KeyFile,
    BexlowField_Host,
    BexlowField_Port,
    BexlowField_TransactionType,
    BexlowField_Mode,
};

// The value of the first pair with this key, or the empty text. An "&" ends a value only where one
// of the seven keys and "=" follow it.
std::string BexlowSettings_Field(std::string_view text, BexlowField field);

WipedText BexlowSettings_Serialize(const BexlowSettings& settings, std::string_view keyText);

// Why the merchant's values cannot be stored as they are, naming the first field that is at fault.
struct BexlowSettingsFault {
    BexlowField field;
    std::string message;
};

// A value may hold anything but a line break, and "&" followed by a key and "=", where the text
// would end it; the store name and the host may be no longer than the gateway takes, the key
// file's path no longer than a payment holds, and the mode must be one. The empty values are for
// the validation to judge.
std::optional<BexlowSettingsFault> BexlowSettings_Check(const BexlowSettings& settings);

// The key file is not looked at.
bool BexlowSettings_AreComplete(const BexlowSettings& settings);

std::string BexlowSettings_Summary(const BexlowSettings& settings);
