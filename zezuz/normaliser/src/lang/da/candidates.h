#pragma once
// The Danish candidate core: every reading of one span text, recogniser by
// recogniser in a fixed order, each with its class and weight, ending with
// the text as written. A pure function of the text: the tagger runs it once
// to propose and once more to render the reading the lattice chose, which it
// finds again by its list position, class and weight.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::da {

enum class DaReadingClass : std::uint32_t {
    lexical = 0,
    roman = 1,
    clock = 2,
    date = 3,
    measure = 4,
    money = 5,
    fraction = 6,
    decimal = 7,
    ordinal = 8,
    telephone = 9,
    numeric = 10,
    electronic = 11,
    verbatim = 12,
};

struct DaReading {
    std::string text; // spoken words joined by single spaces, or the span as written
    double weight;    // a cost: lower wins
    DaReadingClass reading_class;
};

std::vector<DaReading> da_span_readings(std::string_view text);

// No reading of marks alone (no letter, digit or white space) but the marks
// as written holds more characters than this ("§§", "paragraffer"): the
// tagger offers a longer run of them as written without asking the readers.
inline constexpr std::size_t da_longest_mark_reading = 2;

} // namespace tavro::normaliser::da
