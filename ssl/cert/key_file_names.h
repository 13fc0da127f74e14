// The labels of a key file's blocks and the names of its attributes. Letter case does not count.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// With its terminator.
using KeyFileName = std::array<char, 80>;

// A text that is empty or too long is CertError_Syntax.
int KeyFile_TakeName(std::string_view text, KeyFileName& name);

uint32_t KeyFile_LabelId(const KeyFileName& label);
uint32_t KeyFile_AttributeId(const KeyFileName& name);

// 0 for equal texts, else the difference of the first differing characters in ASCII upper case.
int Text_CompareNoCase(const char* a, const char* b);
int Text_CompareNoCaseN(const char* a, const char* b, uint32_t count);
