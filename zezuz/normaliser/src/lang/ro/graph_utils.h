#pragma once
// The Romanian number speller and the small text tests the Romanian readers
// share. Everything works on UTF-8 with byte positions; words are lower
// case and apart by single spaces.

#include "lang/common/minus_sign.h"
#include "lang/common/one_space.h"
#include "text/ascii_chars.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ro {

// How the words for one and two (and twelve) end a number, so that they
// agree with the noun after it. Any other value is read as masculine.
enum RoNumberForm : std::uint8_t {
    masculine = 0,
    masculine_one = 1,
    feminine = 2,
    feminine_one = 3,
    neuter = 4,
    neuter_one = 5,
};

// A reading of a text: its spoken words and a weight (only the differences
// between the weights of one text matter).
struct RoReading {
    std::string words;
    std::int64_t weight;
};
using RoReadings = std::vector<RoReading>;

// At most twelve digits, optionally grouped by thousands with " ", ",",
// "." or U+00A0; no leading zero but for "0" itself.
std::optional<std::uint64_t> ro_parse_grouped_number(std::string_view text);
void ro_words_below_thousand(unsigned n, std::uint8_t form, std::string& out);
std::optional<std::string> ro_number_words(std::string_view text, std::uint8_t form);
// A day of the month, one or two digits from 1 to 31; 1 is "întâi".
std::optional<std::string> ro_day_words(std::string_view text);
// ASCII letters and digits one word each: letters in lower case, digits
// by their unit word.
std::optional<std::string> ro_spell_chars(std::string_view text);
bool ro_is_romanian_letter(char32_t c);
bool ro_is_letter_word(std::string_view text);
// "Ş", "ş", "Ţ", "ţ" written with a comma below.
std::string ro_fix_comma_below(std::string_view text);
std::string_view ro_digit_word(unsigned digit);

// Small tests on UTF-8 text.
// Takes a leading "-" or minus sign off the text: "minus " for it, else
// nothing.
inline std::string_view ro_take_minus(std::string_view& text)
{
    const auto rest = after_minus(text);
    if (!rest)
        return {};
    text = *rest;
    return "minus ";
}
// The byte length of the range dash at a byte of the text ("-", "–", "—"
// and, with the minus sign, "−"), or 0.
std::size_t range_dash_at(std::string_view text, std::size_t at, bool minus_sign_too);
// Calls add(left, right) at every range dash of the text (a minus sign too),
// the two sides without one space next to the dash.
template <class Add>
void ro_each_range(std::string_view text, Add&& add)
{
    for (std::size_t at = 0; at < text.size(); ++at)
        if (const std::size_t dash = range_dash_at(text, at, true); dash != 0)
            add(drop_one_trailing_space(text.substr(0, at)), drop_one_leading_space(text.substr(at + dash)));
}

} // namespace tavro::normaliser::ro
