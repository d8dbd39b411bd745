#pragma once
// The Swedish word tables, each loaded from its embedded .tsv on first use.

#include "text/utf8.h"
#include "text/word_table.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::sv {

// Written abbreviations and symbols with their spoken forms (116 rows).
const WordTable& sv_abbreviations();
// Magnitude words ("miljon", "million" -> "miljon"; 88 rows) and their
// abbreviations ("md" -> "miljard"; 4 rows).
const WordTable& sv_magnitude_words();
const WordTable& sv_magnitude_abbreviations();
// Arithmetic signs and their words (8 rows).
const WordTable& sv_operators();
// Small and capital Greek letters with their names (24 rows each).
const WordTable& sv_greek_lower();
const WordTable& sv_greek_upper();

struct SvKeyedRow {
    CodePoints written;
    std::string spoken;
};
// Rows by their first character, each list in table order.
using SvRowsByFirstChar = std::unordered_map<char32_t, std::vector<SvKeyedRow>>;
// Division words before a Roman numeral read as a number (69 rows).
const SvRowsByFirstChar& sv_roman_context_words();
// Names before a Roman numeral read as an ordinal (79 rows).
const SvRowsByFirstChar& sv_regnal_names();

} // namespace tavro::normaliser::sv
