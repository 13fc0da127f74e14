// The percent escaping of names and values in a settings text, and of values in a link.
#pragma once

#include <string_view>

#include "framework/wiped_text.h"

// Letters, digits and "*+-./@_" stand for themselves; any other byte becomes "%XX".
WipedText UrlEscape(std::string_view text);

// The same, and "+" too, which a form decoder would read as a blank: a value in a link's query
// arrives as it was.
WipedText UrlEscapeQueryValue(std::string_view text);

// A "%" and the two characters after it become one byte. Everything else is copied, also "+" and a
// "%" that is too near the end.
WipedText UrlUnescape(std::string_view text);

// Hex digits of either case give their value; other characters give some byte, and no error.
char HexPairToByte(char high, char low);
