#pragma once
// The Greek word tables, built once from the embedded .tsv files, and the
// classifier's character sets and follow words derived from them.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavro::normaliser::el {

struct ElUnit {
    std::string written;
    std::string singular;
    std::string plural;
    bool feminine = false;
    bool masculine = false;
};

struct ElCurrency {
    std::string written;
    std::string singular;
    std::string plural;
    bool feminine = false;
};

struct ElCentCurrency {
    std::string written;
    std::string code; // "eur" or "usd"
    std::string singular;
    std::string plural;
    std::string minor_singular;
    std::string minor_plural;
};

// Unit entries filed under the last character of their written form, in
// row order and, within a row, in the order of its forms.
const std::unordered_map<char32_t, std::vector<ElUnit>>& el_unit_table();
const std::vector<ElCurrency>& el_currency_table();
const std::vector<ElCentCurrency>& el_cent_currency_table();
const std::vector<std::string>& el_month_genitive_table();

// The spoken words of a vulgar fraction written as one character ("½").
const std::string* el_vulgar_fraction_words(std::string_view written);

struct ElWrittenSpoken {
    std::string written;
    std::string spoken;
};
const std::vector<ElWrittenSpoken>& el_abbreviation_table();
const std::vector<ElWrittenSpoken>& el_title_table();
const std::vector<ElWrittenSpoken>& el_number_sign_table();
const std::vector<ElWrittenSpoken>& el_system_table();
const std::vector<std::string>& el_regnal_name_table();
const std::vector<ElWrittenSpoken>& el_division_table();
const std::vector<ElWrittenSpoken>& el_century_table();

struct ElRomanNumeral {
    std::string written;
    std::string ordinal;  // masculine
    std::string cardinal; // neuter
};
const std::vector<ElRomanNumeral>& el_roman_numeral_table();
// The value of a Greek alphabetic numeral's letters ("ΙΑ" 11); 0 for none.
unsigned el_greek_numeral_value(std::string_view letters);

struct ElEra {
    std::string suffix;
    std::string spoken;
};
const std::vector<ElEra>& el_era_table();

struct ElClassifierTables {
    std::unordered_set<char32_t> unit_last_chars; // with "%" and "‰"
    // First characters of the names, division and century words and Roman
    // numerals a numeral context starts with.
    std::unordered_set<char32_t> numeral_context_first_chars;
    // First characters of abbreviations, titles, number signs, system
    // names and the symbols "&", "©" and "§".
    std::unordered_set<char32_t> abbreviation_first_chars;
    // Words after which a span led by a letter beyond ASCII crosses a space.
    std::unordered_set<std::string> prefix_words;
    // First words after which a span led by anything but a number may hold
    // a reading across a space: the prefix words, titles, system names,
    // number signs, "©", "§" and the Roman numerals; and the currency forms
    // such a first word may begin with.
    std::unordered_set<std::string> crossing_first_words;
    std::vector<std::string> currency_forms;
    // Words a number may be followed by across a space, by first character.
    std::unordered_map<char32_t, std::vector<std::u32string>> follow_words;
};
const ElClassifierTables& el_classifier_tables();

} // namespace tavro::normaliser::el
