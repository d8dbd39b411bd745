#pragma once
// A name read as the cheapest mix of table words and spelled characters
// ("gmail.com" is "gmail punkt com" rather than eleven letters): every
// entry of the tables found in the text costs nothing, every character
// spelled on its own costs char_cost, and the pieces of the cheapest cut are
// read in order and joined by spaces.

#include "text/utf8.h"
#include "text/word_table.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace tavro::normaliser {

// spell(c, out) appends the reading of one character to out. A table entry
// is read as its spoken form spelled character by character, with nothing
// between them. On equal cost the earlier offer stays: a spelled character
// before the table words, the tables in the order given.
template <class Spell>
std::string spell_cheapest_cut(std::span<const char32_t> chars, std::initializer_list<const WordTable*> tables,
                               std::int64_t char_cost, const Spell& spell)
{
    struct Cell {
        bool set = false;
        std::int64_t cost = 0;
        std::size_t start = 0;
        const WordTableEntry* entry = nullptr; // none: one spelled character
    };
    const std::size_t n = chars.size();
    std::vector<Cell> cells(n + 1);
    cells[0].set = true;
    const auto offer = [&](std::size_t to, Cell cell) {
        if (!cells[to].set || cell.cost < cells[to].cost)
            cells[to] = cell;
    };
    for (std::size_t p = 0; p < n; ++p) {
        if (!cells[p].set)
            continue;
        const std::int64_t cost = cells[p].cost;
        offer(p + 1, {true, cost + char_cost, p, nullptr});
        for (const WordTable* table : tables) {
            PrefixWalk walk = word_table_prefix_walk(*table, chars, p);
            while (const auto match = word_table_prefix_next(walk))
                offer(p + match->consumed, {true, cost, p, match->entry});
        }
    }
    std::vector<std::string> pieces;
    for (std::size_t at = n; at > 0; at = cells[at].start) {
        std::string piece;
        if (cells[at].entry == nullptr) {
            spell(chars[cells[at].start], piece);
        } else {
            for (const char32_t c : to_code_points(cells[at].entry->spoken))
                spell(c, piece);
        }
        pieces.push_back(std::move(piece));
    }
    std::string out;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (!out.empty())
            out += ' ';
        out += *it;
    }
    return out;
}

} // namespace tavro::normaliser
