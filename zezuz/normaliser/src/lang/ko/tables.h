#pragma once
// The Korean word tables, each built once on first use from its embedded
// .tsv and read-only afterwards.

#include "text/word_table.h"

#include <optional>
#include <span>

namespace tavro::normaliser::ko {

// Native numbers before a counter: 1 to 9, 10, 30 and 11 to 39 but 20 (38).
const WordTable& ko_native_numbers();
// Counter words after a native number (16 keys).
const WordTable& ko_counters();
// Weekday abbreviations and their spoken names (8).
const WordTable& ko_weekdays();
// Native hours 1 to 12 (12).
const WordTable& ko_native_hours();
// Day-part words, each spoken as written (7).
const WordTable& ko_day_part_words();
// Ordinals 0 to 39 read natively before 번째 (40).
const WordTable& ko_ordinal_numbers();
// Abbreviations and symbols read out in Korean (38).
const WordTable& ko_abbreviations();
// Currency symbols and codes to Korean names (22), and the names to
// themselves (22).
const WordTable& ko_currency_symbols();
const WordTable& ko_currency_words();
// The characters an address may hold besides letters and digits, and their
// spoken forms (11; the line of "#" is a comment to the loader).
const WordTable& ko_electronic_symbols();
// File endings a file name is recognised by (6).
const WordTable& ko_file_endings();
// Words that announce card digits, and what is said for them (11).
const WordTable& ko_card_words();
// Domain and file endings and their spoken forms (28 + 6).
const WordTable& ko_domain_words();
// Units of measure and their spoken forms (18).
const WordTable& ko_measure_units();

// The length of the shortest key of table that begins at pos, if any.
std::optional<std::size_t> ko_shortest_key_at(const WordTable& table, std::span<const char32_t> text, std::size_t pos);

} // namespace tavro::normaliser::ko
