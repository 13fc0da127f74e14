/*
 * Reads one armoured block of a key file and decodes its base64 body. KeyFile_ReadBlock checks the
 * begin line, gathers that line and the rest of the block from the stream into one buffer, and
 * passes the text to KeyFile_DecodeArmour. The entry's kind is set once the begin line is
 * accepted, and by it ReadEntry tells plain text from a damaged block. KeyFile_DecodeArmour needs
 * no stream and checks the text itself, so it also works on a block from elsewhere.
 */
#include <algorithm>
#include <array>

#include "base/byte_writer.h"
#include "base/result.h"
#include "ssl/cert/base64.h"
#include "ssl/cert/key_file_names.h"
#include "ssl/cert/key_file_steps.h"

namespace {

constexpr size_t kMaxBlockText = 20480;
// The length of --BEGIN A--, the shortest line with a label.
constexpr size_t kShortestBeginLine = 11;
constexpr std::string_view kBegin = "BEGIN ";
constexpr std::string_view kFewestDashes = "--";
constexpr std::string_view kArmourDashes = "-----";
constexpr std::string_view kArmourBlanks = "\t\n\v\f\r ";
constexpr size_t kNotFound = std::string_view::npos;

// Every character of a block is looked at twice, so a blank costs one look-up, not a search.
constexpr auto kIsArmourBlank = [] {
    std::array<bool, 256> isBlank{};
    for (const char blank : kArmourBlanks) isBlank[static_cast<uint8_t>(blank)] = true;
    return isBlank;
}();

bool IsArmour(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char character) {
        return Base64_IsSymbol(character) || kIsArmourBlank[static_cast<uint8_t>(character)];
    });
}

int CollectLine(std::string_view line, ByteWriter& text) {
    text.Bytes(Bytes_OfText(line));
    text.U8('\n');
    return text.Ok() ? 0 : CertError_Syntax;
}

// Up to and including the first line that starts with a dash.
int CollectRestOfBlock(std::FILE* stream, ByteWriter& text) {
    for (KeyFileLine line; line.Read(stream);) {
        RETURN_IF_ERROR(CollectLine(line.Text(), text));
        // Tested after the line is stored, because KeyFile_DecodeArmour needs the closing line
        // too.
        if (line.Text().starts_with('-')) return 0;
        if (!IsArmour(line.Text())) return CertError_Syntax;
    }
    return std::ferror(stream) ? CertError_Io : CertError_Syntax;
}

}  // namespace

int KeyFile_ParseBeginLine(const char* line, KeyFileEntry* entry) {
    if (!line || !entry) return CertError_BadArgument;
    std::string_view rest = line;
    if (rest.size() < kShortestBeginLine || !rest.starts_with(kFewestDashes)) {
        return CertError_Syntax;
    }
    while (rest.starts_with('-')) rest.remove_prefix(1);
    // The comparison stops at the terminator of `line`, so a line of dashes alone is refused
    // without reading past its end. A match proves that `rest` holds the six characters removed
    // next.
    if (Text_CompareNoCaseN(kBegin.data(), rest.data(), kBegin.size()) != 0) {
        return CertError_Syntax;
    }
    rest.remove_prefix(kBegin.size());

    const size_t labelLength = rest.find(kFewestDashes);
    if (labelLength == kNotFound) return CertError_Syntax;
    KeyFileName label;
    RETURN_IF_ERROR(KeyFile_TakeName(rest.substr(0, labelLength), label));
    entry->kind = KeyFileKind_Block;
    entry->id = KeyFile_LabelId(label);
    return 0;
}

int KeyFile_ReadBlock(const char* beginLine, std::FILE* stream, KeyFileEntry* entry) {
    if (!stream) return CertError_BadArgument;
    RETURN_IF_ERROR(KeyFile_ParseBeginLine(beginLine, entry));

    ScopedByteString room;
    RETURN_IF_ERROR(ByteString_Alloc(&room, kMaxBlockText));
    ByteWriter collected({room.data, room.length});
    RETURN_IF_ERROR(CollectLine(beginLine, collected));
    RETURN_IF_ERROR(CollectRestOfBlock(stream, collected));

    const ByteString text = ByteString_Of(collected.Written());
    return KeyFile_DecodeArmour(&text, &entry->value);
}

int KeyFile_DecodeArmour(const ByteString* text, ByteString* bytes) {
    if (!text || !bytes) return CertError_BadArgument;
    ByteString_Clear(bytes);
    std::string_view lines = Bytes_AsText(text->View());
    if (lines.ends_with('\n')) lines.remove_suffix(1);

    const size_t firstBreak = lines.find('\n');
    const size_t lastBreak = lines.rfind('\n');
    // Five dashes are needed here, though two are enough for a begin line, so a block opened with
    // fewer ends as CertError_Syntax.
    if (firstBreak == kNotFound || !lines.starts_with(kArmourDashes) ||
        !lines.substr(lastBreak + 1).starts_with(kArmourDashes)) {
        return CertError_Syntax;
    }
    // There is no body between the two lines. The length below would wrap to npos and take the
    // closing line for the body.
    if (firstBreak == lastBreak) return 0;

    const std::string_view body = lines.substr(firstBreak + 1, lastBreak - firstBreak - 1);
    if (!IsArmour(body)) return CertError_Syntax;
    const ByteString base64 = ByteString_Of(Bytes_OfText(body));
    return Base64_DecodeText(&base64, bytes);
}
