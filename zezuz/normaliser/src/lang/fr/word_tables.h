#pragma once
// The French word tables, each built once from its embedded .tsv file.

#include "lang/common/code_points.h"
#include "text/word_table.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser::fr {


// "million" … "trillions", each spoken as written; read as prefixes.
const WordTable& fr_scale_words();
// "1" → "janvier" … "12" → "décembre".
const WordTable& fr_month_names();
// Slot n holds the name of month n; slot 0 stays empty.
const std::array<std::optional<std::string>, 13>& fr_month_by_number();
// The spoken month names in row order, as code points.
const std::vector<std::u32string>& fr_month_name_chars();
// "20s" → "twenties" … "90s" → "nineties".
const WordTable& fr_decade_names();
// Written ordinal endings ("e", "ème", "°", "er", "ère", "es") and the ending
// they speak.
const WordTable& fr_ordinal_suffixes();
// Fixed written forms (titles, eras, honorifics, "%") and their words.
const std::vector<TsvRow>& fr_abbreviation_pairs();
const WordTable& fr_abbreviations();
// The first character of every key, in row order.
const std::vector<char32_t>& fr_abbreviation_first_chars();
// Cardinal endings whose ordinal is irregular.
const WordTable& fr_ordinal_irregulars();
// Ordinals that a fraction says with its own word ("quart", "demi").
const WordTable& fr_fraction_denominators();

} // namespace tavro::normaliser::fr
