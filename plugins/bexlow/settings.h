// Bexlow's settings, and the text that the host's cipher turns into the stored settings string:
//
//     storename=...&keyfile=...&host=...&port=...&txtype=...&mode=...&pem=...
//
// Nothing in it is escaped. The last value is the key file's text, for the host to keep.
#pragma once

#include <string>
#include <string_view>

#include "framework/wiped_text.h"

inline constexpr std::string_view kTestMode = "Test";
inline constexpr std::string_view kLiveMode = "Live";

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

// The key file is not looked at.
bool BexlowSettings_AreComplete(const BexlowSettings& settings);

std::string BexlowSettings_Summary(const BexlowSettings& settings);
