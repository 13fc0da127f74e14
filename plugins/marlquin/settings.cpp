#include "plugins/marlquin/settings.h"

#include <algorithm>

#include "framework/name_value_list.h"
#include "framework/setting_text.h"
#include "framework/text.h"
#include "framework/url_escape.h"

std::optional<int> MarlquinSettings_LanguageIndex(std::string_view language) {
    const auto* found = std::ranges::find(kLanguages, language);
    if (found == kLanguages.end()) return std::nullopt;
    return found - kLanguages.begin();
}

bool MarlquinSettings_AreComplete(std::string_view plain) {
    NameValueList list;
    return NameValueList_Parse(list, plain) && NameValueList_Count(list) == 2 &&
           !NameValueList_ValueOf(list, kMerchantNumberKey).empty() &&
           MarlquinSettings_LanguageIndex(NameValueList_ValueOf(list, kLanguageKey));
}

std::string MarlquinSettings_Summary(std::string_view plain, std::string_view pattern) {
    NameValueList list;
    NameValueList_Parse(list, plain);
    std::string language = NameValueList_ValueOf(list, kLanguageKey);
    if (!language.empty() && language[0] >= 'a' && language[0] <= 'z') language[0] += 'A' - 'a';
    return Text_Format(pattern,
                       {SettingText_OnOneLine(NameValueList_ValueOf(list, kMerchantNumberKey)),
                        SettingText_OnOneLine(language)});
}

std::optional<std::string> MarlquinSettings_CertifiedPage(std::string_view plain) {
    NameValueList list;
    std::string number;
    if (!NameValueList_Parse(list, plain)) return std::nullopt;
    if (!NameValueList_Get(list, kMerchantNumberKey, number)) return std::nullopt;
    return Text_Format("/cgi-bin/certified.mhtml?merchant_number=%s",
                       {UrlEscapeQueryValue(number)});
}
