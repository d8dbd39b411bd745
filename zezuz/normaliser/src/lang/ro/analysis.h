#pragma once
// Every Romanian reading of one span text, in a fixed order: the tagger
// numbers them in its ranks while proposing (without texts) and takes the
// chosen one again when it writes the span (with texts).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ro {

enum RoReadingClass : std::uint8_t {
    class_abbreviation = 0,
    class_roman = 1,
    class_date = 2,
    class_time = 3,
    class_electronic = 4,
    class_telephone = 5,
    class_money = 6,
    class_money_range = 7,
    class_measure = 8,
    class_decimal = 9,
    class_fraction = 10,
    class_ordinal = 11,
    class_cardinal = 12,
    class_as_written = 13,
};

// A rank is the class times this, plus the reading's number.
inline constexpr std::int32_t class_rank_step = 10000;
inline constexpr std::int64_t as_written_weight = 100000000;
// No abbreviation of the table is longer, in bytes.
inline constexpr std::size_t ro_longest_abbreviation = 5;
// The weights of the classes the tagger also proposes without reading a span.
inline constexpr std::int64_t time_weight = 1040000;
inline constexpr std::int64_t electronic_weight = 1050000;
inline constexpr std::int64_t telephone_weight = 1050000;
inline constexpr std::int64_t money_weight = 1060000;
inline constexpr std::int64_t measure_weight = 1070000;

struct RoSpanReading {
    std::int64_t weight;
    RoReadingClass reading_class;
    std::string text; // complete token text, empty without build_text
};

std::vector<RoSpanReading> ro_analyse_span(std::string_view text, bool build_text);

} // namespace tavro::normaliser::ro
