#pragma once
// The Tamil word tables and the lookup structures derived from them once on
// first use: abbreviations, currencies and their character indexes, units
// keyed by their last character, scale words, context words and the
// first-character indexes of the words that may start or follow a span.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavro::normaliser::ta {

struct CurrencyEntry {
    std::string written;
    std::string spoken;
    bool singular = false;
};

struct UnitEntry {
    std::string written;
    std::string spoken;
    bool singular = false;
    std::optional<std::string> per_word;
};

struct CurrencyCharIndex {
    std::unordered_map<char32_t, std::vector<std::uint32_t>> by_first;
    std::unordered_map<char32_t, std::vector<std::uint32_t>> by_last;
};

struct CurrencyKeyChars {
    std::unordered_set<char32_t> first;
    std::unordered_set<char32_t> last;
};

using PrefixIndex = std::unordered_map<char32_t, std::vector<std::string>>;

// The value of the first line whose key equals key byte for byte.
std::optional<std::string_view> ta_tsv_lookup(std::string_view table, std::string_view key);

const std::unordered_map<std::string, std::vector<std::string>>& ta_abbreviation_table();
bool ta_abbreviations_have_digit_key();
const std::vector<CurrencyEntry>& ta_currency_entries();
const CurrencyCharIndex& ta_currency_char_index();
const CurrencyKeyChars& ta_currency_key_chars();
const std::unordered_set<std::string>& ta_minor_currency_keys();
// The minor unit of a major currency name, from the first row naming it.
std::optional<std::string_view> ta_minor_currency(std::string_view major);
const std::unordered_map<char32_t, std::vector<UnitEntry>>& ta_unit_index();
const std::unordered_set<char32_t>& ta_quantity_last_chars();
const std::vector<std::string>& ta_quantity_words();
const std::vector<std::string>& ta_roman_context_words();
const std::vector<std::string>& ta_card_words();
const std::vector<std::string>& ta_code_words();
const PrefixIndex& ta_prefix_index();
const PrefixIndex& ta_prefix_index_with_units();
bool ta_is_short_phrase(std::string_view text);

std::string_view ta_roman_table();

} // namespace tavro::normaliser::ta
