#pragma once
// Georgian measures: a number (whole, grouped, a range or a decimal) and a
// unit after it ("5 კმ", "2.5kg", "10-20 მ", "3 წელი").

#include "lang/ka/context.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ka {

// The unit's words in lookup order (time periods first when asked, then
// Georgian script lowered, then Latin script as written), with a case
// ending after a hyphen joined on; no word twice.
std::vector<std::string> ka_unit_words(std::string_view unit, bool with_time_units);

// Every split of the span into a number and a known unit.
void ka_measure_readings(std::string_view span, const SpanPush& push);

} // namespace tavro::normaliser::ka
