#pragma once
// Vocabulary tables read from texts compiled into the library: tab-separated
// word tables with exact and prefix look-up, quoted tab-separated rows,
// hexadecimal code-point ranges and character lists.

#include <array>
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

// The trie of the written forms keeps its nodes in breadth-first order, so
// that the children of a node are consecutive nodes and a walk reads a few
// small arrays instead of a vector per node: node n's children are the nodes
// nodes[n].child_begin to nodes[n + 1].child_begin, each reached by the code
// point labels[child] (ascending among siblings), and the entries written as
// node n's path are terminals[nodes[n].terminal_begin] to
// terminals[nodes[n + 1].terminal_begin], in file order.
struct TrieNode {
    std::uint32_t child_begin = 0;
    std::uint32_t terminal_begin = 0;
};

struct WordTable {
    std::vector<WordTableEntry> entries;
    std::vector<std::uint32_t> index;     // entry numbers by (written, entry number)
    std::vector<TrieNode> nodes;          // node 0 is the root; one more closes the last
    std::vector<char32_t> labels;         // by node; the root's is 0
    std::vector<std::uint32_t> terminals; // entry numbers
    // The root's child by an ASCII code point, 0 for none: nearly every walk
    // starts at the root, whose children are many.
    std::array<std::uint32_t, 128> ascii_children{};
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
    std::uint32_t terminal = 0;     // next of the current node's terminals to return
    std::uint32_t terminal_end = 0; // past the current node's terminals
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
inline PrefixWalk word_table_prefix_walk(const WordTable& table, std::span<const char32_t> text, std::size_t start)
{
    return PrefixWalk{&table, text, start, 0, 0, table.nodes[0].terminal_begin, table.nodes[1].terminal_begin};
}

// Moves the walk to its node's child by the code point; false when it has
// none (no child is node 0).
bool word_table_step(const WordTable& table, PrefixWalk& walk, char32_t cp);

// The next entry whose written form the text continues with from the walk's
// start: shorter forms first, equal ones in file order. Inline, as taggers
// start a walk at nearly every position and most end at the root.
inline std::optional<PrefixMatch> word_table_prefix_next(PrefixWalk& walk)
{
    const WordTable& table = *walk.table;
    for (;;) {
        if (walk.terminal < walk.terminal_end)
            return PrefixMatch{&table.entries[table.terminals[walk.terminal++]], walk.consumed};
        if (walk.finished || walk.position >= walk.text.size())
            return std::nullopt;
        const char32_t cp = walk.text[walk.position];
        if (walk.node == 0 && cp < table.ascii_children.size())
            walk.node = table.ascii_children[cp];
        else if (!word_table_step(table, walk, cp))
            walk.node = 0;
        if (walk.node == 0) {
            walk.finished = true;
            return std::nullopt;
        }
        walk.terminal = table.nodes[walk.node].terminal_begin;
        walk.terminal_end = table.nodes[walk.node + 1].terminal_begin;
        ++walk.position;
        ++walk.consumed;
    }
}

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
