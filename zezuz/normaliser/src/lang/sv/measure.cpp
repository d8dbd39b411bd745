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

// Each number at p with each unit after it; "1" alone takes the singular.
void offer_cardinal_measures(SvText text, std::size_t pos, std::size_t p, bool en_units, ReadingSink& sink)
{
    const bool negative = p > pos;
    sv_scan_cardinal_matches(text, p, true, [&](SvCardinalMatch number) {
        number.en_units = en_units;
        const bool singular = number.end == p + 1 && text[p] == U'1';
        sv_scan_units(text, number.end, !en_units, singular, [&](const SvUnitMatch& unit) {
            sink.emit(unit.end, sv_number_weight + unit.weight + number.weight, sv_cardinal_measure_code, [&] {
                std::string out = negative ? "measure { cardinal { negative: \"true\" integer: \""
                                           : "measure { cardinal { integer: \"";
                sv_cardinal_match_words(text, number, out);
                return out + "\" } units: \"" + sv_units_field(unit) + "\" }";
            });
        });
    });
}

// Each fraction at p with each unit after it, always in the plural.
void offer_fraction_measures(SvText text, std::size_t pos, std::size_t p, bool en_units, ReadingSink& sink)
{
    const bool negative = p > pos;
    sv_fraction_readings(text, p, [&](const SvFractionReading& reading) {
        sv_scan_units(text, reading.end, !en_units, false, [&](const SvUnitMatch& unit) {
            sink.emit(unit.end, sv_number_weight + unit.weight, sv_fraction_measure_code, [&] {
                return std::string("measure { fraction { ") + (negative ? "negative: \"true\" " : "") +
                       sv_fraction_fields(text, reading, !en_units) + " } units: \"" + sv_units_field(unit) +
                       "\" }";
            });
        });
    });
}

// Each decimal at p with each unit after it, always in the plural; a
// point is a decimal point only without three digits after it.
void offer_decimal_measures(SvText text, std::size_t pos, std::size_t p, bool en_units, ReadingSink& sink)
{
    const bool negative = p > pos;
    std::vector<SvCardinalMatch> integers;
    sv_scan_cardinal_matches(text, p, false, [&](SvCardinalMatch match) {
        match.en_units = en_units;
        integers.push_back(match);
    });
    const auto with_units = [&](const SvDecimalReading& reading) {
        const std::int64_t weight = reading.integer ? reading.integer->weight : 0;
        sv_scan_units(text, reading.end, !en_units, false, [&](const SvUnitMatch& unit) {
            sink.emit(unit.end, sv_number_weight + unit.weight + weight, sv_decimal_measure_code, [&] {
                return "measure { " + sv_decimal_text(text, negative, reading) + " units: \"" +
                       sv_units_field(unit) + "\" }";
            });
        });
    };
    sv_decimal_extensions(text, U',', std::nullopt, p, with_units);
    for (const SvCardinalMatch& integer : integers)
        sv_decimal_extensions(text, U',', integer, integer.end, with_units);
    for (const SvCardinalMatch& integer : integers)
        sv_magnitude_readings(text, integer, with_units);
    for (const SvCardinalMatch& integer : integers)
        sv_decimal_extensions(text, U'.', integer, integer.end, [&](const SvDecimalReading& reading) {
            if (sv_is_point_decimal(text, p, reading.end))
                with_units(reading);
        });
}

} // namespace

void sv_tag_measure(SvText text, std::size_t pos, ReadingSink& sink)
{
    offer_per_unit(text, pos, sink);
    const std::size_t p = text[pos] == U'-' || text[pos] == U'\u2212' ? pos + 1 : pos;
    if (p >= text.size())
        return;
    for (const bool en_units : {true, false}) {
        offer_cardinal_measures(text, pos, p, en_units, sink);
        offer_fraction_measures(text, pos, p, en_units, sink);
        offer_decimal_measures(text, pos, p, en_units, sink);
    }
}

} // namespace tavro::normaliser::sv
