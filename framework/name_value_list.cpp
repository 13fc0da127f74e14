/*
 * Keeps settings in the order they were added and turns them into and out of an escaped one-line
 * text. All parsing runs through one loop over a CharacterStream; a plain text is wrapped in a
 * TextStream first. The loop splits at the separators before it unescapes, so an escaped "&" or
 * "=" stays inside its name or value. Lookups go through NameValueList_FindNth from the back, so a
 * later pair overrides an earlier one of the same name.
 */
#include "framework/name_value_list.h"

#include "base/byte_reader.h"
#include "framework/url_escape.h"

namespace {

std::string_view UpToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

class TextStream final : public CharacterStream {
public:
    explicit TextStream(std::string_view text) : reader_(Bytes_OfText(text)) {}

    int Next() override { return reader_.AtEnd() ? kEnd : reader_.U8(); }

private:
    ByteReader reader_;
};

}  // namespace

void NameValueList_Clear(NameValueList& list) {
    list.pairs.clear();
}

void NameValueList_Add(NameValueList& list, std::string_view name, std::string_view value) {
    list.pairs.push_back({WipedText(UpToZero(name)), WipedText(UpToZero(value))});
}

size_t NameValueList_Count(const NameValueList& list) {
    return list.pairs.size();
}

bool NameValueList_FindNth(const NameValueList& list, std::string_view name, size_t n,
                           std::string& value) {
    // With a=1, b=2, a=3 and the name "a", n = 0 gives "3", n = 1 gives "1", and n = 2 runs off
    // the front and returns false.
    for (auto pair = list.pairs.rbegin(); pair != list.pairs.rend(); ++pair) {
        if (pair->name != name) continue;
        if (n == 0) {
            value = pair->value;
            return true;
        }
        --n;
    }
    return false;
}

bool NameValueList_Get(const NameValueList& list, std::string_view name, std::string& value) {
    return NameValueList_FindNth(list, name, 0, value);
}

std::string NameValueList_ValueOf(const NameValueList& list, std::string_view name) {
    std::string value;
    NameValueList_Get(list, name, value);
    return value;
}

bool NameValueList_ReadStream(NameValueList& list, CharacterStream& stream) {
    NameValueList_Clear(list);
    WipedText name;
    WipedText value;
    WipedText* filling = &name;
    const auto storePair = [&] {
        NameValueList_Add(list, UrlUnescape(name), UrlUnescape(value));
        name.clear();
        value.clear();
        filling = &name;
    };

    for (;;) {
        switch (const int character = stream.Next()) {
            case '\r':
                // The pair being read is dropped when the LF is missing, since only storePair puts
                // it into the list.
                if (stream.Next() != '\n') return false;
                [[fallthrough]];
            // The last pair has no "&" after it, so the end stores it; "a=1&" therefore gives a
            // second pair with both texts empty.
            case CharacterStream::kEnd: storePair(); return true;
            case '&': storePair(); break;
            case '=': filling = &value; break;
            default: *filling += static_cast<char>(character);
        }
    }
}

bool NameValueList_Parse(NameValueList& list, std::string_view text) {
    TextStream stream(UpToZero(text));
    return NameValueList_ReadStream(list, stream);
}

bool NameValueList_Serialize(const NameValueList& list, WipedText& text) {
    text.clear();
    for (const NameValueList::Pair& pair : list.pairs) {
        // An empty text marks the first pair reliably, as even a pair of empty texts writes its
        // "=".
        if (!text.empty()) text += '&';
        text += UrlEscape(pair.name) + '=' + UrlEscape(pair.value);
    }
    return true;
}
