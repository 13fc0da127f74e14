// Settings as an ordered list of named texts, and their one-line form: "a=1&b=x%20y".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/wiped_text.h"

struct NameValueList {
    struct Pair {
        WipedText name;
        WipedText value;
    };
    std::vector<Pair> pairs;
};

// The standard streams would add the whole locale library, about 650 KB, to a DLL.
class CharacterStream {
public:
    static constexpr int kEnd = -1;

    // The next byte's unsigned value, or kEnd.
    virtual int Next() = 0;

protected:
    ~CharacterStream() = default;
};

void NameValueList_Clear(NameValueList& list);

// Appends a pair, whether or not the name is there already. Each text ends at its first zero byte.
void NameValueList_Add(NameValueList& list, std::string_view name, std::string_view value);

size_t NameValueList_Count(const NameValueList& list);

// Finds pair `n` of those with exactly this name, counted from 0 and from the end of the list.
// Without such a pair `value` stays as it is.
bool NameValueList_FindNth(const NameValueList& list, std::string_view name, size_t n,
                           std::string& value);

// Finds the last pair with this name.
bool NameValueList_Get(const NameValueList& list, std::string_view name, std::string& value);

// The value of the last pair with this name, or the empty text.
std::string NameValueList_ValueOf(const NameValueList& list, std::string_view name);

// Replaces the list by the pairs up to the end of the stream or a CR LF; no input at all is one
// empty pair. A CR without LF fails the read and leaves the pairs that were complete before it.
bool NameValueList_ReadStream(NameValueList& list, CharacterStream& stream);

// The same for a text, up to its first zero byte.
bool NameValueList_Parse(NameValueList& list, std::string_view text);

// Replaces `text` by the one-line form. Always true.
bool NameValueList_Serialize(const NameValueList& list, WipedText& text);
