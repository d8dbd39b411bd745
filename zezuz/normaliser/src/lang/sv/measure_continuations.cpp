#include "lang/sv/measure_continuations.h"

#include "lang/sv/units.h"
#include "text/utf8.h"

namespace tavro::normaliser::sv {
namespace {

// "minus " when negative, the whole number, and " komma " with the
// fraction digits when there are any.
void range_number_words(SvText text, const SvRangeNumber& number, std::string& out)
{
    if (number.negative)
        out += "minus ";
    sv_cardinal_match_words(text, number.integer, out);
    if (number.fraction_length == 0)
        return;
    out += " komma ";
    out += sv_fraction_digit_words(sv_ascii_digits(text.subspan(number.fraction_start, number.fraction_length)));
}

void offer_range(SvText text, std::size_t end, bool neuter, const SvRangeNumber& first, const SvRangeNumber& second,
                 ReadingSink& sink)
{
    const std::int64_t numbers_weight = first.integer.weight + second.integer.weight;
    sv_scan_units(text, end, neuter, false, [&](const SvUnitMatch& unit) {
        sink.emit(unit.end, sv_number_weight + unit.weight + numbers_weight, sv_range_measure_code, [&] {
            std::string out = "measure { cardinal { integer: \"";
            range_number_words(text, first, out);
            out += " till ";
            range_number_words(text, second, out);
            return out + "\" } units: \"" + sv_units_field(unit) + "\" }";
        });
    });
}

std::string decimal_measure_text(SvText text, const SvDecimalReading& reading, std::string_view units)
{
    return "measure { decimal { " + sv_decimal_fields(text, reading) + " } units: \"" + std::string(units) + "\" }";
}

} // namespace

void sv_match_range_tail(SvText text, std::size_t pos, bool neuter, const SvRangeNumber& first, ReadingSink& sink)
{
    std::size_t j = 0;
    if (pos < text.size() && sv_is_dash(text[pos]))
        j = pos + 1;
    else if (pos + 2 < text.size() && text[pos] == U' ' && sv_is_dash(text[pos + 1]) && text[pos + 2] == U' ')
        j = pos + 3;
    else
        return;
    const bool negative = sv_char_at(text, j) == U'-';
    if (negative)
        ++j;
    sv_scan_cardinal_matches(text, j, true, [&](SvCardinalMatch integer) {
        integer.en_units = !neuter;
        SvRangeNumber second{integer, 0, 0, negative};
        offer_range(text, integer.end, neuter, first, second, sink);
        const char32_t separator = sv_char_at(text, integer.end);
        if (separator != U',' && separator != U'.')
            return;
        sv_decimal_extensions(text, separator, integer, integer.end, [&](const SvDecimalReading& reading) {
            if (!reading.quantity.empty() || (separator == U'.' && !sv_is_point_decimal(text, j, reading.end)))
                return;
            second.fraction_start = reading.fraction_start;
            second.fraction_length = reading.fraction_length;
            offer_range(text, reading.end, neuter, first, second, sink);
        });
    });
}

void sv_offer_decimal_suffix_units(SvText text, const SvDecimalReading& reading, ReadingSink& sink)
{
    const std::size_t e = reading.end;
    const std::int64_t weight = sv_number_weight + (reading.integer ? reading.integer->weight : 0);
    const auto offer = [&](std::size_t end, std::int32_t code, std::string_view units) {
        sink.emit(end, weight, code, [&] { return decimal_measure_text(text, reading, units); });
    };
    if (sv_text_at(text, e, U"AM"))
        offer(e + 2, sv_band_measure_code, "AM");
    if (sv_text_at(text, e, U"FM"))
        offer(e + 2, sv_band_measure_code, "FM");
    if (e >= text.size())
        return;
    if (text[e] == U'x' || text[e] == U'X') {
        offer(e + 1, sv_times_measure_code, "x");
        offer(e + 1, sv_times_measure_code + 1, " times");
    } else if (text[e] == U'-') {
        for (std::size_t k = e + 1; k < text.size() && sv_is_swedish_letter(text[k]); ++k)
            sink.emit(k + 1, weight, sv_joined_word_measure_code, [&] {
                return decimal_measure_text(text, reading, to_utf8(text.subspan(e + 1, k - e)));
            });
    }
}

void sv_offer_unit_before_decimal(SvText text, std::size_t first, std::size_t last, const SvDecimalReading& reading,
                                  ReadingSink& sink)
{
    const std::int64_t weight = sv_number_weight + (reading.integer ? reading.integer->weight : 0);
    sink.emit(reading.end, weight, sv_unit_first_measure_code, [&] {
        return "measure { units: \"" + to_utf8(text.subspan(first, last - first + 1)) + "\" decimal { " +
               sv_decimal_fields(text, reading) + " } preserve_order: true }";
    });
}

} // namespace tavro::normaliser::sv
