/*
 * Converts between the settings text, a list of pairs and the HalvernSettings structure. Parsing
 * cuts the key file's text off and serializing puts it back on, so the list in between holds only
 * the settings proper. The completeness check looks at the list as well as the structure, because
 * the structure cannot tell a missing pair from an empty one.
 */
#include "plugins/halvern/settings.h"

#include <algorithm>

#include "framework/setting_text.h"
#include "framework/text.h"
#include "gateway_client/gateway_client.h"
#include "plugins/halvern/build_settings.h"

namespace {

// These names are part of the stored text: if one changes, its value in settings saved earlier is
// no longer found.
constexpr std::string_view kStoreNameKey = "Halvern_Configfile";
constexpr std::string_view kKeyFilePathKey = "Halvern_KeyFile_Path";
constexpr std::string_view kHostKey = "Halvern_Host";
constexpr std::string_view kPortKey = "Halvern_Port";
// Holds Yes or No, not the name of a charge type.
constexpr std::string_view kPreauthorizeKey = "Halvern_ChargeType";
constexpr std::string_view kTestStoreKey = "Halvern_Result";
constexpr std::string_view kKeyTextKey = "Halvern_KeyFile";
constexpr std::string_view kKeyTextStart = "&Halvern_KeyFile=";

constexpr std::string_view kYes = "Yes";
constexpr std::string_view kNo = "No";

// Tells a pair with an empty value from no pair at all, which NameValueList_ValueOf does not.
bool Has(const NameValueList& list, std::string_view key) {
    std::string value;
    return NameValueList_Get(list, key, value);
}

// The match is exact, so "yes" fails, and so does a missing pair, whose value reads as empty.
bool IsYesOrNo(const NameValueList& list, std::string_view key) {
    const std::string value = NameValueList_ValueOf(list, key);
    return value == kYes || value == kNo;
}

}  // namespace

bool HalvernSettings_Parse(NameValueList& list, std::string_view text) {
    // The key file's text is not escaped, so its line ends are not the settings' own: only the
    // pairs before it are judged.
    const bool whole = NameValueList_Parse(list, text.substr(0, text.find(kKeyTextStart)));

    // The last pair of a name counts, so a key file with "&Halvern_Host=" in it would otherwise
    // choose where card numbers are sent.
    const auto keyText = std::find_if(list.pairs.begin(), list.pairs.end(),
                                      [](const auto& pair) { return pair.name == kKeyTextKey; });
    // This also catches a key text that the mark missed, such as one at the very start of the text
    // with no ampersand before it. Without a pair of that name both iterators are the end, and
    // nothing is erased.
    list.pairs.erase(keyText, list.pairs.end());
    return whole;
}

// The key text has to come last, since HalvernSettings_Parse gives up everything from the first
// mark onwards.
WipedText HalvernSettings_Serialize(const NameValueList& list, std::string_view keyText) {
    WipedText text;
    NameValueList_Serialize(list, text);
    text.append(kKeyTextStart).append(keyText);
    return text;
}

HalvernSettings HalvernSettings_FromList(const NameValueList& list) {
    return {.storeName = NameValueList_ValueOf(list, kStoreNameKey),
            .keyFilePath = NameValueList_ValueOf(list, kKeyFilePathKey),
            .host = NameValueList_ValueOf(list, kHostKey),
            .port = NameValueList_ValueOf(list, kPortKey),
            .preauthorize = NameValueList_ValueOf(list, kPreauthorizeKey) == kYes,
            .testStore = NameValueList_ValueOf(list, kTestStoreKey) == kYes};
}

HalvernSettings HalvernSettings_ForEditing(const NameValueList& list) {
    HalvernSettings settings = HalvernSettings_FromList(list);
    // Without a store name, any stored path, host and port are dropped, but the two flags are
    // kept.
    if (settings.storeName.empty()) {
        settings.keyFilePath.clear();
        settings.host = HALVERN_DEFAULT_HOST;
        settings.port = std::to_string(kDefaultGatewayPort);
    }
    return settings;
}

void HalvernSettings_ToList(const HalvernSettings& settings, NameValueList& list) {
    NameValueList_Clear(list);
    NameValueList_Add(list, kStoreNameKey, settings.storeName);
    NameValueList_Add(list, kKeyFilePathKey, settings.keyFilePath);
    NameValueList_Add(list, kHostKey, settings.host);
    NameValueList_Add(list, kPortKey, settings.port);
    // No is written out rather than left away, because HalvernSettings_AreComplete wants one of
    // the two words to be there.
    NameValueList_Add(list, kPreauthorizeKey, settings.preauthorize ? kYes : kNo);
    NameValueList_Add(list, kTestStoreKey, settings.testStore ? kYes : kNo);
}

// The empty text that a failed decryption gives has no pairs, so it counts as incomplete.
bool HalvernSettings_AreComplete(std::string_view text) {
    NameValueList list;
    if (!HalvernSettings_Parse(list, text)) return false;

    const HalvernSettings settings = HalvernSettings_FromList(list);
    return !settings.storeName.empty() && !settings.keyFilePath.empty() && Has(list, kHostKey) &&
           Has(list, kPortKey) && IsYesOrNo(list, kPreauthorizeKey) &&
           IsYesOrNo(list, kTestStoreKey);
}

std::string HalvernSettings_Summary(std::string_view pattern, std::string_view text) {
    NameValueList list;
    // The result is ignored on purpose of display: damaged text is still summarized by the pairs
    // that could be read.
    HalvernSettings_Parse(list, text);

    const auto value = [&](std::string_view key) {
        return SettingText_OnOneLine(NameValueList_ValueOf(list, key));
    };
    // The values fill the marks by position, so this order and that of the pattern in the
    // resources must change together.
    return Text_Format(pattern, {value(kStoreNameKey), value(kKeyFilePathKey), value(kHostKey),
                                 value(kPortKey), value(kPreauthorizeKey), value(kTestStoreKey)});
}
