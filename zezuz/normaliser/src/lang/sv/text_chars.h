#pragma once
// The character tests and small text steps every Swedish reader shares.

#include "text/ascii_chars.h"
#include "lang/common/span_white.h"

#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::sv {

using SvText = std::span<const char32_t>;

// An ASCII letter or one of "ÄÅÉÖÜäåéöü".
inline bool sv_is_swedish_letter(char32_t c)
{
    return is_ascii_letter(c) || std::u32string_view(U"ÄÅÉÖÜäåéöü").find(c) != std::u32string_view::npos;
}

// "-", U+2013 or U+2014.
inline bool sv_is_dash(char32_t c)
{
    return c == U'-' || c == U'\u2013' || c == U'\u2014';
}

// The character at i, or 0 past the end.
inline char32_t sv_char_at(SvText text, std::size_t i)
{
    return i < text.size() ? text[i] : 0;
}

inline std::size_t sv_skip_blanks(SvText text, std::size_t i)
{
    while (i < text.size() && is_span_white(text[i]))
        ++i;
    return i;
}

// Whether the text holds the word at pos.
inline bool sv_text_at(SvText text, std::size_t pos, std::u32string_view word)
{
    return pos + word.size() <= text.size() && std::u32string_view(text.data() + pos, word.size()) == word;
}

} // namespace tavro::normaliser::sv
