// Numbers with units ("5 km", "2kg", "-3 °C", "2,5 km", "5-10 km"): the
// cardinal in the unit's gender, the unit in the form the number asks for.
// A plain whole number is proposed without its words, which render writes.

#include "lang/pl/counted_nouns.h"
#include "lang/pl/frame.h"
#include "lang/common/code_points.h"
#include "lang/common/one_space.h"
#include "lang/pl/math_readings.h"
#include "lang/pl/money_units.h"
#include "lang/pl/number_readers.h"
#include "lang/pl/tables.h"
#include "lang/pl/taggers/taggers.h"

#include <array>

namespace tavro::normaliser::pl {
namespace {


// The number part of a text that ends with a unit's symbol, or none.
std::optional<std::string_view> number_part(std::string_view t, std::string_view symbol)
{
    if (!t.ends_with(symbol))
        return std::nullopt;
    std::string_view number = t.substr(0, t.size() - symbol.size());
    // "5K" gives none, while "5 K" gives "5"; the other symbols may touch their number.
    if (symbol == "K" && !number.ends_with(' '))
        return std::nullopt;
    number = drop_one_trailing_space(number);
    return number;
}

// The unit's form after a number written with these digits: 1, 2 or 3
// (no digits: 3).
const std::string& unit_form(const TsvRow& row, std::string_view digits)
{
    // Column 0 holds the symbol and columns 1 to 3 the spoken forms, so the plural form serves
    // directly as the index.
    return row[digits.empty() ? 3 : pl_plural_form(digits)];
}

// Has three outcomes that render tells apart: none when the number is not a plain one, so the next
// row is tried; an empty string when it is plain but has no words; otherwise the sign, the words
// and the unit.
std::optional<std::string> plain_reading(const TsvRow& row, std::string_view number)
{
    const auto [digits, sign] = pl_split_sign(number);
    if (!pl_is_number_text(digits))
        return std::nullopt;
    const auto words = pl_grouped_cardinal_words(digits, pl_is_feminine_unit(row[0]), false);
    if (!words)
        return std::string();
    return std::string(sign) + *words + " " + unit_form(row, digits);
}

void add_unit_readings(Readings& out, const TsvRow& row, std::string_view number)
{
    const auto [digits, sign] = pl_split_sign(number);
    const std::string& many = row[3];
    if (const auto words = pl_grouped_cardinal_words(digits, pl_is_feminine_unit(row[0]), false))
        out.push_back({std::string(sign) + *words + " " + unit_form(row, digits), 0});
    // Decimals and fractions take the unit from column 3 whatever their value, and keep the cost
    // their reader gave them.
    for (const SpokenAlternative& r : pl_decimal_percent_readings(digits))
        out.push_back({std::string(sign) + r.text + " " + many, r.cost});
    for (const SpokenAlternative& r : pl_fraction_readings(digits))
        out.push_back({std::string(sign) + r.text + " " + many, r.cost});
    // A range is cut from the number with its sign still on, not from digits. "5-10" is cut at 1:
    // "5" is read in its base form and "10" in the genitive that "do" asks for. If either side has
    // no words, this dash adds nothing.
    for (std::string_view dash : pl_dashes) {
        const auto at = number.find(dash);
        if (at == std::string_view::npos)
            continue;
        const auto from = pl_grouped_cardinal_words(number.substr(0, at), false, false);
        const auto to = pl_grouped_cardinal_words(number.substr(at + dash.size()), false, true);
        if (!from || !to)
            continue;
        out.push_back({*from + " do " + *to + " " + many, 0});
        out.push_back({"od " + *from + " do " + *to + " " + many, 0});
    }
}

} // namespace

void PlMeasureTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!pl_char_class(5, chars, pos))
        return;
    // Byte offset of the first letter, kept between the accept calls of one scan, so they must
    // come in text order. The text already ends with c, hence the subtraction. In "5 km" the
    // offset is 2, and from there "k" and then "km" must each be a known fragment.
    std::optional<std::size_t> run_start;
    const auto& fragments = pl_unit_fragments();
    const auto accept = [&](char32_t c, std::string_view t) {
        if (!run_start && pl_is_letter(c))
            run_start = t.size() - utf8_length(c);
        return !run_start || fragments.contains(std::string(t.substr(*run_start)));
    };
    const auto evaluate = [&](std::size_t end, std::string_view t, std::vector<SpanCandidate>& found) {
        const auto& rows = pl_unit_rows_ending_with(chars[end - 1]);
        if (rows.empty())
            return;
        const auto& table = pl_unit_table();
        // This pass over the rows must end before any reading is built: one row that leaves a
        // plain number makes the candidate a deferred one, and the other rows add nothing. render
        // walks the same rows in the same order to find the unit again.
        for (std::size_t row : rows) {
            const auto number = number_part(t, table[row][0]);
            if (number && pl_is_number_text(pl_split_sign(*number).rest)) {
                push_deferred(found, end, pl_measure_weight);
                return;
            }
        }
        Readings readings;
        for (std::size_t row : rows)
            if (const auto number = number_part(t, table[row][0]))
                add_unit_readings(readings, table[row], *number);
        push_readings(found, end, pl_measure_weight, readings);
    };
    run_frame(chars, pos, out, {pl_measure_weight, false, pl_longest_numeric_span}, accept, evaluate);
}

void PlMeasureTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // A candidate that already has text got it from the readings in propose and is kept. The test
    // of the end protects the look at the last character below.
    if (!candidate.text.empty() || candidate.end <= start)
        return;
    const std::string span = span_text(chars, start, candidate.end);
    const auto& table = pl_unit_table();
    for (std::size_t row : pl_unit_rows_ending_with(chars[candidate.end - 1])) {
        const auto number = number_part(span, table[row][0]);
        if (!number)
            continue;
        // "do 100 km" is "do stu kilometrów": after a preposition of the
        // genitive the number and its unit are in the genitive plural (one
        // keeps its own form, which the table has not).
        if (pl_after_genitive_preposition(chars, start) && is_ascii_digits(*number) && *number != "1")
            if (const auto words = pl_grouped_cardinal_words(*number, pl_is_feminine_unit(table[row][0]), true)) {
                // Takes column 3 without asking for the plural form. A signed or grouped number,
                // or one without genitive words, goes on to plain_reading instead.
                write_spoken(candidate, *words + " " + table[row][3]);
                return;
            }
        if (const auto reading = plain_reading(table[row], *number)) {
            // An empty reading leaves the candidate without text, and no later row is tried.
            if (!reading->empty())
                write_spoken(candidate, *reading);
            return;
        }
    }
}

} // namespace tavro::normaliser::pl
