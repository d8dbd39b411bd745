/*
 * Turns a number followed by a unit into a measure token. From a start position the tagger walks
 * the possible word ends, and in each span it tries the split points between number and unit,
 * looks the unit up in the plural and singular tables and hands the number part to read_number.
 * That function picks the fraction, decimal or cardinal reader by the characters it finds. The
 * best reading of a span becomes one candidate. An index built from both unit tables rules out
 * spans and split points before any lookup is made.
 */
#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/pt/tables.h"
#include "lang/pt/taggers/cardinal.h"
#include "lang/pt/taggers/decimal.h"
#include "lang/pt/taggers/fraction.h"
#include "lang/pt/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/table_index.h"
#include "text/unicode_classes.h"
#include "lang/common/spaces.h"

#include <algorithm>

namespace tavro::normaliser::pt {
namespace {

constexpr std::size_t most_measure_words = 22;

struct UnitIndex {
    std::vector<char32_t> last_chars;
    // Counted in code points, the measure spans use, not in UTF-8 bytes; it bounds how far back
    // from a span's end a unit can begin.
    std::size_t longest = 0;
};

UnitIndex build_unit_index()
{
    UnitIndex index;
    for (const WordTable* table : {&pt_units_singular(), &pt_units_plural()}) {
        const std::vector<char32_t> last = last_char_index(*table);
        index.last_chars.insert(index.last_chars.end(), last.begin(), last.end());
        for (const WordTableEntry& e : table->entries)
            index.longest = std::max(index.longest, to_code_points(e.written).size());
    }
    // The lists of both tables were appended one after the other; sorting brings equal characters
    // together so that unique can drop the repeats.
    std::sort(index.last_chars.begin(), index.last_chars.end());
    index.last_chars.erase(std::unique(index.last_chars.begin(), index.last_chars.end()), index.last_chars.end());
    return index;
}

const UnitIndex& unit_index()
{
    return built_once<UnitIndex, build_unit_index>();
}

bool is_letter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0x80 && is_alphabetic(c));
}

// The entry whose key is exactly the run; among equal keys the lowest
// weight, the earliest row on a tie.
const WordTableEntry* word_table_match_rest(const WordTable& table, Chars run)
{
    if (run.empty())
        return nullptr;
    const std::string key = pt_utf8(run);
    WordLookup lookup = word_table_get(table, key);
    const WordTableEntry* best = nullptr;
    while (const WordTableEntry* e = lookup.next())
        if (best == nullptr || e->weight < best->weight)
            best = e;
    return best;
}

// Needs a non-empty n with the whitespace before the unit already cut off, since n.back() is read
// directly. The slash test comes first, so a fraction never reaches the comma and letter test;
// both of those routes take the plural row alone.
std::optional<PtReading> read_number(Chars n, std::size_t gap, bool single_space, const WordTableEntry* plural,
                                     const WordTableEntry* singular, bool negative_span)
{
    if (std::any_of(n.begin(), n.end(), pt_is_slash)) {
        if (plural == nullptr || !is_ascii_digit(n.back()))
            return std::nullopt;
        auto token = pt_fraction_token(n);
        return token ? std::optional(PtReading{token->words + " units: \"" + no_break_spaces(plural->spoken) + "\"",
                                               token->adjustment})
                     : std::nullopt;
    }
    if (std::any_of(n.begin(), n.end(), [](char32_t c) { return c == ',' || is_letter(c); })) {
        // A decimal, or a number with letters in it, must touch the unit or stand one plain space
        // away; the fraction and cardinal routes accept a gap of any width.
        if (plural == nullptr || !(gap == 0 || (gap == 1 && single_space)))
            return std::nullopt;
        auto token = pt_decimal_token(n);
        return token ? std::optional(PtReading{token->words + " units: \"" + no_break_spaces(plural->spoken) + "\"",
                                               token->adjustment})
                     : std::nullopt;
    }
    // The sign is dropped only to choose the row: "-1" compares as "1" and takes the singular,
    // while pt_cardinal_token still receives "-1". If the chosen row is missing there is no
    // reading, even when the other row exists.
    const Chars unsigned_number = negative_span && !n.empty() && n[0] == '-' ? n.subspan(1) : n;
    const WordTableEntry* row = pt_equals(unsigned_number, U"1") ? singular : plural;
    if (row == nullptr || !is_ascii_digit(n.back()))
        return std::nullopt;
    auto token = pt_cardinal_token(n);
    return token ? std::optional(PtReading{token->words + " units: \"" + no_break_spaces(row->spoken) + "\"",
                                           token->adjustment})
                 : std::nullopt;
}

} // namespace

void PtMeasureTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t c = chars[pos];
    if (is_span_white(c) || !(is_ascii_digit(c) || c == '-'))
        return;
    const UnitIndex& index = unit_index();
    const std::size_t words = pt_count_numeric_words(chars, pos, most_measure_words);
    for (std::size_t end : pt_word_ends(chars, pos, words + 2)) {
        const Chars s = chars.subspan(pos, end - pos);
        const std::size_t length = s.size();
        if (!in_char_index(index.last_chars, s.back()))
            continue;
        std::optional<PtReading> kept;
        // Starts where the longest known unit could begin and leaves at least one character for
        // the number: with longest 3, a span of 8 starts at t = 5 and a span of 2 at t = 1.
        for (std::size_t t = length > index.longest ? std::max<std::size_t>(length - index.longest, 1) : 1;
             t < length; ++t) {
            const Chars unit = s.subspan(t);
            const WordTableEntry* plural = word_table_match_rest(pt_units_plural(), unit);
            const WordTableEntry* singular = word_table_match_rest(pt_units_singular(), unit);
            if (plural == nullptr && singular == nullptr)
                continue;
            std::size_t n_end = t;
            while (n_end > 0 && is_span_white(s[n_end - 1]))
                --n_end;
            if (n_end == 0)
                continue;
            const std::size_t gap = t - n_end;
            const bool single_space = gap == 1 && s[n_end] == ' ';
            auto read = read_number(s.subspan(0, n_end), gap, single_space, plural, singular, s[0] == '-');
            // Strictly lower, so on a tie the earliest split stays, which is the one with the
            // longest unit.
            if (read && (!kept || read->adjustment < kept->adjustment))
                kept = std::move(read);
        }
        if (kept)
            out.push_back({"measure { " + kept->words + " }", static_cast<std::uint32_t>(end),
                           weight_ + kept->adjustment, 0});
    }
}

} // namespace tavro::normaliser::pt
