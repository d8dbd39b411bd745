#pragma once
// Ukrainian number words: cardinals in two genders and two cases, digit
// groups, ordinals in seven forms, and the small text tests every reader
// of a number shares.

#include "text/ascii_chars.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::uk {

enum class Gender : std::uint8_t { masculine, feminine };
enum class Case : std::uint8_t { nominative, genitive };

// Whether text starts or ends with sign, the edge byte compared first: the
// readers try every sign of their tables at every span end, and nearly all
// differ there.
inline bool uk_starts_with(std::string_view text, std::string_view sign)
{
    return sign.empty() || (!text.empty() && text.front() == sign.front() && text.starts_with(sign));
}
inline bool uk_ends_with(std::string_view text, std::string_view sign)
{
    return sign.empty() || (!text.empty() && text.back() == sign.back() && text.ends_with(sign));
}
// Takes a leading "-" or "−" (U+2212) off the text; whether there was one.
bool uk_take_minus(std::string_view& text);

// The words before a number led by "~" or "±" (and one space) and then a
// minus sign: "приблизно мінус ", with the rank of such a reading (-10
// after "~" or "±", else 10) and the rest of the text.
struct NumberLead {
    std::string words;
    std::int32_t rank = 10;
    std::string_view rest;
};
NumberLead uk_number_lead(std::string_view text);

// 0 (after 1), 1 (after 2 to 4) or 2 (otherwise) by the last two
// characters of a number as written.
int uk_count_form(std::string_view number);
// Whether a number as written ends in one (1, 21, never 11).
bool uk_ends_in_one(std::string_view number);

// Whether the thread only proposes spans (ReadingMode::propose_only): then
// the number words below decide exactly as when writing but give the
// digits themselves, never empty where the words are not, as a proposal
// keeps only whether a reading has words.
bool uk_words_unwanted();

// 1 to 15 ASCII digits without a leading zero ("0" itself allowed).
std::optional<std::string> uk_cardinal_words(std::string_view digits, Gender gender = Gender::masculine,
                                             Case grammatical_case = Case::nominative);
// Digits, or groups of three apart by spaces, no-break spaces or points.
std::optional<std::string> uk_grouped_cardinal_words(std::string_view text, Gender gender = Gender::masculine,
                                                     Case grammatical_case = Case::nominative);
// The feminine nominative words of 0 to 99.
std::optional<std::string> uk_feminine_cardinal_words(unsigned value);
// Each digit named alone, apart by spaces (the digits while proposing).
std::string uk_digit_names(std::string_view digits);

struct RankedText {
    std::string text;
    std::int32_t rank = 0;
};
// A whole written integer with an optional "~" or "±" and minus sign.
std::optional<RankedText> uk_cardinal_reading(std::string_view text);

// 1 to 5999 as an ordinal in form 0 (masculine) to 6 (plural genitive).
std::optional<std::string> uk_ordinal_words(std::string_view digits, int form);
// A day of the month, 1 to 31 (also 01 to 09), as a neuter ordinal.
std::optional<std::string> uk_day_ordinal(std::string_view text);
// A month number 1 to 12 in one or two digits as its genitive name.
std::optional<std::string> uk_month_genitive(std::string_view text);

} // namespace tavro::normaliser::uk
