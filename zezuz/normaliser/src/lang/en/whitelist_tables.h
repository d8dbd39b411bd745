#pragma once
// The English tables of fixed spoken forms: the whitelist of abbreviations,
// titles and acronyms, the symbols, US state codes, first names and the
// phrases that announce an IP address or a social security number, with
// the two-character screen of whitelist start positions. Each is built once
// on first use.

#include "text/word_table.h"

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::en {

const std::vector<TsvRow>& en_whitelist_pairs();
// Every row of two or more fields gives one entry, in row order.
WordTable en_whitelist_table_from_rows(const std::vector<TsvRow>& rows);
const WordTable& en_whitelist_table();
// The shared symbol names without "/".
const WordTable& en_symbol_whitelist_table();

// (first character, second character or none) of every written form of the
// two whitelist tables, ascending, none after every character, no repeats.
using WhitelistPair = std::pair<char32_t, std::optional<char32_t>>;
const std::vector<WhitelistPair>& en_whitelist_first_pairs();
// Row x, bit y: some key starts with x and then y (y < 128), bit 128: with a
// character of 128 or above, bit 0: x alone is a key.
using PairRow = std::bitset<129>;
const std::vector<PairRow>& en_whitelist_pair_bits();
// Whether some whitelist or symbol key starts with c0 (alone when c1 is 0) or c0 c1.
bool en_whitelist_pair_known(char32_t c0, char32_t c1);

const std::vector<TsvRow>& en_us_state_pairs();
// AL → Alabama, then A.L → Alabama for every row.
const WordTable& en_us_state_table();

const std::vector<TsvRow>& en_male_first_names();
const std::vector<TsvRow>& en_female_first_names();
// Every name as written and in capitals, sorted, each once. A sorted list
// rather than a word table: the 17,700 forms of a trie took most of the
// first English call and 7 MB.
struct FirstNames {
    std::vector<std::string> forms;
    std::size_t longest = 0; // code points

    // The form's index, or none.
    std::optional<std::size_t> find(std::string_view name) const;
};
const FirstNames& en_first_names();

const WordTable& en_ip_phrase_table();
const WordTable& en_ssn_phrase_table();

// The full Unicode upper-case mapping for the scripts of names (Latin,
// Greek, Cyrillic); ß becomes SS. Other characters stay.
std::string en_upper_case(std::string_view utf8);

} // namespace tavro::normaliser::en
