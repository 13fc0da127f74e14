#include "framework/key_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "base/memory.h"
#include "framework/ui/files.h"

namespace {

constexpr size_t kStoredLength = 2048;
// A longer line comes in pieces of this length, each a line of its own. The payments' reader of the
// key file, KeyFileLine::kMaxLength in the certificate library, which this layer may not include,
// takes lines of the same length: the two must change together, so that the settings see the
// blocks that a payment sees.
constexpr size_t kLongestLine = 1021;

constexpr std::string_view kBegin = "BEGIN ";
constexpr std::string_view kEnd = "END ";
constexpr std::string_view kFewestDashes = "--";
constexpr std::array<std::string_view, 2> kCertificateLabels = {"CERTIFICATE", "X.509 CERTIFICATE"};
constexpr std::string_view kTrailingBlanks = "\t\r ";
constexpr std::string_view kArmourSymbols =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\t\n\v\f\r ";
// The marks that a UTF-16 or UTF-32 text starts with, in either byte order, but for the one of
// UTF-32 with the high byte first, whose zero bytes give it away; and the one of UTF-8, before
// which a payment would not see the first line's armour.
constexpr std::array<std::string_view, 3> kUnicodeTextMarks = {"\xFF\xFE", "\xFE\xFF",
                                                               "\xEF\xBB\xBF"};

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

bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return UpperCase(x) == UpperCase(y); });
}

// "-----BEGIN CERTIFICATE-----" or its END line: two dashes or more, the word, a certificate's
// label, two dashes or more, and perhaps blanks; letter case does not count. A payment's reader
// takes more lines as a block's first and last, such as one with text after its dashes, which
// could hold what is no certificate's.
bool IsCertificateArmour(std::string_view line, std::string_view word) {
    const size_t dashes = line.find_first_not_of('-');
    if (dashes < kFewestDashes.size() || dashes == line.npos) return false;
    line.remove_prefix(dashes);
    if (!EqualNoCase(line.substr(0, word.size()), word)) return false;
    line.remove_prefix(word.size());

    line = line.substr(0, line.find_last_not_of(kTrailingBlanks) + 1);
    const size_t labelEnd = line.find(kFewestDashes);
    if (labelEnd == line.npos || line.find_first_not_of('-', labelEnd) != line.npos) return false;
    return std::ranges::any_of(kCertificateLabels, [&](std::string_view label) {
        return EqualNoCase(line.substr(0, labelEnd), label);
    });
}

bool IsBase64Line(std::string_view line) {
    return line.find_first_not_of(kArmourSymbols) == line.npos;
}

// One line of the file without its line feed, read as a payment's reader reads it.
class KeyFileLine {
public:
    // False at the end of the file, and when it cannot be read.
    bool Read(std::FILE* file) {
        length_ = 0;
        int character = 0;
        while (length_ < kLongestLine) {
            character = std::getc(file);
            if (character == EOF || character == '\n') break;
            characters_[length_++] = static_cast<char>(character);
        }
        return character != EOF || (length_ != 0 && !std::ferror(file));
    }

    std::string_view Text() const { return {characters_.data(), length_}; }

private:
    Wiped<std::array<char, kLongestLine>> characters_;
    size_t length_ = 0;
};

// Keeps the lines of whole certificate blocks, as far as there is room for them.
class CertificateLines {
public:
    explicit CertificateLines(WipedText& kept) : kept_(kept) {}

    void Take(std::string_view line) {
        if (!inBlock_) {
            inBlock_ = IsCertificateArmour(line, kBegin);
            if (inBlock_) Collect(line);
            return;
        }
        // As for a payment, the first line that starts with a dash ends the block.
        if (line.starts_with('-') || !IsBase64Line(line)) {
            inBlock_ = false;
            if (IsCertificateArmour(line, kEnd)) {
                Collect(line);
                kept_.append(block_);
                ++blocks_;
            }
            block_.clear();
            return;
        }
        Collect(line);
    }

    // True once a whole block has been read, though it may not all have found room.
    bool HaveAny() const { return blocks_ != 0; }

private:
    // A block is kept only once it is whole, and only as much of it as the stored part can take.
    void Collect(std::string_view line) {
        const size_t room = kStoredLength - std::min(kStoredLength, kept_.size() + block_.size());
        block_.append(line.substr(0, room));
        if (room > line.size()) block_.append("\n");
    }

    WipedText& kept_;
    WipedText block_;
    bool inBlock_ = false;
    int blocks_ = 0;
};

}  // namespace

bool KeyFile_CanOpen(const std::string& path) {
    return OpenAsText(path) != nullptr;
}

std::optional<KeyFileFault> KeyFile_ReadText(const std::string& path, WipedText& text) {
    text.clear();
    // The stream's own buffer would keep a copy of the key; this one outlives the stream.
    Wiped<std::array<char, BUFSIZ>> buffer;
    const auto file = OpenAsText(path);
    if (!file) return KeyFileFault_CannotOpen;
    std::setvbuf(file.get(), buffer.data(), _IOFBF, buffer.size());

    WipedText kept;
    CertificateLines certificates(kept);
    KeyFileLine line;
    for (bool first = true; line.Read(file.get()); first = false) {
        const std::string_view read = line.Text();
        const bool marked =
            first && std::ranges::any_of(kUnicodeTextMarks, [&](std::string_view mark) {
                return read.starts_with(mark);
            });
        if (marked || read.find('\0') != read.npos) return KeyFileFault_NotSingleByteText;
        certificates.Take(read);
    }
    if (std::ferror(file.get())) return KeyFileFault_CannotOpen;
    if (!certificates.HaveAny()) return KeyFileFault_NoCertificate;
    text = std::move(kept);
    return std::nullopt;
}

std::string KeyFile_Explain(KeyFileFault fault, std::string_view cannotOpen) {
    switch (fault) {
        case KeyFileFault_NotSingleByteText:
            return "The key file is not plain text. If it was saved as Unicode or UTF-8, save it "
                   "again as ANSI.";
        case KeyFileFault_NoCertificate:
            return "The key file holds no certificate. Each must stand between the lines "
                   "-----BEGIN CERTIFICATE----- and -----END CERTIFICATE-----, and every line must "
                   "end in LF or CR LF.";
        case KeyFileFault_CannotOpen: break;
    }
    return std::string(cannotOpen);
}

bool BrowseForKeyFile(std::string& path) {
    const auto chosen = File_Choose("Key File (*.pem)|*.pem|All Files (*.*)|*.*||");
    if (chosen) path = *chosen;
    return chosen.has_value();
}
