/*
 * Reads a text key file into a linked list of entries, and searches and frees that list.
 * KeyFile_Read takes a line at a time, and ReadEntry tries it first as an attribute, then as the
 * start of a block, whose further lines come from the same stream. New entries go after those
 * already in the list, so *list must be null or a valid list on entry. Entries read before a
 * failure stay in it for KeyFile_Free.
 */
#include "base/result.h"
#include "base/scope_guard.h"
#include "ssl/cert/key_file_names.h"
#include "ssl/cert/key_file_steps.h"

namespace {

constexpr size_t kShortestAttribute = 3;
constexpr std::string_view kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_ ";
constexpr std::string_view kValueBlanks = " \t";

std::string_view WithoutTrailing(std::string_view text, std::string_view blanks) {
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is empty.
    return text.substr(0, text.find_last_not_of(blanks) + 1);
}

std::string_view Trimmed(std::string_view text, std::string_view blanks) {
    const size_t start = text.find_first_not_of(blanks);
    return start == std::string_view::npos ? "" : WithoutTrailing(text.substr(start), blanks);
}

// Reads the attribute or the block that `line` starts. Any other line leaves the kind unset.
int ReadEntry(const char* line, std::FILE* stream, KeyFileEntry& entry) {
    int result = KeyFile_ParseAttribute(line, &entry);
    if (result == 0 && entry.id == kUnknownKeyFileAttribute) {
        std::fprintf(stderr, "Attribute not understood: \"%s\", ignoring.\n", line);
    }
    if (result == CertError_Syntax) result = KeyFile_ReadBlock(line, stream, &entry);
    // A set kind means that a begin line was accepted and the block after it is malformed, which
    // fails the whole read. A line that starts neither kind of entry is no error.
    return result == CertError_Syntax && entry.kind == 0 ? 0 : result;
}

}  // namespace

// Character by character, because after fgets a zero byte would hide the rest of its line.
bool KeyFileLine::Read(std::FILE* stream) {
    length_ = 0;
    int character = 0;
    while (length_ < kMaxLength) {
        character = std::getc(stream);
        if (character == EOF || character == '\n') break;
        characters_[length_++] = static_cast<char>(character);
    }
    characters_[length_] = '\0';
    // A last line without a line feed still counts: it is returned once, and the next call finds
    // nothing and gives false.
    return character != EOF || (length_ != 0 && !std::ferror(stream));
}

int KeyFile_ParseAttribute(const char* line, KeyFileEntry* entry) {
    if (!line || !entry) return CertError_BadArgument;
    const std::string_view text = line;
    const size_t colon = text.find_first_not_of(kNameCharacters);
    // A line such as -----BEGIN CERTIFICATE----- holds name characters alone and no colon, so it
    // is refused here and goes on to KeyFile_ReadBlock.
    if (text.size() < kShortestAttribute || colon == std::string_view::npos || text[colon] != ':') {
        return CertError_Syntax;
    }

    KeyFileName name;
    RETURN_IF_ERROR(KeyFile_TakeName(WithoutTrailing(text.substr(0, colon), " "), name));
    const std::string_view value = Trimmed(text.substr(colon + 1), kValueBlanks);
    RETURN_IF_ERROR(ByteString_Copy(Bytes_OfText(value), &entry->value));
    entry->kind = KeyFileKind_Attribute;
    entry->id = KeyFile_AttributeId(name);
    return 0;
}

int KeyFile_Read(std::FILE* stream, KeyFileEntry** list) {
    if (!stream || !list) return CertError_BadArgument;
    KeyFileEntry** end = list;
    bool separate = false;
    for (; *end; end = &(*end)->next) {
        separate = (*end)->kind == KeyFileKind_Block || (*end)->kind == KeyFileKind_Attribute;
    }

    for (KeyFileLine line; line.Read(stream);) {
        KeyFileEntry entry = {};
        // Covers the early returns and the skipped lines. It is dismissed once the list's copy
        // holds the value, which would otherwise be freed while still in the list.
        ScopeGuard freeValue([&] { ByteString_Free(&entry.value); });
        RETURN_IF_ERROR(ReadEntry(line.Terminated(), stream, entry));
        if (entry.kind == 0 && !separate) continue;
        if (entry.kind == 0) entry.kind = KeyFileKind_Separator;

        *end = Mem_New<KeyFileEntry>();
        if (!*end) return CertError_NoMemory;
        **end = entry;
        freeValue.Dismiss();
        end = &(*end)->next;
    }
    return std::ferror(stream) ? CertError_Io : 0;
}

// The search includes `start`, so the next match is found from the `next` of the last one. Kind
// has to match too, because blocks and attributes take their ids from separate tables.
KeyFileEntry* KeyFile_Find(KeyFileEntry* start, uint32_t kind, uint32_t id) {
    while (start && (start->kind != kind || start->id != id)) start = start->next;
    return start;
}

int KeyFile_Free(KeyFileEntry* list) {
    while (KeyFileEntry* entry = list) {
        list = entry->next;
        ByteString_Free(&entry->value);
        Mem_Delete(entry);
    }
    return 0;
}
