#pragma once
// Turkish number words: grouped digit strings, cardinals, digits one by
// one and ordinals, and the small text tests every class shares.

#include "lang/common/one_space.h"
#include "text/ascii_chars.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::tr {

// Up to 15 digits in groups of three apart by " ", "." or U+202F.
struct GroupedDigits {
    std::array<std::uint8_t, 15> digits{};
    std::size_t count = 0;
};
std::optional<GroupedDigits> tr_parse_grouped_digits(std::string_view text);
// Whether the text is a cardinal (parses), without building anything.
bool tr_is_cardinal(std::string_view text);

// Appends the cardinal words, the separator before every word but the
// first of this call; false and out unchanged when the text does not parse.
bool tr_spell_cardinal(std::string_view text, std::string_view separator, std::string& out);
std::optional<std::string> tr_cardinal_words(std::string_view text);
std::string tr_cardinal_words_of(std::uint64_t value);
// The digit words of an all-digit text, apart by spaces.
std::optional<std::string> tr_spell_digits(std::string_view text);
// The ordinal words of a cardinal text.
std::optional<std::string> tr_spell_ordinal(std::string_view text);

// The text without a leading "-" or U+2212; whether one was there.
bool strip_minus(std::string_view& text);
// The value of 1 to max_digits ASCII digits, else none.
std::optional<unsigned> small_number(std::string_view text, std::size_t max_digits);
// The word of a digit 0-9.
std::string_view tr_digit_word(unsigned digit);
// The cardinal words of a text already known to be a cardinal.
inline std::string words(std::string_view cardinal) { return *tr_cardinal_words(cardinal); }
// "~" or "±" before a number.
inline bool is_sign(char32_t c) { return c == U'~' || c == U'±'; }

// Calls split(left, right) at every "-", "–" or "—" of the text, from left
// to right: the text before it without one space at its end, and the text
// after it without one space at its start.
template <class Split>
void for_each_dash(std::string_view text, Split&& split)
{
    static constexpr std::array<std::string_view, 3> dashes{"-", "\u2013", "\u2014"};
    for (std::size_t i = text.find_first_of("-\xE2"); i != std::string_view::npos; i = text.find_first_of("-\xE2", i + 1))
        for (const std::string_view dash : dashes)
            if (text.substr(i, dash.size()) == dash)
                split(drop_one_trailing_space(text.substr(0, i)), drop_one_leading_space(text.substr(i + dash.size())));
}

} // namespace tavro::normaliser::tr
