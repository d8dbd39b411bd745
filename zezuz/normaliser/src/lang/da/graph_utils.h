#pragma once
// Danish number words: cardinals up to fifteen digits in either gender,
// digits and letters read one by one, digit groups, ordinals and the
// "et hundrede" form, and the small text helpers every Danish reader uses.

#include "lang/common/one_space.h"
#include "lang/common/spaces.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::da {

// Common gender ("en") or neuter ("et") for a number whose value is one.
enum class Gender : std::uint8_t { neuter, common };

// Appends the words of 0..999 without spaces around them.
void da_words_below_1000(std::string& buffer, unsigned n, Gender gender);
// Appends the words of 1 to 15 ASCII digits (no leading zero but "0");
// false, with the buffer untouched, for anything else.
bool da_cardinal_words(std::string& buffer, std::string_view digits, Gender gender);
std::optional<std::string> da_cardinal(std::string_view digits, Gender gender);

// Digits (ASCII or subscript) read one by one; none for an empty text.
std::optional<std::string> da_spell_digits(std::string_view text);
// Letters (ASCII and æøå) one by one in lower case; none for an empty text.
std::optional<std::string> da_spell_letters(std::string_view text);

// Cardinal words of a number grouped by "." or " " in threes, or ungrouped.
std::optional<std::string> da_cardinal_from_digits(std::string_view text, Gender gender);
// ASCII digits one by one ("" for the empty text).
std::optional<std::string> da_digit_words(std::string_view text);
// Two digits as a pair ("05" "nul fem", "45" "femogfyrre").
std::optional<std::string> da_digit_pair_words(std::string_view text);
// Two, three or four digits as a telephone group.
std::optional<std::string> da_digit_group_words(std::string_view text);
// Ordinal words of 1 to 999 999 written plainly.
std::optional<std::string> da_ordinal_from_digits(std::string_view text);
// "et hundrede", "et tusind": a 3- or 4-digit number starting with one.
std::optional<std::string> da_cardinal_with_et(std::string_view text);

// Text helpers over UTF-8 bytes, inline: the readers call them at every
// character of every span.
// A letter: ASCII, or a character above U+007F with the Alphabetic property.
bool is_da_letter(char32_t c);
bool has_letter(std::string_view text);
// One of "-", U+2013, U+2014 at byte i; its length in bytes, or 0.
inline std::size_t dash_at(std::string_view text, std::size_t i)
{
    if (text[i] == '-')
        return 1;
    return text[i] == '\xE2' && (text.substr(i, 3) == "\u2013" || text.substr(i, 3) == "\u2014") ? 3 : 0;
}
// Byte length of the UTF-8 character at i.
std::size_t char_length(std::string_view text, std::size_t i);

// Calls visit(left, right) for each dash after the text's first character,
// the left side without the spaces before the dash, the right without those
// after it, until visit returns true (a dash first in the text is a sign,
// never a range).
template <class Visit>
void for_each_dash_split(std::string_view text, Visit&& visit)
{
    for (std::size_t i = text.empty() ? 0 : char_length(text, 0); i < text.size(); i += char_length(text, i)) {
        const std::size_t dash = dash_at(text, i);
        if (dash != 0 && visit(trim_trailing_spaces(text.substr(0, i)), trim_leading_spaces(text.substr(i + dash))))
            return;
    }
}

// The same for a range of numbers, whose sides each hold a digit: only the
// dashes between the text's first digit and its last are tried, so that a
// run of dashes with no number in it is not split at every dash.
template <class Visit>
void for_each_number_dash_split(std::string_view text, Visit&& visit)
{
    const std::size_t first = text.find_first_of("0123456789");
    const std::size_t last = text.find_last_of("0123456789");
    if (first == std::string_view::npos)
        return;
    for (std::size_t i = first + 1; i < last; i += char_length(text, i)) {
        const std::size_t dash = dash_at(text, i);
        if (dash != 0 && visit(trim_trailing_spaces(text.substr(0, i)), trim_leading_spaces(text.substr(i + dash))))
            return;
    }
}

} // namespace tavro::normaliser::da
