/*
 * Reads an amount followed by a unit or degree sign, and builds approximate and range forms on top
 * of that. nl_unit_readings strips the unit and hands the rest to nl_amount_readings;
 * nl_measure_readings adds the sign word or a left-hand amount to its results. Penalties add up
 * along the way, so the outer forms first take off the share the unit put in. nl_quick_measure is
 * a separate, cheaper path that goes straight to the unit map and makes a single result.
 */
#include "lang/nl/measure.h"

#include "built_once.h"
#include "lang/common/one_space.h"
#include "lang/nl/cardinal.h"
#include "lang/nl/numeric.h"
#include "tables/abbreviation_maps.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>
#include <utility>

namespace tavro::normaliser::nl {
namespace {

struct DegreeSign {
    std::string_view written;
    std::string_view scale; // empty: no scale word
};
// No text can end with two of these signs, since "°C" and "°F" end in a letter, so their order
// does not matter.
constexpr std::array<DegreeSign, 3> degree_signs{{{"°C", "Celsius"}, {"°F", "Fahrenheit"}, {"°", ""}}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> approximation_signs{{
    {"~", "ongeveer"}, {"±", "plusminus"},
}};
constexpr std::u32string_view measure_end_characters = U"%\u2030\u00A2\u00B0\u00B2\u00B3";

// These figures must agree with unit_bonus, which is subtracted later to cancel them.
double unit_penalty(std::string_view unit)
{
    return unit == "%" || unit == "‰" ? 0.98 : 1.0;
}

// The share of a unit reading's penalty that the approximate and range forms replace with their
// own. For degrees it covers the sign's 0.97 but not the further cost of the scale word.
double unit_bonus(std::string_view text)
{
    if (text.ends_with("°C") || text.ends_with("°F") || text.ends_with("°"))
        return 0.97;
    if (text.ends_with("%") || text.ends_with("‰"))
        return 0.98;
    return 1.0;
}

// The amount before a unit at the end, less one space before the unit.
std::string_view amount_before(std::string_view text, std::string_view unit)
{
    std::string_view amount = text.substr(0, text.size() - unit.size());
    amount = drop_one_trailing_space(amount);
    return amount;
}

TextSet build_unit_prefixes()
{
    TextSet out;
    for (const auto& [written, spoken] : nl_unit_rows())
        insert_leading_parts(out, written);
    return out;
}

} // namespace

Readings nl_amount_readings(std::string_view text)
{
    Readings out = nl_decimal_readings(text);
    for (Reading& r : nl_numeric_readings(text))
        out.push_back(std::move(r));
    // With a minus, both kinds of amount are read again without it and keep their penalties; "min"
    // costs nothing extra.
    if (const auto rest = strip_minus(text)) {
        for (Reading& r : nl_numeric_readings(*rest))
            out.push_back({"min " + r.text, r.penalty});
        for (Reading& r : nl_decimal_readings(*rest))
            out.push_back({"min " + r.text, r.penalty});
    }
    return out;
}

Readings nl_unit_readings(std::string_view text)
{
    Readings out;
    // The loop goes on after a match because one unit can be the ending of another. A split whose
    // amount has no reading adds nothing.
    for (const auto& [unit, words] : nl_unit_rows()) {
        if (!text.ends_with(unit))
            continue;
        for (const Reading& r : nl_amount_readings(amount_before(text, unit)))
            out.push_back({r.text + " " + std::string(words), r.penalty + unit_penalty(unit)});
    }
    for (const DegreeSign& sign : degree_signs) {
        if (!text.ends_with(sign.written))
            continue;
        const std::string_view amount = amount_before(text, sign.written);
        for (const Reading& r : nl_amount_readings(amount)) {
            // "1°C" gets both forms, "graad" at 1.92 and "graden" at 1.95 above the amount's own
            // penalty. The test is on the written amount, so "-1°C" is read with "graden" alone.
            if (amount == "1" && !sign.scale.empty())
                out.push_back({r.text + " graad " + std::string(sign.scale), r.penalty + 0.97 + 0.95});
            if (!sign.scale.empty())
                out.push_back({r.text + " graden " + std::string(sign.scale), r.penalty + 0.97 + 0.98});
            else
                out.push_back({r.text + " graden", r.penalty + 0.97 + 1.0});
        }
    }
    return out;
}

Readings nl_measure_readings(std::string_view text)
{
    Readings out = nl_unit_readings(text);
    for (const auto& [sign, word] : approximation_signs) {
        if (!text.starts_with(sign))
            continue;
        std::string_view rest = text.substr(sign.size());
        rest = drop_one_leading_space(rest);
        const double bonus = unit_bonus(rest);
        // "~20°C" costs the amount plus 0.97 and 0.98 for the degrees, then 0.94 more and 0.97
        // less, which is 1.92 above the amount.
        for (const Reading& r : nl_unit_readings(rest))
            out.push_back({std::string(word) + " " + r.text, r.penalty + 0.94 - bonus});
    }
    // Texts ending in a degree sign stop here and get no range reading.
    if (text.ends_with("°C") || text.ends_with("°F") || text.ends_with("°"))
        return out;
    for (const auto& [left, right] : dash_splits(text)) {
        Readings lefts = nl_numeric_readings(left);
        for (Reading& r : nl_decimal_readings(left))
            lefts.push_back(std::move(r));
        if (lefts.empty())
            continue;
        const Readings rights = nl_unit_readings(right);
        const double bonus = unit_bonus(right);
        // For "5-10 km" the 1.0 of the unit cancels against the bonus, which leaves the penalties
        // of both amounts plus 0.95.
        for (const Reading& l : lefts)
            for (const Reading& r : rights)
                out.push_back({l.text + " tot " + r.text, r.penalty + l.penalty + 0.95 - bonus});
    }
    return out;
}

bool nl_unit_prefix(std::string_view text)
{
    static const BuiltOnce<TextSet> prefixes(build_unit_prefixes);
    return prefixes.get().contains(text);
}

bool nl_measure_trigger(std::string_view text)
{
    // The last character is taken below, which needs at least one to be there.
    if (text.empty())
        return false;
    const CodePoints chars = to_code_points(text);
    const char32_t last = chars.back();
    return nl_is_letter(last) || measure_end_characters.find(last) != std::u32string_view::npos;
}

std::optional<QuickMeasure> nl_quick_measure(std::string_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && is_ascii_digit(text[digits]))
        ++digits;
    // The limit of three digits keeps the value under 1000, as nl_append_below_1000 needs. "0 km"
    // passes and "05 km" does not.
    if (digits == 0 || digits > 3 || (digits > 1 && text[0] == '0'))
        return std::nullopt;
    std::string_view unit = text.substr(digits);
    unit = drop_one_leading_space(unit);
    const auto words = look_up(nl_unit_map(), unit);
    if (!words)
        return std::nullopt;
    const auto value = static_cast<unsigned>(*digits_value(text.substr(0, digits)));
    // "5%" comes to 0.98 + 1.1 = 2.08, and "105 km" to 0.01 + 1.0 + 1.1 = 2.11.
    QuickMeasure out{(value >= 101 && value <= 109 ? 0.01 : 0.0) + unit_penalty(unit) + 1.1, std::string()};
    nl_append_below_1000(value, out.words);
    out.words += ' ';
    out.words += *words;
    return out;
}

} // namespace tavro::normaliser::nl
