// Measures: a whole number with a unit read after it, "en" units after a
// number read with "en" and "ett" units after one read with "ett", a unit
// standing alone after "/" or "per ", ranges of two numbers with a unit,
// and letters joined to a decimal before or after it.

#include "lang/sv/measure_continuations.h"
#include "lang/common/span_white.h"
#include "lang/sv/taggers.h"
#include "lang/sv/tables.h"
#include "lang/sv/units.h"
#include "lang/common/spaces.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tavro::normaliser::sv {
namespace {

void offer_per_unit(SvText text, std::size_t pos, ReadingSink& sink)
{
    std::size_t start = pos;
    if (text[pos] == U'/')
        start = pos + 1 < text.size() && is_span_white(text[pos + 1]) ? pos + 2 : pos + 1;
    else if (sv_text_at(text, pos, U"per "))
        start = pos + 4;
    else
        return;
    sv_match_units(text, start, false, [&](const WordTableEntry& row, std::size_t end) {
        sink.emit(end, sv_number_weight + row.weight, sv_per_unit_code, [&] {
            return "measure { cardinal { integer: \"-\" } units: \"per\u00A0" + no_break_spaces(row.spoken) +
                   "\" preserve_order: true }";
        });
    });
}

std::vector<SvCardinalMatch> integer_parts(SvText text, std::size_t p)
{
    std::vector<SvCardinalMatch> integers;
    sv_scan_cardinal_matches(text, p, true, [&](const SvCardinalMatch& match) { integers.push_back(match); });
    return integers;
}

// The decimals written with a comma at p, in order: without an integer
// part (",5"), after each integer part, then each integer with a magnitude
// word ("3 miljoner"), which chooses the gender of its integer itself.
void comma_decimals(SvText text, std::size_t p, const std::vector<SvCardinalMatch>& integers,
                    const std::function<void(const SvDecimalReading&, bool follows_gender)>& action)
{
    const auto keep = [&](bool follows_gender) {
        return [&action, follows_gender](const SvDecimalReading& reading) { action(reading, follows_gender); };
    };
    sv_decimal_extensions(text, U',', std::nullopt, p, keep(true));
    for (const SvCardinalMatch& integer : integers)
        sv_decimal_extensions(text, U',', integer, integer.end, keep(true));
    for (const SvCardinalMatch& integer : integers)
        sv_magnitude_readings(text, integer, keep(false));
}

// The decimal with both gender flags of its integer clear, as the letters
// joined to a decimal read it.
SvDecimalReading without_gender(SvDecimalReading reading)
{
    if (reading.integer)
        reading.integer->en_units = reading.integer->en_million = false;
    return reading;
}

// The numbers at p that may carry a unit, read once for both genders.
struct MeasureNumbers {
    std::vector<SvCardinalMatch> cardinals;
    std::vector<SvFractionReading> fractions;
    std::vector<SvDecimalReading> decimals;
    std::vector<bool> decimal_follows_gender; // a magnitude word sets its own
    std::size_t comma_decimals = 0;           // the first ones, written with ","
};

MeasureNumbers read_numbers(SvText text, std::size_t p)
{
    MeasureNumbers numbers;
    sv_scan_cardinal_matches(text, p, true, [&](const SvCardinalMatch& match) { numbers.cardinals.push_back(match); });
    sv_fraction_readings(text, p, [&](const SvFractionReading& reading) { numbers.fractions.push_back(reading); });
    const std::vector<SvCardinalMatch> integers = integer_parts(text, p);
    const auto keep = [&numbers](const SvDecimalReading& reading, bool follows_gender) {
        numbers.decimals.push_back(reading);
        numbers.decimal_follows_gender.push_back(follows_gender);
    };
    comma_decimals(text, p, integers, keep);
    numbers.comma_decimals = numbers.decimals.size();
    // A point is a decimal point only without three digits after it.
    for (const SvCardinalMatch& integer : integers)
        sv_decimal_extensions(text, U'.', integer, integer.end, [&](const SvDecimalReading& reading) {
            if (sv_is_point_decimal(text, p, reading.end))
                keep(reading, true);
        });
    return numbers;
}

// Each number with each unit after it: "1" alone takes the singular, every
// other number, fraction and decimal the plural.
void offer_measures(SvText text, std::size_t p, bool negative, const MeasureNumbers& numbers, bool en_units,
                    ReadingSink& sink)
{
    const std::string sign = negative ? "negative: \"true\" " : "";
    for (SvCardinalMatch number : numbers.cardinals) {
        number.en_units = en_units;
        const bool singular = number.end == p + 1 && text[p] == U'1';
        sv_scan_units(text, number.end, !en_units, singular, [&](const SvUnitMatch& unit) {
            sink.emit(unit.end, sv_number_weight + unit.weight + number.weight, sv_cardinal_measure_code, [&] {
                std::string out = "measure { cardinal { " + sign + "integer: \"";
                sv_cardinal_match_words(text, number, out);
                return out + "\" } units: \"" + sv_units_field(unit) + "\" }";
            });
        });
    }
    for (const SvFractionReading& reading : numbers.fractions) {
        sv_scan_units(text, reading.end, !en_units, false, [&](const SvUnitMatch& unit) {
            sink.emit(unit.end, sv_number_weight + unit.weight, sv_fraction_measure_code, [&] {
                return "measure { fraction { " + sign + sv_fraction_fields(text, reading, !en_units) +
                       " } units: \"" + sv_units_field(unit) + "\" }";
            });
        });
    }
    for (std::size_t i = 0; i < numbers.decimals.size(); ++i) {
        SvDecimalReading reading = numbers.decimals[i];
        if (reading.integer && numbers.decimal_follows_gender[i])
            reading.integer->en_units = en_units;
        const std::int64_t weight = reading.integer ? reading.integer->weight : 0;
        sv_scan_units(text, reading.end, !en_units, false, [&](const SvUnitMatch& unit) {
            sink.emit(unit.end, sv_number_weight + unit.weight + weight, sv_decimal_measure_code, [&] {
                return "measure { " + sv_decimal_text(text, negative, reading) + " units: \"" +
                       sv_units_field(unit) + "\" }";
            });
        });
    }
}

// Each whole number at p, and each with one to four fraction digits, as
// the first number of a range, in each gender; "−" leads no range.
void offer_ranges(SvText text, std::size_t pos, const std::vector<SvCardinalMatch>& cardinals, ReadingSink& sink)
{
    if (text[pos] == U'\u2212')
        return;
    const bool negative = text[pos] == U'-';
    for (const bool en_units : {true, false}) {
        for (SvCardinalMatch integer : cardinals) {
            integer.en_units = en_units;
            sv_match_range_tail(text, integer.end, !en_units, {integer, 0, 0, negative}, sink);
            const std::size_t separator = integer.end;
            const char32_t c = sv_char_at(text, separator);
            if ((c != U',' && c != U'.') || separator + 1 >= text.size())
                continue;
            const auto integer_chars = text.subspan(integer.start, separator - integer.start);
            if (c == U'.' && std::find(integer_chars.begin(), integer_chars.end(), U' ') != integer_chars.end())
                continue; // a point needs an ungrouped integer part
            const std::size_t start = separator + 1;
            for (std::size_t n = 1; n <= 4 && start + n <= text.size() && is_ascii_digit(text[start + n - 1]); ++n) {
                if (n == 3 && text[start] == U'0' && text[start + 1] != U'0' && text[start + 2] == U'0')
                    continue;
                sv_match_range_tail(text, start + n, !en_units, {integer, start, n, negative}, sink);
            }
        }
    }
}

// A run of letters ending in "-" before a decimal: "A-4,5".
void offer_units_before_decimals(SvText text, std::size_t pos, ReadingSink& sink)
{
    if (!sv_is_swedish_letter(text[pos]))
        return;
    std::size_t dash = pos;
    while (dash < text.size() && sv_is_swedish_letter(text[dash]))
        ++dash;
    if (dash == pos || sv_char_at(text, dash) != U'-')
        return;
    comma_decimals(text, dash + 1, integer_parts(text, dash + 1), [&](const SvDecimalReading& reading, bool) {
        sv_offer_unit_before_decimal(text, pos, dash, without_gender(reading), sink);
    });
}

} // namespace

void sv_tag_measure(SvText text, std::size_t pos, ReadingSink& sink)
{
    offer_per_unit(text, pos, sink);
    offer_units_before_decimals(text, pos, sink);
    const std::size_t p = text[pos] == U'-' || text[pos] == U'\u2212' ? pos + 1 : pos;
    // A number starts with a digit, a decimal comma or a vulgar fraction
    // character (none of which is ASCII).
    if (p >= text.size() || !(is_ascii_digit(text[p]) || text[p] == U',' || text[p] >= 0x80))
        return;
    const MeasureNumbers numbers = read_numbers(text, p);
    offer_ranges(text, pos, numbers.cardinals, sink);
    for (const bool en_units : {true, false})
        offer_measures(text, p, p > pos, numbers, en_units, sink);
    if (p == pos)
        for (std::size_t i = 0; i < numbers.comma_decimals; ++i)
            sv_offer_decimal_suffix_units(text, without_gender(numbers.decimals[i]), sink);
}

} // namespace tavro::normaliser::sv
