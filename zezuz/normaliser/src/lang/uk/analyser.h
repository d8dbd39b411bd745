#pragma once
// The span analyser: every reading any class finds for the text of one
// span, in class order, each with its path weight and its class's group.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::uk {

struct SpanReading {
    std::string text; // the spoken words, apart by single spaces
    std::int32_t weight = 0;
    std::int32_t group = 0;
};

// The groups of readings, one for each class, in the analyser's order.
namespace analysed {
enum Group : std::int32_t {
    whitelist = 0,
    roman,
    electronic,
    telephone,
    date,
    time,
    money,
    measure,
    fraction,
    decimal,
    ordinal_ending,
    number,
    as_written,
};
} // namespace analysed

// The weight of a number-shaped reading is this and its rank.
inline constexpr std::int32_t uk_number_shape_weight = 110;

// The weight of the reading of a span as written.
inline constexpr std::int32_t uk_analysed_as_written_weight = 10000;

// The unit separator between the words of a sign and those of the rest.
inline constexpr char uk_reading_separator = '\x1F';

// Whether a text of ASCII digits and spaces alone, with this many spaces,
// has more groups than a telephone number: no class reads it (a grouped
// number has fewer groups still), and the analyser gives nothing.
bool uk_unread_digit_groups(bool digits_and_spaces, std::size_t spaces);

std::vector<SpanReading> uk_analyse_span(std::string_view text);
// How much lighter the readings of the rest after a leading "~" or "±"
// are, and how many groups up.
inline constexpr std::int32_t uk_sign_rest_lighter = 200;
inline constexpr std::int32_t uk_sign_rest_groups_up = 20;

// The same, and for a span led by "~" or "±" also the readings of the rest
// after the sign's word, 200 lighter and 20 groups up.
std::vector<SpanReading> uk_analyse_with_prefix(std::string_view text);

} // namespace tavro::normaliser::uk
