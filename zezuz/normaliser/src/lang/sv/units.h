#pragma once
// Reading a measure unit written after a number: the unit tables' exact and
// case-insensitive matches, the "per" forms written with a slash, and the
// test that tells a decimal point from a thousands point.

#include "lang/sv/text_chars.h"
#include "text/word_table.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tavro::normaliser::sv {

// One unit reading after a number. The unit is absent for a bare "/min";
// the per unit is always a singular name.
struct SvUnitMatch {
    std::optional<std::string> unit;
    std::optional<std::string> per_unit;
    std::size_t end = 0;
    std::int64_t weight = 0;
};

using SvUnitConsumer = std::function<void(const SvUnitMatch&)>;

// Every row of one unit table read at start: the exact keys by increasing
// length, then the keys matched case-insensitively in table order. The
// neuter flag chooses the "ett" table.
void sv_match_units(SvText text, std::size_t start, bool neuter,
                    const std::function<void(const WordTableEntry&, std::size_t)>& visit);

// Hands the unit alone, then with each "per" form that follows its end.
void sv_offer_unit_with_per(SvText text, const std::string& unit, std::size_t end, std::int64_t weight,
                            const SvUnitConsumer& consumer);

// Every unit reading after a number ending at number_end (in the plural
// unless the number is singular), across any run of white space, with the
// bare "per" forms a slash opens.
void sv_scan_units(SvText text, std::size_t number_end, bool neuter, bool singular, const SvUnitConsumer& consumer);

// Whether text[start, end) is digits, one point and digits, with other
// than three digits after the point ("1.5" but not the grouping "1.500").
bool sv_is_point_decimal(SvText text, std::size_t start, std::size_t end);

// The units field of a measure token: the unit, the per form, or both
// joined by "per", with no-break spaces around "per".
std::string sv_units_field(const SvUnitMatch& match);

} // namespace tavro::normaliser::sv
