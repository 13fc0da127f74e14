// Base64 (RFC 4648). Blanks are skipped. Decoding ends with the text, after a padded group, or at a
// foreign character between two groups; one inside a group is CertError_Syntax.
#pragma once

#include "ssl/cert/cert.h"

// `count` holds the room in `output` on entry, and the bytes written on success.
int Base64_Decode(const char* text, uint8_t* output, uint32_t textLength, uint32_t* count);

// Gives a new owned string.
int Base64_DecodeText(const ByteString* text, ByteString* bytes);

// A character of the alphabet, or the pad.
bool Base64_IsSymbol(char character);
