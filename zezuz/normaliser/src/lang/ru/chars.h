#pragma once
// Character tests and small UTF-8 helpers the Russian readers share: the
// Russian alphabet, ASCII letters and digits, Unicode whitespace, the word
// test of the tagger, and the first or last character of a text.

#include "lang/common/number_signs.h"
#include "lang/common/unicode_white_space.h"
#include "text/ascii_chars.h"

#include <string>
#include <string_view>

namespace tavro::normaliser::ru {

inline bool is_cyrillic(char32_t c) { return (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451; }
inline char32_t ascii_lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }
// An ASCII letter or digit, or from U+0080 on an Alphabetic or Numeric one:

// The byte length of the first character.
std::size_t first_char_size(std::string_view text);
bool all_cyrillic(std::string_view text);
bool contains_cyrillic(std::string_view text);
// The text with its first character in capitals (Russian and ASCII letters;
// others stay), or wholly in capitals.
std::string capitalize_first(std::string_view text);
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

} // namespace tavro::normaliser::ru
