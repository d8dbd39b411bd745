#pragma once
// The Finnish word tables, each read once from its .tsv file under tables/
// and shared read-only afterwards, with the indexes the readers look rows
// up by.

#include "text/word_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::fi {

struct FiUnit {
    std::string symbol;
    std::string singular;  // after exactly one
    std::string partitive; // after any other number
};

struct FiCurrency {
    std::string symbol;
    std::string major_singular;
    std::string major_partitive;
    std::string minor_singular;
    std::string minor_partitive;
};

// A written form and its words, in the order the rows are tried.
struct FiPair {
    std::string written;
    std::string words;
};

const std::vector<FiUnit>& fi_unit_rows();         // 68
const std::vector<FiCurrency>& fi_currency_rows(); // 49

// The rows whose symbol ends with (units) or starts or ends with
// (currencies) a character, ascending.
const std::vector<std::uint32_t>& fi_units_ending_with(char32_t last);
const std::vector<std::uint32_t>& fi_currencies_starting_with(char32_t first);
const std::vector<std::uint32_t>& fi_currencies_ending_with(char32_t last);
// Whether some currency symbol starts with the character.
bool fi_is_currency_first_char(char32_t c);

const std::vector<FiPair>& fi_fraction_words();     // 35
const std::vector<FiPair>& fi_time_suffixes();      // 18; the first ten are the clock markers
const std::vector<FiPair>& fi_per_unit_suffixes();  // 10
const std::vector<FiPair>& fi_era_suffixes();       // 16
const std::vector<FiPair>& fi_code_words();         // 20
const std::vector<FiPair>& fi_quantity_suffixes();  // 8
const std::vector<FiPair>& fi_operator_words();     // 11
const std::vector<FiPair>& fi_approximate_units();  // 5
const std::vector<FiPair>& fi_address_symbols();    // 12
const std::vector<FiPair>& fi_address_prefixes();   // 3
const std::vector<FiPair>& fi_range_currencies();   // 4
const std::vector<FiPair>& fi_roman_phrases();      // 3
inline constexpr std::size_t fi_clock_marker_count = 10;

// A number (or digit) written with a case ending: number, ending, words.
struct FiCaseForm {
    std::string number;
    std::string ending;
    std::string words;
};
const std::vector<FiCaseForm>& fi_case_forms();            // 13
const std::vector<FiCaseForm>& fi_ordinal_case_endings();  // 26

struct FiPrefix {
    std::string written;
    std::string words;
    bool space_may_follow;
};
const std::vector<FiPrefix>& fi_prefix_words(); // 15

struct FiMonth {
    std::string stem;
    std::string nominative;
    std::string partitive;
};
const std::vector<FiMonth>& fi_months(); // 12

struct FiNumeral {
    std::string written;
    std::uint32_t value;
    std::string adessive; // century numerals only
};
const std::vector<FiNumeral>& fi_name_numerals();    // I to XVI
const std::vector<FiNumeral>& fi_century_numerals(); // X to XXI

const std::vector<std::string>& fi_digit_words();          // 0 to 9
const std::vector<std::string>& fi_ordinal_words();        // 1 to 19 (index 0 empty)
const std::vector<std::string>& fi_tens_ordinal_words();   // 20 to 90 (index 0 is 20)
const std::vector<std::string>& fi_ordinal_context_words(); // 17
const std::vector<std::string>& fi_regnal_names();         // 16
const std::vector<std::string>& fi_chapter_words();        // 10
const std::vector<std::string>& fi_century_words();        // 4


// The words of the first pair whose written form equals the text.
std::optional<std::string_view> fi_pair_words(const std::vector<FiPair>& pairs, std::string_view written);
bool fi_contains(const std::vector<std::string>& words, std::string_view word);

} // namespace tavro::normaliser::fi
