#include "plugins/bexlow/settings.h"

#include <algorithm>
#include <array>

#include "framework/setting_text.h"
#include "framework/text.h"
#include "plugins/gateway_access.h"

namespace {

// In the order of BexlowField, which is also the order in the text.
constexpr std::array<std::string_view, 7> kKeys = {
    "storename=", "keyfile=", "host=", "port=", "txtype=", "mode=", "pem="};

// As the dialog labels them, in the order of BexlowField.
constexpr std::array<std::string_view, 6> kFieldNames = {"Storename", "Key file", "Host",
                                                         "Port",      "TX Type",  "Mode"};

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

// The "&KEY=" that a value holds, which would end it when it is read back.
std::optional<std::string_view> EndInside(std::string_view value) {
    for (size_t at = value.find('&'); at != value.npos; at = value.find('&', at + 1)) {
        const std::string_view rest = value.substr(at + 1);
        for (const std::string_view key : kKeys) {
            if (rest.starts_with(key)) return value.substr(at, key.size() + 1);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<BexlowMode> BexlowMode_Of(std::string_view text) {
    if (text == kTestMode) return BexlowMode_Test;
    if (text == kLiveMode) return BexlowMode_Live;
    return std::nullopt;
}

std::optional<BexlowSettingsFault> BexlowSettings_Check(const BexlowSettings& settings) {
    const std::array<std::string_view, kFieldNames.size()> values = {
        settings.storeName, settings.keyFile,         settings.host,
        settings.port,      settings.transactionType, settings.mode};
    for (size_t field = 0; field < values.size(); ++field) {
        if (auto lineBreak = SettingText_RefuseLineBreak(kFieldNames[field], values[field])) {
            return BexlowSettingsFault{static_cast<BexlowField>(field), std::move(*lineBreak)};
        }
        if (const auto end = EndInside(values[field])) {
            return BexlowSettingsFault{
                static_cast<BexlowField>(field),
                Text_Format("The %s cannot hold \"%s\", which would begin another setting.",
                            {kFieldNames[field], *end})};
        }
    }
    const std::pair<BexlowField, size_t> limits[] = {{BexlowField_StoreName, kMaxStoreNameLength},
                                                     {BexlowField_KeyFile, kMaxKeyFilePathLength},
                                                     {BexlowField_Host, kMaxHostLength}};
    for (const auto& [field, maxLength] : limits) {
        if (values[field].size() > maxLength) {
            return BexlowSettingsFault{
                field, Text_Format("The %s may hold at most %s characters.",
                                   {kFieldNames[field], std::to_string(maxLength)})};
        }
    }
    if (!BexlowMode_Of(settings.mode)) {
        return BexlowSettingsFault{BexlowField_Mode, "The Mode must be Test or Live."};
    }
    return std::nullopt;
}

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
           BexlowMode_Of(settings.mode).has_value();
}

std::string BexlowSettings_Summary(const BexlowSettings& settings) {
    const auto shown = SettingText_OnOneLine;
    return Text_Format(
        "Storename = %s\r\nKey file = %s\r\nHost = %s\r\nPort = %s\r\nTx Type = %s\r\nMode = %s",
        {shown(settings.storeName), shown(settings.keyFile), shown(settings.host),
         shown(settings.port), shown(settings.transactionType), shown(settings.mode)});
}
