#pragma once
// The Thai span scan's character classes.

#include "lang/common/holds_at.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tavro::normaliser::th {

// ASCII punctuation and the Thai signs ฯ ๆ ๏ ๚ ๛.
bool is_th_punct(char32_t c);
// What ends a plain run: digits, whitespace, the double quote, § © ® ™ and
// punctuation.
bool is_th_break(char32_t c);
bool is_minus(char32_t c);
bool is_dash(char32_t c);
// Whether the scan from pos reads written forms (not a plain run): a
// digit, a sign, an ASCII character, a currency sign or a start word.
bool starts_span_scan(std::span<const char32_t> chars, std::size_t pos);

} // namespace tavro::normaliser::th
