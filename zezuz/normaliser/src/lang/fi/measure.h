#pragma once
// The simplest Finnish measure: a whole number directly followed by a unit
// symbol, after at most one space ("5 km", "-3°C", "12kg").

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavro::normaliser::fi {

struct MeasureMatch {
    bool negative = false;
    std::string_view digits; // the whole number, without its sign
    std::uint32_t unit = 0;  // row of fi_unit_rows
};

std::optional<MeasureMatch> fi_parse_measure(std::string_view text);

} // namespace tavro::normaliser::fi
