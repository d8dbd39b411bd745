/*
 * Stores words as a prefix tree over code points, with nodes kept in one vector and linked by
 * index. The constructor inserts the words, sorts the edges and then fills a direct table for the
 * root's children; the lookups only read. child takes one step down the tree, and
 * shortest_key_prefix, node_of and step are built on it.
 */
#include "lang/hi/hindi.h"

#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::hi {

// Starts with the root as node 0. No edge leads back to it, so 0 can mean "no child" in
// root_children_.
HindiTrie::HindiTrie(const std::vector<std::u32string>& words) : nodes_(1)
{
    for (const std::u32string& word : words) {
        std::uint32_t node = 0;
        for (char32_t c : word) {
            auto& edges = nodes_[node].edges;
            const auto found = std::find_if(edges.begin(), edges.end(), [c](const auto& e) { return e.first == c; });
            if (found != edges.end()) {
                node = found->second;
                continue;
            }
            // The new node's index is the size before growth. The edge is added first because
            // nodes_.emplace_back() may move the nodes and leave the edges reference dangling.
            const auto next = static_cast<std::uint32_t>(nodes_.size());
            edges.emplace_back(c, next);
            nodes_.emplace_back();
            node = next;
        }
        nodes_[node].word_end = true;
    }
    // Insertion searches linearly, but child uses a binary search, so the edges must be sorted
    // before any lookup.
    for (Node& node : nodes_)
        std::sort(node.edges.begin(), node.edges.end());
    for (const auto& [c, next] : nodes_[0].edges)
        if (const auto slot = root_slot(c))
            root_children_[*slot] = next;
}

// ASCII keeps its value and the Devanagari block follows from 0x80, so U+0915 gets slot 0x95.
// Slots run from 0 to 0xFF.
std::optional<std::size_t> HindiTrie::root_slot(char32_t c)
{
    if (c < 0x80)
        return c;
    if (c >= 0x0900 && c < 0x0980)
        return 0x80 + (c - 0x0900);
    return std::nullopt;
}

std::optional<std::uint32_t> HindiTrie::child(std::uint32_t node, char32_t c) const
{
    // A root character without a slot falls through to the search over the edges.
    if (node == 0)
        if (const auto slot = root_slot(c))
            return root_children_[*slot] == 0 ? std::nullopt : std::optional<std::uint32_t>(root_children_[*slot]);
    const auto& edges = nodes_[node].edges;
    const auto found = std::lower_bound(edges.begin(), edges.end(), c,
                                        [](const auto& edge, char32_t value) { return edge.first < value; });
    if (found == edges.end() || found->first != c)
        return std::nullopt;
    return found->second;
}

// Stops at the first word end: with the keys "ab" and "abc", the text "abcd" gives 2.
std::optional<std::size_t> HindiTrie::shortest_key_prefix(std::u32string_view text) const
{
    std::uint32_t node = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto next = child(node, text[i]);
        if (!next)
            return std::nullopt;
        node = *next;
        if (nodes_[node].word_end)
            return i + 1;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> HindiTrie::node_of(std::u32string_view text) const
{
    std::uint32_t node = 0;
    for (char32_t c : text) {
        const auto next = child(node, c);
        if (!next)
            return std::nullopt;
        node = *next;
    }
    return node;
}

void HindiTrie::step(Walk& walk, char32_t c) const
{
    // Once off the path a walk stays off, while passed_word keeps what was found earlier.
    if (!walk.on_path)
        return;
    const auto next = child(walk.node, c);
    if (!next) {
        walk.on_path = walk.at_word = false;
        return;
    }
    walk.node = *next;
    walk.at_word = nodes_[walk.node].word_end;
    walk.passed_word = walk.passed_word || walk.at_word;
}

bool HindiTrie::is_key(std::u32string_view text) const
{
    const auto node = node_of(text);
    // node_of also succeeds for a mere beginning of a key, hence the test for a word end.
    return node && nodes_[*node].word_end;
}

bool HindiTrie::contains_key(std::u32string_view text) const
{
    for (std::size_t at = 0; at < text.size(); ++at)
        if (has_key_prefix(text.substr(at)))
            return true;
    return false;
}

std::optional<std::size_t> HindiTrie::find_last(std::u32string_view text) const
{
    // Counts down to and including 0 without wrapping, so the rightmost start wins.
    for (std::size_t at = text.size(); at-- > 0;)
        if (has_key_prefix(text.substr(at)))
            return at;
    return std::nullopt;
}

} // namespace tavro::normaliser::hi
