/*
 * Reads a measure from left to right and accepts it only when everything after the digits is
 * exactly one known unit symbol.
 */
#include "lang/fi/measure.h"

#include "lang/common/last_code_point.h"
#include "lang/fi/number_words.h"
#include "lang/fi/tables.h"

namespace tavro::normaliser::fi {

std::optional<MeasureMatch> fi_parse_measure(std::string_view text)
{
    const Unsigned u = fi_strip_sign(text);
    std::size_t digits = 0;
    while (digits < u.rest.size() && is_ascii_digit(u.rest[digits]))
        ++digits;
    // The digit run must itself be a valid integer, so "05 km" fails, as does a run of thirteen
    // digits.
    if (digits == 0 || digits == u.rest.size() || !fi_parse_grouped_integer(u.rest.substr(0, digits)))
        return std::nullopt;
    std::string_view unit = u.rest.substr(digits);
    if (unit.starts_with(' '))
        unit.remove_prefix(1);
    if (unit.empty())
        return std::nullopt;
    // The last code point only narrows the rows to compare; the full symbol decides.
    for (std::uint32_t row : fi_units_ending_with(last_code_point(unit)))
        if (fi_unit_rows()[row].symbol == unit)
            return MeasureMatch{u.negative, u.rest.substr(0, digits), row};
    return std::nullopt;
}

} // namespace tavro::normaliser::fi
