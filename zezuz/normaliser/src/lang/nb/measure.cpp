/*
 * Reads a number with a unit after it by finding the units that could end the text, cutting the
 * unit off and reading what is left as a quantity. An index from last character to table rows,
 * built once and also open to other callers, narrows the candidates. Measure units use the spoken
 * form in their row, while counted units choose between singular and plural. Penalties from the
 * quantity readers pass through unchanged.
 */
#include "lang/nb/measure.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/common/one_space.h"
#include "lang/nb/basic.h"
#include "lang/nb/number.h"
#include "lang/nb/tables.h"
#include "lang/nb/text_parts.h"
#include "text/utf8.h"

#include <unordered_map>

namespace tavro::normaliser::nb {
namespace {

using UnitIndex = std::unordered_map<char32_t, NbUnitRows>;

// An entry comes into being when its first row is added, so an entry that is found holds at least
// one row.
UnitIndex build_unit_index()
{
    UnitIndex index;
    const auto& measures = nb_measure_units();
    for (std::size_t row = 0; row < measures.size(); ++row)
        index[last_code_point(measures[row].written)].measure.push_back(row);
    const auto& counted = nb_counted_units();
    for (std::size_t row = 0; row < counted.size(); ++row)
        index[last_code_point(counted[row].written)].counted.push_back(row);
    return index;
}

// Halves of neuter units: "ett halvt", "en og ett halvt".
void neuter_halves(std::string_view n, Readings& out)
{
    if (n == "1/2" || n == "\u00BD")
        out.push_back({"ett halvt", 0.0});
    if (n == "-\u00BD" || n == "-1/2")
        out.push_back({"minus ett halvt", 0.0});
    const auto whole_and_half = [&](std::string_view half, std::size_t shortest) {
        if (n.size() < shortest || !n.ends_with(half))
            return;
        std::string_view integer = n.substr(0, n.size() - half.size());
        if (half == "1/2") {
            // "2 1/2" leaves "2 " once the half is cut, and dropping the space gives "to og ett
            // halvt".
            if (n.size() >= 5 && integer.ends_with(" "))
                integer.remove_suffix(1);
        } else {
            integer = drop_one_trailing_space(integer);
        }
        if (const auto words = nb_spell_cardinal(integer))
            out.push_back({*words + " og ett halvt", 0.0});
    };
    // The shortest lengths, in bytes, leave room for at least one byte before the half: "1/2"
    // takes three bytes and "½" takes two in UTF-8.
    whole_and_half("1/2", 4);
    whole_and_half("\u00BD", 3);
}

} // namespace

// The pointer leads into a static index, so callers may keep it but do not own it.
const NbUnitRows* nb_units_ending_with(char32_t c)
{
    static const BuiltOnce<UnitIndex> index(build_unit_index);
    static const auto& ready = index.get();
    const auto it = ready.find(c);
    return it == ready.end() ? nullptr : &it->second;
}

Readings nb_quantity_readings(std::string_view number, bool neuter)
{
    Readings out;
    // "5.600 km" is thousands, as "5.600 personer" is, not a decimal.
    const bool dotted_thousands = number.find('.') != std::string_view::npos && nb_parse_grouped_digits(number);
    if (!dotted_thousands)
        for (std::string& text : nb_decimal_readings(number))
            out.push_back({std::move(text), 0.0});
    if (auto words = nb_spell_cardinal(number, neuter))
        out.push_back({std::move(*words), 0.0});
    // Neuter units take their halves from neuter_halves, and the general fraction reader is not
    // asked for them.
    if (neuter)
        neuter_halves(number, out);
    else
        for (Reading& reading : nb_fraction_readings(number))
            out.push_back(std::move(reading));
    return out;
}

Readings nb_measure_readings(std::string_view text)
{
    if (text.empty())
        return {};
    const NbUnitRows* rows = nb_units_ending_with(last_code_point(text));
    if (rows == nullptr)
        return {};
    Readings out;
    for (const std::size_t row : rows->measure) {
        const NbMeasureUnit& unit = nb_measure_units()[row];
        // The index matches the last character alone, so the full written form must still be
        // compared.
        if (!text.ends_with(unit.written))
            continue;
        for (Reading& quantity : nb_quantity_readings(before_ending(text, unit.written), unit.neuter))
            out.push_back({quantity.text + " " + unit.spoken, quantity.penalty});
    }
    for (const std::size_t row : rows->counted) {
        const NbCountedUnit& unit = nb_counted_units()[row];
        if (!text.ends_with(unit.written))
            continue;
        const std::string_view number = before_ending(text, unit.written);
        const bool pieces = unit.written.starts_with("stk");
        // Exactly "1" takes the singular and skips the general readings, which would add the
        // plural.
        if (number == "1") {
            out.push_back({std::string(pieces ? "ett " : "en ") + unit.singular, 0.0});
            continue;
        }
        // A fraction of "stk" gets no reading, while other counted units keep theirs.
        if (pieces && !nb_fraction_readings(number).empty())
            continue;
        for (Reading& quantity : nb_quantity_readings(number, false))
            out.push_back({quantity.text + " " + unit.plural, quantity.penalty});
    }
    return out;
}

} // namespace tavro::normaliser::nb
