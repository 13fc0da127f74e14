/*
 * Guards the one-line form of setting values: one function refuses a line break on entry, the
 * other makes it visible in a stored value.
 */
#include "framework/setting_text.h"

#include "framework/text.h"

namespace {

constexpr std::string_view kLineBreaks = "\r\n";

}  // namespace

std::optional<std::string> SettingText_RefuseLineBreak(std::string_view field,
                                                       std::string_view value) {
    // Either character alone is enough to refuse the value.
    if (value.find_first_of(kLineBreaks) == value.npos) return std::nullopt;
    return Text_Format("The %s cannot hold a line break.", {field});
}

std::string SettingText_OnOneLine(std::string_view value) {
    // "a\r\nb" comes out as "a<CR><LF>b".
    std::string shown;
    for (const char character : value) {
        if (character == '\r') {
            shown += "<CR>";
        } else if (character == '\n') {
            shown += "<LF>";
        } else {
            shown += character;
        }
    }
    return shown;
}
