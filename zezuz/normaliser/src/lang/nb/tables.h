#pragma once
// The Norwegian word tables, each a .tsv file in tables/ compiled into the
// library and read once on first use.

#include "text/word_table.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::nb {

using Rows = std::vector<TsvRow>;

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

// Two-column tables (written, spoken) in file order.
const Rows& nb_vulgar_fractions();
const Rows& nb_slash_fractions();
const Rows& nb_fraction_denominators();
const Rows& nb_month_abbreviations();
const Rows& nb_decades();
const Rows& nb_eras();
const Rows& nb_time_suffixes();
const Rows& nb_time_zones();
const Rows& nb_per_units();
const Rows& nb_url_symbols();
const Rows& nb_domain_endings();
const Rows& nb_ruler_names();
const Rows& nb_book_keywords();
const Rows& nb_span_lead_words();

// The spoken column of the first row written so; none when no row is.
std::optional<std::string_view> nb_look_up(const Rows& rows, std::string_view written);

} // namespace tavro::normaliser::nb
