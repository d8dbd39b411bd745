#pragma once
// The units of measures and the words of addresses: units by their first
// character (longest written form first), the time units that follow the
// fraction words, the street words and the place names, and the tests of
// whether a text ends with one of them.

#include <span>
#include <string>
#include <vector>

namespace tavro::normaliser::ur {

struct UrUnit {
    std::u32string written;
    std::string spoken;
};
using UrUnitList = std::vector<const UrUnit*>;

// The 193 measure units (the table's "yr" row is read by the years
// reading instead), longest written form first.
const std::vector<UrUnit>& ur_measure_units();
// The measure units whose written form starts with c; none for no unit.
const UrUnitList* ur_unit_index_lookup(char32_t c);
// The same for the 20 time units that may follow "ڈیڑھ", "سوا" ….
const UrUnitList* ur_time_unit_lookup(char32_t c);
// Whether chars[0, end) ends with a measure or time unit, or "yr".
bool ur_ends_with_unit(std::span<const char32_t> chars, std::size_t end);

// Street words, longest first, by their first character.
const std::vector<std::u32string>* ur_street_words_at(char32_t c);
bool ur_ends_with_street_word(std::span<const char32_t> chars, std::size_t end);
bool ur_ends_with_place_name(std::span<const char32_t> chars, std::size_t end);
// The 7 provinces, then the 20 cities.
const std::vector<std::string>& ur_place_names();

} // namespace tavro::normaliser::ur
