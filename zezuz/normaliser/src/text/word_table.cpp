/*
 * Reads tables from text and answers exact and prefix lookups in them. read_tsv_rows gives rows,
 * load_tsv_table makes entries of them, and word_table_build sets two structures over the entries
 * in file order: a sorted index, which word_table_get and WordLookup::next use for exact forms,
 * and a trie, which word_table_step descends one code point at a time. Both refer to entries by
 * position, so the entries must not be reordered or removed afterwards. load_tsv_pairs is a
 * separate reader that understands quotes, and the remaining functions parse and search character
 * ranges and lists.
 */
#include "text/word_table.h"

#include "text/utf8.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <unordered_map>

namespace tavro::normaliser {
namespace {

// Gives one line more than there are line feeds, so a final line feed yields an empty last line;
// the callers skip empty lines.
std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

// A table line without its comment: "\#" is a literal '#', an unescaped '#'
// starts a comment and takes the spaces and tabs before it along.
std::string line_content(std::string_view line, TsvOptions::Comments comments)
{
    if (comments == TsvOptions::Comments::none)
        return std::string(line);
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // "a\#b  # note" becomes "a#b"; a backslash before anything else stays.
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '#') {
            out.push_back('#');
            ++i;
        } else if (c == '#') {
            while (!out.empty() && (out.back() == ' ' || out.back() == '\t'))
                out.pop_back();
            break;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::string_view> split_tabs(std::string_view text, std::size_t columns)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        // The last column takes the rest, tabs included: with 2 columns, "a\tb\tc" gives "a" and
        // "b\tc". With 0 the test never holds and every tab splits.
        const std::size_t tab = pieces.size() + 1 == columns ? std::string_view::npos : text.find('\t', start);
        if (tab == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string_view trim_ascii_space(std::string_view text)
{
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::int64_t whole_part(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    if (text.empty())
        return 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Anything left after the digits makes the whole text count as 0, so "12x" is not 12.
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    // A larger value would overflow when parse_weight multiplies it by 1000000.
    if (value > INT64_MAX / 1000000)
        return 0;
    return value;
}

// Lays the trie out breadth first from the written forms sorted by their
// code points: the entries below a node are a run of that order, so each
// node is a run and the depth its children start at, and no node needs a
// list of its own while the trie is built.
void build_trie(WordTable& table)
{
    std::vector<char32_t> points;
    std::vector<std::uint32_t> starts; // an entry's code points: starts[e] to starts[e + 1]
    starts.reserve(table.entries.size() + 1);
    for (const WordTableEntry& entry : table.entries) {
        starts.push_back(static_cast<std::uint32_t>(points.size()));
        for (std::size_t i = 0, length = 0; i < entry.written.size(); i += length)
            points.push_back(decode_at(entry.written, i, length));
    }
    starts.push_back(static_cast<std::uint32_t>(points.size()));
    const auto written = [&](std::uint32_t e) {
        return std::u32string_view(points.data() + starts[e], starts[e + 1] - starts[e]);
    };
    // Equal forms keep file order, so a node's terminals come in file order.
    std::vector<std::uint32_t> order(table.entries.size());
    for (std::uint32_t e = 0; e < order.size(); ++e)
        order[e] = e;
    // A form sorts before the longer ones that begin with it, and forms with a common beginning
    // lie side by side; the runs below depend on both.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return written(a) < written(b); });

    struct Run {
        std::uint32_t begin, end, depth;
    };
    // For "a", "ab" and "b" the root run {0, 3, 0} gives node 1 for 'a' as {0, 2, 1} and node 2
    // for 'b' as {2, 3, 1}; node 1 then ends "a" and gives node 3 for "ab" as {1, 2, 2}.
    std::vector<Run> runs{{0, static_cast<std::uint32_t>(order.size()), 0}}; // by node
    // The root has no label; the filler keeps labels[n] the label of node n.
    table.labels.assign(1, 0);
    table.terminals.reserve(order.size());
    for (std::size_t n = 0; n < runs.size(); ++n) {
        // A copy, since the push_back below may move the runs.
        const Run run = runs[n];
        // None of this node's children or terminals are laid out yet, so the two sizes are where
        // they will begin.
        table.nodes.push_back(
            {static_cast<std::uint32_t>(runs.size()), static_cast<std::uint32_t>(table.terminals.size())});
        // The shortest forms of a run come first: those ending here.
        std::uint32_t i = run.begin;
        for (; i < run.end && written(order[i]).size() == run.depth; ++i)
            table.terminals.push_back(order[i]);
        while (i < run.end) {
            // The forms ending at this depth are used up, so each one left has a code point here.
            const char32_t cp = written(order[i])[run.depth];
            std::uint32_t j = i + 1;
            while (j < run.end && written(order[j])[run.depth] == cp)
                ++j;
            if (n == 0 && cp < table.ascii_children.size())
                table.ascii_children[cp] = static_cast<std::uint32_t>(runs.size());
            runs.push_back({i, j, run.depth + 1});
            table.labels.push_back(cp);
            i = j;
        }
    }
    // A closing node: a node's children and terminals end where the next node's begin, and the
    // last node needs a next one too.
    table.nodes.push_back(
        {static_cast<std::uint32_t>(runs.size()), static_cast<std::uint32_t>(table.terminals.size())});
}

} // namespace

// Gives the weight in millionths: "-1.25" is 1000000 + 200000 + 50000, negated to -1250000. Digits
// after the sixth decimal are dropped.
std::int64_t parse_weight(std::string_view text)
{
    text = trim_ascii_space(text);
    bool negative = false;
    // The sign comes off first, as "-0.5" has a whole part of 0 that could not carry it.
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const std::size_t dot = text.find('.');
    std::int64_t value = whole_part(text.substr(0, dot)) * 1000000;
    if (dot != std::string_view::npos) {
        std::int64_t scale = 100000;
        for (std::size_t i = dot + 1; i < text.size() && scale > 0; ++i, scale /= 10)
            value += static_cast<std::int64_t>(static_cast<std::uint8_t>(text[i] - '0')) * scale;
    }
    return negative ? -value : value;
}

WordTable word_table_build(std::vector<WordTableEntry> entries)
{
    WordTable table;
    table.entries = std::move(entries);
    table.index.resize(table.entries.size());
    for (std::uint32_t i = 0; i < table.index.size(); ++i)
        table.index[i] = i;
    // Stable, so equal forms stay in file order and a lookup returns them that way.
    std::stable_sort(table.index.begin(), table.index.end(), [&](std::uint32_t a, std::uint32_t b) {
        return table.entries[a].written < table.entries[b].written;
    });
    build_trie(table);
    return table;
}

WordTable word_table_from_map(std::span<const std::pair<std::string_view, std::string_view>> pairs)
{
    std::vector<WordTableEntry> entries;
    entries.reserve(pairs.size());
    for (const auto& [written, spoken] : pairs)
        entries.push_back({std::string(written), std::string(spoken), 0});
    return word_table_build(std::move(entries));
}

std::vector<TsvRow> read_tsv_rows(std::string_view text, const TsvOptions& options)
{
    std::vector<TsvRow> rows;
    std::unordered_map<std::string, std::size_t> row_of_key;
    for (std::string_view line : split_lines(text)) {
        if (options.drop_carriage_return && line.ends_with('\r'))
            line.remove_suffix(1);
        const std::string content = line_content(line, options.comments);
        if (content.empty())
            continue;
        const auto pieces = split_tabs(content, options.columns);
        if (pieces.size() == 1 && options.without_tab == TsvOptions::WithoutTab::skipped)
            continue;
        // The pieces view into content, which lasts only for this pass of the loop.
        TsvRow row(pieces.begin(), pieces.end());
        // A line without a tab stands for itself, so "ok" gives "ok" twice and load_tsv_table can
        // count on row[1].
        if (row.size() == 1)
            row.push_back(row[0]);
        if (options.duplicates != TsvOptions::Duplicates::all) {
            // Maps the key to the index this row is about to get. With Duplicates::last, keys a,
            // b, a leave two rows, the third line's row taking the place of the first.
            const auto [same, first] = row_of_key.try_emplace(row[0], rows.size());
            if (!first) {
                if (options.duplicates == TsvOptions::Duplicates::last)
                    rows[same->second] = std::move(row);
                continue;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

WordTable load_tsv_table(std::string_view text, const TsvOptions& options)
{
    std::vector<WordTableEntry> entries;
    for (TsvRow& row : read_tsv_rows(text, options)) {
        WordTableEntry entry;
        entry.weight = row.size() > 2 ? parse_weight(row[2]) : 0;
        entry.written = std::move(row[0]);
        entry.spoken = std::move(row[1]);
        entries.push_back(std::move(entry));
    }
    return word_table_build(std::move(entries));
}

const WordTableEntry* WordLookup::next()
{
    if (finished || position >= end) {
        finished = true;
        return nullptr;
    }
    const WordTableEntry& entry = table->entries[table->index[position]];
    // Equal forms lie together in the index, so the first different one ends the lookup for good.
    if (entry.written != text) {
        finished = true;
        return nullptr;
    }
    ++position;
    return &entry;
}

WordLookup word_table_get(const WordTable& table, std::string_view text)
{
    // Lands on the first form not below text. Whether it matches is left to next, which gives null
    // when it does not.
    const auto it = std::lower_bound(table.index.begin(), table.index.end(), text,
                                     [&](std::uint32_t e, std::string_view t) { return table.entries[e].written < t; });
    // The lookup points at the table, which has to outlive it and stay in place.
    return {static_cast<std::size_t>(it - table.index.begin()), table.index.size(), &table, text, false};
}

bool word_table_step(const WordTable& table, PrefixWalk& walk, char32_t cp)
{
    // The next node bounds this one's children; for the last node that is the closing node from
    // build_trie.
    const TrieNode* node = &table.nodes[walk.node];
    const char32_t* first = table.labels.data() + node[0].child_begin;
    const char32_t* last = table.labels.data() + node[1].child_begin;
    // Most nodes have a few children, read faster in turn than halved.
    const char32_t* child = first;
    if (last - first > 8)
        child = std::lower_bound(first, last, cp);
    else
        while (child != last && *child < cp)
            ++child;
    if (child == last || *child != cp)
        return false;
    // Labels are numbered like nodes, so the label's place is the child's node. On a miss the walk
    // stays where it was.
    walk.node = static_cast<std::uint32_t>(child - table.labels.data());
    return true;
}

std::vector<TsvRow> load_tsv_pairs(std::string_view raw)
{
    std::string text;
    text.reserve(raw.size());
    // CR LF and a lone CR both become LF, inside quoted fields too.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r') {
            text.push_back('\n');
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
        } else {
            text.push_back(raw[i]);
        }
    }
    std::vector<TsvRow> rows;
    TsvRow row;
    std::string field;
    // at_start lets a quote open a field only as its first character. touched records that the
    // line has held something, so an empty last field still counts.
    bool quoted = false, at_start = true, touched = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes is one quote: "a""b" reads as a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field.push_back(c);
            }
        } else if (c == '\t') {
            row.push_back(std::move(field));
            field.clear();
            at_start = true;
            touched = true;
        } else if (c == '\n') {
            // An empty line gives an empty row, while "a\t" gives "a" and an empty field.
            if (touched || !field.empty())
                row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            at_start = true;
            touched = false;
        } else if (c == '"' && at_start) {
            quoted = true;
            touched = true;
            at_start = false;
        } else {
            field.push_back(c);
            touched = true;
            at_start = false;
        }
    }
    // The last line may lack its line feed, and a quote left open takes all the text up to the
    // end.
    if (quoted || touched || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The whole text has to be hexadecimal digits after an optional '+'. None for an empty text, a
// "0x" prefix or a value beyond 32 bits.
std::optional<std::uint32_t> parse_hex(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::uint32_t value = 0;
    if (text.empty())
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

CharRanges collect_char_ranges(std::string_view text)
{
    CharRanges ranges;
    for (std::string_view line : split_lines(text)) {
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            throw std::logic_error("range row");
        const auto first = parse_hex(line.substr(0, tab));
        const auto last = parse_hex(line.substr(tab + 1));
        if (!first || !last)
            throw std::logic_error("hex code point");
        // Rows keep their order and are not checked against each other; in_ranges needs them
        // ascending and apart.
        ranges.emplace_back(*first, *last);
    }
    return ranges;
}

bool in_ranges(const CharRanges& ranges, char32_t cp)
{
    // Only the last range starting at or before cp can hold it. With 30-39 and 41-5A, 3A falls to
    // 30-39 and fails on its end.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), static_cast<std::uint32_t>(cp),
                               [](std::uint32_t c, const CharRange& r) { return c < r.first; });
    return it != ranges.begin() && cp <= std::prev(it)->second;
}

std::vector<char32_t> sorted_char_list(std::string_view text)
{
    std::vector<char32_t> list = to_code_points(text);
    // in_char_list searches by halving, so its lists have to be sorted as they are here.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

bool in_char_list(const std::vector<char32_t>& list, char32_t cp)
{
    return std::binary_search(list.begin(), list.end(), cp);
}

} // namespace tavro::normaliser
