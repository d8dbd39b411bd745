/*
 * Tells which class a code point belongs to, its digit value and its lowercase form. Range texts
 * compiled into the program are parsed into tables held in function statics, which callers share
 * by reference. The class tests settle ASCII with plain comparisons and search a table only for
 * the rest. Those searches halve the table, so the rows of the texts have to stand in ascending
 * order: nothing sorts them after parsing.
 */
#include "text/unicode_classes.h"

#include "built_once.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser {
namespace {

// The include supplies the string literal, so the semicolon needs a line of its own after the
// directive.
constexpr std::string_view digit_text =
#include "generated/digit_ranges.inc"
    ;
constexpr std::string_view word_text =
#include "generated/word_ranges.inc"
    ;
constexpr std::string_view punctuation_text =
#include "generated/punctuation_ranges.inc"
    ;
constexpr std::string_view lowercase_text =
#include "generated/lowercase_ranges.inc"
    ;
constexpr std::string_view alphabetic_text =
#include "generated/alphabetic_ranges.inc"
    ;
constexpr std::string_view numeric_text =
#include "generated/numeric_ranges.inc"
    ;
constexpr std::string_view lowercase_pair_text =
#include "generated/lowercase_pairs.inc"
    ;
constexpr std::string_view lowercase_multi_text =
#include "generated/lowercase_multi.inc"
    ;

CharRanges build_digits() { return collect_char_ranges(digit_text); }
CharRanges build_words() { return collect_char_ranges(word_text); }
CharRanges build_punctuation() { return collect_char_ranges(punctuation_text); }
CharRanges build_lowercase() { return collect_char_ranges(lowercase_text); }
CharRanges build_alphabetic() { return collect_char_ranges(alphabetic_text); }
CharRanges build_numeric() { return collect_char_ranges(numeric_text); }
// The pair texts share the range format: (upper, lower) per row.
CharRanges build_lowercase_pairs() { return collect_char_ranges(lowercase_pair_text); }

std::vector<char32_t> build_lowercase_multi()
{
    std::vector<char32_t> out;
    // collect_char_ranges demands two hexadecimal columns per row, so these rows carry a second
    // one, which is dropped.
    for (const auto& [cp, unused] : collect_char_ranges(lowercase_multi_text))
        out.push_back(cp);
    return out;
}

} // namespace

const CharRanges& unicode_digit_ranges()
{
    static const BuiltOnce<CharRanges> table(build_digits);
    return table.get();
}

const CharRanges& unicode_word_ranges()
{
    static const BuiltOnce<CharRanges> table(build_words);
    return table.get();
}

const CharRanges& unicode_punctuation_ranges()
{
    static const BuiltOnce<CharRanges> table(build_punctuation);
    return table.get();
}

const CharRanges& unicode_lowercase_ranges()
{
    static const BuiltOnce<CharRanges> table(build_lowercase);
    return table.get();
}

const CharRanges& unicode_alphabetic_ranges()
{
    static const BuiltOnce<CharRanges> table(build_alphabetic);
    return table.get();
}

const CharRanges& unicode_numeric_ranges()
{
    static const BuiltOnce<CharRanges> table(build_numeric);
    return table.get();
}

bool is_alphabetic(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    return in_ranges(unicode_alphabetic_ranges(), cp);
}

bool is_numeric(char32_t cp)
{
    if (cp < 0x80)
        return cp >= '0' && cp <= '9';
    return in_ranges(unicode_numeric_ranges(), cp);
}

bool is_decimal_digit(char32_t cp)
{
    if (cp >= '0' && cp <= '9')
        return true;
    // ASCII that is no digit stops at this comparison and never reaches the table.
    return cp > 0x7F && in_ranges(unicode_digit_ranges(), cp);
}

bool is_word_char(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') || cp == '_';
    return in_ranges(unicode_word_ranges(), cp);
}

bool is_lowercase_letter(char32_t cp)
{
    if (cp < 0x80)
        return cp >= 'a' && cp <= 'z';
    return in_ranges(unicode_lowercase_ranges(), cp);
}

// Finds the last range starting at or before cp and counts from its start modulo 10, so a range
// may hold several runs of ten as long as it starts at a zero: in a range from U+0660, U+0665
// gives 5.
unsigned digit_value(char32_t cp)
{
    if (cp >= '0' && cp <= '9')
        return cp - '0';
    const auto& ranges = unicode_digit_ranges();
    auto it = std::upper_bound(ranges.begin(), ranges.end(), static_cast<std::uint32_t>(cp),
                               [](std::uint32_t c, const CharRange& r) { return c < r.first; });
    // A cp below the first range has none before it, and std::prev would step off the front.
    if (it == ranges.begin())
        return 0;
    return (cp - std::prev(it)->first) % 10;
}

std::optional<char32_t> lowercase_of(char32_t cp)
{
    static const BuiltOnce<std::vector<char32_t>> multi(build_lowercase_multi);
    static const BuiltOnce<CharRanges> pairs(build_lowercase_pairs);
    // Tested first, so a character listed here gives none whatever the pairs say.
    if (std::binary_search(multi.get().begin(), multi.get().end(), cp))
        return std::nullopt;
    const auto& table = pairs.get();
    // The rows are (upper, lower) pairs here, not ranges, so only an exact hit on first counts and
    // second is the answer.
    auto it = std::lower_bound(table.begin(), table.end(), static_cast<std::uint32_t>(cp),
                               [](const CharRange& r, std::uint32_t c) { return r.first < c; });
    if (it != table.end() && it->first == cp)
        return static_cast<char32_t>(it->second);
    return cp;
}

} // namespace tavro::normaliser
