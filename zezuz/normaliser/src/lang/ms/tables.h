#pragma once
// The Malay word tables, each a .tsv file in tables/, read once on first
// use: exact look-up by written form, the words a span may cross, and the
// ending tables read from the end of a text.

#include "text/word_table.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ms {

// Written form to spoken form, exact and case-sensitive.
class MsTable {
public:
    explicit MsTable(std::string_view tsv);
    std::optional<std::string_view> find(std::string_view written) const;
    const std::vector<TsvRow>& rows() const { return rows_; }
    std::size_t longest() const { return longest_; }
    // Row numbers whose written form ends with this byte, in table order.
    const std::vector<std::size_t>& ending_with(unsigned char last) const { return by_last_byte_[last]; }

private:
    std::vector<TsvRow> rows_;
    std::vector<std::size_t> sorted_; // row numbers by written form
    std::size_t longest_ = 0;         // bytes of the longest written form
    std::array<std::vector<std::size_t>, 256> by_last_byte_;
};

const MsTable& ms_month_numbers();
const MsTable& ms_month_names();
const MsTable& ms_month_abbreviations();
const MsTable& ms_time_zones();
const MsTable& ms_abbreviations();
const MsTable& ms_units();
const MsTable& ms_per_units();
const MsTable& ms_symbols();
const MsTable& ms_domain_endings();
const MsTable& ms_scale_words();
const MsTable& ms_scale_letters();
const MsTable& ms_currencies();
const MsTable& ms_rates();
const MsTable& ms_eras();
const MsTable& ms_roman_contexts();
const MsTable& ms_regnal_heads();
const MsTable& ms_vulgar_fractions();

// Whether a word, lower-cased in ASCII, may stand inside a span that
// crosses spaces; words longer than the longest such word are refused
// without a look-up.
bool ms_is_span_word(std::string_view word);

// Whether a word, lower-cased in ASCII, is one a reading may hold between
// two numbers: a word of the currency, month, scale, unit, per-unit or
// time-zone tables (not one of the extra span words or abbreviations alone).
bool ms_is_word_between_numbers(std::string_view word);

// The rows of a table whose written form ends the text, in table order.
std::vector<const TsvRow*> ms_rows_ending(const MsTable& table, std::string_view text);

} // namespace tavro::normaliser::ms
