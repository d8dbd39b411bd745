#pragma once
// Pieces of the cardinal reader that the measure and money readers share.

#include "lang/ru/number.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavro::normaliser::ru {

// A number, or a number and a scale word after it ("5 тыс", "2млн.").
std::optional<std::pair<ParsedNumber, const UnitEntry*>> ru_read_number_with_scale(std::string_view text);
// Appends one code segment: as a number when asked and it is one of at
// most three digits, else character by character.
void ru_append_segment(std::string& out, std::string_view segment, bool as_number);

} // namespace tavro::normaliser::ru
