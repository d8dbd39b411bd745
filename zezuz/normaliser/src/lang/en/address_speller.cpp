/*
 * Finds the cheapest way to cut a run of characters into table words, symbols, domain endings and
 * single characters. en_address_segment fills a table of cells from left to right, each holding
 * its cost and a link to the cell it came from; en_address_best_slot picks the cheaper cell of a
 * position, and en_address_backtrack follows the links back and writes the text. Cell units are
 * row numbers in the word tables, so a cell must be read with the table its kind names.
 */
#include "lang/en/address_speller.h"

#include "lang/common/span_white.h"
#include "lang/en/date_time_tables.h"
#include "lang/en/tagging_state.h"
#include "lang/en/word_tables.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

namespace tavro::normaliser::en {
namespace {

// Only a strictly lower cost replaces a reached cell, so on a tie the unit offered first stays.
void offer(AddressCells& cells, std::size_t position, std::uint8_t slot, const AddressCell& cell)
{
    AddressCell& target = cells[position][slot];
    if (target.unit_kind == AddressUnit::empty || cell.cost < target.cost)
        target = cell;
}

template <class Each>
void keys_at(const WordTable& table, Chars chars, std::size_t at, std::size_t run_end, Each each)
{
    if (at >= run_end)
        return;
    // The walk sees the characters only up to run_end, so no key can match across the blank or the
    // length limit that ends the run.
    PrefixWalk w = word_table_prefix_walk(table, chars.first(run_end), at);
    while (auto m = word_table_prefix_next(w))
        each(at + m->consumed, static_cast<std::uint32_t>(m->entry - table.entries.data()));
}

} // namespace

AddressCells en_address_segment(Chars chars, std::size_t start, bool domain_mode)
{
    std::size_t run_end = start;
    while (run_end < chars.size() && run_end - start < max_address_run && !is_span_white(chars[run_end]))
        ++run_end;
    const std::size_t m = run_end - start;
    AddressCells cells(m + 1);
    // The start counts as reached because its kind is not empty. Its unit is never written, since
    // the backtrack stops at position 0.
    cells[0][0] = {0, 0, 0, AddressUnit::character, 0};
    for (std::size_t i = 0; i < m; ++i) {
        for (std::uint8_t a = 0; a < 2; ++a) {
            // A cell no path has reached is skipped; a character that fits no unit can thus leave
            // the positions after it unreached.
            if (cells[i][a].unit_kind == AddressUnit::empty)
                continue;
            const std::int64_t c = cells[i][a].cost;
            const auto back = [&](std::int64_t cost, AddressUnit kind, std::uint32_t unit) {
                return AddressCell{cost, u32(i), a, kind, unit};
            };
            // Lower is better. A word earns 100, or 200 straight after another word, so two
            // adjoining words from the start cost -100 - 200 = -300, while the same letters taken
            // singly cost 0.
            keys_at(en_address_word_table(), chars, start + i, run_end, [&](std::size_t end, std::uint32_t row) {
                offer(cells, end - start, 1, back(c - (a == 0 ? 100 : 200), AddressUnit::word, row));
            });
            const char32_t ch = chars[start + i];
            if (is_ascii_letter(ch)) {
                // In a domain, small letters taken singly are kept as capitals: "a" (0x61) less
                // 0x20 is "A" (0x41).
                const char32_t stored = domain_mode && ch >= 'a' && ch <= 'z' ? ch - 0x20 : ch;
                // Outside domain mode a run may not begin with a single digit or a symbol; later
                // positions may hold both.
                offer(cells, i + 1, 0, back(c, AddressUnit::character, stored));
            } else if (is_ascii_digit(ch) && (i > 0 || domain_mode)) {
                offer(cells, i + 1, 0, back(c, AddressUnit::character, ch));
            }
            if (i > 0 || domain_mode)
                keys_at(en_symbol_word_table(), chars, start + i, run_end, [&](std::size_t end, std::uint32_t row) {
                    offer(cells, end - start, 0, back(c, AddressUnit::symbol, row));
                });
            if (domain_mode)
                keys_at(en_domain_suffix_table(), chars, start + i, run_end, [&](std::size_t end, std::uint32_t row) {
                    offer(cells, end - start, 0, back(c - 100, AddressUnit::suffix, row));
                });
        }
    }
    return cells;
}

// On equal costs slot 1, the path ending in a word, wins. A position past the run gives none.
std::optional<std::uint8_t> en_address_best_slot(const AddressCells& cells, std::size_t position)
{
    if (position >= cells.size())
        return std::nullopt;
    const AddressCell& zero = cells[position][0];
    const AddressCell& one = cells[position][1];
    if (zero.unit_kind == AddressUnit::empty)
        return one.unit_kind == AddressUnit::empty ? std::nullopt : std::optional<std::uint8_t>(1);
    if (one.unit_kind == AddressUnit::empty)
        return 0;
    return zero.cost < one.cost ? 0 : 1;
}

// The links lead from the end to the start, so the path is gathered first and written in reverse.
std::string en_address_backtrack(const AddressCells& cells, std::size_t position, std::uint8_t slot)
{
    std::vector<const AddressCell*> path;
    while (position > 0) {
        const AddressCell& cell = cells.at(position).at(slot);
        path.push_back(&cell);
        position = cell.back_position;
        slot = cell.back_slot;
    }
    std::string text;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const AddressCell& cell = **it;
        switch (cell.unit_kind) {
        case AddressUnit::word:
            // A space goes only between two adjoining words; characters, symbols and endings join
            // their neighbours directly.
            if (cell.back_slot == 1 && cell.back_position > 0)
                text += ' ';
            text += en_address_word_table().entries.at(cell.unit).spoken;
            break;
        case AddressUnit::character: append_utf8(text, cell.unit); break;
        // Symbols and endings are put down as written, "." and not "dot"; only words use their
        // spoken form.
        case AddressUnit::symbol: text += en_symbol_word_table().entries.at(cell.unit).written; break;
        case AddressUnit::suffix: text += en_domain_suffix_table().entries.at(cell.unit).written; break;
        case AddressUnit::empty: break;
        }
    }
    return text;
}

// A position beyond the blank or the length limit has no cell, so the answer is empty.
std::string en_address_spell(Chars chars, std::size_t from, std::size_t to, bool domain_mode)
{
    const AddressCells cells = en_address_segment(chars, from, domain_mode);
    const auto slot = en_address_best_slot(cells, to - from);
    return slot ? en_address_backtrack(cells, to - from, *slot) : std::string();
}

void en_address_domain_ends(Chars chars, std::size_t pos,
                            const std::function<void(std::size_t, std::int64_t, const std::string&)>& found)
{
    if (!is_ascii_letter(peek(chars, pos)))
        return;
    const AddressCells cells = en_address_segment(chars, pos, true);
    // One segmentation serves every end. The shortest end offered covers two characters, and an
    // end after "." or "-" is passed over.
    for (std::size_t i = 2; i < cells.size(); ++i) {
        const auto slot = en_address_best_slot(cells, i);
        const char32_t last = chars[pos + i - 1];
        if (!slot || !(is_ascii_letter(last) || is_ascii_digit(last) || last == '/'))
            continue;
        // The backtrack is run only where its text is wanted; the cost is reported either way.
        const bool text = !in_propose_mode() && en_span_end_ok(chars, pos + i);
        found(pos + i, cells[i][*slot].cost, text ? en_address_backtrack(cells, i, *slot) : std::string());
    }
}

} // namespace tavro::normaliser::en
