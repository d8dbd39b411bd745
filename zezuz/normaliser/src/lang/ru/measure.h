#pragma once
// Pieces of the measure reader the money reader shares.

#include "lang/ru/units.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ru {

// The weight of a reading whose number weighs number_weight: the base
// added in the lattice's units.
std::int64_t ru_number_reading_weight(std::int64_t number_weight, double base);
// The cardinal words of n with the unit's noun in the form n asks for.
std::string ru_count_with_unit(std::uint64_t n, const UnitEntry& unit);
// Whether a text is an approximate-quantity word and the rest after it:
// "~" (read "около") or one of the words at the start of a Russian text.
struct ApproxWord {
    std::string_view word;
    std::string_view rest;
};
std::optional<ApproxWord> ru_approx_word(std::string_view text);
// One to four digits, the first of them 1 to 9.
bool ru_short_number(std::string_view text);

// The characters a reading of numbers holds only so many of: any but
// zeros, the group separators "." and (no-break) space, and Russian letters
// (of approximate-quantity words, scale words and words glued to a number,
// as long as they like).
bool ru_is_counted_in_numbers(char32_t c);
// A measure or money reading holds at most 24 such (two numbers of twelve
// digits, or a decimal's eighteen), those of four keys (unit, currency,
// scale word or letter, rate) and four signs and marks: a span holding
// more is read by neither reader, nor is any span it starts.
std::size_t ru_most_counted_in_measures();

} // namespace tavro::normaliser::ru
