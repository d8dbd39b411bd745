/*
 * Recognises Odia dates and clock times and turns them into words. For dates, or_date_readings
 * hands the span to one parser per shape; each appends to the same list or leaves it alone, so a
 * span may collect several readings. For times, checking and writing are separate:
 * or_write_time_words indexes the pieces without testing them, so or_is_time has to accept the
 * text first. or_is_time_span and or_time_span_words find ranges through the same time_range_split
 * and so agree on where a range is cut. Digits may be ASCII or Odia, so lengths are counted in
 * code points, not bytes.
 */
#include "lang/or/datetime.h"

#include "lang/common/code_points.h"
#include "lang/common/one_space.h"
#include "lang/or/graph_utils.h"
#include "lang/or/numbers.h"
#include "text/split.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::odia {
namespace {

// Each name is three letters long, and both or_is_time and or_write_time_words look up only zones
// of that size. A longer name added to the table would not be found until those tests change too.
struct Zone {
    std::string_view name;
    std::string_view letters; // letter names apart by U+00A0
};
constexpr std::array<Zone, 6> zones{{
    {"UTC", "ୟୁ\u00A0ଟି\u00A0ସି"},
    {"GMT", "ଜି\u00A0ଏମ୍\u00A0ଟି"},
    {"IST", "ଆଇ\u00A0ଏସ୍\u00A0ଟି"},
    {"EST", "ଇ\u00A0ଏସ୍\u00A0ଟି"},
    {"PST", "ପି\u00A0ଏସ୍\u00A0ଟି"},
    {"CST", "ସି\u00A0ଏସ୍\u00A0ଟି"},
}};

const Zone* find_zone(std::string_view name)
{
    for (const Zone& zone : zones)
        if (zone.name == name)
            return &zone;
    return nullptr;
}

struct Era {
    std::string_view suffix;
    std::string_view word;
};
constexpr std::array<Era, 11> eras{{
    {"BC", "ଖ୍ରୀଷ୍ଟପୂର୍ବ"},
    {"B.C.", "ଖ୍ରୀଷ୍ଟପୂର୍ବ"},
    {"BCE", "ଖ୍ରୀଷ୍ଟପୂର୍ବ"},
    {"B.C.E.", "ଖ୍ରୀଷ୍ଟପୂର୍ବ"},
    {"ଖ୍ରୀ.ପୂ.", "ଖ୍ରୀଷ୍ଟପୂର୍ବ"},
    {"ଖ୍ରୀଷ୍ଟପୂର୍ବ", "ଖ୍ରୀଷ୍ଟପୂର୍ବ"},
    {"AD", "ଖ୍ରୀଷ୍ଟାବ୍ଦ"},
    {"A.D.", "ଖ୍ରୀଷ୍ଟାବ୍ଦ"},
    {"CE", "ଖ୍ରୀଷ୍ଟାବ୍ଦ"},
    {"C.E.", "ଖ୍ରୀଷ୍ଟାବ୍ଦ"},
    {"ଖ୍ରୀଷ୍ଟାବ୍ଦ", "ଖ୍ରୀଷ୍ଟାବ୍ଦ"},
}};

// The endings overlap: "1990's" also ends in "s", and the last entry ends in the third. decades
// tries each of them and relies on the digit test of what remains to sort them out.
constexpr std::array<std::string_view, 4> decade_suffixes{"s", "'s", " ଦଶକ", " ର ଦଶକ"};

struct ClockParts {
    std::vector<std::string_view> pieces;
    std::string_view zone; // empty: none
};

// Cuts at the first space: "10:30:15 IST" gives the pieces 10, 30 and 15 and the zone "IST". The
// pieces and the zone are views into the text, which has to outlive them.
ClockParts clock_parts(std::string_view text)
{
    ClockParts parts;
    const std::size_t space = text.find(' ');
    std::string_view time = text;
    if (space != std::string_view::npos) {
        parts.zone = text.substr(space + 1);
        time = text.substr(0, space);
    }
    parts.pieces = split_at_any(time, ":");
    return parts;
}

// Zero minutes or seconds must be written "00", so "10:0" is no time. Other values pass at any
// width, so "10:5" does.
bool zero_written_twice(std::string_view piece, const OrSmallNumber& n)
{
    return n.value != 0 || code_point_count(piece) == 2;
}

// Only the ASCII digits, or only the Odia digits.
bool one_script_digits(std::string_view text)
{
    // Without this test an empty text would leave both flags true and count as digits.
    if (text.empty())
        return false;
    // Each flag falls at the first character outside its script, so a mix of ASCII and Odia digits
    // clears both.
    bool ascii = true;
    bool odia = true;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, i, length);
        ascii = ascii && c >= U'0' && c <= U'9';
        odia = odia && c >= 0x0B66 && c <= 0x0B6F;
        i += length;
    }
    return ascii || odia;
}

void add_spoken(std::vector<OrDateReading>& readings, std::string text, std::int64_t adjustment)
{
    OrDateReading reading;
    reading.text = std::move(text);
    reading.adjustment = adjustment;
    readings.push_back(std::move(reading));
}

std::string words_of(std::initializer_list<std::string_view> words)
{
    return join_with_spaces(words);
}

void numeric_dates(std::string_view span, std::vector<OrDateReading>& readings)
{
    // Counting bytes is enough, since these characters never occur inside a multi-byte UTF-8
    // sequence. The two separators need not be the same: "5/8-2020" passes.
    const auto separators = std::count_if(span.begin(), span.end(), [](char c) { return c == '/' || c == '-' || c == '.'; });
    if (separators != 2)
        return;
    const std::vector<std::string_view> parts = split_at_any(span, "/-.");
    if (parts.size() != 3)
        return;
    const auto& months = or_month_names();
    if (one_script_digits(parts[1])) {
        // The day comes first: "5/8/2020" is day 5 of month 8, which is entry 7 of the names. Zero
        // is not allowed here, so an accepted month is at least 1 and the index cannot fall below
        // the table.
        const OrSmallNumber day = or_parse_small_number(parts[0], 31, false);
        const OrSmallNumber month = or_parse_small_number(parts[1], 12, false);
        const std::size_t year_length = code_point_count(parts[2]);
        if (day.accepted && month.accepted && (year_length == 2 || year_length == 4))
            if (const auto year = or_year_words(parts[2]))
                add_spoken(readings, words_of({or_table_word(day.value), months[month.value - 1], year->words}),
                           year->adjustment);
    }
    // The year-first form, as in "2020-08-05", needs exactly four, two and two characters. It is
    // stored as separate fields instead of spoken text. The year goes through or_number_words, so
    // 19xx gets neither the special wording of or_year_words nor its adjustment.
    if (code_point_count(parts[0]) == 4 && code_point_count(parts[1]) == 2 && code_point_count(parts[2]) == 2) {
        const auto year = or_number_words(parts[0]);
        const OrSmallNumber month = or_parse_small_number(parts[1], 12, false);
        const OrSmallNumber day = or_parse_small_number(parts[2], 31, false);
        if (year && month.accepted && day.accepted) {
            OrDateReading reading;
            reading.structured = true;
            reading.year = *year;
            reading.month = std::string(months[month.value - 1]);
            reading.day = std::string(or_table_word(day.value));
            readings.push_back(std::move(reading));
        }
    }
}

void day_and_month(std::string_view span, std::vector<OrDateReading>& readings)
{
    const auto spaces = std::count(span.begin(), span.end(), ' ');
    if (spaces != 1 && spaces != 2)
        return;
    const std::vector<std::string_view> parts = split_at_any(span, " ");
    if (parts.size() != 2 && parts.size() != 3)
        return;
    const auto& months = or_month_names();
    // The month has to match a name in the table exactly. The word is then spoken as it stands in
    // the span.
    if (std::find(months.begin(), months.end(), parts[1]) == months.end())
        return;
    const OrSmallNumber day = or_parse_small_number(parts[0], 31, false);
    if (!day.accepted)
        return;
    if (parts.size() == 2) {
        add_spoken(readings, words_of({or_table_word(day.value), parts[1]}), 0);
        return;
    }
    // The year may have any length that or_number_words reads, and 1947 is not treated as a
    // nineteen-hundred here: the adjustment stays 0.
    if (const auto year = or_number_words(parts[2]))
        add_spoken(readings, words_of({or_table_word(day.value), parts[1], *year}), 0);
}

void era_dates(std::string_view span, std::vector<OrDateReading>& readings)
{
    for (const Era& era : eras) {
        if (!span.ends_with(era.suffix))
            continue;
        // The era word is written after the number but spoken before it. Suffixes overlap: "500
        // BCE" also ends in "CE", which leaves "500 B", so that entry counts only if
        // or_number_words can read such a remainder.
        if (const auto number = or_number_words(drop_one_trailing_space(span.substr(0, span.size() - era.suffix.size()))))
            add_spoken(readings, words_of({era.word, *number}), 0);
    }
}

void decades(std::string_view span, std::vector<OrDateReading>& readings)
{
    for (const std::string_view suffix : decade_suffixes) {
        if (!span.ends_with(suffix))
            continue;
        std::string_view rest = span.substr(0, span.size() - suffix.size());
        // Drops the apostrophe of a short decade, so "'90s" leaves "90". The empty test matters
        // for the span "'s": the suffix "'s" takes all of it, and removing a character from an
        // empty view is undefined.
        if (span.starts_with('\'') && !rest.empty())
            rest.remove_prefix(1);
        const auto digits = or_digit_values(rest);
        // Only two or four digits ending in zero make a decade: "1990s" passes, "1995s" does not.
        // The size tests come first, so back() is never called on an empty list.
        if (!digits || (digits->size() != 2 && digits->size() != 4) || digits->back() != 0)
            continue;
        if (const auto year = or_year_words(rest))
            add_spoken(readings, words_of({year->words, "ଦଶକ"}), year->adjustment);
    }
}

void year_ranges(std::string_view span, std::vector<OrDateReading>& readings)
{
    std::vector<OrSplit> splits = or_dash_splits(span);
    if (const auto to = or_to_split(span))
        splits.push_back(*to);
    for (const auto& [left, right] : splits) {
        if (code_point_count(left) != 4 || code_point_count(right) != 4)
            continue;
        const auto from = or_year_words(left);
        const auto to = or_year_words(right);
        // The adjustments of both years add up: "1990-1995" carries -10'000 twice, so -20'000.
        if (from && to)
            add_spoken(readings, words_of({from->words, "ରୁ", to->words}), from->adjustment + to->adjustment);
    }
}

} // namespace

const std::vector<std::string_view>& or_month_names()
{
    // Order and number matter: numeric_dates uses the month minus one as index, up to 11.
    static const std::vector<std::string_view> names{
        "ଜାନୁଆରୀ", "ଫେବୃଆରୀ", "ମାର୍ଚ୍ଚ", "ଅପ୍ରେଲ", "ମଇ", "ଜୁନ", "ଜୁଲାଇ", "ଅଗଷ୍ଟ", "ସେପ୍ଟେମ୍ବର", "ଅକ୍ଟୋବର", "ନଭେମ୍ବର", "ଡିସେମ୍ବର"};
    return names;
}

OrSmallNumber or_parse_small_number(std::string_view text, unsigned max, bool zero_allowed)
{
    const auto digits = or_read_digits(text);
    if (!digits || digits->count == 0 || digits->count > 2)
        return {false, 0};
    const auto value = static_cast<unsigned>(digits->value);
    // The value is returned even when it is refused, so 32 with a maximum of 31 gives false and
    // 32. Callers have to look at accepted unless the text was checked before.
    return {value <= max && (value != 0 || zero_allowed), value};
}

std::optional<OrYear> or_year_words(std::string_view text)
{
    const auto digits = or_digit_values(text);
    if (!digits)
        return std::nullopt;
    // Years from 1900 to 1999 are said as nineteen hundreds plus the rest: 1947 takes the word for
    // 47 after "ଉନିଶ ଶହ", and 1900 has nothing after it. They carry the adjustment -10'000; other
    // numbers are read whole with 0.
    if (digits->size() == 4 && (*digits)[0] == 1 && (*digits)[1] == 9) {
        const unsigned v = static_cast<unsigned>((*digits)[2] * 10 + (*digits)[3]);
        std::string words = "ଉନିଶ ଶହ";
        if (v != 0) {
            words += ' ';
            words += or_table_word(v);
        }
        return OrYear{std::move(words), -10'000};
    }
    if (auto words = or_number_words(text))
        return OrYear{std::move(*words), 0};
    return std::nullopt;
}

bool or_is_time(std::string_view text, bool seconds_allowed)
{
    const ClockParts parts = clock_parts(text);
    // The text is searched for a space because an empty zone alone does not tell "10:30" from
    // "10:30 " with a space at its end. The second is refused, as is an unknown zone.
    if (text.find(' ') != std::string_view::npos && (parts.zone.size() != 3 || find_zone(parts.zone) == nullptr))
        return false;
    if (parts.pieces.size() != 2 && parts.pieces.size() != 3)
        return false;
    if (parts.pieces.size() == 3 && !seconds_allowed)
        return false;
    // The hour skips the "00" rule applied to the later pieces, so "0:30" is a time.
    if (!or_parse_small_number(parts.pieces[0], 23, true).accepted)
        return false;
    for (std::size_t i = 1; i < parts.pieces.size(); ++i) {
        const OrSmallNumber n = or_parse_small_number(parts.pieces[i], 59, true);
        if (!n.accepted || !zero_written_twice(parts.pieces[i], n))
            return false;
    }
    return true;
}

void or_write_time_words(std::string& out, std::string_view text)
{
    const ClockParts parts = clock_parts(text);
    out += or_table_word(or_parse_small_number(parts.pieces[0], 23, true).value);
    out += "ଟା";
    const unsigned minute = or_parse_small_number(parts.pieces[1], 59, true).value;
    // With hour and minutes only, the minutes are a bare number and "10:00" is just the hour with
    // "ଟା". With seconds, minutes and seconds each get their unit word, and a zero value is left
    // unsaid.
    if (parts.pieces.size() == 2) {
        if (minute != 0) {
            out += or_nbsp;
            out += or_table_word(minute);
        }
    } else {
        out += or_nbsp;
        if (minute != 0) {
            out += or_table_word(minute);
            out += or_nbsp;
            out += "ମିନିଟ୍";
        }
        out += or_nbsp;
        const unsigned second = or_parse_small_number(parts.pieces[2], 59, true).value;
        if (second != 0) {
            out += or_table_word(second);
            out += or_nbsp;
            out += "ସେକେଣ୍ଡ";
        }
    }
    if (const Zone* zone = parts.zone.size() == 3 ? find_zone(parts.zone) : nullptr) {
        out += or_nbsp;
        out += zone->letters;
    }
}

namespace {

// The first split of a time span into two times, dashes before " to ".
std::optional<OrSplit> time_range_split(std::string_view span)
{
    // Seconds are not allowed on either side, so "10:30:15-11:00" is no range. Each side may have
    // its own zone, since or_is_time accepts one.
    for (const OrSplit& split : or_dash_splits(span))
        if (or_is_time(split.first, false) && or_is_time(split.second, false))
            return split;
    if (const auto to = or_to_split(span))
        if (or_is_time(to->first, false) && or_is_time(to->second, false))
            return to;
    return std::nullopt;
}

} // namespace

bool or_is_time_span(std::string_view span, bool with_ranges)
{
    return or_is_time(span, true) || (with_ranges && time_range_split(span).has_value());
}

std::string or_time_span_words(std::string_view span)
{
    std::string out;
    // A single time is tried before a range. Ranges are tried here in any case, even if the caller
    // asked or_is_time_span to leave them out.
    if (or_is_time(span, true)) {
        or_write_time_words(out, span);
        return out;
    }
    if (const auto split = time_range_split(span)) {
        or_write_time_words(out, split->first);
        out += "\u00A0ରୁ\u00A0";
        or_write_time_words(out, split->second);
    }
    return out;
}

std::vector<OrDateReading> or_date_readings(std::string_view span, bool with_ranges)
{
    std::vector<OrDateReading> readings;
    // The order of these calls is the order of the readings in the result.
    numeric_dates(span, readings);
    day_and_month(span, readings);
    era_dates(span, readings);
    decades(span, readings);
    if (with_ranges)
        year_ranges(span, readings);
    return readings;
}

} // namespace tavro::normaliser::odia
