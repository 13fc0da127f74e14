// Storing a text as it is: in a record's fixed field, or in a heap block of its own.
#pragma once

#include <span>
#include <string_view>

// Stores as much of `text` as fits before a terminator. False when it had to be cut.
bool Field_Store(std::span<char> field, std::string_view text);

// Stores the text as it is, when it fits: otherwise the field is left empty, and the result is
// GatewayCode_Truncated. Cut or cleaned, a path would name another file.
int Field_CopyWhole(char* field, const char* source, size_t fieldSize);

// A zero-terminated copy for Mem_Free, or null when memory is out.
char* Field_Duplicate(std::string_view text);

// Takes the part before the next ':' off `text`, and that ':' with it; all of it when there is
// none.
std::string_view Field_TakePart(std::string_view& text);
