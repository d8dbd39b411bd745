#pragma once
// Czech measures: counted units that agree with their number, compound
// units with a fixed phrase, degrees; signs and ranges.

#include "lang/cs/numbers.h"
#include "lang/cs/tables.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavro::normaliser::cs {

struct CountedUnit {
    const CsUnit* row;
    std::uint32_t count;
};

std::optional<ScoredReading> cs_measure_core(std::string_view text, bool prefer_decimal);
std::optional<ScoredReading> cs_measure_reading(std::string_view text, bool prefer_decimal_left, bool prefer_decimal);
std::vector<ScoredReading> cs_measure_alternatives(std::string_view token);
bool cs_may_be_measure(std::string_view token);
// "<1-6 digits> <unit>": the unit row and the count.
std::optional<CountedUnit> cs_counted_unit(std::string_view token);
// The words of a count before a unit ("jeden", "dvě", "dvacet dvě").
std::string cs_unit_count_words(std::uint32_t count, bool feminine);

// The number before a written form that ends text: without one space right
// before the form, unless the form is the whole text.
std::string_view number_before(std::string_view text, std::size_t form_size);
// 1 to 6 ASCII digits, no leading zero unless "0": its value.
std::optional<std::uint32_t> counted_number(std::string_view text);

} // namespace tavro::normaliser::cs
