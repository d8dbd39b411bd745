/*
 * Turns spans such as "5 кг", "12%" or "5-10%" into Bulgarian words. Units come from a table
 * grouped by last character, so a span is compared with just the few rows that could end it.
 * bg_measure_reader handles two cases: plain digits with a known unit or sign get candidates
 * without text, which bg_measure_render puts into words later from the same span, while other
 * spans must pass has_numeric_measure before measure_readings builds their words at once. Both
 * routes use the same number words and table rows, so a change to one usually needs the same
 * change in the other.
 */
#include "lang/bg/measure.h"

#include "built_once.h"
#include "lang/bg/decimal.h"
#include "lang/bg/embedded_tables.h"
#include "lang/common/last_code_point.h"
#include "lang/common/one_space.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace tavro::normaliser::bg {
namespace {

// The lazy weights are the eager costs plus measure_offset, times 1,000,000: (1.05 + 1.08) gives
// 2130000 for units and (1.0 + 1.08) gives 2080000 for percents. Change them together with the
// costs in measure_readings, or lazy and eager candidates stop being comparable.
constexpr std::int64_t lazy_unit_weight = 2130000;
constexpr std::int64_t lazy_percent_weight = 2080000;
constexpr double measure_offset = 1.08;

// The gender picks the form of the number word. It also limits what is read: feminine units get no
// decimal and no minus readings.
struct Unit {
    std::string written;
    std::string singular;
    std::string count;
    BgGender gender;
};

struct Percent {
    std::string_view sign;
    std::string_view singular;
    std::string_view count;
};

constexpr std::array<Percent, 2> percents{{{"%", "процент", "процента"}, {"‰", "промил", "промила"}}};

using UnitsByLastChar = std::unordered_map<char32_t, std::vector<Unit>>;

UnitsByLastChar load_units()
{
    UnitsByLastChar units;
    for (const TsvRow& row : read_tsv_rows(tables::units_tsv())) {
        // A row with an empty written form has to go, because an empty string is a suffix of any
        // text and would match every span in its bucket.
        if (row.size() != 4 || row[0].empty())
            continue;
        units[last_code_point(row[0])].push_back(
            {row[0], row[1], row[2], row[3].starts_with("f") ? BgGender::feminine : BgGender::masculine});
    }
    return units;
}

// The units whose written form ends with the text's last character.
const std::vector<Unit>* units_ending_with(char32_t last)
{
    // The map is static and const, so the pointers handed out stay valid between calls.
    static const BuiltOnce<UnitsByLastChar> units(load_units);
    const auto found = units.get().find(last);
    return found == units.get().end() ? nullptr : &found->second;
}

const std::vector<Unit>* units_ending_like(std::string_view text)
{
    return units_ending_with(last_code_point(text));
}

// The number is compared as text, so exactly "1" gives two readings, first with the singular and
// then with the count form, while "01" or "5" gives the count form alone.
void add_counted(std::string_view number, const std::string& words, std::string_view singular, std::string_view count,
                 std::vector<std::string>& out)
{
    if (number == "1")
        out.push_back(words + " " + std::string(singular));
    out.push_back(words + " " + std::string(count));
}

std::vector<std::string> unit_readings(std::string_view text)
{
    std::vector<std::string> out;
    const auto* units = units_ending_like(text);
    if (units == nullptr)
        return out;
    for (const Unit& unit : *units) {
        // Sharing the last character only puts a row in the bucket; the whole written form still
        // has to match here.
        if (!text.ends_with(unit.written))
            continue;
        const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - unit.written.size()));
        if (auto words = bg_grouped_number_words(number, unit.gender))
            add_counted(number, *words, unit.singular, unit.count, out);
        if (unit.gender == BgGender::feminine)
            continue;
        if (auto words = bg_decimal_words(number))
            out.push_back(*words + " " + unit.count);
        // Accepts both the ASCII hyphen and U+2212 as a minus. Whole numbers are tried first, and
        // decimals only when that fails, so a number yields at most one minus reading per sign.
        for (std::string_view sign : {"-", "\u2212"}) {
            if (!number.starts_with(sign))
                continue;
            const std::string_view rest = number.substr(sign.size());
            auto words = bg_grouped_number_words(rest, BgGender::masculine);
            if (!words)
                words = bg_decimal_words(rest);
            if (words)
                out.push_back("минус " + *words + " " + unit.count);
        }
    }
    return out;
}

std::vector<std::string> percent_readings(std::string_view text)
{
    std::vector<std::string> out;
    for (const Percent& percent : percents) {
        if (!text.ends_with(percent.sign))
            continue;
        const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - percent.sign.size()));
        if (auto words = bg_grouped_number_words(number, BgGender::masculine))
            add_counted(number, *words, percent.singular, percent.count, out);
        // Decimals are read for "%" only; "‰" takes whole numbers.
        if (percent.sign == "%")
            if (auto words = bg_decimal_words(number))
                out.push_back(*words + " процента");
    }
    return out;
}

void add_all(const std::vector<std::string>& words, std::string_view before, std::string_view after, double cost,
             BgReadings& readings)
{
    for (const std::string& w : words)
        readings.push_back({std::string(before) + w + std::string(after), cost});
}

// The digits of a plain measure and the unit after them; none when the
// digits have no reading.
std::optional<std::pair<std::string_view, std::string_view>> split_plain(std::string_view span)
{
    std::size_t digits = 0;
    // Stops at the first non-digit, so "5,5 кг" splits into "5" and ",5 кг". Such a remainder
    // normally equals no written unit, and bg_measure_reader then goes on to the eager route. Both
    // returned views point into the span.
    while (digits < span.size() && is_ascii_digit(static_cast<unsigned char>(span[digits])))
        ++digits;
    const std::string_view number = span.substr(0, digits);
    const std::string_view unit = drop_one_leading_space(span.substr(digits));
    if (digits == 0 || unit.empty() || !bg_number_words(number, BgGender::neuter))
        return std::nullopt;
    return std::make_pair(number, unit);
}

// Whether the span ends with a sign or unit whose number part is numeric.
bool has_numeric_measure(std::string_view span)
{
    std::string_view inner = span;
    // Quotes are stripped for the percent test only, in line with measure_readings, which reads
    // quoted percents but not quoted units.
    if (inner.size() > 2 && inner.starts_with('"') && inner.ends_with('"'))
        inner = inner.substr(1, inner.size() - 2);
    for (const Percent& percent : percents)
        if (inner.ends_with(percent.sign) && bg_is_numeric_text(inner.substr(0, inner.size() - percent.sign.size())))
            return true;
    const auto* units = units_ending_like(span);
    return units != nullptr && std::any_of(units->begin(), units->end(), [span](const Unit& unit) {
               return span.ends_with(unit.written) &&
                      bg_is_numeric_text(span.substr(0, span.size() - unit.written.size()));
           });
}

// Tries each shape in turn and keeps every reading, so one span can yield several. Lower costs go
// to the more specific shapes: 0.95 for "~" before a unit and 0.96 for a range, against 1.05 for a
// plain unit.
BgReadings measure_readings(std::string_view span)
{
    BgReadings readings;
    add_all(unit_readings(span), "", "", 1.05, readings);
    add_all(percent_readings(span), "", "", 1.0, readings);
    if (span.starts_with('~'))
        add_all(unit_readings(span.substr(1)), "около ", "", 0.95, readings);
    for (std::string_view sign : {"-", "\u2212", "±"})
        if (span.starts_with(sign))
            add_all(percent_readings(span.substr(sign.size())), sign == "±" ? "плюс-минус " : "минус ", "", 1.0,
                    readings);
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (span.size() > 1 && span.starts_with('"') && span.ends_with('"'))
        add_all(percent_readings(span.substr(1, span.size() - 2)), "\"", "\"", 1.0, readings);
    for (std::size_t i = 0; i < span.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(span, i, length);
        // Each hyphen, en dash or em dash is tried as a range mark. For "5-10%" the left side "5"
        // becomes words, "10%" goes through percent_readings, and " до " joins them. The left side
        // is masculine whatever the unit's gender.
        if (c == U'-' || c == U'\u2013' || c == U'\u2014') {
            if (auto left = bg_grouped_number_words(drop_one_trailing_space(span.substr(0, i)), BgGender::masculine)) {
                const std::string_view right = drop_one_leading_space(span.substr(i + length));
                add_all(unit_readings(right), *left + " до ", "", 0.96, readings);
                add_all(percent_readings(right), *left + " до ", "", 0.96, readings);
            }
        }
        i += length;
    }
    return readings;
}

} // namespace

bool bg_is_numeric_text(std::string_view text)
{
    // These characters are merely allowed, in any order and number, so passing does not mean the
    // text is a readable number. The word builders decide that later.
    static constexpr std::u32string_view punctuation = U" ,-.~\u00A0±\u2013\u2014\u2212";
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, i, length);
        if (!is_ascii_digit(c) && punctuation.find(c) == std::u32string_view::npos)
            return false;
        i += length;
    }
    return true;
}

bool bg_is_unit_end(char32_t c)
{
    return units_ending_with(c) != nullptr;
}

void bg_measure_reader(std::string_view span, std::uint32_t end, std::vector<SpanCandidate>& out)
{
    if (const auto plain = split_plain(span)) {
        // add_counted gives two readings for "1", so the lazy route pushes two candidates for each
        // matching row there and one for other numbers.
        const bool one = plain->first == "1";
        std::size_t count = 0;
        std::int64_t weight = lazy_unit_weight;
        if (plain->second == "%" || plain->second == "‰") {
            count = 1;
            weight = lazy_percent_weight;
        } else if (const auto* units = units_ending_like(plain->second)) {
            count = static_cast<std::size_t>(std::count_if(
                units->begin(), units->end(), [unit = plain->second](const Unit& u) { return u.written == unit; }));
        }
        for (std::size_t i = 0; i < (one ? 2 * count : count); ++i)
            out.push_back({std::string(), end, weight, bg_kind::measure});
        // Without a matching row or sign, control falls through to the eager route, so plain
        // digits before an unknown unit still get their chance there.
        if (count != 0)
            return;
    }
    if (has_numeric_measure(span))
        bg_add_readings(measure_readings(span), measure_offset, bg_kind::measure, end, out);
}

// Splits the span again, since a lazy candidate carries no text. "1" takes the singular and any
// other number the count form, and the first row with the same written form decides.
std::optional<std::string> bg_measure_render(std::string_view span)
{
    const auto plain = split_plain(span);
    if (!plain)
        return std::nullopt;
    const auto [number, unit] = *plain;
    for (const Percent& percent : percents)
        if (unit == percent.sign)
            return *bg_grouped_number_words(number, BgGender::masculine) + " " +
                   std::string(number == "1" ? percent.singular : percent.count);
    const auto* units = units_ending_like(unit);
    if (units == nullptr)
        return std::nullopt;
    for (const Unit& row : *units) {
        if (row.written != unit)
            continue;
        auto words = bg_grouped_number_words(number, row.gender);
        if (!words)
            return std::nullopt;
        return *words + " " + (number == "1" ? row.singular : row.count);
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::bg
