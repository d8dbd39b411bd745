/*
 * Narrows down which classes can still read a span as it grows, so that the others need not be
 * tried. ru_scan_start opens flags from the first character, with some lookahead, and ru_scan_char
 * is then fed the span's characters in order, starting with that same first one. Each call clears
 * the flags its character rules out, records confirmation bits, and last of all updates the facts
 * about the prefix. A flag left set means the class may match, not that it does.
 */
#include "lang/ru/prefilter.h"

#include "lang/common/last_code_point.h"
#include "lang/common/number_signs.h"
#include "lang/common/word_start.h"
#include "lang/ru/chars.h"
#include "lang/ru/tables.h"
#include "lang/ru/units.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::ru {
namespace {

bool listed_letter(char32_t c)
{
    return is_ascii_letter(c) && ru_is_listed_letter(c);
}

// The bytes of the first approximate-quantity word at pos followed by a
// space; 0 for none.
std::size_t approx_prefix_at(std::span<const char32_t> chars, std::size_t pos)
{
    for (const TsvRow& row : ru_approx_prefixes()) {
        const CodePoints word = to_code_points(row.front());
        // Positions count code points, while the returned size counts UTF-8 bytes, to be compared
        // with prefix sizes later. The bounds test comes first and also keeps the comparison
        // inside the text; a word at the very end has no space after it and does not match.
        const std::size_t after = pos + word.size();
        if (after < chars.size() && chars[after] == U' ' &&
            std::equal(word.begin(), word.end(), chars.begin() + static_cast<std::ptrdiff_t>(pos)))
            return row.front().size();
    }
    return 0;
}

struct DigitOrSpaceAhead : KeptRun {};

// The first digit or space at or after pos, or the text's end: kept, so
// that the starts inside one long run without either find it at once.
std::size_t digit_or_space_ahead(std::span<const char32_t> chars, std::size_t pos)
{
    return kept_run_end<DigitOrSpaceAhead>(
        chars, pos, [&](std::size_t at) { return chars[at] != U' ' && !is_ascii_digit(chars[at]); });
}

bool all_cyrillic(std::span<const char32_t> chars)
{
    return std::all_of(chars.begin(), chars.end(), is_cyrillic);
}

bool has_letter(std::span<const char32_t> chars)
{
    return std::any_of(chars.begin(), chars.end(), [](char32_t c) { return is_cyrillic(c) || listed_letter(c); });
}

} // namespace

bool ScanState::any_viable() const
{
    return std::find(viable.begin(), viable.end(), true) != viable.end();
}

// pos must be inside chars. A leading digit leaves all ten classes open and needs no lookahead.
ScanState ru_scan_start(std::span<const char32_t> chars, std::size_t pos)
{
    ScanState state;
    const char32_t c = chars[pos];
    auto& v = state.viable;
    if (is_ascii_digit(c)) {
        v.fill(true);
        return state;
    }
    state.approx_word = approx_prefix_at(chars, pos);
    const bool approx = state.approx_word != 0;
    v[class_time] = is_unicode_white_space(c) || contains(U"+~с", c);
    v[class_fraction] = c == U'-' || is_vulgar_fraction(c);
    v[class_date] = is_unicode_white_space(c) || c == U'+';
    v[class_decimal] = c == U'-';
    v[class_measure] = is_cyrillic(c) || contains(U"-~±", c);
    v[class_cardinal] = is_cyrillic(c) || contains(U"-~±№", c) || listed_letter(c);
    v[class_ordinal] = c == U'\'';
    v[class_money] = contains(U"-~±", c) || approx || ru_key_starts_at(ru_currencies_by_edge_char(), chars, pos) ||
                     ru_key_starts_at(ru_minor_units_by_major_by_edge_char(), chars, pos);
    v[class_telephone] = c == U'+' || c == U'(';
    v[class_electronic] = is_ascii_letter(c);
    if (v[class_measure] || v[class_cardinal]) {
        // With neither digit nor space ahead, the three quantity classes are closed at once. If a
        // space comes before any digit, the word in between must be an approximate-quantity word:
        // other all-Cyrillic words close measure, and other words containing a letter close
        // cardinal.
        const std::size_t q = digit_or_space_ahead(chars, pos);
        if (q == chars.size()) {
            v[class_measure] = v[class_cardinal] = v[class_money] = false;
        } else if (!is_ascii_digit(chars[q]) && q != pos) {
            const auto word = chars.subspan(pos, q - pos);
            if (all_cyrillic(word) && !approx)
                v[class_measure] = false;
            if (has_letter(word) && !approx)
                v[class_cardinal] = false;
        }
    }
    return state;
}

void ru_scan_char(ScanState& state, char32_t c, std::string_view prefix, std::size_t l)
{
    auto& v = state.viable;
    if (is_ascii_digit(c)) {
        // Every class takes a digit and none is confirmed by one; only a
        // fraction ends after a vulgar fraction character.
        v[class_fraction] = v[class_fraction] && !state.prev_vulgar;
        state.prev_vulgar = false;
        state.digit_seen = true;
        state.prefix_all_cyrillic = false;
        return;
    }
    const bool white = is_unicode_white_space(c);
    const bool cyrillic = is_cyrillic(c);
    const bool latin = is_ascii_letter(c);

    if (v[class_time] && !(white || contains(U"+-.:AMPamp~\u2013с", c)))
        v[class_time] = false;

    // Worked out before the fraction flag changes, because the flag's new value depends on it. A
    // vulgar fraction may follow anything but another one, and nothing may follow it: "1½" stays
    // open, and one more character closes the class.
    const bool vulgar = v[class_fraction] && is_vulgar_fraction(c);
    if (v[class_fraction]) {
        if (vulgar || state.prev_vulgar)
            v[class_fraction] = !state.prev_vulgar;
        else
            v[class_fraction] = c == U' ' || c == U'/' || (c == U'-' && l == 1);
    }
    state.prev_vulgar = vulgar;

    // The bits from here on are those of ru_class_confirm_bits. They are only ever added, and they
    // record characters seen, not whether a class is still open.
    if (contains(U":AMPamp", c))
        state.seen |= 1;
    if (c == U'/' || vulgar)
        state.seen |= 2;
    if (white || cyrillic || latin || contains(U"-./", c))
        state.seen |= 4;
    if (c == U',' || c == U'.')
        state.seen |= 8;
    // One test confirms both measure (16) and money (64): any non-digit outside plain number
    // punctuation. "5 " confirms neither, but a letter after it confirms both.
    if (!contains(U" ,.-\u00A0\u2013", c))
        state.seen |= 16 | 64;
    if (contains(U"-'s", c))
        state.seen |= 32;
    if (contains(U"- .(+", c))
        state.seen |= 128;
    if (contains(U"./@", c))
        state.seen |= 256;

    if (v[class_date] && !(white || cyrillic || contains(U"+-./ABCDE", c)))
        v[class_date] = false;
    if (v[class_decimal] && !(cyrillic || contains(U"\t\n\r ,-.\u00A0", c)))
        v[class_decimal] = false;
    // A decimal opens with a digit, or with "-" and a digit; an ordinal
    // with a digit, or with "'" and a digit.
    if (l == 2 && !state.digit_seen)
        v[class_decimal] = v[class_ordinal] = false;

    // The two classes share an alphabet and close together on a character outside it. The space
    // rule below closes measure alone: a span opening with a Cyrillic word goes on only if that
    // word is an approximate-quantity word. The empty test matters because prefix_all_cyrillic
    // starts out true.
    if (v[class_measure] || v[class_money]) {
        const bool accepted = cyrillic || latin || contains(U" ,-./~\u00A0±\u2013", c) || ru_is_measure_char(c);
        if (!accepted) {
            v[class_measure] = v[class_money] = false;
        } else if (c == U' ' && !prefix.empty() && state.prefix_all_cyrillic && !ru_is_approx_prefix(prefix)) {
            v[class_measure] = false;
        }
    }

    if (v[class_cardinal]) {
        const bool accepted = cyrillic || listed_letter(c) || contains(U" ,-./^~\u00A0±\u2013№", c);
        if (!accepted) {
            v[class_cardinal] = false;
        } else if (c == U' ') {
            // The extra byte is the space after the approximate word. With a word of 10 bytes, the
            // space after a one-digit number sees a prefix of 12 bytes, more than 11, so cardinal
            // stays open unless a letter came after the word. At the word's own space the prefix
            // is 10 bytes and the second test applies.
            if (state.approx_word != 0 && prefix.size() > state.approx_word + 1)
                v[class_cardinal] = !state.letter_after_approx;
            else if (state.prefix_has_letter)
                v[class_cardinal] = ru_is_approx_prefix(prefix);
        }
    }

    if (v[class_ordinal] && !(cyrillic || contains(U"'s-", c)))
        v[class_ordinal] = false;

    // A space after a word that follows a digit is allowed only if the text so far ends with a
    // listed unit word. Looking up by last character limits the words to compare. A prefix ending
    // in a digit, as in "1 000 ", skips the check.
    if (c == U' ' && state.digit_seen && !prefix.empty() && (v[class_measure] || v[class_money])) {
        const char32_t last = last_code_point(prefix);
        if (is_ascii_letter(last) || last == U'.' || (last >= 0x80 && is_alphabetic(last))) {
            const auto& words = ru_unit_words_by_last_char();
            const auto found = words.find(last);
            const bool listed = found != words.end() &&
                                std::any_of(found->second.begin(), found->second.end(),
                                            [prefix](std::string_view w) { return prefix.ends_with(w); });
            if (!listed)
                v[class_measure] = v[class_money] = false;
        }
    }

    if (v[class_telephone] && !(contains(U" ()+-.", c)))
        v[class_telephone] = false;

    // White space ends an electronic span unless it began as a web address or the character itself
    // has a row in the symbol table.
    if (v[class_electronic] && white) {
        bool keep = prefix.starts_with("http://") || prefix.starts_with("https://") || prefix.starts_with("www.");
        for (const TsvRow& row : ru_symbol_names())
            if (!keep && row.size() >= 2 && str_is_single_char(row[0], c))
                keep = true;
        v[class_electronic] = keep;
    }

    // Updated after all the rules, which need the facts about the prefix without c. Digits
    // returned earlier, so reaching this line means the span is no longer all digits.
    state.all_digits = false;
    const bool letter = cyrillic || listed_letter(c);
    state.prefix_all_cyrillic = state.prefix_all_cyrillic && cyrillic;
    state.prefix_has_letter = state.prefix_has_letter || letter;
    // The size test leaves out the letters of the approximate word itself, because the prefix
    // outgrows the word only once its space has been taken in.
    if (letter && state.approx_word != 0 && prefix.size() > state.approx_word)
        state.letter_after_approx = true;
}

} // namespace tavro::normaliser::ru
