/*
 * Offers readings of a number together with a unit, in three shapes: letters, a hyphen and a
 * number; a number and a unit; a number with an "x" or a hyphen and letters behind it. Each shape
 * is tried over the ends of the integer walk and over the cached decimal readings. MeasureReader
 * finds what follows the number and wraps every reading in the same outer text, adding its weight
 * to the base weight.
 */
#include "lang/it/number_words.h"
#include "lang/it/taggers/decimal_readings.h"
#include "lang/it/taggers/taggers.h"
#include "lang/it/taggers/units.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

#include <functional>

namespace tavro::normaliser::it {
namespace {

using BodyWriter = std::function<void(std::string&)>;

std::string utf8_of(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += static_cast<char>(chars[i]); // only ASCII letters and "x" are copied
    return out;
}

struct MeasureReader {
    std::span<const char32_t> chars;
    ReadingSink& sink;

    void push(std::size_t end, std::int64_t weight, const BodyWriter& body)
    {
        sink.emit(end, it_number_weight + weight, [&] {
            std::string text = "measure { ";
            body(text);
            return text + " }";
        });
    }

    // The caller chooses ordered: true for a number before a matched unit, false for the prefix
    // and suffix shapes.
    void write_decimal(std::string& out, const ItDecimalReading& r, bool negative, bool ordered)
    {
        out += "decimal { ";
        if (negative)
            out += "negative: \"true\" ";
        it_write_decimal_fields(r, chars, out);
        out += ordered ? " preserve_order: true }" : " }";
    }

    static void write_cardinal(std::string& out, std::string_view digits, bool negative, bool one_as_un)
    {
        out += negative ? "cardinal { negative: \"true\" integer: \"" : "cardinal { integer: \"";
        // Only the exact digits "1" become "un"; the prefix and suffix shapes pass false and spell
        // it as a plain cardinal.
        if (one_as_un && digits == "1")
            out += "un";
        else
            it_spell_cardinal(digits, out);
        out += "\" }";
    }

    // Units at end, or after one space.
    template <class Each>
    void units_after(std::size_t end, bool plural, Each&& each)
    {
        // This gate covers both searches below, so it_unit_follows has to accept a unit right at
        // end and one behind a space.
        if (!it_unit_follows(chars, end, plural))
            return;
        it_match_units(chars, end, plural, each);
        if (end < chars.size() && chars[end] == ' ')
            it_match_units(chars, end + 1, plural, each);
    }

    // "x"/"X", or "-" and one to all of the letters after it.
    template <class Each>
    void suffixes(std::size_t at, Each&& each)
    {
        if (at >= chars.size())
            return;
        if (chars[at] == 'x' || chars[at] == 'X') {
            each(at + 1, utf8_of(chars, at, at + 1));
            return;
        }
        if (chars[at] != '-')
            return;
        // Every length of letters is a reading of its own: in "3-ab" the suffix is "a" with end 3,
        // then "ab" with end 4.
        for (std::size_t e = at + 1; e < chars.size() && is_ascii_letter(chars[e]); ++e)
            each(e + 1, utf8_of(chars, at + 1, e + 1));
    }
};

} // namespace

void ItMeasureTagger::read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const
{
    // The denominator of a fraction written with a slash counts nothing of
    // its own: "1/2 litro" is no "1/" before two litres.
    if (pos >= 2 && chars[pos - 1] == '/' && is_ascii_digit(chars[pos - 2]))
        return;
    MeasureReader m{chars, sink};
    const bool negative = chars[pos] == '-';
    const std::size_t start = pos + (negative ? 1 : 0);
    std::size_t letters_end = pos;
    while (letters_end < chars.size() && is_ascii_letter(chars[letters_end]))
        ++letters_end;
    // The letters must start at pos and touch the hyphen. That hyphen joins and is no sign, so the
    // number behind it is written without negative.
    const bool prefix_form = letters_end > pos && letters_end < chars.size() && chars[letters_end] == '-';

    if (prefix_form) {
        const std::string letters = utf8_of(chars, pos, letters_end);
        // number equals the length of the text when nothing follows the hyphen; the walk and the
        // decimal lookup both check for that and give nothing.
        const std::size_t number = letters_end + 1;
        it_walk_integer(chars, number, [&](std::size_t end, std::string_view digits) {
            if (const auto weight = it_cardinal_weight(digits))
                m.push(end, *weight, [&](std::string& out) {
                    out += "units: \"" + letters + "\" ";
                    MeasureReader::write_cardinal(out, digits, false, false);
                });
        });
        const ItDecimalReadings readings = it_decimal_readings(chars, number);
        for (const ItDecimalReading& r : *readings)
            m.push(r.end, r.weight, [&](std::string& out) {
                out += "units: \"" + letters + "\" ";
                m.write_decimal(out, r, false, false);
            });
        return;
    }
    if (start >= chars.size() || !is_ascii_digit(chars[start]))
        return;
    // Leaves before the walks when no measure can follow, which includes a number that runs to the
    // end of the text.
    const std::size_t skip = it_number_run_end(chars, start);
    if (skip >= chars.size() || !it_measure_may_start(chars[skip]))
        return;

    const ItDecimalReadings readings = it_decimal_readings(chars, start);
    // A decimal takes the plural unit, "1,5" included.
    for (const ItDecimalReading& r : *readings)
        m.units_after(r.end, true, [&](std::size_t end, const std::string& words, std::int64_t weight) {
            m.push(end, r.weight + weight, [&](std::string& out) {
                m.write_decimal(out, r, negative, true);
                out += " units: \"" + words + '"';
            });
        });

    // The number before a unit as a cardinal reads it, its thousands apart
    // by "." or a space ("5.600 km") too.
    it_walk_integer(chars, start, [&](std::size_t at, std::string_view digits) {
        // Only "1" takes the singular unit, and write_cardinal then writes "un"; "21" takes the
        // plural.
        const bool singular = digits == "1";
        const auto number_weight = it_cardinal_weight(digits);
        if (!number_weight)
            return;
        m.units_after(at, !singular, [&](std::size_t end, const std::string& words, std::int64_t weight) {
            m.push(end, *number_weight + weight, [&](std::string& out) {
                MeasureReader::write_cardinal(out, digits, negative, true);
                out += " units: \"" + words + '"';
            });
        });
    });

    // The suffix shape is not offered for negative numbers, so the writers below pass false for
    // the sign.
    if (negative)
        return;
    it_walk_integer(chars, start, [&](std::size_t at, std::string_view number) {
        const auto weight = it_cardinal_weight(number);
        if (!weight)
            return;
        m.suffixes(at, [&](std::size_t end, const std::string& suffix) {
            m.push(end, *weight, [&](std::string& out) {
                MeasureReader::write_cardinal(out, number, false, false);
                out += " units: \"" + suffix + '"';
            });
        });
    });
    // The same list as above, still held by readings. A suffix adds no weight of its own, so the
    // number's weight stands alone.
    for (const ItDecimalReading& r : *readings) {
        if (r.end >= chars.size())
            continue;
        m.suffixes(r.end, [&](std::size_t end, const std::string& suffix) {
            m.push(end, r.weight, [&](std::string& out) {
                m.write_decimal(out, r, false, false);
                out += " units: \"" + suffix + '"';
            });
        });
    }
}

} // namespace tavro::normaliser::it
