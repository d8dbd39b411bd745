/*
 * Answers quick questions about a word table: which code points its keys begin or end with, and
 * which key is the longest at a position or at a text's end. char_index makes both character
 * lists, which in_char_index then tests; the two searches rely on the table's own prefix walk and
 * exact lookup.
 */
#include "text/table_index.h"

#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser {
namespace {

std::vector<char32_t> char_index(const WordTable& table, bool last)
{
    std::vector<char32_t> out;
    for (const WordTableEntry& entry : table.entries) {
        const CodePoints points = to_code_points(entry.written);
        if (!points.empty())
            out.push_back(last ? points.back() : points.front());
    }
    // unique drops only neighbouring equals, and in_char_index needs ascending order, so the sort
    // comes first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

std::vector<char32_t> first_char_index(const WordTable& table)
{
    return char_index(table, false);
}

std::vector<char32_t> last_char_index(const WordTable& table)
{
    return char_index(table, true);
}

bool in_char_index(const std::vector<char32_t>& index, char32_t c)
{
    return std::binary_search(index.begin(), index.end(), c);
}

std::optional<PrefixMatch> longest_prefix(const WordTable& table, std::span<const char32_t> text, std::size_t start)
{
    std::optional<PrefixMatch> longest;
    PrefixWalk walk = word_table_prefix_walk(table, text, start);
    // The strict comparison keeps the earlier of two equally long matches.
    while (const auto match = word_table_prefix_next(walk))
        if (!longest || match->consumed > longest->consumed)
            longest = match;
    return longest;
}

const WordTableEntry* ends_with_key(const WordTable& table, std::string_view text)
{
    // Every code point boundary from the start, so the first hit is the longest.
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        decode_at(text, i, length);
        // With keys "ab" and "b", the text "xab" misses on "xab" and then hits "ab".
        WordLookup lookup = word_table_get(table, text.substr(i));
        if (const WordTableEntry* entry = lookup.next())
            return entry;
    }
    return nullptr;
}

} // namespace tavro::normaliser
