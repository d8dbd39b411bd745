/*
 * Reads a number followed by a unit and offers the ways to say it as measure tokens.
 * ml_measure_readings strips a unit found at the end of the text, number_forms reads what is left
 * as an integer, a decimal or a range, and the forms that read are pushed with their summed
 * weights. Several candidates can come from one text, so the weights settle which is preferred.
 */
#include "lang/ml/chars.h"
#include "lang/common/code_points.h"
#include "lang/common/one_space.h"
#include "lang/ml/amount.h"

#include "lang/ml/numeric.h"
#include "lang/ml/tables.h"

#include <array>
#include <vector>

namespace tavro::normaliser::ml {
namespace {

constexpr std::uint64_t measure_weight = 1'080'000;
constexpr std::uint64_t speed_weight = 1'070'000;
constexpr std::size_t most_short_integer_chars = 5;
constexpr std::size_t most_short_fraction_chars = 3;
constexpr std::string_view range_from = " മുതൽ ";

// A decade written with "s" ("1990s"), which is no number of seconds.
bool is_decade(std::string_view number)
{
    // "1990" passes, while "1995" fails on its last digit and "3000" on its first.
    const auto digits = ml_ascii_digits(number);
    return digits && digits->size() == 4 && ((*digits)[0] == '1' || (*digits)[0] == '2') && digits->back() == '0';
}

struct NumberForm {
    std::string text;
    std::uint64_t cost;
    bool range;
};

// Collects every form that reads, so the result may be empty or hold more than one entry. Without
// want_text the forms carry their costs but empty texts.
std::vector<NumberForm> number_forms(std::string_view number, bool want_text)
{
    std::vector<NumberForm> forms;
    const bool negative = !number.empty() && ml_take_sign(number);
    const std::string sign(negative ? negative_field : std::string_view());
    if (const auto n = ml_read_integer_attributive(number))
        forms.push_back({want_text ? "cardinal { " + sign + "integer: \"" + n->words + "\" }" : std::string(), n->cost,
                         false});
    if (const auto f = ml_decimal_fields(number))
        forms.push_back({want_text ? "decimal { " + sign + *f + " }" : std::string(), 0, false});
    // A signed number is never read as a range.
    if (negative)
        return forms;
    for (std::string_view separator : ml_range_separators) {
        const std::size_t at = number.find(separator);
        if (at == std::string_view::npos)
            continue;
        // If "-" is the separator, "2.5-10" splits into "2.5" and "10"; only the right side asks
        // for the attributive reading.
        const auto left = ml_read_short_decimal(number.substr(0, at), false);
        const auto right = ml_read_short_decimal(number.substr(at + separator.size()), true);
        if (left && right)
            forms.push_back({want_text ? "cardinal { integer: \"" + left->words + std::string(range_from) +
                                             right->words + " വരെ\" }"
                                       : std::string(),
                             left->cost + right->cost, true});
        // The first separator present, in table order, decides the split, even when a side failed
        // to read.
        break;
    }
    return forms;
}

} // namespace

void ml_measure_readings(std::string_view text, MalayalamReadings& out)
{
    for (const WordTableEntry& row : ml_unit_words().entries) {
        if (!text.ends_with(row.written))
            continue;
        std::string_view number = text.substr(0, text.size() - row.written.size());
        number = drop_one_trailing_space(number);
        if (row.written == "s" && is_decade(number))
            continue;
        for (const NumberForm& form : number_forms(number, out.want_text())) {
            out.push(static_cast<std::uint64_t>(row.weight) + form.cost + measure_weight, kind::measure, [&] {
                return "measure { " + form.text + " units: \"" + row.spoken + "\" preserve_order: true }";
            });
            // Speed leaves out row.weight, so it comes out cheaper than the measure above by
            // 10'000 plus that weight. Ranges get no such reading.
            if (row.written == "km/h" && !form.range)
                out.push(form.cost + speed_weight, kind::time_or_speed, [&] {
                    return "measure { morphosyntactic_features: \"മണിക്കൂറിൽ\" " + form.text +
                           " units: \"കിലോമീറ്റർ\" preserve_order: true }";
                });
        }
    }
}

// Accepts at most five integer and three fraction characters, counted in code points because a
// Malayalam digit takes three bytes in UTF-8. The attributive flag matters only without a dot.
std::optional<NumberReading> ml_read_short_decimal(std::string_view text, bool attributive)
{
    const std::size_t dot = text.find('.');
    const std::string_view integer = text.substr(0, dot);
    if (code_point_count(integer) > most_short_integer_chars || !ml_all_digits(integer))
        return std::nullopt;
    if (dot == std::string_view::npos)
        return attributive ? ml_read_integer_attributive(integer) : ml_read_integer(integer);
    auto n = ml_read_integer(integer);
    const std::string_view fraction = text.substr(dot + 1);
    if (!n || code_point_count(fraction) > most_short_fraction_chars)
        return std::nullopt;
    const auto digits = ml_digit_words(fraction);
    if (!digits)
        return std::nullopt;
    n->words += " ദശാംശം " + *digits;
    return n;
}

} // namespace tavro::normaliser::ml
