/*
 * Speaks Bulgarian numbers that are not whole. Both public functions first cut a leading minus off
 * the text and keep its spoken form aside, to go before the words of the rest. A decimal returns
 * the first split that reads, while a fraction gathers readings from two embedded tables, one
 * matched at the end of the text and one against what follows the slash. Input that fits nowhere
 * gives none or an empty list.
 */
#include "lang/bg/decimal.h"

#include "built_once.h"
#include "lang/bg/embedded_tables.h"
#include "lang/common/embedded_table.h"
#include "text/word_table.h"

#include <algorithm>

namespace tavro::normaliser::bg {
namespace {

const std::vector<TsvRow>& vulgar_rows()
{
    return embedded_rows<tables::vulgar_fractions_tsv>();
}

const std::vector<TsvRow>& denominator_rows()
{
    return embedded_rows<tables::denominators_tsv>();
}

// The text without a leading minus sign; "минус " when there was one.
std::string_view take_sign(std::string_view text, std::string& prefix)
{
    // At most one sign is cut, and prefix is written only on a match, so callers pass it in empty.
    for (std::string_view sign : {"-", "\u2212"}) {
        if (text.starts_with(sign)) {
            prefix = "минус ";
            return text.substr(sign.size());
        }
    }
    return text;
}

void add_vulgar(std::string_view body, const std::string& prefix, BgReadings& readings)
{
    for (const TsvRow& row : vulgar_rows()) {
        if (!body.ends_with(row[0]))
            continue;
        if (body.size() == row[0].size()) {
            readings.push_back({prefix + row[1], 0.0});
            continue;
        }
        // What stands before the fraction character is the whole part, with one space allowed
        // between them: "2 ½" and "2½" both leave "2".
        std::string_view whole = body.substr(0, body.size() - row[0].size());
        if (whole.ends_with(" "))
            whole.remove_suffix(1);
        if (auto words = bg_number_words(whole, BgGender::neuter))
            readings.push_back({prefix + *words + " и " + row[1], 0.0});
    }
}

void add_written(std::string_view body, const std::string& prefix, BgReadings& readings)
{
    const std::size_t slash = body.find('/');
    if (slash == std::string_view::npos)
        return;
    const std::string_view numerator_part = body.substr(0, slash);
    const std::string_view denominator = body.substr(slash + 1);
    for (const TsvRow& row : denominator_rows()) {
        // Column 1 is the form spoken after one and column 2 the form after other numerators, so a
        // row must have all three columns before they are read.
        if (row.size() < 3 || row[0] != denominator)
            continue;
        const std::size_t space = numerator_part.find(' ');
        const bool has_whole = space != std::string_view::npos;
        const std::string_view numerator = has_whole ? numerator_part.substr(space + 1) : numerator_part;
        const auto numerator_words = bg_number_words(numerator, BgGender::feminine);
        if (!numerator_words)
            continue;
        // In "3 1/2" the space splits off the whole part "3" and leaves the numerator "1", which
        // takes the singular form.
        const bool one = numerator == "1";
        const std::string fraction = one ? "една " + row[1] : *numerator_words + " " + row[2];
        if (!has_whole) {
            readings.push_back({prefix + fraction, one ? -0.01 : 0.0});
            continue;
        }
        if (auto whole = bg_number_words(numerator_part.substr(0, space), BgGender::neuter))
            readings.push_back({prefix + *whole + " и " + fraction, 0.0});
    }
}

} // namespace

std::optional<std::string> bg_decimal_words(std::string_view text)
{
    std::string prefix;
    const std::string_view body = take_sign(text, prefix);
    // Marks are tried from the left, and one whose left or right side does not read is passed over
    // for the next.
    for (std::size_t at = 0; at < body.size(); ++at) {
        if (body[at] != '.' && body[at] != ',')
            continue;
        const std::string_view fraction = body.substr(at + 1);
        auto whole = bg_grouped_number_words(body.substr(0, at), BgGender::neuter);
        if (!whole)
            continue;
        // A fraction of two to six characters led by "0" is spoken digit by digit, so that the
        // zero of "3,05" is heard; a lone "0" goes to the number speller.
        auto fraction_words = fraction.size() >= 2 && fraction.size() <= 6 && fraction[0] == '0'
                                  ? bg_digit_words(fraction)
                                  : bg_grouped_number_words(fraction, BgGender::neuter);
        if (fraction_words)
            return prefix + *whole + " цяло и " + *fraction_words;
    }
    return std::nullopt;
}

BgReadings bg_fraction_readers(std::string_view span)
{
    BgReadings readings;
    std::string prefix;
    const std::string_view body = take_sign(span, prefix);
    add_vulgar(body, prefix, readings);
    add_written(body, prefix, readings);
    return readings;
}

} // namespace tavro::normaliser::bg
