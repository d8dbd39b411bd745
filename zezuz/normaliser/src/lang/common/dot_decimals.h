#pragma once
// A decimal written with a full stop in a language that writes a comma
// ("3.50 €", "2.5 %", "-42.1 Grad", as many texts and other countries
// write them) is written again with the language's comma before tagging,
// where its sign or the unit after it says it is a decimal: no date,
// ordinal or clock reader takes "3.50" then. Two groups whose last has
// three digits ("1.500 km") stay the thousands they are.

#include "text/utf8.h"
#include "text/word_table.h"

#include <optional>
#include <span>

namespace tavro::normaliser {

// Whether a key of table is written at pos and ends where no letter or
// digit follows ("km" in "3.5 km", not in "3.5 kmh").
bool table_key_at(const WordTable& table, std::span<const char32_t> chars, std::size_t pos);

// The text with each such decimal written with a comma: one or more digits,
// a full stop and digits (not three), led by a minus sign or followed, right
// after or one space after, by "%", "‰", "°", a currency sign or what
// unit_at says is a unit of the language, but for a clock time's minutes
// before "h" ("6.30 h"). None when there is none.
std::optional<CodePoints> rewrite_dot_decimals(std::span<const char32_t> chars,
                                               bool (*unit_at)(std::span<const char32_t> chars, std::size_t pos));

} // namespace tavro::normaliser
