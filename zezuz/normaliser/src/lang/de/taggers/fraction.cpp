/*
 * Reads a numerator, a slash and a denominator, with an optional minus and an optional whole
 * number in front, and reports each possible end of the denominator. de_scan_fraction reads the
 * numbers before the slash and passes a partly filled match to denominator_step, which completes
 * and reports it. The weight reported is the sum of the costs of the numbers read. The match holds
 * only offsets, so de_fraction_fields needs the same text.
 */
#include "lang/de/taggers/fraction.h"

#include "lang/de/taggers/cardinal.h"
#include "lang/de/taggers/taggers.h"

#include <algorithm>
#include <stdexcept>

namespace tavro::normaliser::de {
namespace {

void denominator_step(Text text, std::size_t a, std::int64_t running, DeFractionMatch match, const DeAccept& accept,
                      const DeFractionReport& report)
{
    // Spaces around the slash come in pairs or not at all: 3/4 and 3 / 4 are read, 3 /4 is not. In
    // 3 / 4, a is 1 and first is 4.
    std::size_t first;
    if (a < text.size() && text[a] == '/')
        first = a + 1;
    else if (a + 2 < text.size() && text[a] == ' ' && text[a + 1] == '/' && text[a + 2] == ' ')
        first = a + 3;
    else
        return;
    // Without a digit after the slash, last equals first and nothing is reported. A run above the
    // limit is cut here, not refused as the first number is.
    const std::size_t last = digit_run_end(text, first, de_max_digits);
    for (std::size_t e = first + 1; e <= last; ++e) {
        if (!accept(e))
            continue;
        const auto cost = de_cardinal_cost(text.subspan(first, e - first));
        if (!cost)
            continue;
        match.denominator_start = first;
        match.denominator_end = e;
        report(e, running + *cost, match);
    }
}

void append_words(Text text, std::size_t start, std::size_t end, std::string& out)
{
    if (!de_number_words(text.subspan(start, end - start), out))
        throw std::logic_error("fraction number");
}

} // namespace

void de_scan_fraction(Text text, std::size_t pos, const DeAccept& accept, const DeFractionReport& report)
{
    DeFractionMatch match;
    match.negative = text[pos] == '-';
    const std::size_t start = match.negative ? pos + 1 : pos;
    const std::size_t i = digit_run_end(text, start, de_max_digits + 1);
    if (i == start || i - start > de_max_digits || i >= text.size() || (text[i] != '/' && text[i] != ' '))
        return;
    const auto b = de_cardinal_cost(text.subspan(start, i - start));
    if (!b)
        return;
    // A space may lead to a numerator, as in 1 3/4, or to a spaced slash, as in 3 / 4. The mixed
    // reading fills its own copy, so match is still blank for the plain one below.
    if (text[i] == ' ') {
        const std::size_t j = digit_run_end(text, i + 1, de_max_digits + 1);
        if (j > i + 1) {
            if (const auto c = de_cardinal_cost(text.subspan(i + 1, j - i - 1))) {
                DeFractionMatch mixed = match;
                mixed.mixed = true;
                mixed.integer_start = start;
                mixed.integer_end = i;
                mixed.numerator_start = i + 1;
                mixed.numerator_end = j;
                denominator_step(text, j, *b + *c, mixed, accept, report);
            }
        }
    }
    match.numerator_start = start;
    match.numerator_end = i;
    // For 1 3/4 this call finds a digit after the space and returns, so only the mixed reading
    // comes out.
    denominator_step(text, i, *b, match, accept, report);
}

void de_fraction_fields(const DeFractionMatch& match, Text text, std::string& out)
{
    if (match.negative)
        out += "negative: \"true\" ";
    if (match.mixed) {
        out += "integer_part: \"";
        append_words(text, match.integer_start, match.integer_end, out);
        out += "\" ";
    }
    out += "numerator: \"";
    append_words(text, match.numerator_start, match.numerator_end, out);
    out += "\" denominator: \"";
    append_words(text, match.denominator_start, match.denominator_end, out);
    out += "\" preserve_order: true";
}

bool DeFractionTagger::can_start(char32_t c) const
{
    return is_ascii_digit(c) || c == '-';
}

void DeFractionTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    if (!can_start(text[pos]))
        return;
    de_scan_fraction(
        text, pos, [](std::size_t) { return true; },
        [&](std::size_t end, std::int64_t weight, const DeFractionMatch& match) {
            sink.emit(end, 1100000 + weight, [&] {
                std::string out = "fraction { ";
                de_fraction_fields(match, text, out);
                out += " }";
                return out;
            });
        });
}

} // namespace tavro::normaliser::de
