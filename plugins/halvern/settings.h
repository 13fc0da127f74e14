// Halvern's settings, and the text that the host's cipher turns into the stored settings string:
// six escaped pairs, and after them the key file's text, unescaped, for the host to keep.
#pragma once

#include <string>
#include <string_view>

#include "framework/name_value_list.h"

struct HalvernSettings {
    std::string storeName;
    std::string keyFilePath;
    std::string host;
    std::string port;
    bool preauthorize = false;
    bool testStore = false;
};

// Reads the pairs that stand before the key file's text. False when the text is damaged; the list
// then holds what could be read.
bool HalvernSettings_Parse(NameValueList& list, std::string_view text);

// The settings text of a list and a key file's text.
WipedText HalvernSettings_Serialize(const NameValueList& list, std::string_view keyText);

// A missing pair gives the empty text or false.
HalvernSettings HalvernSettings_FromList(const NameValueList& list);

// The same for the settings dialog, whose texts start from the defaults until a store is named.
HalvernSettings HalvernSettings_ForEditing(const NameValueList& list);

// Replaces the list by the six pairs.
void HalvernSettings_ToList(const HalvernSettings& settings, NameValueList& list);

// Host and port may be empty, and the key file is not looked at.
bool HalvernSettings_AreComplete(std::string_view text);

// Puts the six values, as they are stored, in place of the pattern's "%s" marks, each on one line.
std::string HalvernSettings_Summary(std::string_view pattern, std::string_view text);
