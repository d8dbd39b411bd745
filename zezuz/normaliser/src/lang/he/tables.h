#pragma once
// The Hebrew word tables, read once from the embedded .tsv files and
// read-only afterwards.

#include "text/word_table.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::he {

using Rows = std::vector<TsvRow>;

// Words by value: the ones 0-19 of either gender, tens by value / 10,
// hundreds by value / 100, whole thousands by value / 1000.
const std::vector<std::string>& he_ones(bool masculine);
const std::vector<std::string>& he_tens();
const std::vector<std::string>& he_hundreds();
const std::vector<std::string>& he_thousands();

const Rows& he_time_zone_rows();
const std::vector<std::string>& he_ordinal_words();          // 1-10 by value
const std::unordered_map<std::string, std::string>& he_definite_ordinals();
// Ordinals with the article by value (1-21), masculine or feminine.
const std::vector<std::string>& he_roman_ordinals(bool masculine);
const Rows& he_roman_word_rows(); // word, "section" or "ruler"
const std::vector<std::string>& he_letter_names(); // A to Z
// Fractions read by name: written form to name.
const std::unordered_map<std::string, std::string>& he_fraction_names();
// The whitelist: written form to its spoken forms in table order.
const std::unordered_map<std::string, std::vector<std::string>>& he_whitelist();
const Rows& he_whitelist_symbol_rows();
const Rows& he_number_word_rows();     // a word before a number, spoken
const Rows& he_whitelist_sign_rows();  // sign, plural, singular
const Rows& he_whitelist_operator_rows();
// The words that open a whitelist span that does not start with a digit:
// the written forms and the number words written in Hebrew letters.
const WordTable& he_whitelist_start_words();
// The words that open a Roman numeral span.
const WordTable& he_roman_context_words();
const Rows& he_serial_product_rows();
const Rows& he_month_form_rows();                    // written form, month number
const std::vector<std::string>& he_month_names();    // spoken with "ב", by number 1-12
const Rows& he_era_rows();                           // suffix, words, in their order
const Rows& he_decade_rows();                        // key, words, "any" or "s"
// The date words by first code point, in table order: the month forms, then
// the era suffixes but "לספירה הנוצרית".
const std::unordered_map<char32_t, std::vector<std::string>>& he_date_word_index();
// The words that open a date span that does not start with a digit: the
// decade head and the English month forms.
const WordTable& he_date_start_words();
const std::unordered_map<std::string, std::string>& he_electronic_words();
const Rows& he_electronic_ending_rows();    // ending, words, in their order
const Rows& he_electronic_separator_rows(); // character, words
const Rows& he_electronic_scheme_rows();    // scheme, words, in their order
const Rows& he_serial_power_rows();

struct HeUnit {
    std::string written;
    std::string spoken;
    std::string plural; // empty: none
    bool temperature = false;
};
const std::vector<HeUnit>& he_measure_units();
// Every prefix of a written unit, true where it is a whole unit.
const std::unordered_map<std::string, bool>& he_measure_unit_prefixes();

struct HeMainCurrency {
    std::vector<std::string> prefixes;
    std::vector<std::string> suffixes;
    std::string plural, singular, two, one; // empty for the yen
};
const std::vector<HeMainCurrency>& he_main_currencies();
struct HeOtherCurrency {
    std::string written;
    std::string name;
    bool precedes = false;
};
const std::vector<HeOtherCurrency>& he_other_currencies();
const Rows& he_dollar_variant_rows();
const Rows& he_money_per_unit_rows();
// Currency forms by their last code point, and every prefix of a currency form.
const std::unordered_map<char32_t, std::vector<std::string>>& he_money_ending_index();
const std::unordered_map<std::string, bool>& he_money_prefix_set();

} // namespace tavro::normaliser::he
