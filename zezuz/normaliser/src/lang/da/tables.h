#pragma once
// The Danish word tables (src/lang/da/tables/) and the look-ups built from
// them once, on first use: abbreviations, Roman numerals, regnal names,
// section words, units and currencies, and the word sets that decide
// whether a span may go on past a space.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavro::normaliser::da {

struct DaUnitRow {
    std::string key, singular, plural, gender; // gender "c" (en) or "n" (et)
};

struct DaCurrencyRow {
    std::string key, singular, plural, minor_singular, minor_plural; // minor forms may be empty
};

using TextMap = std::unordered_map<std::string, std::string>;
using TextSet = std::unordered_set<std::string>;

const TextMap& da_abbreviation_map();
const TextMap& da_roman_cardinal_map();
const TextMap& da_roman_ordinal_map();
// The regnal names and the section words (written, spoken), in table order.
const std::vector<std::string>& da_regnal_names();
const std::vector<std::pair<std::string, std::string>>& da_section_words();

const TextSet& da_span_lead_words();
// First words that let a span cross the space after them: those starting
// with a lead prefix ("nr.", "Klokken", "november") and the exact ones.
bool da_is_span_lead_prefix_or_exact(std::string_view word);
const TextSet& da_known_words();
const TextSet& da_known_word_prefixes();

// Unit rows by the last character of their key, in table order.
const std::unordered_map<char32_t, std::vector<DaUnitRow>>& da_units_by_last_char();
const std::unordered_map<std::string, DaUnitRow>& da_unit_map();
const std::vector<DaCurrencyRow>& da_currency_rows();
const std::unordered_map<std::string, DaCurrencyRow>& da_currency_map();
// Currency keys by their first character, in table order.
const std::unordered_map<char32_t, std::vector<std::string>>& da_currency_keys_by_first_char();

// The value of key in a map, or null.
const std::string* find_in(const TextMap& map, std::string_view key);

} // namespace tavro::normaliser::da
