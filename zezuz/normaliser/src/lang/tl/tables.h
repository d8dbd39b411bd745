#pragma once
// The Tagalog word tables, read once from the embedded .tsv files, and the
// character sets the tagger gates its steps with.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavro::normaliser::tl {

// Written form to spoken form; the first row of a key wins.
using WordMap = std::unordered_map<std::string, std::string>;
using WordPairs = std::vector<std::pair<std::string, std::string>>; // in file order

const WordMap& tl_whitelist();
const WordMap& tl_measure_units();
const WordMap& tl_rate_units();
const WordPairs& tl_quantity_words();
const WordPairs& tl_currencies();
const WordPairs& tl_domain_endings();
const WordMap& tl_address_symbols();
const WordMap& tl_time_zones();
const WordMap& tl_month_numbers();
// The month names, then the abbreviations for every key not yet there.
const WordMap& tl_month_names();
const WordMap& tl_month_abbreviations();
const std::vector<std::string>& tl_section_words();
const std::vector<std::string>& tl_regnal_names();
// The word of a numerator and denominator pair ("isa", "dalawa": "kalahati").
std::string_view tl_fraction_word(std::string_view numerator, std::string_view denominator);

// Whether a word, ASCII case aside, lets a span that starts with it cross
// the space after it.
bool tl_is_joining_word(std::string_view word);
// Whether a character begins a whitelist key or a number abbreviation.
bool tl_is_whitelist_initial(char32_t c);
// Whether a character ends a unit written after a number (or after "/").
bool tl_is_unit_end(char32_t c);
// Whether a character ends a quantity word ("k", "milyon", ...).
bool tl_is_quantity_end(char32_t c);
// Whether an ASCII character occurs in a quantity word.
bool tl_is_quantity_key_char(char32_t c);

} // namespace tavro::normaliser::tl
