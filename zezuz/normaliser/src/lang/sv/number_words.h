#pragma once
// The Swedish number vocabulary: cardinal words written together
// ("tvåtusen trehundrafyrtiofem"), ordinal words, digit-by-digit words, and
// the reading of a run of digits that the number readers share.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::sv {

// At most this many significant digits: eight groups of three, up to
// "triljard".
inline constexpr std::size_t sv_most_digits = 24;

// The words of 0..9 ("noll" ... "nio").
std::string_view sv_digit_word(unsigned digit);

// n in 0..99; with en, a final one is "en" instead of "ett".
void sv_spell_below_100(std::string& out, unsigned n, bool en);
// n in 0..1999, nothing for 0; 100..199 is "hundra", never "etthundra".
void sv_spell_below_2000(std::string& out, unsigned n, bool en);
// The cardinal words of a digit string (trimmed); false and nothing written
// when it is empty, holds anything but digits or has more than 24
// significant digits. en_units: a final one is "en"; en_million: a group of
// one from the millions up is "en miljon" rather than "miljon".
bool sv_spell_digits(std::string& out, std::string_view text, bool en_units, bool en_million);
std::optional<std::string> sv_cardinal_words(std::string_view text);
// Ordinal words; none where a group above the units is 2..99 ("2000").
std::optional<std::string> sv_ordinal_words(std::string_view text);
// Whether sv_ordinal_words reads these digits (1..24 of them).
bool sv_ordinal_groups_ok(std::string_view digits);
// Each digit as its word, one blank between characters ("noll noll sju").
std::string sv_read_digits(std::string_view text);
// Digits after a decimal separator: one to three as a number unless they
// start with "0", else one by one.
std::string sv_fraction_digit_words(std::string_view digits);
// "halv" -> "halva", "kvart" -> "kvartar", "...del" -> "...delar".
std::string sv_denominator_plural(std::string_view word);

// One reading of a run of digits at [start, end): group separators inside
// are skipped. weight: -1000 for every group from the millions up equal to 1.
struct SvCardinalMatch {
    std::size_t start = 0;
    std::size_t end = 0;
    std::int64_t weight = 0;
    bool en_units = false;
    bool en_million = false;
};
// The ASCII digits of a span of characters, in order.
std::string sv_ascii_digits(std::span<const char32_t> chars);
// -1000 for every group from the millions up whose value is exactly 1.
std::int64_t sv_ones_weight(std::string_view digits);
void sv_cardinal_match_words(std::span<const char32_t> chars, const SvCardinalMatch& match, std::string& out);

} // namespace tavro::normaliser::sv
