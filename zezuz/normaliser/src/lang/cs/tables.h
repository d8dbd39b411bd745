#pragma once
// The Czech word tables (src/lang/cs/tables/), each read once on first use.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavro::normaliser::cs {

using WordPairs = std::vector<std::pair<std::string, std::string>>;
using WordSet = std::unordered_set<std::string>;

struct CsUnit {
    std::vector<std::string> written;
    std::string one, few, many;
    bool feminine;
};

struct CsCompoundUnit {
    std::vector<std::string> written;
    std::string phrase;
};

struct CsCurrency {
    std::vector<std::string> written;
    std::string one, few, many;
    char gender; // 'm', 'f' or 'n'
    bool has_minor_unit;
};

struct MoneyShorthand {
    std::string prefix, suffix, spoken;
};

struct PerUnitPrice {
    std::string suffix, phrase;
    std::size_t currency_row;
};

struct MinorUnitVariant {
    bool haler; // else cent
    std::string from, to;
};

// Words indexed by their value; an index without a row holds "".
const std::vector<std::string>& cs_unit_words();     // 0-9
const std::vector<std::string>& cs_teen_words();     // 10-19, by value - 10
const std::vector<std::string>& cs_tens_words();     // by tens digit, 2-9
const std::vector<std::string>& cs_hundreds_words(); // by hundreds digit, 1-9
// Scale phrases: thousand, million, milliard; columns 1, 2, 3, 4, other.
const std::array<std::array<std::string, 5>, 3>& cs_scale_forms();
const std::vector<std::string>& cs_billion_words(); // by multiple, 1-9
const std::vector<std::string>& cs_day_ordinals();   // 1-31
const std::vector<std::string>& cs_month_genitives(); // 1-12
const std::unordered_map<std::string, unsigned>& cs_month_forms();
const WordPairs& cs_eras();
const WordPairs& cs_day_half_suffixes();
const WordPairs& cs_time_zones();
const WordPairs& cs_address_symbols();
const WordPairs& cs_address_prefixes();
const WordPairs& cs_domain_endings();
const WordPairs& cs_code_words();
const WordSet& cs_product_names();
const WordPairs& cs_power_words();
const WordPairs& cs_decades();
const WordPairs& cs_fractions();
const std::unordered_map<std::uint64_t, std::string>& cs_ordinal_table();
const std::unordered_map<std::string, unsigned>& cs_roman_values();
// Regnal names with their gender, 'm' or 'f', and their case: 'n' for the
// nominative, 'g' for the genitive or accusative ("Karla"), 'i' for the
// instrumental ("Karlem").
struct CsRegnalName {
    char gender = 'm';
    char noun_case = 'n';
};
const std::unordered_map<std::string, CsRegnalName>& cs_regnal_names();
const WordSet& cs_section_words();
const WordSet& cs_title_words();
const WordPairs& cs_number_prefixes();
const std::vector<CsUnit>& cs_units();
const std::vector<CsCompoundUnit>& cs_compound_units();
const std::vector<CsCurrency>& cs_currencies();
const std::vector<MoneyShorthand>& cs_money_shorthands();
const std::vector<PerUnitPrice>& cs_per_unit_prices();
const std::vector<MinorUnitVariant>& cs_minor_unit_variants();

// The value of key among pairs, or null.
const std::string* find_pair(const WordPairs& pairs, std::string_view key);

} // namespace tavro::normaliser::cs
