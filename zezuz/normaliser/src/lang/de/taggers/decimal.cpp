/*
 * Finds numbers with a decimal comma, a large-number word or both, and reports each possible end
 * instead of picking the longest. de_scan_decimal records offsets in a match and asks the caller's
 * accept before reporting, while de_match_quantity extends a finished number by a word after one
 * space. de_decimal_fields later turns the offsets into words, so it needs the same text that was
 * scanned.
 */
#include "lang/de/taggers/decimal.h"

#include "lang/de/tables.h"
#include "lang/de/taggers/cardinal.h"
#include "lang/de/taggers/taggers.h"

#include <stdexcept>

namespace tavro::normaliser::de {

// The match comes by value, so the quantity set here stays out of the caller's copy, which
// de_scan_decimal goes on to report without one.
void de_match_quantity(Text text, std::size_t number_end, std::int64_t weight, DeDecimalMatch match,
                       const DeAccept& accept, const DeDecimalReport& report)
{
    if (number_end >= text.size() || text[number_end] != ' ')
        return;
    PrefixWalk walk = word_table_prefix_walk(de_quantity_table(), text, number_end + 1);
    while (const auto found = word_table_prefix_next(walk)) {
        const std::size_t e = number_end + 1 + found->consumed;
        if (!accept(e))
            continue;
        match.has_quantity = true;
        match.quantity_start = number_end + 1;
        match.quantity_end = e;
        report(e, weight, match);
    }
}

void de_scan_decimal(Text text, std::size_t start, const DeAccept& accept, const DeDecimalReport& report)
{
    if (start >= text.size())
        return;
    // One digit beyond the limit is read, so that a run that is too long can be told from one of
    // just de_max_digits and refused whole.
    const std::size_t i = digit_run_end(text, start, de_max_digits + 1);
    if (i == start || i - start > de_max_digits)
        return;
    if (i + 1 < text.size() && text[i] == ',' && is_ascii_digit(text[i + 1])) {
        const std::size_t j = digit_run_end(text, i + 1);
        if (const auto cost = de_cardinal_cost(text.subspan(start, i - start))) {
            // Each shorter fraction is a reading too: 3,14 gives 3,1 with k = 3 and 3,14 with k =
            // 4. A quantity word is tried only after the full run.
            for (std::size_t k = i + 2; k <= j; ++k) {
                DeDecimalMatch match;
                match.has_fraction = true;
                match.fraction_start = i + 1;
                match.integer_start = start;
                match.integer_end = i;
                if (k == j) {
                    match.fraction_end = j;
                    de_match_quantity(text, j, *cost, match, accept, report);
                }
                if (accept(k)) {
                    match.fraction_end = k;
                    report(k, *cost, match);
                }
            }
        }
    }
    const std::size_t n = i - start;
    if (n >= 1 && n <= 3 && text[start] != '0') {
        // A three-digit integer ending in 01, such as 201, weighs 100 less than the others here.
        const std::int64_t weight = (n == 3 && text[start + 1] == '0' && text[start + 2] == '1') ? -100 : 0;
        DeDecimalMatch match;
        match.integer_start = start;
        match.integer_end = i;
        de_match_quantity(text, i, weight, match, accept, report);
    }
}

void de_decimal_fields(const DeDecimalMatch& match, Text text, std::string& out)
{
    out += "integer_part: \"";
    if (!de_number_words(text.subspan(match.integer_start, match.integer_end - match.integer_start), out))
        throw std::logic_error("decimal integer");
    if (match.has_fraction) {
        out += "\" fractional_part: \"";
        out += de_digit_words(text.subspan(match.fraction_start, match.fraction_end - match.fraction_start));
    }
    out += '"';
    if (match.has_quantity) {
        out += " quantity: \"";
        de_append_text(text, match.quantity_start, match.quantity_end, out);
        out += '"';
    }
}

bool DeDecimalTagger::can_start(char32_t c) const
{
    return is_ascii_digit(c) || c == '-';
}

void DeDecimalTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    if (!can_start(text[pos]))
        return;
    const bool negative = text[pos] == '-';
    de_scan_decimal(
        text, negative ? pos + 1 : pos, [](std::size_t) { return true; },
        [&](std::size_t end, std::int64_t weight, const DeDecimalMatch& match) {
            // The builder holds match by reference, so it may run only while this report call
            // lasts.
            sink.emit(end, 1100000 + weight, [&] {
                std::string out = "decimal { ";
                if (negative)
                    out += "negative: \"true\" ";
                de_decimal_fields(match, text, out);
                out += " preserve_order: true }";
                return out;
            });
        });
}

} // namespace tavro::normaliser::de
