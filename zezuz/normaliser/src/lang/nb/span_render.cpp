/*
 * Rebuilds the words of a candidate that was stored with only its span, weight and rank.
 * spell_bare_candidate picks the family by rank, and that family's function splits the written
 * text again into number and currency or unit. The weight matters only for cardinals, where it
 * tells one wording from another. Nothing is kept between calls, and text that no longer fits its
 * family gives nullopt.
 */
#include "lang/nb/span_render.h"

#include "lang/common/last_code_point.h"
#include "lang/common/numbers.h"
#include "lang/common/one_space.h"
#include "lang/nb/basic.h"
#include "lang/nb/measure.h"
#include "lang/nb/money.h"
#include "lang/nb/number.h"
#include "lang/nb/span.h"
#include "lang/nb/tables.h"
#include "lang/nb/text_parts.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::nb {
namespace {

// A leading zero on several digits means digit-by-digit spelling, whatever the weight. Otherwise
// the base weight stands for the plain wording, and any other weight is matched against the listed
// readings: 1,170,000 is the base 1,070,000 plus a penalty of 0.1.
std::optional<std::string> cardinal(std::string_view text, std::int64_t weight)
{
    if (text.size() > 1 && text[0] == '0')
        return nb_spell_digits(text);
    if (weight != base_weight::cardinal) {
        // Weights are recomputed with reading_weight, so the comparison is between equally rounded
        // whole numbers. Where several readings share a weight, the first one listed wins.
        for (Reading& reading : nb_cardinal_readings(text))
            if (reading_weight(base_weight::cardinal, reading.penalty) == weight)
                return std::move(reading.text);
        return std::nullopt;
    }
    if (const auto rest = after_minus(text)) {
        const auto words = nb_spell_cardinal(*rest);
        return words ? std::optional("minus " + *words) : std::nullopt;
    }
    return nb_spell_cardinal(text);
}

// The first reading listed is the one spoken.
std::optional<std::string> decimal(std::string_view text)
{
    Texts readings = nb_percent_readings(text);
    if (readings.empty())
        return std::nullopt;
    return std::move(readings.front());
}

// The name of the whole-amount currency written so, "britiske pund" aside.
std::optional<std::string> other_currency_name(std::string_view written)
{
    for (const NbCurrency& currency : nb_other_currencies()) {
        const auto listed = [&](const std::vector<std::string>& affixes) {
            return std::find(affixes.begin(), affixes.end(), written) != affixes.end() && written != "britiske pund";
        };
        if (listed(currency.prefixes) || listed(currency.suffixes))
            return currency.name;
    }
    return std::nullopt;
}

// The sign is taken off first and spoken as "minus" at the end. What remains is split at the
// digits, whichever side the currency is on: "$5" and "5 USD" both give the amount "5" and a
// dollar currency.
std::optional<std::string> money(std::string_view text)
{
    const auto unsigned_text = after_minus(text);
    const std::string_view rest = unsigned_text.value_or(text);
    // Comma, hyphen and full stop stay in the amount, so "5,-" is passed on whole with an empty
    // currency.
    const auto amount_byte = [](char c) { return is_ascii_digit(c) || c == ',' || c == '-' || c == '.'; };
    std::string_view currency;
    std::string_view amount;
    if (!rest.empty() && !is_ascii_digit(rest[0])) {
        const std::size_t digit = rest.find_first_of("0123456789");
        if (digit == std::string_view::npos)
            return std::nullopt;
        currency = drop_one_trailing_space(rest.substr(0, digit));
        std::size_t run = digit;
        while (run < rest.size() && amount_byte(rest[run]))
            ++run;
        amount = rest.substr(digit, run - digit);
    } else {
        std::size_t run = 0;
        while (run < rest.size() && amount_byte(rest[run]))
            ++run;
        amount = rest.substr(0, run);
        currency = drop_one_leading_space(rest.substr(run));
    }
    std::optional<std::string> reading;
    // An amount with no currency beside it counts as kroner.
    if (currency.empty() || currency == "kr" || currency == "kr." || currency == "NOK" || currency == "kroner")
        reading = nb_money_amount(amount, "kroner", "øre");
    else if (currency == "$" || currency == "US$" || currency == "USD" || currency == "dollar")
        reading = nb_money_amount(amount, "dollar", "cent");
    else if (currency == "\u20AC" || currency == "EUR" || currency == "euro")
        reading = nb_money_amount(amount, "euro", "cent");
    else if (const auto name = other_currency_name(currency))
        if (const auto words = nb_spell_cardinal(amount))
            reading = *words + " " + *name;
    if (reading && unsigned_text)
        return "minus " + *reading;
    return reading;
}

// For "5 km" the digit run takes in the space, number drops it again, and unit is cut from the end
// of number, so "5 km" and "5km" both give "5" and "km".
std::optional<std::string> measure(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && (is_ascii_digit(text[start]) || text[start] == ' '))
        ++start;
    const std::string_view number = drop_one_trailing_space(text.substr(0, start));
    const std::string_view unit = drop_one_leading_space(text.substr(number.size()));
    if (unit.empty())
        return std::nullopt;
    // The last character of the unit narrows the search to a few row numbers. These index
    // nb_measure_units and nb_counted_units, so they hold only while those lists keep their order.
    const NbUnitRows* rows = nb_units_ending_with(last_code_point(unit));
    if (rows == nullptr)
        return std::nullopt;
    for (const std::size_t row : rows->measure) {
        const NbMeasureUnit& u = nb_measure_units()[row];
        if (u.written != unit)
            continue;
        // The first row that matches decides: if its number does not read, the search ends without
        // words.
        const auto words = nb_spell_cardinal(number, u.neuter);
        return words ? std::optional(*words + " " + u.spoken) : std::nullopt;
    }
    for (const std::size_t row : rows->counted) {
        const NbCountedUnit& u = nb_counted_units()[row];
        if (u.written != unit)
            continue;
        // Only the exact text "1" takes the singular; other numbers, 0 included, take the plural.
        if (number == "1")
            return std::string(u.written.starts_with("stk") ? "ett " : "en ") + u.singular;
        const auto words = nb_spell_cardinal(number);
        return words ? std::optional(*words + " " + u.plural) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> spell_bare_candidate(std::string_view written, std::int64_t weight, std::int32_t rank)
{
    // The parameter does not hide the namespace of the same name, since a name before "::" is
    // looked up among namespaces and types only.
    switch (rank) {
    case rank::cardinal:
        return cardinal(written, weight);
    case rank::decimal:
        return decimal(written);
    case rank::money:
        return money(written);
    case rank::measure:
        return measure(written);
    default:
        return std::nullopt;
    }
}

} // namespace tavro::normaliser::nb
