// The span reader's stages for numbers mixed with signs and letters: clock
// times with markers and ranges, telephone digit strings, letter and number
// codes, powers of a variable and expressions of one operator.

#include "lang/fi/abbreviations.h"
#include "lang/fi/clock.h"
#include "lang/fi/number_words.h"
#include "lang/fi/numeric_forms.h"
#include "lang/fi/span_stages.h"
#include "lang/fi/tables.h"
#include "lang/fi/text_parts.h"
#include "text/split.h"
#include "text/utf8.h"

#include <vector>

namespace tavro::normaliser::fi {
namespace {

constexpr std::string_view telephone_separators = " ()+-.";
// Both limits are inclusive and count digits alone, not separators.
constexpr std::size_t fewest_phone_digits = 7;
constexpr std::size_t most_phone_digits = 15;

// Returns none, one or two readings. With two on each side, a range cut at one dash can give four.
std::vector<std::string> clock_readings(std::string_view text)
{
    std::vector<std::string> out;
    if (auto time = fi_spell_clock_time(text))
        out.push_back(std::move(*time));
    if (auto hour = fi_spell_whole_hour(text))
        out.push_back(std::move(*hour));
    return out;
}

// Pieces apart by "-" and " ", after an optional area code in brackets.
bool has_phone_pieces(std::string_view span)
{
    // For "(12) 345 6789" the scan stops at the bracket in position 3, the bracketed part and one
    // space go, and "345 6789" is left to be checked as two pieces. Empty or unclosed brackets are
    // refused.
    if (span.starts_with('(')) {
        std::size_t close = 1;
        while (close < span.size() && is_ascii_digit(span[close]))
            ++close;
        if (close == 1 || close == span.size() || span[close] != ')')
            return false;
        span.remove_prefix(close + 1);
        if (span.starts_with(' ') || span.starts_with('-'))
            span.remove_prefix(1);
    }
    std::size_t pieces = 0;
    std::size_t from = 0;
    // Runs one step past the last byte so that the end of the span closes the final piece.
    for (std::size_t i = 0; i <= span.size(); ++i) {
        if (i < span.size() && span[i] != '-' && span[i] != ' ')
            continue;
        // A dot or plus inside a piece fails here, so a number with dots between its groups gets
        // through only in the international form, which skips this check.
        if (!is_ascii_digits(span.substr(from, i - from)))
            return false;
        ++pieces;
        from = i + 1;
    }
    // The bracketed area code is not counted, so at least two pieces must follow it.
    return pieces >= 2 && pieces <= 6;
}

} // namespace

void fi_read_clock(std::string_view span, FiReadings& out)
{
    // Midnight scores 0.95 against 1.05 for other times, and the lower score wins.
    if (const auto words = fi_spell_time_expression(span))
        fi_push_reading(out, fi_is_midnight(span) ? score::midnight : score::clock, order::clock, *words);
    std::vector<std::string> found;
    const auto& markers = fi_time_suffixes();
    // Only the first fi_clock_marker_count rows of the suffix table are clock markers, so the
    // order of its rows matters.
    for (std::size_t k = 0; k < fi_clock_marker_count; ++k) {
        const auto rest = fi_before_spaced_suffix(span, markers[k].written);
        if (!rest)
            continue;
        // "9 a.m." as well as "9.00 a.m.": a marker follows a bare hour too.
        auto hour = fi_spell_whole_hour(*rest);
        // The bare hour is a fallback, tried only when the stricter form gives nothing; one marker
        // therefore adds at most one reading.
        if (!hour)
            hour = fi_spell_bare_hour(*rest);
        if (hour)
            found.push_back(*hour + " " + markers[k].words);
    }
    for (std::string_view dash : fi_dashes) {
        const auto range = fi_split_at(span, dash);
        if (!range)
            continue;
        const auto rights = clock_readings(range->right);
        for (const std::string& left : clock_readings(range->left))
            for (const std::string& right : rights)
                found.push_back(left + " viiva " + right);
    }
    // The order follows from the span, not from the loop that found the words: a marker reading in
    // a span with a dash also ranks as a time range.
    const std::uint32_t kind = fi_holds_dash(span) ? order::time_range : order::clock_marker;
    for (const std::string& words : found)
        fi_push_reading(out, score::clock, kind, words);
}

void fi_read_telephone(std::string_view span, FiReadings& out)
{
    // Turns away most other spans on their first byte, before any counting.
    if (span.empty() || !(is_ascii_digit(span[0]) || span[0] == '(' || span[0] == '+'))
        return;
    std::size_t digits = 0;
    bool separator = false;
    for (char c : span) {
        if (is_ascii_digit(c))
            ++digits;
        else if (telephone_separators.find(c) != std::string_view::npos)
            separator = true;
        else
            return;
    }
    // A number grouped in threes ("1 000 000") is a cardinal, not digits to
    // dial.
    if (!separator || digits < fewest_phone_digits || digits > most_phone_digits || fi_parse_grouped_integer(span))
        return;
    const bool international = span.starts_with('+');
    // With a leading plus the grouping is free, but a second plus is refused. Without it the
    // pieces must have the expected shape.
    if (international ? span.find('+', 1) != std::string_view::npos : !has_phone_pieces(span))
        return;
    std::string words = international ? "plus" : "";
    for (char c : span) {
        if (!is_ascii_digit(c))
            continue;
        // The space goes between words only, so a number without "plus" does not begin with one.
        if (!words.empty())
            words += ' ';
        words += fi_digit_words()[static_cast<std::size_t>(c - '0')];
    }
    fi_push_reading(out, score::telephone, order::telephone, words);
}

void fi_read_letter_codes(std::string_view span, FiReadings& out)
{
    const std::vector<std::string_view> parts = split_all(span, '-');
    if (parts.size() == 3 && fi_is_short_letter_word(parts[0]) && fi_is_short_letter_word(parts[2])) {
        if (const auto number = fi_cardinal_or_digits(parts[1]))
            fi_push_reading(out, number->penalty + score::cardinal, order::cardinal,
                            std::string(parts[0]) + " " + number->words + " " + std::string(parts[2]));
        // Two short letter words around a middle part settle the shape. If the middle is no
        // number, the prefix reading below is not tried either.
        return;
    }
    // "CO2" is cut at 2 into "CO" and "2". With no digit at all the prefix would be the whole
    // span.
    std::size_t first_digit = 0;
    while (first_digit < span.size() && !is_ascii_digit(span[first_digit]))
        ++first_digit;
    const std::string_view prefix = span.substr(0, first_digit);
    // Counted in code points, because one letter such as "Ä" already takes two bytes; a single
    // letter before a number is not read here.
    if (to_code_points(prefix).size() < 2 || !fi_is_short_letter_word(prefix))
        return;
    if (const auto number = fi_cardinal_or_digits(span.substr(first_digit)))
        fi_push_reading(out, number->penalty + score::cardinal, order::cardinal,
                        std::string(prefix) + " " + number->words);
}

void fi_read_variable_power(std::string_view span, FiReadings& out)
{
    const std::size_t at = span.find('^');
    // The caret must be the second byte, which limits the base to one ASCII character; a span
    // without a caret fails the same test.
    if (at != 1 || fi_power_bases.find(span[0]) == std::string_view::npos)
        return;
    const std::string_view exponent = span.substr(2);
    if (exponent != "2" && exponent != "3")
        return;
    const auto spelled = fi_spell_cardinal(exponent);
    fi_push_name_reading(out, std::string(1, span[0]) + " potenssiin " + spelled->words,
                         spelled->penalty + score::cardinal);
}

// Each operator is tried at its first occurrence in the span, and a failed one does not stop the
// rest. "2+2" is cut at 1 into "2" and "2", with the operator's words set between the two numbers.
void fi_read_expressions(std::string_view span, FiReadings& out)
{
    for (const FiPair& op : fi_operator_words()) {
        const std::size_t at = span.find(op.written);
        if (at == std::string_view::npos)
            continue;
        std::string_view left = span.substr(0, at);
        std::string_view right = span.substr(at + op.written.size());
        // These operators may have one space on either side. For the others a space stays in the
        // operand and is left for the speller to accept or refuse.
        const bool spaced = op.written == "*" || op.written == "+" || op.written == "/" || op.written == "=" ||
                            op.written == "×" || op.written == "÷";
        if (spaced) {
            if (left.ends_with(' '))
                left.remove_suffix(1);
            if (right.starts_with(' '))
                right.remove_prefix(1);
        }
        const bool colon = op.written == ":";
        // A colon or a dash read as "viiva" needs true cardinals on both sides; the other
        // operators also accept a number spelled digit by digit.
        const bool cardinal_only = colon || op.words == "viiva";
        const auto l = cardinal_only ? fi_spell_cardinal(left) : fi_cardinal_or_digits(left);
        const auto r = cardinal_only ? fi_spell_cardinal(right) : fi_cardinal_or_digits(right);
        if (!l || !r)
            continue;
        // "3:2" is scored as a ratio at 1.15, behind a plain cardinal at 1.12, though its order of
        // 8 would win a tie against 13.
        fi_push_reading(out, l->penalty + r->penalty + (colon ? score::ratio : score::cardinal),
                        colon ? order::ratio : order::cardinal, l->words + " " + op.words + " " + r->words);
    }
}

} // namespace tavro::normaliser::fi
