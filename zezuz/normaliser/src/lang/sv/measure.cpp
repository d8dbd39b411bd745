// Measures: a whole number with a unit read after it, "en" units after a
// number read with "en" and "ett" units after one read with "ett", and a
// unit standing alone after "/" or "per ".

#include "lang/sv/taggers.h"
#include "lang/sv/tables.h"
#include "lang/sv/units.h"

#include <vector>

namespace tavro::normaliser::sv {
namespace {

void offer_per_unit(SvText text, std::size_t pos, ReadingSink& sink)
{
    std::size_t start = pos;
    if (text[pos] == U'/')
        start = pos + 1 < text.size() && sv_is_blank(text[pos + 1]) ? pos + 2 : pos + 1;
    else if (sv_text_at(text, pos, U"per "))
        start = pos + 4;
    else
        return;
    sv_match_units(text, start, false, [&](const WordTableEntry& row, std::size_t end) {
        sink.emit(end, sv_number_weight + row.weight, sv_per_unit_code, [&] {
            return "measure { cardinal { integer: \"-\" } units: \"per\u00A0" + sv_spaces_to_nbsp(row.spoken) +
                   "\" preserve_order: true }";
        });
    });
}

// The numbers at p that may carry a unit, read once for both genders.
struct MeasureNumbers {
    std::vector<SvCardinalMatch> cardinals;
    std::vector<SvFractionReading> fractions;
    std::vector<SvDecimalReading> decimals;
    std::vector<bool> decimal_follows_gender; // a magnitude word sets its own
};

MeasureNumbers read_numbers(SvText text, std::size_t p)
{
    MeasureNumbers numbers;
    sv_scan_cardinal_matches(text, p, true, [&](const SvCardinalMatch& match) { numbers.cardinals.push_back(match); });
    sv_fraction_readings(text, p, [&](const SvFractionReading& reading) { numbers.fractions.push_back(reading); });
    std::vector<SvCardinalMatch> integers;
    sv_scan_cardinal_matches(text, p, false, [&](const SvCardinalMatch& match) { integers.push_back(match); });
    const auto keep = [&](bool follows_gender) {
        return [&numbers, follows_gender](const SvDecimalReading& reading) {
            numbers.decimals.push_back(reading);
            numbers.decimal_follows_gender.push_back(follows_gender);
        };
    };
    sv_decimal_extensions(text, U',', std::nullopt, p, keep(true));
    for (const SvCardinalMatch& integer : integers)
        sv_decimal_extensions(text, U',', integer, integer.end, keep(true));
    for (const SvCardinalMatch& integer : integers)
        sv_magnitude_readings(text, integer, keep(false));
    // A point is a decimal point only without three digits after it.
    for (const SvCardinalMatch& integer : integers)
        sv_decimal_extensions(text, U'.', integer, integer.end, [&](const SvDecimalReading& reading) {
            if (sv_is_point_decimal(text, p, reading.end))
                keep(true)(reading);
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

} // namespace

void sv_tag_measure(SvText text, std::size_t pos, ReadingSink& sink)
{
    offer_per_unit(text, pos, sink);
    const std::size_t p = text[pos] == U'-' || text[pos] == U'\u2212' ? pos + 1 : pos;
    if (p >= text.size())
        return;
    const MeasureNumbers numbers = read_numbers(text, p);
    for (const bool en_units : {true, false})
        offer_measures(text, p, p > pos, numbers, en_units, sink);
}

} // namespace tavro::normaliser::sv
