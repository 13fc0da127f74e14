#include "framework/key_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "base/memory.h"
#include "framework/ui/files.h"

namespace {

constexpr size_t kStoredLength = 2048;
// The longest line of a key file that the gateway client reads as one: enough to see the label of
// a block that opens within the stored part.
constexpr size_t kLongestLine = 1021;

constexpr std::string_view kOpening = "--BEGIN";
constexpr std::string_view kLabelEnd = "--";
constexpr std::string_view kLineEnds = "\r\n";
// Any label with this word in it, whatever else it says or how it is spelt, opens a key.
constexpr std::string_view kPrivate = "PRIVATE";

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

std::unique_ptr<FILE, FileCloser> OpenAsText(const std::string& path) {
    return std::unique_ptr<FILE, FileCloser>(std::fopen(path.c_str(), "r"));
}

char UpperCase(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                                : character;
}

// Where the upper-case `word` stands in the text, in either case, from `from` on.
size_t FindNoCase(std::string_view text, std::string_view word, size_t from = 0) {
    const auto found =
        std::search(text.begin() + std::min(from, text.size()), text.end(), word.begin(),
                    word.end(), [](char a, char b) { return UpperCase(a) == b; });
    return found == text.end() ? std::string_view::npos : found - text.begin();
}

// A label that does not end on its own line may name a key too.
bool OpensPrivateBlock(std::string_view afterOpening) {
    const std::string_view line = afterOpening.substr(0, afterOpening.find_first_of(kLineEnds));
    const size_t labelEnd = line.find(kLabelEnd);
    return labelEnd == line.npos || FindNoCase(line.substr(0, labelEnd), kPrivate) != line.npos;
}

// The length of the text before the dashes that open its first private block. Lines may end in LF,
// CR LF or CR alone, so an opening is looked for anywhere, not only at the start of a line.
size_t PublicLength(std::string_view text) {
    for (size_t at = FindNoCase(text, kOpening); at != text.npos;
         at = FindNoCase(text, kOpening, at + 1)) {
        if (OpensPrivateBlock(text.substr(at + kOpening.size()))) {
            const size_t beforeDashes = text.find_last_not_of('-', at);
            return beforeDashes == text.npos ? 0 : beforeDashes + 1;
        }
    }
    return text.size();
}

}  // namespace

bool KeyFile_CanOpen(const std::string& path) {
    return OpenAsText(path) != nullptr;
}

std::optional<WipedText> KeyFile_ReadText(const std::string& path) {
    // The stream's own buffer would keep a copy of the key; this one outlives the stream.
    Wiped<std::array<char, BUFSIZ>> buffer;
    const auto file = OpenAsText(path);
    if (!file) return std::nullopt;
    std::setvbuf(file.get(), buffer.data(), _IOFBF, buffer.size());

    // A block's whole opening line is read, though no more than the stored part is kept.
    WipedText text(kStoredLength + kLongestLine, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    if (std::ferror(file.get())) return std::nullopt;
    const size_t kept = std::min(kStoredLength, PublicLength(text));
    Mem_Wipe(text.data() + kept, text.size() - kept);
    text.resize(kept);
    return text;
}

bool BrowseForKeyFile(std::string& path) {
    const auto chosen = File_Choose("Key File (*.pem)|*.pem|All Files (*.*)|*.*||");
    if (chosen) path = *chosen;
    return chosen.has_value();
}
