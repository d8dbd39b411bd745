/*
 * Proposes the readings of a whole number that starts at a given position. ko_cardinal_candidates
 * chooses by the first character: a bracket leads to parenthesised, a sign or digit to the
 * Sino-Korean reading of every end digit_ends allows, and an unsigned digit also to counted, which
 * adds native numbers before a counter. The candidates compete, so one start may push several ends
 * and two readings of the same digits.
 */
#include "lang/common/letters.h"
#include "lang/ko/tables.h"
#include "lang/ko/taggers/taggers.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::ko {
namespace {

// The ends of a digit range at s: s + 1 after a 0, else every end of the run
// up to 17 digits.
template <class Each>
void digit_ends(Chars text, std::size_t s, const Each& each)
{
    if (s >= text.size() || !is_ascii_digit(text[s]))
        return;
    if (text[s] == U'0') {
        each(s + 1);
        return;
    }
    // A run of 20 digits gives the ends s + 1 to s + 17, the longest that ko_read_cardinal_digits
    // accepts.
    const std::size_t last = std::min(ko_digit_run_end(text, s), s + ko_longest_number);
    for (std::size_t e = s + 1; e <= last; ++e)
        each(e);
}

// Allows up to two spaces on either side of the digits and leaves them out of the value: "( 12 )"
// gives "(십이)". Of the ends offered for 12, only the one after the 2 can reach the closing
// bracket.
void parenthesised(Chars text, std::size_t p, KoPush& push)
{
    const std::size_t n = text.size();
    auto spaces = [&](std::size_t at, std::size_t count) {
        for (std::size_t i = at; i < at + count; ++i)
            if (i >= n || text[i] != U' ')
                return false;
        return true;
    };
    for (std::size_t lead = 0; lead < 3; ++lead) {
        const std::size_t s = p + 1 + lead;
        // If this many spaces do not fit, more cannot either.
        if (!spaces(p + 1, lead))
            break;
        digit_ends(text, s, [&](std::size_t e) {
            for (std::size_t trail = 0; trail < 3 && spaces(e, trail); ++trail) {
                const std::size_t c = e + trail;
                if (c >= n || text[c] != U')')
                    continue;
                // "(1)" numbers an item: it keeps its brackets and is no
                // negative amount.
                push(c + 1, 0, false, [&, s, e](std::string& out) {
                    out += "cardinal { ";
                    ko_write_field(out, "integer", [&](std::string& value) {
                        value += '(';
                        ko_read_cardinal_digits(text, s, e, value);
                        value += ')';
                    });
                    out += " }";
                });
            }
        });
    }
}

// Whether the number at p follows "제", which makes it the number of a
// chapter, volume or the like ("제4장", "제 3 권"), read in Sino-Korean.
bool after_ordinal_prefix(Chars text, std::size_t p)
{
    std::size_t at = p;
    if (at > 0 && text[at - 1] == U' ')
        --at;
    // The letter test tells the prefix from a word that ends in 제: "제 3권" passes, while in "문제 3개"
    // the 문 before it makes the answer false. Testing at == 1 first keeps at - 2 inside the text.
    return at > 0 && text[at - 1] == U'제' && (at == 1 || !is_letter_any_script(text[at - 2]));
}

void counted(Chars text, std::size_t p, KoPush& push)
{
    const std::size_t r = ko_digit_run_end(text, p);
    // Cheap tests before the nested walks. The digit before p matters because "12개" must not also
    // offer "2개" from its second digit. A counter has to begin right at the end of the run, with
    // no space between.
    if (r - p > 2 || (p > 0 && is_ascii_digit(text[p - 1])) || !ko_shortest_key_at(ko_counters(), text, r) ||
        after_ordinal_prefix(text, p))
        return;
    // A number key shorter than the run leaves a digit where the counter should begin. Numbers
    // without a native key, such as 20 or 45, therefore push nothing here and keep their
    // Sino-Korean candidates.
    PrefixWalk numbers = word_table_prefix_walk(ko_native_numbers(), text, p);
    while (const auto number = word_table_prefix_next(numbers)) {
        PrefixWalk counters = word_table_prefix_walk(ko_counters(), text, p + number->consumed);
        while (const auto counter = word_table_prefix_next(counters)) {
            const WordTableEntry& n = *number->entry;
            const WordTableEntry& c = *counter->entry;
            // "개월" counts months in Sino-Korean numbers ("육 개월").
            const std::size_t after = p + number->consumed + counter->consumed;
            if (c.written == "개" && after < text.size() && text[after] == U'월')
                continue;
            push(p + number->consumed + counter->consumed, n.weight + c.weight, true, [&](std::string& out) {
                out += "cardinal { ";
                ko_write_field(out, "integer", n.spoken);
                out += ' ';
                // The counter goes out as written; only the number uses the spoken form of its
                // table.
                ko_write_field(out, "counter", c.written);
                out += " }";
            });
        }
    }
}

} // namespace

void ko_cardinal_candidates(Chars text, std::size_t start, KoPush& push)
{
    if (start >= text.size())
        return;
    const char32_t c = text[start];
    if (c == U'(') {
        parenthesised(text, start, push);
        return;
    }
    if (c != U'+' && c != U'-' && !is_ascii_digit(c))
        return;
    // The digits begin after the sign. A sign with no digit behind it pushes nothing, since
    // digit_ends finds no end.
    const std::size_t s = is_ascii_digit(c) ? start : start + 1;
    const bool negative = c == U'-';
    digit_ends(text, s, [&](std::size_t e) {
        push(e, 0, false, [&](std::string& out) {
            out += "cardinal { ";
            // A plus is covered by the span but leaves no trace in the fields, so "+5" writes the
            // same as "5".
            if (negative)
                out += "negative: \"true\" ";
            ko_write_field(out, "integer", KoDigitsWriter{text, s, e});
            out += " }";
        });
    });
    // Signed numbers get no native reading: "-3개" is offered only as a negative number that ends
    // before the counter.
    if (is_ascii_digit(c))
        counted(text, start, push);
}

} // namespace tavro::normaliser::ko
