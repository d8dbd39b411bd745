#pragma once
// The Thai word tables, read once from the embedded .tsv files, and the
// indexes the span scan looks characters up in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::th {

struct Currency {
    std::vector<std::string> prefixes; // tried in this order; a trailing space belongs to the symbol
    std::vector<std::string> suffixes;
    std::string major;
    std::optional<std::string> minor;
    bool decimals_after_prefix = false;
    bool decimals_before_suffix = false;
};

struct Unit {
    std::string written;
    std::string spoken;
};

struct WhitelistWord {
    std::string written;
    std::string spoken;
    std::int64_t cost;
};

struct Month {
    std::string name;
    std::string abbreviation; // without its point
};

const std::vector<Currency>& currencies();
const std::vector<Month>& months();
const std::vector<Unit>& units();
const std::vector<WhitelistWord>& whitelist_words();
// The longest written unit that ends text (whose last character is last).
const Unit* unit_ending(std::string_view text, char32_t last);
bool is_unit_end(char32_t last);

// Rows of currencies() (bit i: row i) with a prefix symbol that begins with
// c, and with a suffix symbol that ends with c.
std::uint32_t prefix_rows(char32_t c);
std::uint32_t suffix_rows(char32_t c);

// What the suffix currency symbols, month words and the era word that begin
// at text[at] say of a number before them: none found, the scan stops; a
// limit, the span ends no later than the longest of them (each is followed
// by a space and a Thai word); found without a limit, the span goes on.
struct KeywordStop {
    bool found = false;
    std::optional<std::size_t> limit;
};
KeywordStop keyword_stop(std::u32string_view text, std::size_t at);
// Whether text ends with a written currency word (the span scan's set),
// or with a month word, whose last character is the text's last.
bool ends_with_currency_word(std::string_view text, char32_t last);
bool ends_with_month_word(std::string_view text, char32_t last);

} // namespace tavro::normaliser::th
