// Three taggers of one numeric shape each: decimals and percentages,
// fractions, and ordinals written with a suffix ("1.", "3-cia", "5-ty").

#include "lang/common/letters.h"
#include "lang/pl/counted_nouns.h"
#include "lang/pl/frame.h"
#include "lang/common/number_signs.h"
#include "lang/common/span_white.h"
#include "lang/pl/math_readings.h"
#include "lang/pl/number_words.h"
#include "lang/pl/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::pl {
namespace {

constexpr std::u32string_view decimal_set = U" .\u00A0,%-\u2212\u2013\u2014~\u00B1\u2030";
constexpr std::u32string_view decimal_marks = U"%,.\u2030";
constexpr std::u32string_view fraction_set = U" .\u00A0/-\u2212~\u00B1";

struct OrdinalSuffix {
    std::string_view written;
    bool feminine;
};
constexpr std::array<OrdinalSuffix, 11> ordinal_suffixes{{
    {".", false},
    {"-szy", false},
    {"-gi", false},
    {"-ci", false},
    {"-ty", false},
    {"-my", false},
    {"-sza", true},
    {"-ga", true},
    {"-cia", true},
    {"-ta", true},
    {"-ma", true},
}};

// The ending of the word after end, one space on ("miejsce" for "2. miejsce").
std::u32string_view next_word(std::span<const char32_t> chars, std::size_t end)
{
    std::size_t at = end;
    if (at < chars.size() && (chars[at] == U' ' || chars[at] == U'\u00A0'))
        ++at;
    std::size_t stop = at;
    while (stop < chars.size() && is_letter_any_script(chars[stop]))
        ++stop;
    return {chars.data() + at, stop - at};
}

bool ends_in(std::u32string_view word, std::u32string_view ending)
{
    return word.size() >= 4 && word.ends_with(ending);
}

// A masculine ordinal's words in the neuter ("drugi" is "drugie",
// "dwudziesty pierwszy" "dwudzieste pierwsze").
std::string neuter_ordinal(const std::string& masculine)
{
    std::string out;
    std::size_t from = 0;
    while (from <= masculine.size()) {
        std::size_t space = masculine.find(' ', from);
        if (space == std::string::npos)
            space = masculine.size();
        std::string word = masculine.substr(from, space - from);
        if (word.ends_with('y'))
            word.back() = 'e';
        else if (word.ends_with('i'))
            word += 'e';
        if (!out.empty())
            out += ' ';
        out += word;
        from = space + 1;
    }
    return out;
}

} // namespace

void PlDecimalPercentTagger::propose(std::span<const char32_t> chars, std::size_t pos,
                                     std::vector<SpanCandidate>& out) const
{
    if (!is_ascii_digit(chars[pos]) && !pl_is_sign(chars[pos]))
        return;
    bool mark_seen = false;
    const auto accept = [&](char32_t c, std::string_view) {
        if (!is_ascii_digit(c) && !contains(decimal_set, c))
            return false;
        mark_seen = mark_seen || contains(decimal_marks, c);
        return true;
    };
    const auto evaluate = [&](std::size_t end, std::string_view text, std::vector<SpanCandidate>& found) {
        const char32_t last = chars[end - 1];
        if (mark_seen && (is_ascii_digit(last) || last == '%' || last == 0x2030))
            push_readings(found, end, pl_number_weight, pl_decimal_percent_readings(text));
    };
    run_frame(chars, pos, out, {pl_number_weight, false, pl_longest_numeric_span}, accept, evaluate);
}

void PlFractionTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!pl_char_class(6, chars, pos))
        return;
    bool fraction_seen = false;
    const auto accept = [&](char32_t c, std::string_view) {
        if (!is_ascii_digit(c) && !contains(fraction_set, c) && !is_vulgar_fraction(c))
            return false;
        fraction_seen = fraction_seen || c == '/' || is_vulgar_fraction(c);
        return true;
    };
    const auto evaluate = [&](std::size_t end, std::string_view text, std::vector<SpanCandidate>& found) {
        const char32_t last = chars[end - 1];
        if (fraction_seen && (is_ascii_digit(last) || is_vulgar_fraction(last)))
            push_readings(found, end, pl_fraction_weight, pl_fraction_readings(text));
    };
    run_frame(chars, pos, out, {pl_fraction_weight, false, pl_longest_numeric_span}, accept, evaluate);
}

void PlOrdinalSuffixTagger::propose(std::span<const char32_t> chars, std::size_t pos,
                                    std::vector<SpanCandidate>& out) const
{
    if (!pl_char_class(3, chars, pos))
        return;
    const auto accept = [](char32_t c, std::string_view) { return !is_span_white(c); };
    const auto evaluate = [&](std::size_t end, std::string_view text, std::vector<SpanCandidate>& found) {
        const char32_t last = chars[end - 1];
        if (last != 'a' && last != 'i' && last != 'y' && last != '.')
            return;
        for (const OrdinalSuffix& suffix : ordinal_suffixes) {
            if (!text.ends_with(suffix.written))
                continue;
            const std::string_view digits = text.substr(0, text.size() - suffix.written.size());
            // "w 2. rozdziale", "do 3. klasy": after a preposition the
            // ordinal takes the case and gender its noun shows.
            const std::u32string preposition = suffix.written == "." ? pl_word_before(chars, pos) : std::u32string();
            if (!preposition.empty()) {
                if (const auto c = pl_case_after_preposition(preposition, next_word(chars, end))) {
                    if (const auto words = pl_ordinal_in_case(digits, *c))
                        push_spoken(found, end, pl_number_weight, 0, 0, *words);
                    continue;
                }
            }
            // "2. miejsce" and "3. klasa": the ordinal takes its noun's gender.
            const std::u32string_view noun = suffix.written == "." ? next_word(chars, end) : std::u32string_view();
            const bool feminine = suffix.feminine || ends_in(noun, U"a");
            const bool neuter = !feminine && (ends_in(noun, U"o") || ends_in(noun, U"e") || ends_in(noun, U"ę") ||
                                              ends_in(noun, U"um"));
            if (const auto words = pl_ordinal_words(digits, feminine, false))
                push_spoken(found, end, pl_number_weight, 0, 0, neuter ? neuter_ordinal(*words) : *words);
        }
    };
    run_frame(chars, pos, out, {pl_number_weight, false, pl_longest_numeric_span}, accept, evaluate);
}

} // namespace tavro::normaliser::pl
