#pragma once
// Quantities with a unit: a number or a range of two and a unit after it
// ("5 كم", "10-20 km/h"), a unit before a number ("٪ 50"), a number with
// "x" ("4x") and a number joined by a hyphen to Latin letters ("5-kg",
// "iPhone-15").

#include "lang/ar/module.h"
#include "tag/token_text.h"
#include "text/word_table.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ar {

extern const ArModule measure_module;

// Every base unit, and every unit followed by "/", by "/" and a second
// unit, or by a second unit and "/" (42,340 entries); spoken forms join
// their words with U+00A0. Built at the first measure.
const WordTable& ar_measure_unit_table();

// A nested cardinal or decimal and its units, then only flags: the number
// and the units.
std::optional<std::string> ar_verbalize_measure(const FieldList& fields);

// A whole number's words and the unit it counts, agreed: three to ten count
// the unit's plural, and the number takes the gender its noun wants
// ("ثلاث درجات مئوية", "خمس وعشرون درجة", "ثلاثة كيلوغرامات").
std::string ar_counted_measure(std::string_view integer, std::string_view units);

} // namespace tavro::normaliser::ar
