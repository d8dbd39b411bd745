#pragma once
// The Kannada word tables (tables/*.tsv), each read once on first use into
// the rows, maps and indexes the readers ask: look-ups by whole key answer
// as a first-row-wins scan of the table would.

#include "tables/text_tables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::kn {

struct KnRow {
    std::string written;
    std::string spoken;
};

// Tables looked up by a whole written form.
enum class KnTable : std::uint8_t {
    roman_cardinals,
    roman_ordinals,
    letter_words,
    symbol_words,
    subscript_digits,
    protocol_words,
    slash_fractions,
    per_units,
    power_words,
    minor_currencies,
    ordinals,
    symbol_kinds,
    abbreviations,
    count,
};
// The spoken column of the first row written as key.
std::optional<std::string_view> kn_tsv_lookup(KnTable table, std::string_view key);
// The rows of a table in file order.
const std::vector<KnRow>& kn_table_rows(KnTable table);

// The date and time maps: 0 month numbers, 1 month names, 2 eras, 3 hours,
// 4 minutes, 5 seconds.
enum class KnDateMap : std::uint8_t { month_numbers, month_names, eras, hours, minutes, seconds };
std::optional<std::string_view> kn_datetime_maps(KnDateMap map, std::string_view key);

// A clock part of one or two digits (Kannada digits read as ASCII).
std::optional<std::string_view> kn_lookup_clock_part(std::string_view digits, KnDateMap map);

std::optional<std::string_view> kn_ordinal_word(std::uint32_t n);

struct UnitEntry {
    std::string_view written;
    std::string_view spoken;
    bool compound;
    bool one_only;
};
// Units and rates by the last character of their written form: the units,
// the rates, then both again as read for the number one only.
const std::vector<UnitEntry>* kn_unit_index(char32_t last);
const std::vector<KnRow>& kn_unit_rows();
const std::vector<KnRow>& kn_compound_unit_rows();

struct ScaleWord {
    std::string_view written;
    std::string_view spoken;
};
using ScaleWords = std::vector<ScaleWord>;
// Scale words by their last character.
const ScaleWords* kn_quantity_index(char32_t last);
std::size_t kn_quantity_index_keys();

const std::vector<KnRow>& kn_currency_rows();
struct CurrencyEdges {
    std::vector<char32_t> first;
    std::vector<char32_t> last;
};
const CurrencyEdges& kn_currency_edges();
bool kn_in_chars(const std::vector<char32_t>& sorted, char32_t c);

const std::vector<KnRow>& kn_month_name_rows();
const std::vector<char32_t>& kn_month_first_chars();
const std::vector<char32_t>& kn_continuation_chars();

// The twenty words beside which a Roman numeral is a number, in the order
// they are tried.
const std::vector<std::string>& kn_roman_context_words();
bool kn_is_roman_context_word(std::string_view word);

const std::vector<std::string>& kn_card_words();
const std::vector<std::string>& kn_pin_words();
// The single words of the card and PIN keywords.
bool kn_card_pin_words(std::string_view word);
const std::vector<char32_t>& kn_card_pin_chars();

bool kn_abbreviation_has_space();

struct KnownWord {
    std::u32string word;
    bool needs_space;
};
// Words that may start a chunk for the other-forms reader, by first character.
const std::vector<KnownWord>* kn_known_word_index(char32_t first);

} // namespace tavro::normaliser::kn
