#pragma once
// The Romanian word tables, read once from the embedded .tsv files in
// tables/ and read-only afterwards.

#include "lang/common/span_matcher.h"
#include "text/word_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tavro::normaliser::ro {

using Rows = std::vector<TsvRow>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

struct RoMeasureUnit {
    std::vector<std::string> forms;
    std::string singular;
    std::string plural;
    std::uint8_t gender = 0; // a RoNumberForm: 0, 2 or 4
};

struct RoCurrency {
    std::vector<std::string> forms;
    std::string singular;
    std::string plural;
    bool may_precede = false;
    std::uint8_t form = 0;
    bool is_signed = false;
};

// The written forms of a table by their last character, each with its row,
// in table order.
struct SuffixEntry {
    unsigned row;
    std::string_view form;
};
using SuffixIndex = std::unordered_map<char32_t, std::vector<SuffixEntry>>;

const std::vector<RoMeasureUnit>& ro_measure_units();
const SuffixIndex& ro_measure_unit_index();
const std::vector<RoCurrency>& ro_currency_table();
const SuffixIndex& ro_currency_suffix_index();

// 0 to 19 and the whole tens; empty for any other value.
std::string_view ro_cardinal_word(unsigned value);
// Ordinals with their article (1 to 19, 100, 1000): masculine, feminine.
std::pair<std::string_view, std::string_view> ro_ordinal_table_word(unsigned value);
// The unit closing a compound ordinal (1 to 9) and the whole tens (20 to 90).
std::string_view ro_ordinal_unit(unsigned digit, bool feminine);
std::string_view ro_ordinal_ten(unsigned value, bool feminine);

const std::vector<char32_t>& ro_punctuation_chars();
const std::unordered_set<std::u32string>& ro_context_words();
const std::unordered_set<std::u32string>& ro_tagger_abbreviations();
const std::unordered_map<std::string, std::string>& ro_abbreviation_table();
const std::vector<char32_t>& ro_unit_signs();
// The same characters as sets, for tests at every character.
const CharSet& ro_punctuation_set();
const CharSet& ro_unit_sign_set();
const CharSet& ro_vulgar_fraction_set();

// Month number (1 to 12) by its name or short form; 0 when neither.
unsigned ro_month_of(std::string_view lower_case_form);
std::string_view ro_month_name(unsigned month);
const Pairs& ro_era_suffixes();
const std::unordered_map<std::string, std::string>& ro_decades();
bool ro_is_decade_year(std::string_view year);

const Pairs& ro_title_prefixes();
const std::vector<std::string>& ro_ruler_names();
bool ro_is_domain_word(std::string_view word);
const Pairs& ro_url_prefixes();

// Named fractions: written form or character → words.
const std::unordered_map<std::string, std::string>& ro_named_fractions();
// The characters of the named fractions.
const std::vector<char32_t>& ro_vulgar_fractions();
struct Denominator {
    std::string_view singular;
    std::string_view plural;
};
const Denominator* ro_denominator(std::string_view written);

// The phrase of minutes with one of their own ("" for "00"), or none.
const std::string* ro_minute_phrase(std::string_view minutes);
const Pairs& ro_time_zones();

} // namespace tavro::normaliser::ro
