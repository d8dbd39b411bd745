/*
 * Finds the ways to cut a span into a number and a unit and renders them as measure tokens.
 * tl_measure_readings has two paths: plain digits with a simple unit yield just a cost and a
 * weight, and tl_measure_text later rebuilds their text from the span; other shapes pass a cheap
 * test on the span's end and then carry their text with them. The weight is what links the two
 * functions, as it says which kind of number the reading stood for. Both paths apply the same
 * rules on whether a unit may touch its number.
 */
#include "lang/tl/measure.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/common/numbers.h"
#include "lang/common/spaces.h"
#include "lang/tl/graph_utils.h"
#include "lang/tl/numbers.h"
#include "lang/tl/tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <unordered_map>

namespace tavro::normaliser::tl {
namespace {

constexpr std::int64_t measure_cost = 1'110'000;
// A unit read as a quantity word and a shorter unit ("5 km" as five
// thousand metres) costs more than the unit read whole, so that the whole
// unit wins.
constexpr std::int64_t quantity_unit_cost = 1'120'000;
// These weights also choose the branch in tl_measure_text, which rebuilds 6 and 4 but returns none
// for 5; decimal readings therefore have to carry their text.
constexpr std::int32_t whole_unit_weight = 6;
constexpr std::int32_t decimal_unit_weight = 5;
constexpr std::int32_t quantity_unit_weight = 4;
constexpr std::size_t longest_digit_run = 15;


// Units that are also words or letters of their own ("s", "A", "cd").
bool needs_space_before(std::string_view unit)
{
    return unit == "cd" || unit == "A" || unit == "J" || unit == "N" || unit == "s" || unit == "t";
}

// "ng", the nanogram, is also the Tagalog particle that follows numbers at
// every turn ("10 ng umaga"): it is a unit only written right after one.
bool is_particle_unit(std::string_view unit) { return unit == "ng"; }

// Whether a unit is refused where it stands, after a space or not.
bool refused_unit(std::string_view unit, bool spaced)
{
    // The two rules are opposites: "5s" is refused and "5 s" accepted, while "5 ng" is refused and
    // "5ng" accepted.
    return spaced ? is_particle_unit(unit) : needs_space_before(unit);
}

// The byte length of a space character that begins the text, else 0.
std::size_t leading_space(std::string_view text)
{
    if (text.starts_with(' '))
        return 1;
    if (text.starts_with(tl_no_break_space) || text.starts_with(tl_narrow_no_break_space))
        return text.starts_with(tl_no_break_space) ? tl_no_break_space.size() : tl_narrow_no_break_space.size();
    return 0;
}

// The byte length of a space character that ends the text, else 0.
std::size_t trailing_space(std::string_view text)
{
    if (text.ends_with(' '))
        return 1;
    if (text.ends_with(tl_no_break_space))
        return tl_no_break_space.size();
    if (text.ends_with(tl_narrow_no_break_space))
        return tl_narrow_no_break_space.size();
    return 0;
}

// For each last character of a unit, the byte lengths of the units ending in it.
const std::unordered_map<char32_t, std::vector<std::size_t>>& unit_lengths_by_end()
{
    // Built on first use and then shared. Units with the same last character and the same byte
    // length share one entry, so tl_unit_follows tries a given cut once.
    static const BuiltOnce<std::unordered_map<char32_t, std::vector<std::size_t>>> index([] {
        std::unordered_map<char32_t, std::vector<std::size_t>> lengths;
        for (const auto& [written, spoken] : tl_measure_units()) {
            std::vector<std::size_t>& list = lengths[last_code_point(written)];
            if (std::find(list.begin(), list.end(), written.size()) == list.end())
                list.push_back(written.size());
        }
        return lengths;
    });
    return index.get();
}

std::string measure_layout(std::string_view number_text, std::string_view unit)
{
    return "measure { " + std::string(number_text) + " units: \"" + std::string(unit) + "\" preserve_order: true }";
}

// The number and unit of the span split before byte i.
struct Split {
    // Both views point into the caller's span, which has to outlive the split.
    std::string_view number;
    std::string_view rest;
    bool spaced;
};

// At most one space is dropped, from whichever side of the cut it lies on. "5 km" cut before byte
// 1 or before byte 2 gives number "5", rest "km" and spaced true.
Split split_before(std::string_view span, std::size_t i)
{
    std::string_view rest = span.substr(i);
    if (const std::size_t space = leading_space(rest))
        return {span.substr(0, i), rest.substr(space), true};
    const std::string_view before = span.substr(0, i);
    if (const std::size_t space = trailing_space(before))
        return {before.substr(0, before.size() - space), rest, true};
    return {before, rest, false};
}

// Reads the kind of number back from the text that measure_layout built, so a change to that
// layout has to be made here too. Whatever does not begin with a decimal token gets the whole unit
// weight.
std::int32_t weight_of(std::string_view text)
{
    if (!text.starts_with("measure { decimal {"))
        return whole_unit_weight;
    return text.find(" quantity: ") != std::string_view::npos ? quantity_unit_weight : decimal_unit_weight;
}

// The readings of one split of the span before byte i (a unit, with a
// rate unit after "/").
void readings_at(std::string_view span, std::size_t i, std::vector<MeasureReading>& out)
{
    const Split split = split_before(span, i);
    std::string_view unit = split.rest;
    std::string_view per;
    // The first "/" after the cut parts unit and rate, as in "km/h"; a "/" before the cut, as in
    // "1/2 km", stays in the number.
    const std::size_t slash = unit.find('/');
    if (slash != std::string_view::npos) {
        per = unit.substr(slash + 1);
        unit = unit.substr(0, slash);
    }
    // A unit with a rate after it is let off the need for a space, matching the waive_space call
    // in tl_measure_readings. The particle "ng" after a space stays refused.
    const bool refused = slash == std::string_view::npos ? refused_unit(unit, split.spaced)
                                                         : split.spaced && is_particle_unit(unit);
    if (refused)
        return;
    const auto spoken = tl_measure_units().find(std::string(unit));
    if (spoken == tl_measure_units().end())
        return;
    std::vector<std::string> units{no_break_spaces(spoken->second)};
    if (slash != std::string_view::npos) {
        const auto rate = tl_rate_units().find(std::string(per));
        if (rate == tl_rate_units().end())
            return;
        const std::string rate_words = no_break_spaces(rate->second);
        // A rate has two wordings, so each number found below yields two readings.
        units = {units[0] + " kada " + rate_words, units[0] + " bawat " + rate_words};
    }
    std::vector<std::pair<double, std::string>> numbers;
    for (const auto writer : {tl_cardinal_text, tl_decimal_text, tl_fraction_text})
        if (auto text = writer(split.number))
            numbers.emplace_back(1.11, std::move(*text));
    for (CardinalVariant& variant : tl_cardinal_variants(split.number))
        numbers.emplace_back(variant.score + 0.01, std::move(variant.text));
    for (const auto& [score, number] : numbers)
        for (const std::string& unit_words : units) {
            std::string text = measure_layout(number, unit_words);
            const std::int32_t weight = weight_of(text);
            // A quantity reading costs 10'000 more (1'120'000 less 1'110'000), the same gap as
            // between the two costs on the short path.
            const std::int64_t cost = weight_from_cost(score) + (weight == quantity_unit_weight ? quantity_unit_cost - measure_cost : 0);
            out.push_back({std::move(text), cost, weight});
        }
}

// Every split of the span's number-like head into a number and a unit.
void general_readings(std::string_view span, std::vector<MeasureReading>& out)
{
    // The character before each cut must be one a number may hold, so the walk ends soon after the
    // number does. "2.5kg" is cut before bytes 1, 2 and 3, and the cut before byte 3 gives "2.5"
    // and "kg". The unit is never empty, as i stays below the span's size.
    std::size_t length = 0;
    char32_t before = decode_at(span, 0, length);
    for (std::size_t i = length; i < span.size() && tl_is_number_char(before); i += length) {
        readings_at(span, i, out);
        before = decode_at(span, i, length);
    }
}

bool is_unit_key(std::string_view unit) { return tl_measure_units().count(std::string(unit)) != 0; }

} // namespace

bool tl_is_number_char(char32_t c)
{
    // Letters of quantity words count too, so that a cut can fall after the quantity and before
    // the unit.
    if ((c >= U'0' && c <= U'9') || tl_is_quantity_key_char(c))
        return true;
    switch (c) {
    case U'\t': case U'\n': case U'\r': case U' ': case U',': case U'-': case U'.': case U'/': case U':': case U'~':
    case 0xA0: case 0xB1: case 0xBC: case 0xBD: case 0xBE: case 0x2013: case 0x202F: case 0x2044: case 0x2212:
        return true;
    default:
        return c >= 0x2150 && c <= 0x215E;
    }
}

bool tl_unit_follows(std::string_view span, std::size_t number_length, bool waive_space)
{
    if (span.empty())
        return false;
    const auto lengths = unit_lengths_by_end().find(last_code_point(span));
    if (lengths == unit_lengths_by_end().end())
        return false;
    // Tries only the lengths that units with this last character have. A cut is passed over when
    // it leaves no number, when the unit would begin beyond the number part, or when it falls
    // inside a UTF-8 character.
    for (const std::size_t d : lengths->second) {
        if (d >= span.size() || span.size() - d > number_length || is_continuation_byte(span[span.size() - d]))
            continue;
        const std::string_view unit = span.substr(span.size() - d);
        const bool spaced = trailing_space(span.substr(0, span.size() - d)) != 0;
        if ((!waive_space && !spaced && needs_space_before(unit)) || (spaced && is_particle_unit(unit)))
            continue;
        if (is_unit_key(unit))
            return true;
    }
    return false;
}

std::vector<MeasureReading> tl_measure_readings(std::string_view span, std::size_t number_length)
{
    std::vector<MeasureReading> out;
    // Cheap way out: most work below is pointless if the last character cannot end a unit.
    if (span.empty() || !tl_is_unit_end(last_code_point(span)))
        return out;
    std::size_t n = 0;
    while (n < span.size() && span[n] >= '0' && span[n] <= '9')
        ++n;
    const std::size_t space = n < span.size() ? leading_space(span.substr(n)) : 0;
    const std::string_view unit = span.substr(std::min(span.size(), n + space));
    // The short path needs 1 to 15 digits without an extra leading zero, at most one space, and a
    // unit free of separators and fraction characters. Text such as "05 km", "2.5 km" or "100
    // km/h" goes to the general path instead.
    const bool shortcut = n > 0 && n < span.size() && n <= longest_digit_run && !(n >= 2 && span.front() == '0') &&
                          !unit.empty() &&
                          unit.find_first_of("\t\n\r ,-./") == std::string_view::npos &&
                          [&] {
                              for (std::size_t i = 0, length = 0; i < unit.size(); i += length) {
                                  const char32_t c = decode_at(unit, i, length);
                                  if (c == 0xA0 || (c >= 0xBC && c <= 0xBE) || c == 0x2013 || c == 0x202F ||
                                      c == 0x2044 || (c >= 0x2150 && c <= 0x215E))
                                      return false;
                              }
                              return true;
                          }();
    if (shortcut) {
        const std::string_view digits = span.substr(0, n);
        if (!tl_is_whole_number(digits))
            return out;
        // The text stays empty here; the weight alone tells tl_measure_text what to rebuild.
        if (is_unit_key(unit) && !refused_unit(unit, space != 0))
            out.push_back({std::string(), measure_cost, whole_unit_weight});
        // A quantity word is tried after one to three digits other than "0". For "5 km" the unit
        // "km" can begin with the quantity "k", leaving "m" as the unit.
        if (n < 4 && digits != "0")
            for (const auto& [suffix, word] : tl_quantity_words())
                if (unit.starts_with(suffix)) {
                    const std::string_view rest = unit.substr(suffix.size());
                    // What is left stands right against the quantity word, so a unit that needs a
                    // space before it, such as "s", cannot be accepted.
                    if (is_unit_key(rest) && !needs_space_before(rest))
                        out.push_back({std::string(), quantity_unit_cost, quantity_unit_weight});
                }
        return out;
    }
    // The general path runs only if the span ends in a unit or in a known rate after one. For "100
    // km/h" the rate "h" is looked up first, then "100 km" has to end in a unit.
    const std::size_t last_slash = span.rfind('/');
    const bool gate = tl_unit_follows(span, number_length, false) ||
                      (last_slash != std::string_view::npos &&
                       tl_rate_units().count(std::string(span.substr(last_slash + 1))) != 0 &&
                       tl_unit_follows(span.substr(0, last_slash), number_length, true));
    if (gate)
        general_readings(span, out);
    return out;
}

std::optional<std::string> tl_measure_text(std::string_view span, std::int32_t weight)
{
    std::size_t length = 0;
    // Cuts go from left to right by whole characters, and the first that fits the weight is
    // returned. "5 km" with weight 6 stops at "5" and "km"; with weight 4 it goes on to "5 k" and
    // "m". Rates are not split here, so such readings rely on their own text.
    for (std::size_t i = 0; i < span.size(); i += length) {
        decode_at(span, i, length);
        if (i == 0)
            continue;
        const Split split = split_before(span, i);
        if (refused_unit(split.rest, split.spaced))
            continue;
        const auto spoken = tl_measure_units().find(std::string(split.rest));
        if (spoken == tl_measure_units().end())
            continue;
        std::optional<std::string> number;
        if (weight == whole_unit_weight && tl_is_whole_number(split.number))
            number = tl_cardinal_text(split.number);
        else if (weight == quantity_unit_weight && tl_is_decimal(split.number)) {
            number = tl_decimal_text(split.number);
            // A decimal without a quantity belongs to another reading, so the search moves on to
            // the next cut.
            if (number && number->find(" quantity: ") == std::string::npos)
                number.reset();
        }
        if (number)
            return measure_layout(*number, no_break_spaces(spoken->second));
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::tl
