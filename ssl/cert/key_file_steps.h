// The steps of KeyFile_Read. Each gives CertError_Syntax for text that is not what it reads.
#pragma once

#include <array>
#include <string_view>

#include "base/memory.h"
#include "ssl/cert/cert.h"

// One line of the stream without its line feed. A longer one comes in pieces, each as a line.
class KeyFileLine {
public:
    // False at the end of the stream, and when the stream fails.
    bool Read(std::FILE* stream);

    std::string_view Text() const { return {characters_.data(), length_}; }
    const char* Terminated() const { return characters_.data(); }

private:
    // The settings read the key file's certificates with a reader of their own, which may not
    // include this one (kLongestLine in framework/key_file.cpp): the two lengths change together.
    static constexpr size_t kMaxLength = 1021;

    Wiped<std::array<char, kMaxLength + 1>> characters_;
    size_t length_ = 0;
};

int KeyFile_ParseAttribute(const char* line, KeyFileEntry* entry);
int KeyFile_ParseBeginLine(const char* line, KeyFileEntry* entry);

// Reads the rest of the block that `beginLine` opens. The entry's kind stays unset when it opens
// none.
int KeyFile_ReadBlock(const char* beginLine, std::FILE* stream, KeyFileEntry* entry);

// Decodes the whole text of a block, with its first and last line, into a new owned string.
int KeyFile_DecodeArmour(const ByteString* text, ByteString* bytes);
