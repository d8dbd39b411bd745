// Numbers with units of measure: cardinals, decimals and ranges before a
// unit, dimensions ("10x20": a measure of the first number by, then a
// cardinal token of the second, which the text closes itself), and the quarter and half forms of time and
// count units (सव्वा, साडे, पावणे, दीड, अडीच).

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/common/one_space.h"
#include "lang/common/trim_ascii_white.h"
#include "lang/mr/readers.h"
#include "lang/mr/tables.h"

#include <array>

namespace tavro::normaliser::mr {
namespace {

// Costs again, so lower wins. The time forms undercut the ordinary reading of the same number:
// पावणे by the most, then दीड and अडीच, then सव्वा and साडे.
constexpr std::int64_t measure_weight = 1050000;
constexpr std::int64_t short_year_weight = 1000000;
constexpr std::int64_t dimension_weight = 1200000;
constexpr std::int64_t quarter_weight = 1000000;
constexpr std::int64_t half_word_weight = 900000;
constexpr std::int64_t quarter_to_weight = 600000;

// The order of this list decides, not the position in the text: a spaced hyphen is taken even
// where a bare dash stands earlier.
constexpr std::array<std::string_view, 6> range_marks = {" - ", " \u2013 ", " \u2014 ", "-", "\u2013", "\u2014"};

std::string negative_part(const SignSplit& sign)
{
    // The trailing space belongs to the result, so callers can join it directly to the next field
    // and an absent sign leaves no gap.
    return sign.marker ? field_text("negative", *sign.marker) + ' ' : std::string();
}

std::string cardinal_measure(const SignSplit& sign, std::string_view words, std::string_view units)
{
    return "measure { cardinal { " + negative_part(sign) + field_text("integer", words) + " } " +
           field_text("units", units) + " }";
}

// number.digits as "<integer> दशांश <digits>", or the whole number.
NumberReadings decimal_readings(std::string_view text)
{
    // Holds at most one reading. "10.5" becomes the words for 10, दशांश and the digit 5, at the
    // score of the integer alone.
    NumberReadings out;
    const std::size_t stop = text.find('.');
    if (stop != std::string_view::npos) {
        if (const auto digits = mr_spell_digits(text.substr(stop + 1))) {
            if (auto integer = mr_spell_number_text(text.substr(0, stop))) {
                if (mr_wants_text())
                    integer->text += " दशांश " + *digits;
                out.push_back(std::move(*integer));
            }
            // Once the digits after the point can be spelled, a failed integer part ends the
            // attempt with an empty result. The whole text is tried only when there is no point or
            // its tail cannot be spelled.
            return out;
        }
    }
    if (auto whole = mr_spell_number_text(text))
        out.push_back(std::move(*whole));
    return out;
}

// Tries each separator at its first occurrence and needs a number on both sides, so a word that
// merely contains an x yields nothing unless both halves read as numbers.
void dimensions(std::string_view text, std::uint32_t end, Candidates& out)
{
    const SignSplit sign = mr_split_sign(text);
    for (const char separator : {'x', 'X', '*'}) {
        const std::size_t at = sign.rest.find(separator);
        if (at == std::string_view::npos)
            continue;
        const std::string_view first = trim_ascii_white(sign.rest.substr(0, at));
        const std::string_view second = trim_ascii_white(sign.rest.substr(at + 1));
        const auto left = mr_spell_number_text(first);
        if (!left)
            continue;
        const auto right = mr_spell_number_text(second);
        if (!right)
            continue;
        mr_push(out, end, dimension_weight + left->score + right->score, kind::measure, [&] {
            const std::string negative = negative_part(sign);
            // The first of the two adjacent closing braces ends the measure; the second ends a
            // block opened outside this text. The new tokens block is left open for that outer
            // brace, so the fragment must stand inside exactly one surrounding block.
            return "measure { cardinal { " + negative + field_text("integer", left->text) + " } " +
                   field_text("units", "बाय") + " } } tokens { cardinal { " + negative +
                   field_text("integer", right->text) + " }";
        });
    }
}

// "80s", "1990s": a decade, not seconds.
bool is_decade(std::string_view text)
{
    if (!text.ends_with('s'))
        return false;
    const std::u32string chars = code_point_string(text.substr(0, text.size() - 1));
    for (const char32_t c : chars)
        if (!mr_is_digit(c))
            return false;
    // The empty test comes first because back() needs a character; a lone "s" stops here. "85s"
    // also fails, its last digit not being zero, and so can still be read as a measure.
    if (chars.empty() || !mr_is_zero_digit(chars.back()))
        return false;
    // Two digits need a nonzero first one, so "80s" is a decade and "00s" is not. Four digits must
    // begin with 1 or 2, and three, as in "100s", do not qualify.
    if (chars.size() == 2)
        return !mr_is_zero_digit(chars[0]);
    const auto head = mr_digit(chars.empty() ? U' ' : chars[0]);
    return chars.size() == 4 && head && (*head == 1 || *head == 2);
}

// Each unit of an index that ends the text after its sign, with the
// spoken unit, the number before it and the written unit.
template <class Read>
void each_unit(const RowIndex& index, std::string_view text, const SignSplit& sign, Read&& read)
{
    // The bucket narrows the table to units that share the last code point of the text, which must
    // not be empty; mr_tag_measure turns empty text away first. A unit that is the tail of a
    // longer one is tried as well, and is dropped later if the remainder is no number.
    for (const TsvRow* row : index.bucket(last_code_point(text))) {
        const std::string& written = (*row)[0];
        if (!sign.rest.ends_with(written))
            continue;
        const std::string_view number = before_ending(sign.rest, written);
        // A unit with nothing before it is not a measure and is not passed on.
        if (!number.empty())
            read((*row)[1], number, written);
    }
}

void units(std::string_view text, const SignSplit& sign, std::uint32_t end, Candidates& out)
{
    // For each matching unit the number is read as a range, else a decimal, else a whole number.
    // The returns in the callback end the work for that unit only, and the next one is still
    // tried.
    each_unit(mr_unit_index(), text, sign, [&](const std::string& spoken, std::string_view number,
                                                std::string_view written) {
        std::size_t mark_at = std::string_view::npos;
        std::size_t mark_size = 0;
        for (const std::string_view mark : range_marks) {
            mark_at = number.find(mark);
            if (mark_at != std::string_view::npos) {
                mark_size = mark.size();
                break;
            }
        }
        // The range test must precede the search for a point. In "1.5-2.5" the first point lies
        // inside the left number, and its tail "5-2.5" is not a digit string. decimal_readings
        // then handles the points of each side.
        if (mark_at != std::string_view::npos) {
            const NumberReadings lefts = decimal_readings(trim_ascii_white(number.substr(0, mark_at)));
            const NumberReadings rights =
                lefts.empty() ? NumberReadings() : decimal_readings(trim_ascii_white(number.substr(mark_at + mark_size)));
            for (const NumberReading& l : lefts)
                for (const NumberReading& r : rights)
                    mr_push(out, end, measure_weight + l.score + r.score, kind::measure,
                            [&] { return cardinal_measure(sign, l.text + " ते " + r.text, spoken); });
            return;
        }
        const std::size_t stop = number.find('.');
        if (stop != std::string_view::npos) {
            const auto digits = mr_spell_digits(number.substr(stop + 1));
            const auto integer = digits ? mr_spell_number_text(number.substr(0, stop)) : std::nullopt;
            if (integer)
                mr_push(out, end, measure_weight + integer->score, kind::measure, [&] {
                    return "measure { decimal { " + negative_part(sign) + field_text("integer_part", integer->text) +
                           ' ' + field_text("fractional_part", *digits) + " } " + field_text("units", spoken) + " }";
                });
            // A number with a point does not fall back to the whole number reading, even if one of
            // its parts could not be spelled.
            return;
        }
        if (const auto reading = mr_spell_number_text(number)) {
            // Length is counted in code points because a Devanagari digit takes three bytes in
            // UTF-8. Under four characters before "yr", as in 5, costs 50,000 less than a
            // four-digit number like 2020.
            const bool short_year = written == "yr" && code_point_string(number).size() < 4;
            mr_push(out, end, (short_year ? short_year_weight : measure_weight) + reading->score, kind::measure,
                    [&] { return cardinal_measure(sign, reading->text, spoken); });
        }
    });
}

// Adds to what units() has pushed rather than replacing it, so a unit in both tables can have
// "3.5" as a decimal and as साडे तीन.
void time_units(std::string_view text, const SignSplit& sign, std::uint32_t end, Candidates& out)
{
    each_unit(mr_time_unit_index(), text, sign, [&](const std::string& spoken, std::string_view number,
                                                     std::string_view) {
        const auto push = [&](std::int64_t weight, const auto& words) {
            mr_push(out, end, weight, kind::measure, [&] { return cardinal_measure(sign, words(), spoken); });
        };
        if (number == "1.5" || number == "१.५")
            push(half_word_weight, [] { return std::string("दीड"); });
        if (number == "2.5" || number == "२.५")
            push(half_word_weight, [] { return std::string("अडीच"); });
        // The ending is cut off and the integer read alone: "3.25" gives सव्वा and the word for 3,
        // with the score of that word added.
        for (const std::string_view ending : {".25", ".२५"})
            if (number.ends_with(ending))
                if (const auto reading = mr_spell_number_text(before_ending(number, ending)))
                    push(quarter_weight + reading->score, [&] { return "सव्वा " + reading->text; });
        for (const std::string_view ending : {".5", ".५"}) {
            if (!number.ends_with(ending))
                continue;
            const std::string_view integer = before_ending(number, ending);
            // One and a half and two and a half have their own words, pushed above, so साडे starts
            // from the other integers.
            if (integer == "1" || integer == "2" || integer == "१" || integer == "२")
                continue;
            if (const auto reading = mr_spell_number_text(integer))
                push(quarter_weight + reading->score, [&] { return "साडे " + reading->text; });
        }
        for (const std::string_view ending : {".75", ".७५"})
            if (number.ends_with(ending))
                if (const auto next = mr_next_number_word(before_ending(number, ending)))
                    push(quarter_to_weight, [&] { return "पावणे " + *next; });
    });
}

} // namespace

void mr_tag_measure(std::string_view text, std::uint32_t end, bool times_flag, Candidates& out)
{
    if (text.empty())
        return;
    // Dimensions take the unsplit text and separate the sign themselves. They run before the
    // decade test, which ends only the unit readings.
    if (times_flag)
        dimensions(text, end, out);
    if (is_decade(text))
        return;
    const SignSplit sign = mr_split_sign(text);
    units(text, sign, end, out);
    time_units(text, sign, end, out);
}

} // namespace tavro::normaliser::mr
