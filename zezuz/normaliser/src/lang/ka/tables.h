#pragma once
// The Georgian word tables, each read once from its .tsv file under tables/
// and shared read-only afterwards.

#include "tables/text_tables.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ka {

// A written form and its words, in the order the rows are tried.
struct KaPair {
    std::string written;
    std::string words;
};

struct CaseEnding {
    std::string last_letter;
    std::string key;
    std::string replacement;
};

const std::vector<CaseEnding>& ka_case_endings(); // 40, by last letter, in order
const TextMap& ka_abbreviation_map();             // 39
const TextSet& ka_chapter_words();                // 43, and their capitalised forms
const TextSet& ka_century_words();                // 21, and their capitalised forms
const std::vector<std::string>& ka_ruler_name_rows(); // 72, as listed
const std::vector<KaPair>& ka_major_currencies(); // 54
const std::vector<KaPair>& ka_minor_currencies(); // 26
const std::vector<KaPair>& ka_lead_words();       // 9
const std::vector<KaPair>& ka_era_words();        // 13
const TextMap& ka_georgian_units();               // 25
const TextMap& ka_latin_units();                  // 114, case as written
const TextMap& ka_time_units();                   // 9
// Whether some unit of the three tables starts with the character, in
// either letter case.
bool ka_is_unit_first_char(char32_t c);
// The longest written unit in bytes over the three unit tables.
std::size_t ka_unit_key_max_len();
// Whether some currency key starts with the character (37 characters).
bool ka_is_currency_first_char(char32_t c);

// The currencies by key, for the test whether a span holds an amount.
struct CurrencyLookup {
    TextMap major;
    TextMap minor;
    std::vector<char32_t> major_first_chars; // sorted
    std::vector<char32_t> last_chars;        // of every key, sorted
    std::size_t longest_key = 0;             // bytes
};
const CurrencyLookup& ka_currency_lookup();

const TextMap& ka_month_numbers();                  // 21: "01".."12", "1".."9"
const std::vector<KaPair>& ka_month_names();        // 24, calendar order
const TextMap& ka_month_name_map();
// The words that may end a date's year and what they are spoken as.
struct YearWord {
    std::string written;
    std::string words;
    bool after_four_digit_year; // else after a number of 1-4 digits (an era)
};
const std::vector<YearWord>& ka_year_words();     // 13
const TextMap& ka_address_symbols();                // 13
const std::vector<KaPair>& ka_address_words();      // 12
const std::vector<KaPair>& ka_domain_endings();     // 21

} // namespace tavro::normaliser::ka
