// Quantities with a unit in one span: dimensions ("10x20"), numbers and
// ranges before a written unit, and the quarter words before a time unit
// ("સાડા બે કલાક"). Decades written with "s" are left to the date reader.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/common/span_white.h"
#include "lang/gu/gujarati.h"

namespace tavro::normaliser::gu {
namespace {

// Turns a span such as "10x20", "5-10 kg" or "2.5" with a time unit into weighted measure
// candidates. gu_measure_stage is the entry: it gates on the first and last characters, picks the
// units filed under the last character, and hands the span to up to three independent readers.
// They share no state and push into the same GuSink, so one span can gain several competing
// readings, the lowest weight being preferred. Each reader asks the sink once whether words are
// wanted and passes that on to the number readers.
struct TimeFraction {
    std::string_view ending;
    std::string_view word;
    std::int64_t base;
};
// The point belongs to the ending, so "2.25" matches ".25" and not ".5". Point and digits are
// matched as bytes, hence a row for each script.
constexpr std::array<TimeFraction, 6> fraction_time_forms{{
    {".5", "સાડા", 1000000},
    {".૫", "સાડા", 1000000},
    {".25", "સવા", 1000000},
    {".૨૫", "સવા", 1000000},
    {".75", "પોણા", 600000},
    {".૭૫", "પોણા", 600000},
}};
// The two longer dashes take several bytes in UTF-8, so code that steps over a dash must use its
// size, not 1.
constexpr std::array<std::string_view, 3> dashes{"-", "\u2013", "\u2014"};

bool is_zero(char32_t c)
{
    return c == U'0' || c == U'૦';
}

// Counts characters, not bytes, since a Gujarati digit takes three bytes. Points, commas and signs
// are ignored: "1,250.5" counts 5.
std::size_t count_digits(std::string_view text)
{
    std::size_t n = 0;
    for (char32_t c : code_point_string(text))
        if (gu_is_digit(c))
            ++n;
    return n;
}

bool is_decade(std::string_view text)
{
    if (!text.ends_with("s"))
        return false;
    const std::u32string d = code_point_string(text.substr(0, text.size() - 1));
    // "1990s" and "90s" pass; "1995s", "00s" and "3000s" do not. The length tests come first, so
    // d.back() is never reached on an empty text.
    const bool shape = (d.size() == 4 && (d[0] == U'1' || d[0] == U'2' || d[0] == U'૧' || d[0] == U'૨')) ||
                       (d.size() == 2 && !is_zero(d[0]));
    return shape && is_zero(d.back()) && gu_all_digits(d);
}

std::string measure_text(std::string_view inner, std::string_view units)
{
    return "measure { " + std::string(inner) + " " + field_text("units", units) + " }";
}

// Every "*", "x" or "X" is tried as the split. Comparing single bytes works because no byte of a
// multi-byte UTF-8 character equals an ASCII one.
void dimensions(std::string_view text, GuSink& out)
{
    const bool words = out.text();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '*' && text[i] != 'x' && text[i] != 'X')
            continue;
        const GuSignSplit left = gu_split_sign_prefix(text.substr(0, i));
        const GuSignSplit right = gu_split_sign_prefix(text.substr(i + 1));
        // The limit of seven characters applies after the sign is removed, so "-1234567" still
        // fits.
        if (code_point_count(left.rest) > 7 || code_point_count(right.rest) > 7)
            continue;
        const std::u32string right_digits = code_point_string(right.rest);
        // gu_spell_cardinal expects its caller to have checked the digits. An empty right side, as
        // in "10x", fails here too.
        if (!gu_all_digits(right_digits))
            continue;
        GuReadings rights;
        gu_spell_cardinal(right_digits, words, rights);
        for (const GuReading& a : gu_cardinal_readings(left.rest, words))
            for (const GuReading& b : rights)
                out.push(a.weight + b.weight + 1200000, class_measure, [&] {
                    // The braces balance only inside an enclosing "tokens { }": this text closes
                    // that token after the first number and leaves a second one open for the
                    // other.
                    return "measure { cardinal { " + std::string(left.field) + field_text("integer", a.words) +
                           " } units: \"બાય\" } } tokens { cardinal { " + std::string(right.field) +
                           field_text("integer", b.words) + " }";
                });
    }
}

// The text before the unit written at its end, without its trailing
// blanks; none when it does not end in the unit or is only the unit.
std::optional<std::string_view> before_unit(std::string_view text, std::string_view written)
{
    // A blank before the unit with no number gives an empty view, not none, so callers have to
    // handle both.
    if (text.size() <= written.size() || !text.ends_with(written))
        return std::nullopt;
    return trim_trailing_span_white(text.substr(0, text.size() - written.size()));
}

void unit_measures(std::string_view text, std::span<const std::pair<std::string_view, std::string_view>> units,
                   GuSink& out)
{
    const bool words = out.text();
    // The units share only their last character with the text, so each one must still match in
    // full.
    for (const auto& unit : units) {
        const std::string_view written = unit.first, spoken = unit.second;
        const std::optional<std::string_view> before = before_unit(text, written);
        if (!before || before->empty())
            continue;
        const std::string_view number = *before;
        // "21st" is an ordinal, not 21 stone.
        if (gu_english_ordinal_shape(text))
            continue;
        for (std::string_view dash : dashes) {
            const std::size_t at = number.find(dash);
            if (at == std::string_view::npos)
                continue;
            std::string_view left = number.substr(0, at);
            std::string_view right = number.substr(at + dash.size());
            // One space is dropped from each side only when both are there: "5 - 10" becomes "5"
            // and "10", while "5 -10" keeps its space.
            if (left.ends_with(" ") && right.starts_with(" ")) {
                left.remove_suffix(1);
                right.remove_prefix(1);
            }
            if (count_digits(left) > 7 || count_digits(right) > 7)
                continue;
            const GuReadings rights = gu_read_decimal(right, words);
            for (const GuReading& a : gu_read_decimal(left, words))
                for (const GuReading& b : rights)
                    out.push(a.weight + b.weight + 1050000, class_measure, [&] {
                        return measure_text("cardinal { " + field_text("integer", a.words + " થી " + b.words) + " }",
                                            spoken);
                    });
        }
        // The number's candidates go to a local list first, because their class and weight decide
        // whether they may take a unit. Their text is built only when the outer sink wants it.
        std::vector<GuToken> numbers;
        GuSink inner(numbers, words);
        gu_numeric_candidates(number, inner);
        const bool has_comma = number.find(',') != std::string_view::npos;
        const bool year = written == "yr";
        for (const GuToken& x : numbers) {
            if ((x.order != class_cardinal && x.order != class_decimal) || has_comma)
                continue;
            if (x.order == class_cardinal && x.weight > 1100000)
                continue;
            // A decimal reading counts only if the number is written with a point and ends in a
            // digit.
            if (x.order == class_decimal &&
                (number.find('.') == std::string_view::npos || !gu_is_digit(last_code_point(number))))
                continue;
            // Digits are counted over the whole span, unit included; eight or more rule out every
            // unit but "yr".
            if (count_digits(text) >= 8 && !year)
                continue;
            if (!year) {
                out.push(x.weight - 50000, class_measure, [&] { return measure_text(x.text, spoken); });
                continue;
            }
            // For "5 yr" this reading comes out 50000 cheaper than the one from the year table
            // below; "2020 yr", with four characters, gets only the latter.
            if (x.order == class_cardinal && code_point_count(number) <= 3)
                out.push(x.weight - 100000, class_measure, [&] { return measure_text(x.text, "વર્ષ"); });
            // The result is dereferenced unchecked, so the year table must keep its "yr" row.
            const std::string_view year_word = *gu_year_unit().find("yr");
            out.push(x.weight - 50000, class_measure, [&] { return measure_text(x.text, year_word); });
        }
    }
}

void time_fractions(std::string_view text, std::span<const std::pair<std::string_view, std::string_view>> units,
                    GuSink& out)
{
    const bool words = out.text();
    for (const auto& unit : units) {
        const std::string_view spoken = unit.second;
        const std::optional<std::string_view> before = before_unit(text, unit.first);
        if (!before)
            continue;
        const GuSignSplit sign = gu_split_sign_prefix(*before);
        // The sign was split off before the ending was matched, so it is put back here as its own
        // field ahead of the integer.
        const auto push = [&](std::int64_t weight, const std::string& integer) {
            out.push(weight, class_measure, [&] {
                return measure_text("cardinal { " + std::string(sign.field) + field_text("integer", integer) + " }",
                                    spoken);
            });
        };
        for (const TimeFraction& row : fraction_time_forms) {
            if (!sign.rest.ends_with(row.ending))
                continue;
            const std::string_view whole = sign.rest.substr(0, sign.rest.size() - row.ending.size());
            if (row.word == "પોણા") {
                // The phrase already holds the quarter word and the next number: "1.75" gives
                // "પોણા બે". Without a next word nothing is pushed.
                if (const auto phrase = gu_three_quarters_short_of(whole))
                    push(600000, *phrase);
                continue;
            }
            if (code_point_count(whole) <= 7)
                for (const GuReading& g : gu_cardinal_readings(whole, words))
                    push(g.weight + row.base, words ? std::string(row.word) + " " + g.words : std::string());
            // "1.5" also gets the single word "દોઢ" at 900000, below the base of 1000000 that the
            // two-word form starts from.
            if (row.word == "સાડા")
                if (const auto word = gu_and_a_half_word(whole))
                    push(900000, std::string(*word));
        }
    }
}

} // namespace

void gu_measure_stage(std::string_view text, GuSink& out, bool has_times_sign)
{
    const char32_t first = first_code_point(text);
    if (text.empty() || !(gu_is_digit(first) || first == U'-' || first == U'~' || first == 0x2212 || first == U'±'))
        return;
    const char32_t last = last_code_point(text);
    const auto units = gu_measure_units().bucket(last);
    const auto times = gu_time_units().bucket(last);
    // "10x20" ends in a digit rather than a unit, so the times sign alone must be enough to go on.
    if (units.empty() && times.empty() && !has_times_sign)
        return;
    // This has to precede the readers, or "90s" could be read as a number with a unit "s".
    if (is_decade(text))
        return;
    if (has_times_sign)
        dimensions(text, out);
    unit_measures(text, units, out);
    time_fractions(text, times, out);
}

} // namespace tavro::normaliser::gu
