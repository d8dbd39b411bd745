#pragma once
// Vocabulary tables read from texts compiled into the library: tab-separated
// word tables with exact and prefix look-up, quoted tab-separated rows,
// hexadecimal code-point ranges and character lists.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser {

struct WordTableEntry {
    std::string written;
    std::string spoken;
    std::int64_t weight = 0; // millionths
};

struct TrieNode {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> children; // (code point, node), sorted
    std::vector<std::uint32_t> terminals;                          // entry numbers, file order
};

struct WordTable {
    std::vector<WordTableEntry> entries;
    std::vector<std::uint32_t> index; // entry numbers by (written, entry number)
    std::vector<TrieNode> nodes;      // node 0 is the root
};

// Result of word_table_get: the lower bound of the text in the index.
struct WordLookup {
    std::size_t position;
    std::size_t end;
    const WordTable* table;
    std::string_view text;
    bool finished;

    // The entry at the current position when its written form equals the
    // text exactly; advancing gives further entries with the same form.
    const WordTableEntry* next();
};

struct PrefixWalk {
    const WordTable* table;
    std::span<const char32_t> text;
    std::size_t position; // next code point of text to match
    std::size_t consumed = 0;
    std::uint32_t node = 0;
    std::size_t terminal = 0; // next terminal of the current node to return
    bool finished = false;
};

struct PrefixMatch {
    const WordTableEntry* entry;
    std::size_t consumed; // code points matched from the walk's start
};

using TsvRow = std::vector<std::string>;

// How a tab-separated table text is read. The defaults are the rules of
// every word table: '#' starts a comment ("\#" is a '#', and the spaces and
// tabs before a comment go with it), a carriage return stays part of its
// line, a row without a tab is spoken as written, every row is kept and a
// line is split at every tab.
struct TsvOptions {
    enum class Comments : std::uint8_t { hash, none };
    enum class WithoutTab : std::uint8_t { spoken_as_written, skipped };
    enum class Duplicates : std::uint8_t { all, first, last }; // by the first column

    Comments comments = Comments::hash;
    bool drop_carriage_return = false; // one at the end of a line
    WithoutTab without_tab = WithoutTab::spoken_as_written;
    Duplicates duplicates = Duplicates::all;
    std::size_t columns = 0; // 0: split at every tab; n: the n-th column keeps any further tabs
};

// The rows of a table text in file order; an empty line (after its comment
// is taken away) is no row. A row without a tab has one column, or two
// equal ones when it is spoken as written. A later duplicate kept by
// Duplicates::last takes the earlier one's place.
std::vector<TsvRow> read_tsv_rows(std::string_view text, const TsvOptions& options = {});

WordTable word_table_build(std::vector<WordTableEntry> entries);
WordTable word_table_from_map(std::span<const std::pair<std::string_view, std::string_view>> pairs);
// Columns: written, spoken, weight (parse_weight; 0 when absent); further
// columns are ignored.
WordTable load_tsv_table(std::string_view text, const TsvOptions& options = {});
WordLookup word_table_get(const WordTable& table, std::string_view text);
// Starts a walk over text from start at the table's root.
PrefixWalk word_table_prefix_walk(const WordTable& table, std::span<const char32_t> text, std::size_t start);
std::optional<PrefixMatch> word_table_prefix_next(PrefixWalk& walk);

// Reads a weight column ("-0.0001", "1", "0.5") as millionths.
std::int64_t parse_weight(std::string_view text);

// Quoted tab-separated rows ("" inside quotes is one quote); no comments.
std::vector<TsvRow> load_tsv_pairs(std::string_view text);

using CharRange = std::pair<std::uint32_t, std::uint32_t>;
using CharRanges = std::vector<CharRange>;
// Hexadecimal 'first<TAB>last' rows; comment lines start with '#'.
CharRanges collect_char_ranges(std::string_view text);
bool in_ranges(const CharRanges& ranges, char32_t cp);

// The distinct code points of a text, ascending.
std::vector<char32_t> sorted_char_list(std::string_view text);
bool in_char_list(const std::vector<char32_t>& list, char32_t cp);

// A hexadecimal number with an optional leading '+'; none when the text is
// not one or does not fit in 32 bits.
std::optional<std::uint32_t> parse_hex(std::string_view text);

} // namespace tavro::normaliser
