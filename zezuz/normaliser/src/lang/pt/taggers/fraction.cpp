/*
 * Reads fractions such as "3/4", "-3/4" and "1 1/2" and writes them as fraction token text. The
 * tagger walks the span ends of a run of numeric words and hands each span to pt_fraction_token,
 * which takes off a minus and tries the whole text as one fraction before looking for a whole part
 * in front. The denominator's name depends on its digits: a few are named from ordinal tables, the
 * others keep their cardinal words and are marked "avos".
 */
#include "lang/pt/taggers/fraction.h"

#include "lang/common/span_white.h"
#include "lang/pt/tables.h"
#include "lang/pt/taggers/cardinal.h"
#include "lang/pt/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::pt {
namespace {

constexpr std::size_t most_fraction_words = 20;

// The digits choose the table, while the lookup key is the cardinal word already spelled for them,
// "dois" for 2.
std::optional<std::string> ordinal_denominator(Chars digits, const std::string& words)
{
    const bool small = (digits.size() == 1 && digits[0] >= '2') || pt_equals(digits, U"10");
    if (small) {
        const auto ordinal = pt_table_lookup(pt_ordinal_units(), words);
        return ordinal ? std::optional(pt_replace_table_words(*ordinal, pt_fraction_word_swaps(), false)) : std::nullopt;
    }
    if (pt_equals(digits, U"100"))
        return pt_table_lookup(pt_ordinal_hundreds(), words);
    if (pt_equals(digits, U"1000"))
        return pt_table_lookup(pt_thousandth(), words);
    return std::nullopt;
}

// Must accept the same digits as ordinal_denominator: one accepted here and not there would get an
// empty name. The comparison is on the text, so "1" and "02" are outside the set and take "avos".
bool is_small_or_round(Chars digits)
{
    return (digits.size() == 1 && digits[0] >= '2') || pt_equals(digits, U"10") || pt_equals(digits, U"100") ||
           pt_equals(digits, U"1000");
}

} // namespace

std::optional<PtReading> pt_fraction_fields(Chars s)
{
    const auto slash = std::find_if(s.begin(), s.end(), pt_is_slash);
    if (slash == s.end())
        return std::nullopt;
    const std::size_t i = static_cast<std::size_t>(slash - s.begin());
    Chars numerator = s.subspan(0, i), denominator = s.subspan(i + 1);
    // One space on both sides of the slash is dropped: in "3 / 4" the slash is at 2, so the parts
    // are "3" and "4". With a space on one side alone it stays in its part, which is then refused.
    if (i >= 1 && s[i - 1] == ' ' && i + 1 < s.size() && s[i + 1] == ' ') {
        numerator = s.subspan(0, i - 1);
        denominator = s.subspan(i + 2);
    }
    // A second slash falls into the denominator and is refused here.
    if (denominator.empty() || !std::all_of(denominator.begin(), denominator.end(), is_ascii_digit))
        return std::nullopt;
    // The numerator may be grouped, as in "1.000/3"; the denominator must be plain digits.
    const auto top = pt_spell_number(numerator);
    if (!top)
        return std::nullopt;
    const auto bottom = pt_spell_plain_digits(denominator);
    if (!bottom)
        return std::nullopt;
    std::string name = bottom->words;
    const char* features = "avos";
    if (is_small_or_round(denominator)) {
        // The shipped tables name every such denominator; a damaged table
        // gives an empty name rather than a wrong one.
        name = ordinal_denominator(denominator, bottom->words).value_or(std::string());
        features = "ordinal";
    }
    return PtReading{"numerator: \"" + top->words + "\" denominator: \"" + name +
                         "\" morphosyntactic_features: \"" + features + "\"",
                     top->adjustment + bottom->adjustment};
}

std::optional<PtReading> pt_fraction_token(Chars s)
{
    // The emptiness test must come before back(). A final digit also means that something is left
    // after a minus is removed.
    if (s.empty() || !is_ascii_digit(s.back()) || std::none_of(s.begin(), s.end(), pt_is_slash))
        return std::nullopt;
    std::string out = "fraction { ";
    if (s[0] == '-') {
        out += "negative: \"true\" ";
        s = s.subspan(1);
    }
    // The whole text goes first so that "1 000/3" has the numerator 1000 instead of a whole part 1
    // before "000/3".
    std::optional<PtReading> fields = pt_fraction_fields(s);
    if (!fields) {
        for (std::size_t run = 0; run < s.size() && !fields; ++run) {
            // Stops at the first character of each whitespace run, so a run is tried once. In "12
            // 345 1/2" the first split leaves "345 1/2", whose numerator "345 1" is refused; the
            // second gives 12345 and "1/2".
            if (!is_span_white(s[run]) || (run > 0 && is_span_white(s[run - 1])))
                continue;
            const std::size_t run_end = pt_skip_space(s, run);
            const auto integer = pt_spell_number(s.subspan(0, run));
            if (!integer)
                continue;
            const auto rest = pt_fraction_fields(s.subspan(run_end));
            if (!rest)
                continue;
            // The run between whole part and fraction is written as one
            // space: a tab or line break would end the token text.
            fields = PtReading{"integer_part: \"" + integer->words + "\"  " + rest->words,
                               integer->adjustment + rest->adjustment};
        }
    }
    if (!fields)
        return std::nullopt;
    return PtReading{out + fields->words + " }", fields->adjustment};
}

void PtFractionTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t c = chars[pos];
    if (is_span_white(c) || !(is_ascii_digit(c) || c == '-'))
        return;
    // Several words are needed because spaces may group digits or part the whole number from the
    // fraction; the cap bounds the work on long runs of numbers.
    const std::size_t words = pt_count_numeric_words(chars, pos, most_fraction_words);
    const PtWordEnds ends = pt_word_ends(chars, pos, words);
    // Runs of plain numbers are common; only a run with a slash can hold a
    // fraction.
    if (ends.empty() || std::none_of(chars.begin() + static_cast<std::ptrdiff_t>(pos),
                                     chars.begin() + static_cast<std::ptrdiff_t>(ends.back()), pt_is_slash))
        return;
    for (std::size_t end : ends) {
        // "até 31/12", "de 10/7 a 31/7" and "15/03" are days and months,
        // which the date reader reads.
        if (framed_day_and_month(chars, pos, end, pt_date_frame))
            continue;
        if (auto token = pt_fraction_token(chars.subspan(pos, end - pos)))
            out.push_back({std::move(token->words), static_cast<std::uint32_t>(end), weight_ + token->adjustment, 0});
    }
}

} // namespace tavro::normaliser::pt
