/*
 * Tidies the spacing of finished text: it drops spaces after opening brackets and before closing
 * punctuation, removes the space just inside paired quotes, and joins a split possessive s to its
 * word. Text with no quote or apostrophe takes a short path. Otherwise doubled backquotes first
 * become a double quote, and a cheapest-path search runs only if double quotes or backquotes
 * remain. The possessive step comes last, on text whose quotes are already settled.
 */
#include "lang/en/postprocess.h"

#include "built_once.h"
#include "lang/common/span_matcher.h"
#include "lang/en/text_scan.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tavro::normaliser::en {
namespace {

// Must stay in ascending order, since it is searched by halves.
constexpr std::array<char32_t, 34> apostrophes{
    0x0027, 0x0060, 0x00B4, 0x02B9, 0x02BB, 0x02BC, 0x02BD, 0x02BE, 0x02C8, 0x02CA, 0x02CB, 0x02F4,
    0x0384, 0x055A, 0x055D, 0x05D9, 0x05F3, 0x07F4, 0x07F5, 0x144A, 0x16CC, 0x1FBD, 0x1FBF, 0x1FFE,
    0x2018, 0x2019, 0x201B, 0x2032, 0x2035, 0xA78C, 0xFF07, 0xFF40, 0x16F51, 0x16F52};

bool is_apostrophe(char32_t c)
{
    // Nearly every character is ASCII, of which two are in the list.
    if (c < 0x80)
        return c == 0x27 || c == 0x60;
    return std::binary_search(apostrophes.begin(), apostrophes.end(), c);
}

bool is_quote_like(char32_t c)
{
    return c == '"' || is_apostrophe(c);
}

bool is_opening_bracket(char32_t c)
{
    return c == '(' || c == '<' || c == '[' || c == '{';
}

const CharSet& punctuation_set()
{
    // The set belongs to the matcher, so the matcher itself is kept in the static.
    static const BuiltOnce<SpanMatcher> matcher(+[] { return span_matcher_new(0); });
    return matcher.get().members();
}

std::string to_text(const std::vector<char32_t>& chars)
{
    return to_utf8(chars);
}

// Drops spaces after an opening bracket and, when asked, spaces right
// before closing punctuation.
std::vector<char32_t> tidy_spaces(std::span<const char32_t> chars, bool before_punctuation)
{
    std::vector<char32_t> out;
    out.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // The bracket test looks at the output, so a whole run of spaces after "(" goes. The
        // punctuation test looks at the next input character, so a space that ends the text is not
        // dropped by it.
        const char32_t c = chars[i];
        if (c == ' ' && !out.empty() && is_opening_bracket(out.back()))
            continue;
        if (c == ' ' && before_punctuation && i + 1 < chars.size() && en_closing_punct(chars[i + 1]))
            continue;
        out.push_back(c);
    }
    return out;
}

// The cheapest way through the sentence over ten states that pairs quotes
// and drops the spaces just inside them.
class QuoteAutomaton {
public:
    // Keeps only a view of the text, which must outlive the object. There is one row of ten cells
    // for each position, including the one after the last character.
    explicit QuoteAutomaton(std::span<const char32_t> t) : t_(t), m_(t.size()), cells_((m_ + 1) * states) {}

    // cell(d, s) holds the cheapest way to have read d characters and be in state s. State 0 is
    // outside quotes, 1 to 4 follow an opening quote, 5 and 6 are inside one, 7 and 8 await the
    // closing quote after a dropped space, and 9 follows a closing double quote. State 0 can read
    // any character, so the end is reachable even when quotes don't pair.
    std::vector<char32_t> run()
    {
        cell(0, 0) = {0, 0, false, true, false};
        // The order settles ties, as the first way to arrive at a cost stays. For `" hi "`,
        // dropping or keeping the last space both cost -300 at the closing quote; state 8 moves
        // before state 6, so the space is dropped.
        static constexpr std::array<std::uint8_t, states> order{9, 0, 1, 2, 3, 4, 7, 8, 5, 6};
        for (std::size_t d = 0; d <= m_; ++d) {
            // State 9 passes to state 0 without reading a character. This runs before the moves
            // from this position, and at the end of the text too, because the result is read from
            // state 0.
            if (cell(d, 9).set)
                relax(d, 0, cell(d, 9).cost, 9, false, true);
            if (d == m_)
                break;
            for (std::uint8_t s : order)
                if (cell(d, s).set)
                    moves(d, s);
        }
        std::vector<char32_t> out;
        std::size_t d = m_;
        std::uint8_t s = 0;
        // Walks back from the end to the start. A silent step changes the state but not the
        // position; any other step gives back one character, if it was kept, so the output comes
        // out reversed.
        while (d > 0 || s != 0) {
            const Cell& c = cell(d, s);
            if (c.silent) {
                s = c.from;
                continue;
            }
            if (c.keep)
                out.push_back(t_[d - 1]);
            s = c.from;
            --d;
        }
        std::reverse(out.begin(), out.end());
        return out;
    }

private:
    static constexpr std::size_t states = 10;
    struct Cell {
        std::int64_t cost = 0;
        std::uint8_t from = 0;
        bool keep = false;
        bool set = false;
        bool silent = false; // reached from state 9 of the same position
    };

    Cell& cell(std::size_t d, std::size_t s) { return cells_[d * states + s]; }

    void relax(std::size_t d, std::uint8_t to, std::int64_t cost, std::uint8_t from, bool keep, bool silent = false)
    {
        Cell& c = cell(d, to);
        // Costs can be zero or negative, so a separate flag marks whether a cell was reached. Only
        // a strictly lower cost replaces it.
        if (!c.set || c.cost > cost)
            c = {cost, from, keep, true, silent};
    }

    void moves(std::size_t d, std::uint8_t s)
    {
        const char32_t c = t_[d];
        const std::int64_t base = cell(d, s).cost;
        // True only when another character follows, which makes the reads of t_[d + 1] below stay
        // in range.
        const bool inner_space = c == ' ' && d + 1 < m_;
        const bool space_before_punct = inner_space && en_closing_punct(t_[d + 1]);
        const bool letter = is_ascii_letter(c);
        auto go = [&](std::uint8_t to, bool keep, std::int64_t change) { relax(d + 1, to, base + change, s, keep); };
        switch (s) {
        // A letter has no move here; the path goes on through the silent step to state 0.
        case 9:
            if (!letter)
                go(9, true, c == ' ' ? -200 : -100);
            if (space_before_punct)
                go(9, false, -100);
            break;
        case 0:
            if (space_before_punct)
                go(0, false, -100);
            // Opening a quote earns 200 at once, but the path survives only if a letter follows,
            // after one space at most. Reading the quote as an ordinary character stays possible
            // below.
            if (c == '"')
                go(3, true, -200);
            if (c == '`')
                go(1, true, -200);
            go(0, true, 0);
            break;
        case 1:
        case 2:
        case 3:
        case 4: {
            // States 1 and 2 belong to backquotes, 3 and 4 to double quotes. Only 1 and 3 may drop
            // a space, so a second space ends the path.
            const bool backquote_span = s <= 2;
            if (c == ' ' && (s == 1 || s == 3))
                go(backquote_span ? 2 : 4, false, 0);
            if (letter)
                go(backquote_span ? 5 : 6, true, 0);
            break;
        }
        case 7:
            if (c == '`')
                go(0, true, -100);
            break;
        case 8:
            if (c == '"')
                go(9, true, -100);
            break;
        case 5:
        case 6: {
            const char32_t closing = s == 5 ? U'`' : U'"';
            if (inner_space && t_[d + 1] == closing)
                go(s == 5 ? 7 : 8, false, 0);
            if (c == closing)
                go(s == 5 ? 0 : 9, true, -100);
            if (space_before_punct)
                go(s, false, -100);
            // Also lets a closing mark be read as plain text, so that a later one can end the
            // span.
            go(s, true, 0);
            break;
        }
        default:
            break;
        }
    }

    std::span<const char32_t> t_;
    std::size_t m_;
    std::vector<Cell> cells_;
};

} // namespace

// The listed marks can open something or stand between words, so a space before them is kept.
// Double quotes and backquotes are among them, which leaves their spaces to the pairing search.
bool en_closing_punct(char32_t c)
{
    switch (c) {
    case '"': case '&': case '\'': case '(': case '-': case '<': case '[': case '`': case '{':
    case 0xAB: case 0x2014: case 0x201C:
        return false;
    default:
        return char_set_contains(punctuation_set(), c);
    }
}

// Turns "dog ' s" and "dog' s" into "dog's", keeping the apostrophe character as written. The s
// must stand alone, so "dog ' she" is left as it is.
std::string en_join_possessive(std::span<const char32_t> c)
{
    const std::size_t n = c.size();
    std::vector<char32_t> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n;) {
        if (!out.empty() && is_ascii_letter(out.back())) {
            const std::size_t k = c[i] == ' ' ? i + 1 : i;
            // The bound on k + 2 covers the next three reads, and the end test comes before the
            // read of c[k + 3].
            if (k + 2 < n && is_apostrophe(c[k]) && c[k + 1] == ' ' && c[k + 2] == 's' &&
                (k + 3 == n || c[k + 3] == ' ')) {
                out.push_back(c[k]);
                i = k + 2;
                continue;
            }
        }
        out.push_back(c[i]);
        ++i;
    }
    return to_text(out);
}

std::string en_postprocess(std::string_view text)
{
    const CodePoints chars = to_code_points(text);
    // Without an apostrophe there is no possessive to join either, so both later steps can be
    // skipped.
    if (std::none_of(chars.begin(), chars.end(), is_quote_like))
        return to_text(tidy_spaces(chars, true));
    std::vector<char32_t> joined;
    joined.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == '`' && i + 1 < chars.size() && chars[i + 1] == '`') {
            joined.push_back('"');
            ++i;
        } else {
            joined.push_back(chars[i]);
        }
    }
    // Spaces before punctuation are left in for now, since the quote search weighs them itself;
    // the plain path below removes them in a second pass.
    const std::vector<char32_t> opened = tidy_spaces(joined, false);
    if (std::none_of(opened.begin(), opened.end(), [](char32_t c) { return c == '"' || c == '`'; }))
        return en_join_possessive(tidy_spaces(opened, true));
    return en_join_possessive(QuoteAutomaton(opened).run());
}

} // namespace tavro::normaliser::en
