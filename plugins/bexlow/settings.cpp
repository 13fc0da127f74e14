#include "plugins/bexlow/settings.h"

#include <algorithm>
#include <array>

#include "framework/text.h"

namespace {

// In the order of BexlowField, which is also the order in the text.
constexpr std::array<std::string_view, 7> kKeys = {
    "storename=", "keyfile=", "host=", "port=", "txtype=", "mode=", "pem="};

bool StartsWithKey(std::string_view text) {
    return std::any_of(kKeys.begin(), kKeys.end(),
                       [&](std::string_view key) { return text.starts_with(key); });
}

// Takes the first pair off the text, and the "&" that ends it.
std::string_view TakePair(std::string_view& text) {
    size_t end = text.find('&');
    while (end != text.npos && !StartsWithKey(text.substr(end + 1))) end = text.find('&', end + 1);

    const std::string_view pair = text.substr(0, end);
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
    return pair;
}

}  // namespace

std::string BexlowSettings_Field(std::string_view text, BexlowField field) {
    const std::string_view key = kKeys[field];
    while (!text.empty()) {
        const std::string_view pair = TakePair(text);
        if (pair.starts_with(key)) return std::string(pair.substr(key.size()));
    }
    return "";
}

WipedText BexlowSettings_Serialize(const BexlowSettings& settings, std::string_view keyText) {
    const std::array<std::string_view, kKeys.size()> values = {
        settings.storeName,       settings.keyFile, settings.host, settings.port,
        settings.transactionType, settings.mode,    keyText};

    WipedText text;
    for (size_t i = 0; i < kKeys.size(); ++i) {
        text.append(i > 0 ? "&" : "").append(kKeys[i]).append(values[i]);
    }
    return text;
}

bool BexlowSettings_AreComplete(const BexlowSettings& settings) {
    return !settings.storeName.empty() && !settings.keyFile.empty() && !settings.host.empty() &&
           !settings.port.empty() && !settings.transactionType.empty() &&
           (settings.mode == kTestMode || settings.mode == kLiveMode);
}

std::string BexlowSettings_Summary(const BexlowSettings& settings) {
    return Text_Format(
        "Storename = %s\r\nKey file = %s\r\nHost = %s\r\nPort = %s\r\nTx Type = %s\r\nMode = %s",
        {settings.storeName, settings.keyFile, settings.host, settings.port,
         settings.transactionType, settings.mode});
}
