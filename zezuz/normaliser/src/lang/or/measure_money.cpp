/*
 * Reads measures and sums of money in Odia, giving every reading that fits instead of choosing
 * one. Unit and currency rows are parsed from embedded tables on first use and then shared, with
 * units also indexed by their last character. The candidate functions are the widest entry points:
 * they read the span as a whole and, when ranges are allowed, also cut it in two and pair the
 * readings of both sides. Text that does not fit yields an empty list, not an error.
 */
#include "lang/or/measure_money.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/common/one_space.h"
#include "lang/or/embedded_tables.h"
#include "lang/or/graph_utils.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

namespace tavro::normaliser::odia {
namespace {

// The rows of an embedded table of two or three columns: "#" comments,
// carriage returns dropped, rows without a tab skipped.
std::vector<TsvRow> table_rows(std::string_view text, std::size_t columns, std::size_t expected)
{
    TsvOptions options;
    options.drop_carriage_return = true;
    options.without_tab = TsvOptions::WithoutTab::skipped;
    options.columns = columns;
    // The row count is checked against a fixed number, so a row lost in parsing raises an
    // exception instead of silently dropping a unit. Anyone who adds or removes table rows must
    // change the count passed by the caller as well.
    std::vector<TsvRow> rows = read_tsv_rows(text, options);
    if (rows.size() != expected)
        throw std::logic_error("an Odia unit or currency table has the wrong number of rows");
    return rows;
}

std::vector<OrUnitRow> build_unit_rows()
{
    std::vector<OrUnitRow> rows;
    for (TsvRow& row : table_rows(tables::units_tsv(), 2, 71))
        rows.push_back({std::move(row.at(0)), std::move(row.at(1))});
    return rows;
}

std::vector<OrCurrencyRow> build_currency_rows()
{
    std::vector<OrCurrencyRow> rows;
    for (TsvRow& row : table_rows(tables::currencies_tsv(), 3, 44))
        rows.push_back({std::move(row.at(0)), std::move(row.at(1)), row.size() > 2 ? std::move(row[2]) : std::string()});
    return rows;
}

// The unit rows by the last character of their written form, longest
// written form first, file order among equal lengths.
using UnitsByLast = std::unordered_map<char32_t, std::vector<OrUnitRow>>;
UnitsByLast build_units_by_last()
{
    // Sorts a copy, because or_unit_rows promises its callers the order of the table.
    std::vector<OrUnitRow> rows = or_unit_rows();
    std::stable_sort(rows.begin(), rows.end(), [](const OrUnitRow& a, const OrUnitRow& b) {
        return code_point_count(a.written) > code_point_count(b.written);
    });
    UnitsByLast by_last;
    // Appending in sorted order keeps each group longest first, so or_measure_readings needs no
    // sorting of its own.
    for (const OrUnitRow& row : rows)
        by_last[last_code_point(row.written)].push_back(row);
    return by_last;
}

const UnitsByLast& units_by_last()
{
    return built_once<UnitsByLast, build_units_by_last>();
}

// An ending that multiplies an amount, and its spoken word. The last three entries are already
// Odia words and are spoken as written.
struct ScaleLetter {
    std::string_view suffix;
    std::string_view word;
};
constexpr std::array<ScaleLetter, 7> amount_scales{{
    {"k", "ହଜାର"},
    {"K", "ହଜାର"},
    {"M", "ମିଲିଅନ୍"},
    {"B", "ବିଲିଅନ୍"},
    {"କୋଟି", "କୋଟି"},
    {"ଲକ୍ଷ", "ଲକ୍ଷ"},
    {"ହଜାର", "ହଜାର"},
}};

struct Rate {
    std::string_view suffix;
    std::string_view words;
};
// No entry is the ending of another ("/hr" does not end in "/h"), so at most one fits a text and
// the order of the rows does not matter.
constexpr std::array<Rate, 6> rates{{
    {"/hr", " ପ୍ରତି ଘଣ୍ଟା"},
    {"/h", " ପ୍ରତି ଘଣ୍ଟା"},
    {"/kg", " ପ୍ରତି କିଲୋଗ୍ରାମ୍"},
    {"/m", " ପ୍ରତି ମିଟର"},
    {"/day", " ପ୍ରତି ଦିନ"},
    {"/yr", " ପ୍ରତି ବର୍ଷ"},
}};

// The text before a suffix, less one space before it unless the suffix is
// the whole text.
std::string_view before(std::string_view text, std::size_t suffix_size)
{
    const std::string_view rest = text.substr(0, text.size() - suffix_size);
    return rest.empty() ? rest : drop_one_trailing_space(rest);
}

void add_all(OrReadings& readings, const OrReadings& more)
{
    // The two lists must be different objects, since a vector cannot insert a range of its own
    // elements.
    readings.insert(readings.end(), more.begin(), more.end());
}

// Every a ⟨joiner⟩ b.
void add_pairs(OrReadings& readings, const OrReadings& left, std::string_view joiner, const OrReadings& right)
{
    // If either side has no reading, nothing is added, so a range needs both ends readable; 2 left
    // and 3 right readings give 6 results.
    for (const std::string& a : left)
        for (const std::string& b : right)
            readings.push_back(or_join(a, joiner, b));
}

} // namespace

const std::vector<OrUnitRow>& or_unit_rows()
{
    return built_once<std::vector<OrUnitRow>, build_unit_rows>();
}

const std::vector<OrCurrencyRow>& or_currency_rows()
{
    return built_once<std::vector<OrCurrencyRow>, build_currency_rows>();
}

bool or_ends_some_unit(char32_t c)
{
    // A cheap test by last character: true means that some unit ends this way, not that a whole
    // unit is present.
    return units_by_last().contains(c);
}

std::vector<std::pair<std::string_view, std::string_view>> or_range_splits(std::string_view text)
{
    // Starting at byte 1 leaves a leading dash to be read as a minus sign and not as a range with
    // an empty left side.
    std::vector<std::pair<std::string_view, std::string_view>> splits = or_dash_splits(text, 1);
    if (const auto to = or_to_split(text))
        splits.push_back(*to);
    return splits;
}

OrReadings or_measure_readings(std::string_view text)
{
    OrReadings readings;
    if (text.empty())
        return readings;
    // The last character narrows the search to one group of units. Every row in it that ends the
    // text is tried, so a shorter unit can still add readings after a longer one.
    const auto rows = units_by_last().find(last_code_point(text));
    if (rows == units_by_last().end())
        return readings;
    for (const OrUnitRow& row : rows->second) {
        if (!text.ends_with(row.written))
            continue;
        for (const std::string& number : or_signed_number_readings(before(text, row.written.size())))
            readings.push_back(or_join(number, " ", row.spoken));
    }
    return readings;
}

OrReadings or_money_amount_readings(std::string_view amount, std::string_view major, std::string_view minor)
{
    OrReadings readings;
    // The amount as one whole number comes first; the cents and scale readings below are added to
    // it, not used in its place.
    if (const auto whole = or_grouped_number_words(amount))
        readings.push_back(or_join(*whole, " ", major));
    for (std::size_t i = 0; i < amount.size(); ++i) {
        if (amount[i] != '.' && amount[i] != ',')
            continue;
        // A point or comma marks cents when exactly two digits follow it: "12.50" splits into 12
        // and 50, while the comma in "1,234" has three digits after it and is passed over.
        const auto cents = or_digit_values(amount.substr(i + 1));
        if (!cents || cents->size() != 2)
            continue;
        const std::string_view integer = amount.substr(0, i);
        const auto words = or_grouped_number_words(integer);
        if (!words)
            continue;
        // Two digits give a value from 0 to 99, so "0.05" looks up the word for 5.
        const std::string_view minor_words = or_table_word(static_cast<unsigned>((*cents)[0] * 10 + (*cents)[1]));
        const auto integer_digits = or_digit_values(integer);
        // With a single zero in front, the minor unit alone is offered before the full form:
        // "0.50" is read as 50 minor units, then as zero major and 50 minor.
        if (integer_digits && integer_digits->size() == 1 && (*integer_digits)[0] == 0)
            readings.push_back(or_join(minor_words, " ", minor));
        readings.push_back(*words + " " + std::string(major) + " " + std::string(minor_words) + " " + std::string(minor));
    }
    for (const ScaleLetter& scale : amount_scales) {
        if (!amount.ends_with(scale.suffix))
            continue;
        const std::string_view number = before(amount, scale.suffix.size());
        // A decimal reading is preferred, and the grouped form is tried only when that fails. The
        // scale word goes between number and currency, so "2.5M" becomes the number, ମିଲିଅନ୍ and
        // the major unit.
        auto words = or_decimal_words(number);
        if (!words)
            words = or_grouped_number_words(number);
        if (words)
            readings.push_back(*words + " " + std::string(scale.word) + " " + std::string(major));
    }
    return readings;
}

OrReadings or_money_readings(std::string_view text)
{
    OrReadings readings;
    std::string_view sign;
    std::string_view t = text;
    if (const auto rest = after_minus(text)) {
        sign = or_negative_prefix;
        t = *rest;
    }
    const auto add_cents = [&](std::string_view number) {
        if (const auto words = or_grouped_number_words(number))
            readings.push_back(or_join(sign, *words, " ସେଣ୍ଟ"));
    };
    // The cent sign takes two bytes in UTF-8, hence the 2. The cent forms are tested before a rate
    // is cut off, so they are read without one.
    if (t.size() > 1 && t.ends_with("¢"))
        add_cents(before(t, 2));
    if (t.ends_with('c'))
        add_cents(before(t, 1));
    if (t.size() >= 2 && t.ends_with("ct"))
        add_cents(before(t, 2));

    std::string_view rate;
    // The rate is removed before currencies are matched, so a symbol written after the amount is
    // found at the end of the text. The rate's words are put back after each reading: with a
    // symbol S in the table, "S5/hr" is read as the amount 5 and then ପ୍ରତି ଘଣ୍ଟା.
    for (const Rate& r : rates)
        if (t.ends_with(r.suffix)) {
            rate = r.words;
            t.remove_suffix(r.suffix.size());
            break;
        }
    const auto add_amount = [&](std::string_view amount, const OrCurrencyRow& row) {
        for (const std::string& reading : or_money_amount_readings(amount, row.major, row.minor))
            readings.push_back(or_join(sign, reading, rate));
    };
    // Each row is tried at the front and at the back, without stopping at the first match, so
    // currencies that share a symbol each add their readings.
    for (const OrCurrencyRow& row : or_currency_rows()) {
        if (row.symbol.size() > t.size())
            continue;
        if (t.starts_with(row.symbol))
            add_amount(drop_one_leading_space(t.substr(row.symbol.size())), row);
        if (t.ends_with(row.symbol))
            add_amount(before(t, row.symbol.size()), row);
    }
    return readings;
}

OrReadings or_money_candidate_readings(std::string_view span, bool with_ranges)
{
    // Readings of the whole span come before those of ranges, and in a range both sides must be
    // readable as money on their own.
    OrReadings readings = or_money_readings(span);
    if (!with_ranges)
        return readings;
    for (const auto& [left, right] : or_range_splits(span))
        add_pairs(readings, or_money_readings(left), " ରୁ ", or_money_readings(right));
    return readings;
}

OrReadings or_measure_candidate_readings(std::string_view span, bool with_ranges)
{
    OrReadings readings;
    if (span.starts_with('~'))
        for (const std::string& r : or_measure_readings(span.substr(1)))
            readings.push_back(or_join(or_approximate_prefix, r, ""));
    // The sign is two bytes in UTF-8, so two are skipped before the rest is read as a measure.
    if (span.starts_with("±"))
        for (const std::string& r : or_measure_readings(span.substr(2)))
            readings.push_back(or_join(or_plus_minus_prefix, r, ""));
    add_all(readings, or_measure_readings(span));
    if (!with_ranges)
        return readings;
    for (const auto& [left, right] : or_range_splits(span)) {
        // The right side must carry a unit, while the left may have one or be a bare number, so
        // "5-10" followed by a unit is read too. The right readings are computed once and used for
        // both.
        const OrReadings right_measures = or_measure_readings(right);
        add_pairs(readings, or_measure_readings(left), " ରୁ ", right_measures);
        add_pairs(readings, or_signed_number_readings(left), " ରୁ ", right_measures);
    }
    for (std::size_t i = 0; i < span.size(); ++i) {
        // Dimensions such as "2x3" are cut at each x or ×, and both sides must be plain signed
        // numbers. The byte width matters because × takes two bytes, and the right side has to
        // start after both.
        std::size_t width = 0;
        if (span[i] == 'x' || span[i] == 'X')
            width = 1;
        else if (span.compare(i, 2, "×") == 0)
            width = 2;
        if (width == 0)
            continue;
        add_pairs(readings, or_signed_number_readings(drop_one_trailing_space(span.substr(0, i))), " ବାଇ ",
                  or_signed_number_readings(drop_one_leading_space(span.substr(i + width))));
        i += width - 1;
    }
    return readings;
}

} // namespace tavro::normaliser::odia
