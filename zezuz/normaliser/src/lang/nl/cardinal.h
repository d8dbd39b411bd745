#pragma once
// Dutch cardinal number words: the one canonical reading of a number, the
// list of its other wordings with their penalties ("vijftienhonderd" or
// "duizendvijfhonderd"), and the penalties alone, element for element,
// which the tagger weighs its candidates by without writing the words.

#include "lang/nl/reading.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::nl {

// Appends the words of 0..999 ("honderdeen", "tweehonderdtweeëntwintig").
void nl_append_below_1000(unsigned value, std::string& out);
std::string nl_spell_below_1000(unsigned value);
// "tweeduizend een", "duizendeen"; 0..999,999.
std::string nl_spell_below_million(std::uint32_t value);

// 1 to 12 ASCII digits, no leading zero but "0" itself; "een miljoen een".
std::optional<std::string> nl_spell_cardinal(std::string_view digits);
// 1100..1999 as hundreds: "negentienhonderdvijfentachtig".
std::optional<std::string> nl_spell_year_hundreds(std::string_view digits);

// The readings of at most `most_bytes` (3 or 6) digits, an optional "+"
// before them.
Readings nl_small_cardinal_readings(std::string_view text, std::size_t most_bytes);
// Every reading of up to 12 digits, at most four.
Readings nl_cardinal_readings(std::string_view digits);

struct CardinalPenalties {
    std::array<double, 8> values{};
    std::size_t count = 0;
};
// The penalties of nl_cardinal_readings of the value's digits, in order.
CardinalPenalties nl_cardinal_penalties(std::uint64_t value);

} // namespace tavro::normaliser::nl
