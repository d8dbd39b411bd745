#pragma once
// The Norwegian word tables, each a .tsv file in tables/ compiled into the
// library and read once on first use.

#include "tables/text_tables.h"
#include "text/word_table.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::nb {

using Rows = std::vector<TsvRow>;

// A two-column table (written, spoken): its rows in file order and the
// spoken form of each written form's first row.
struct NbTable {
    Rows rows;
    TextMap spoken;
};

struct NbCurrency {
    std::string name;
    std::string minor; // empty: whole amounts only
    std::vector<std::string> prefixes;
    std::vector<std::string> suffixes;
};

struct NbMeasureUnit {
    std::string written;
    std::string spoken;
    bool neuter = false;
};

struct NbCountedUnit {
    std::string written;
    std::string singular;
    std::string plural;
};

// Kroner, dollar and euro, which read amounts with a minor part.
std::span<const NbCurrency> nb_main_currencies();
// The 22 currencies read with one name and whole amounts.
std::span<const NbCurrency> nb_other_currencies();
const std::vector<NbMeasureUnit>& nb_measure_units();
const std::vector<NbCountedUnit>& nb_counted_units();

// Words by value: 0-19, tens digit 2-9, ordinals 0-19, months 1-12.
const std::string& nb_unit_word(unsigned value);
const std::string& nb_tens_word(unsigned tens_digit);
const std::string& nb_ordinal_word(unsigned value);
const std::string& nb_month_word(unsigned month);

const NbTable& nb_vulgar_fractions();
const NbTable& nb_slash_fractions();
const NbTable& nb_fraction_denominators();
const NbTable& nb_month_abbreviations();
const NbTable& nb_decades();
const NbTable& nb_eras();
const NbTable& nb_time_suffixes();
const NbTable& nb_time_zones();
const NbTable& nb_per_units();
const NbTable& nb_url_symbols();
const NbTable& nb_domain_endings();
const NbTable& nb_ruler_names();
const NbTable& nb_book_keywords();
const NbTable& nb_span_lead_words();

// The spoken form of the first row written so; none when no row is.
std::optional<std::string_view> nb_look_up(const NbTable& table, std::string_view written);

} // namespace tavro::normaliser::nb
