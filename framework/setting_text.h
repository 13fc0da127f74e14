// What every plug-in's settings hold to for the texts that the merchant enters. A summary of the
// settings, which the host shows, gives each value on a line after its name; a line break in a
// value would begin a line that could pass for another setting's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the merchant is told when OK finds a line break in a value, as in "The Host cannot hold a
// line break."; nothing when there is none.
std::optional<std::string> SettingText_RefuseLineBreak(std::string_view field,
                                                       std::string_view value);

// A stored value as a summary shows it, on its own line: each CR as "<CR>" and each LF as "<LF>".
std::string SettingText_OnOneLine(std::string_view value);
