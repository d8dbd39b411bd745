#pragma once
// The Polish word tables, each read once from its embedded .tsv file
// (src/lang/pl/tables/) on first use and shared read-only afterwards: the
// number-word slots, the units, the currencies and the abbreviations, with
// the indexes the taggers look rows up through.

#include "text/word_table.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavro::normaliser::pl {

// Words of the numbers 0 to 999; a slot no line fills is empty.
using NumberWordSlots = std::array<std::optional<std::string>, 1000>;

// Lines "N<TAB>word": an optional "+" and ASCII digits below 1,000 as the
// key, the rest of the line as the word; a later line replaces an earlier
// one, any other key is skipped.
NumberWordSlots load_number_word_slots(std::string_view text);

// The units, tens, teens and hundreds of one form.
struct NumberWordSet {
    NumberWordSlots units, teens, tens, hundreds;
};

struct PlNumberWords {
    NumberWordSlots units_masculine, units_feminine; // nominative cardinals
    NumberWordSet genitive;                           // cardinals; no gender
    NumberWordSlots teens, tens, hundreds;            // nominative cardinals
    // Ordinals by [feminine][genitive].
    NumberWordSet ordinal[2][2];
};
const PlNumberWords& pl_number_words();

// Unit rows: symbol, after 1, after 2 to 4, after 5 and more.
const std::vector<TsvRow>& pl_unit_table();
// Currency rows: symbol, then the major and the minor unit in those forms.
const std::vector<TsvRow>& pl_currency_table();
// Abbreviation rows: written, spoken.
const std::vector<TsvRow>& pl_abbreviation_table();

// Row numbers filed under a character, ascending.
class CharIndex {
public:
    void insert(char32_t c, std::size_t row);
    const std::vector<std::size_t>& rows(char32_t c) const;

private:
    std::array<std::vector<std::size_t>, 128> ascii_;
    std::unordered_map<char32_t, std::vector<std::size_t>> other_;
};

const CharIndex& pl_units_by_last_char();
const CharIndex& pl_currencies_by_first_char();
const CharIndex& pl_currencies_by_last_char();
// Every piece of a unit symbol that begins at a letter of it.
const std::unordered_set<std::string>& pl_unit_fragments();

} // namespace tavro::normaliser::pl
