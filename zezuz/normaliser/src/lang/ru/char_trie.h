#pragma once
// A character trie kept in one array: each node maps a character to a
// child and carries flag bits where a word ends (0: no word ends there).

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::ru {

class CharTrie {
public:
    static constexpr std::uint32_t root = 0;

    CharTrie() : nodes_(1) {}

    // A word inserted twice keeps the union of its flags.
    void insert(std::span<const char32_t> word, std::uint64_t flags)
    {
        std::uint32_t node = root;
        for (char32_t c : word) {
            auto& children = nodes_[node].children;
            auto at = std::lower_bound(children.begin(), children.end(), std::make_pair(c, std::uint32_t{0}));
            if (at == children.end() || at->first != c) {
                const auto added = static_cast<std::uint32_t>(nodes_.size());
                at = children.insert(at, {c, added});
                nodes_.emplace_back();
            }
            node = at->second;
        }
        nodes_[node].flags |= flags;
    }

    std::optional<std::uint32_t> child(std::uint32_t node, char32_t c) const
    {
        const auto& children = nodes_[node].children;
        const auto at = std::lower_bound(children.begin(), children.end(), std::make_pair(c, std::uint32_t{0}));
        if (at == children.end() || at->first != c)
            return std::nullopt;
        return at->second;
    }

    bool has_children(std::uint32_t node) const { return !nodes_[node].children.empty(); }
    std::uint64_t flags(std::uint32_t node) const { return nodes_[node].flags; }

private:
    struct Node {
        std::vector<std::pair<char32_t, std::uint32_t>> children; // sorted by character
        std::uint64_t flags = 0;
    };
    std::vector<Node> nodes_;
};

} // namespace tavro::normaliser::ru
