#pragma once
// Small character tests and scans that the English readers share. Reads past
// the sentence give the character 0, which no test accepts.

#include "lang/en/tagging_state.h"
#include "text/ascii_chars.h"
#include "text/word_table.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::en {

using Chars = std::span<const char32_t>;

// The character at i, or 0 at and past the end of the sentence.
inline char32_t peek(Chars chars, std::size_t i)
{
    return i < chars.size() ? chars[i] : 0;
}

inline std::uint32_t u32(std::size_t x)
{
    return static_cast<std::uint32_t>(x);
}

// Ordinal endings read over after a day or a denominator, in this order;
// any of them goes with any number there.
inline constexpr std::array<std::string_view, 8> ordinal_endings{"rd", "th", "st", "nd", "RD", "TH", "ST", "ND"};

// Whether some key of the table starts at pos. Inline, as readers ask it at
// nearly every position and most answers are read at the trie's root.
inline bool table_key_at(const WordTable& table, Chars chars, std::size_t pos)
{
    if (pos >= chars.size())
        return false;
    PrefixWalk walk = word_table_prefix_walk(table, chars, pos);
    return word_table_prefix_next(walk).has_value();
}
// Whether the form filter lets the form run (0 lets every form run).
bool form_allowed(std::uint8_t form);

// Whether the ASCII text s stands at pos. Inline, so that the length of a
// literal is known where it is asked.
inline bool text_at(Chars chars, std::size_t pos, std::string_view s)
{
    if (pos > chars.size() || chars.size() - pos < s.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (chars[pos + i] != static_cast<unsigned char>(s[i]))
            return false;
    return true;
}
std::size_t digit_run_end(Chars chars, std::size_t pos);
// The end of the run of ASCII digits and commas from pos, looked at for at
// most max_number_run characters. No number reading is that long (at most 15
// digits in groups, 32 characters for a fraction's part), so a longer run
// reads as nothing either way; the bound keeps "1,1,1,…" (every comma starts
// a word) from costing the square of its length.
inline constexpr std::size_t max_number_run = 64;
std::size_t number_run_end(Chars chars, std::size_t pos);
std::size_t skip_blanks(Chars chars, std::size_t pos);
// chars[from..to) as ASCII text; other characters become '?'.
std::string ascii_text(Chars chars, std::size_t from, std::size_t to);
// chars[from..to) as UTF-8.
std::string utf8_text(Chars chars, std::size_t from, std::size_t to);

// The end test of spans: the wanted end, then the sentence's end or an English boundary.
bool en_span_end_ok(Chars chars, std::size_t pos);

} // namespace tavro::normaliser::en
