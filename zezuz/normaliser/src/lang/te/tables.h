#pragma once
// The Telugu word tables, each read once from its embedded text, and the
// indexes the readers and the span proposer look keys up in.

#include "text/word_table.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavro::normaliser::te {

struct TePair {
    std::string written;
    std::string spoken;
};
using TePairs = std::vector<TePair>;
using TeMap = std::unordered_map<std::string, std::string>;
// Rows of a table listed under the first (or last) code point of their key.
using TeCharIndex = std::unordered_map<char32_t, std::vector<const TePair*>>;

TeCharIndex te_index_by_first_char(const TePairs& pairs);
TeCharIndex te_index_by_last_char(const TePairs& pairs);
const std::vector<const TePair*>* te_index_bucket(const TeCharIndex& index, char32_t c);

const TePairs& te_units_singular();
const TePairs& te_units_plural();
const TePairs& te_rate_units_singular();
const TePairs& te_rate_units_plural();
const TeMap& te_rate_unit_per_words();
const TePairs& te_currency_plural();
const TeMap& te_currency_singular();
const TeMap& te_currency_minor();
const TePairs& te_month_numbers();
const TePairs& te_month_names();
const TePairs& te_eras();
const TePairs& te_time_zones();
const TePairs& te_separator_kinds();
const TePairs& te_latin_letter_names();
const TeMap& te_roman_cardinals();
const TeMap& te_roman_ordinals();
const TeMap& whitelist_map();

} // namespace tavro::normaliser::te
