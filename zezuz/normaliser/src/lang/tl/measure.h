#pragma once
// Tagalog measures: a number followed by a unit ("5 km", "2.5kg",
// "100 km/h"), proposed from the span text and rendered again from it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::tl {

// Whether a character may belong to the number of a span: digits, the
// letters of quantity words, spaces, signs, separators and fractions.
bool tl_is_number_char(char32_t c);

// Whether the span ends with a unit written after its number part (its
// first number_length bytes); without waive_space a unit that reads as a
// word of its own ("s", "A", "cd") needs a space before it.
bool tl_unit_follows(std::string_view span, std::size_t number_length, bool waive_space);

struct MeasureReading {
    std::string text; // empty: render builds it from the weight
    std::int64_t cost;
    std::int32_t weight;
};

// Reads digits and a unit written whole (weight 6) or after a quantity
// word ("5 km": five thousand metres, weight 4); readings with numbers of
// other shapes carry their text.
std::vector<MeasureReading> tl_measure_readings(std::string_view span, std::size_t number_length);

// The token text of a digits-and-unit reading; none when the span has none.
std::optional<std::string> tl_measure_text(std::string_view span, std::int32_t weight);

} // namespace tavro::normaliser::tl
