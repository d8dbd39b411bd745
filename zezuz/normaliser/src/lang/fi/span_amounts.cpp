// The span reader's stages built from several recognisers: ISO dates,
// money ranges, measures with ranges, signs and decimals, and percentages.

#include "lang/common/last_code_point.h"
#include "lang/fi/chars.h"
#include "lang/fi/dates.h"
#include "lang/fi/money.h"
#include "lang/fi/number_words.h"
#include "lang/fi/span_stages.h"
#include "lang/fi/tables.h"
#include "lang/fi/text_parts.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <array>
#include <vector>

namespace tavro::normaliser::fi {
namespace {

// Ohm and micro are each listed under two code points, the unit sign and the Greek letter, because
// text may hold either one.
constexpr std::u32string_view measure_signs = U"°\u2126\u03A9²³\u00B5\u03BC";

// A cheap test before any unit look-up. It steps by whole code points, as the signs take more than
// one byte in UTF-8.
bool has_measure_char(std::string_view span)
{
    for (std::size_t at = 0, length = 0; at < span.size(); at += length) {
        const char32_t c = decode_at(span, at, length);
        if (fi_is_letter(c) || measure_signs.find(c) != std::u32string_view::npos)
            return true;
    }
    return false;
}

// Gathers every reading of the number before one unit: range, signed whole number and decimal.
// They are not exclusive, so each speller that accepts the text adds an entry.
void collect_measure(std::string_view number, const FiUnit& unit, std::vector<SpelledNumber>& found)
{
    // "5-10" kilograms gets this fixed inflected phrase with no penalty; the general range loop
    // below still runs for it.
    if (unit.symbol == "kg")
        for (std::string_view dash : fi_dashes)
            if (number == "5" + std::string(dash) + "10")
                found.push_back({"viidestä kymmeneen kilogrammaa", 0.0});
    for (std::string_view dash : fi_dashes) {
        const auto range = fi_split_at(number, dash);
        if (!range)
            continue;
        const auto from = fi_spell_cardinal(range->left);
        const auto to = fi_spell_cardinal(range->right);
        // Both ends must be cardinals. Their penalties add up, so doubt about either end lowers
        // the rank of the whole range.
        if (from && to)
            found.push_back({from->words + " viiva " + to->words + " " + unit.partitive, from->penalty + to->penalty});
    }
    const Unsigned u = fi_strip_sign(number);
    // The singular is chosen on the text without its sign, so "1" and "-1" both take it, while "3"
    // or "01" takes the partitive.
    if (const auto spelled = fi_spell_cardinal(u.rest)) {
        const std::string sign = u.negative ? std::string(fi_minus_words) : std::string();
        found.push_back({sign + spelled->words + " " + (u.rest == "1" ? unit.singular : unit.partitive),
                         spelled->penalty});
    }
    // The decimal speller gets the number with its sign still on, unlike the cardinal above.
    if (const auto decimal = fi_spell_decimal(number))
        found.push_back({decimal->words + " " + unit.partitive, decimal->penalty});
}

} // namespace

void fi_read_iso_date(std::string_view span, FiReadings& out)
{
    // Fixed byte positions: "2020-05-17" is ten bytes with hyphens at 4 and 7, which makes each
    // substr below stay in range.
    if (span.size() != 10 || span[4] != '-' || span[7] != '-')
        return;
    const auto year = fi_spell_cardinal(span.substr(0, 4));
    const std::string_view month_text = span.substr(5, 2);
    const auto month = fi_small_value(month_text);
    const auto day = fi_spell_day_ordinal(span.substr(8, 2));
    // The month must lie in 1 to 12 before it is used as an index below: "05" gives 5 and so row 4
    // of the months.
    if (!year || !month || month_text.size() != 2 || *month < 1 || *month > 12 || !day)
        return;
    const auto year_field = quoted_field(field_key::year, year->words);
    const auto month_field = quoted_field(field_key::month, fi_months()[*month - 1].partitive);
    const auto day_field = quoted_field(field_key::day, *day);
    if (!year_field || !month_field || !day_field)
        return;
    // Pushed directly, because fi_push_reading would wrap the text in a name field and this is a
    // date token.
    out.push_back({score::date, order::date, "date { " + *year_field + " " + *month_field + " " + *day_field + " }"});
}

// Tries every dash in the span as the divider, since a dash may also belong to one of the amounts.
// A cut counts only when both sides read as money, and every left reading is then paired with
// every right one.
void fi_read_money_ranges(std::string_view span, FiReadings& out)
{
    FiReadings found;
    for (std::size_t at = 0; at < span.size(); ++at) {
        std::size_t dash = 0;
        for (std::string_view d : fi_dashes)
            if (span.substr(at).starts_with(d))
                dash = d.size();
        if (dash == 0)
            continue;
        std::string_view left = span.substr(0, at);
        std::string_view right = span.substr(at + dash);
        // "5 € - 10 €" is cut to "5 € " and " 10 €"; the inner spaces go so that each side is a
        // bare amount.
        while (left.ends_with(' '))
            left.remove_suffix(1);
        while (right.starts_with(' '))
            right.remove_prefix(1);
        const auto rights = fi_spell_money(right);
        for (const MoneyReading& l : fi_spell_money(left)) {
            for (const MoneyReading& r : rights) {
                const auto first = fi_name_field(l.words);
                const auto second = fi_name_field(r.words);
                // The text closes the first token and opens two more, leaving the last one open,
                // just as a single-field reading leaves its own token open.
                if (first && second)
                    found.push_back({l.penalty + r.penalty + score::money_range, order::money_range,
                                     *first + " } tokens { name: \"viiva\" } tokens { " + *second});
            }
        }
    }
    out.insert(out.end(), found.begin(), found.end());
}

void fi_read_measure_span(std::string_view span, FiReadings& out)
{
    if (!has_measure_char(span))
        return;
    std::vector<SpelledNumber> found;
    // Only rows whose symbol ends in the span's last code point are tried. That is a first sieve:
    // fi_before_suffix then checks the whole symbol and returns the number before it.
    for (std::uint32_t row : fi_units_ending_with(last_code_point(span))) {
        const FiUnit& unit = fi_unit_rows()[row];
        if (const auto number = fi_before_suffix(span, unit.symbol))
            collect_measure(*number, unit, found);
    }
    for (const SpelledNumber& measure : found)
        fi_push_reading(out, measure.penalty + score::measure, order::measure, measure.words);
}

void fi_read_percent(std::string_view span, FiReadings& out)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 2> signs{
        {{"%", "prosentti"}, {"‰", "promille"}}};
    for (const auto& [sign, unit] : signs) {
        const auto before = fi_before_suffix(span, sign);
        if (!before)
            continue;
        const std::string_view number = *before;
        const Unsigned u = fi_strip_sign(number);
        if (const auto spelled = fi_spell_cardinal(u.rest)) {
            const std::string sign_words = u.negative ? std::string(fi_minus_words) : std::string();
            // The partitive is formed by adding "a": "1 %" keeps "prosentti", "5 %" gets
            // "prosenttia". Decimals below always take the "a".
            const std::string ending = u.rest == "1" ? "" : "a";
            fi_push_reading(out, spelled->penalty + score::decimal, order::decimal,
                            sign_words + spelled->words + " " + std::string(unit) + ending);
        }
        if (const auto decimal = fi_spell_decimal(number))
            fi_push_reading(out, decimal->penalty + score::decimal, order::decimal,
                            decimal->words + " " + std::string(unit) + "a");
    }
}

} // namespace tavro::normaliser::fi
