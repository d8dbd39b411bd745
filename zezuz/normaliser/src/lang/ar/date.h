#pragma once
// Dates written with digits: day-month-year and year-month-day with one
// separator, years with an era sign or abbreviation ("1999م", "1441 هـ",
// "500 BC") and decades ("1920s", "'90s").

#include "lang/ar/module.h"
#include "tag/token_text.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::normaliser::ar {

extern const ArModule date_module;

// Written decades and their spoken phrases, in the order they are tried
// (124 entries).
using DecadeTable = std::vector<std::pair<std::u32string, std::string>>;
const DecadeTable& ar_decade_table();

// [text] alone, or optional day, optional month, year, optional era.
std::optional<std::string> ar_date_verbalize(const FieldList& fields);

} // namespace tavro::normaliser::ar
