/*
 * Parses and spells the parts of dates, clock times and durations, taking digits in ASCII or Tamil
 * script. A clock text loses its zone and then its am or pm marker, and ta_time_shape judges what
 * remains; both the proposal and the writing use that verdict, so they accept the same texts.
 * ta_time_fields turns an accepted text into named fields, and ta_duration_words reads those
 * fields back to form its phrase. Month, era and zone names come from tables built once and kept,
 * which lets the lookups return views into them.
 */
#include "lang/ta/date_time.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/ta/embedded_tables.h"
#include "lang/ta/number.h"
#include "lang/ta/text.h"
#include "text/split.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::ta {
namespace {

using WordMap = std::unordered_map<std::string, std::string>;

// Keyed by the first column; the first of two equal keys wins.
WordMap load_map(std::string_view text)
{
    WordMap map;
    for (const TsvRow& row : read_tsv_rows(text, {.comments = TsvOptions::Comments::none,
                                                  .drop_carriage_return = true,
                                                  .without_tab = TsvOptions::WithoutTab::skipped,
                                                  .columns = 2}))
        map.emplace(row[0], row[1]);
    return map;
}

const WordMap& month_map()
{
    static const BuiltOnce<WordMap> map([] { return load_map(tables::months_tsv()); });
    return map.get();
}
const WordMap& month_number_map()
{
    static const BuiltOnce<WordMap> map([] { return load_map(tables::month_numbers_tsv()); });
    return map.get();
}
const WordMap& era_map()
{
    static const BuiltOnce<WordMap> map([] { return load_map(tables::eras_tsv()); });
    return map.get();
}
const std::vector<TsvRow>& time_zones()
{
    static const BuiltOnce<std::vector<TsvRow>> rows(
        [] { return read_tsv_rows(tables::time_zones_tsv(), {.comments = TsvOptions::Comments::none}); });
    return rows.get();
}

// The view points into the map, so the map must outlive it; those used here are function statics.
// The key must match exactly as written.
std::optional<std::string_view> lookup(const WordMap& map, std::string_view key)
{
    const auto it = map.find(std::string(key));
    if (it == map.end())
        return std::nullopt;
    return std::string_view(it->second);
}

// The cardinal words of an hour (up to 24) or minute (up to 59) written with
// one or two ASCII digits: "7" and "07" alike.
std::optional<std::string> clock_words(std::string_view ascii, unsigned most)
{
    // Expects ASCII digits, so callers convert the text first.
    if (ascii.empty() || ascii.size() > 2)
        return std::nullopt;
    const unsigned value = static_cast<unsigned>(ta_digits_value(ascii));
    if (value > most)
        return std::nullopt;
    return ta_cardinal(value);
}

struct Marker {
    bool pm = false;
};

// Holds views only: rest points into the caller's text and zone into the time zone table.
struct ClockParts {
    std::string_view rest;
    std::optional<std::string_view> zone; // spoken
    std::optional<Marker> marker;
};

// The zone goes first because it stands after the marker: "5:30 pm IST", if that zone is listed,
// becomes "5:30 pm" and then "5:30" with pm set.
ClockParts strip_zone_and_marker(std::string_view text)
{
    ClockParts parts{text, std::nullopt, std::nullopt};
    for (const TsvRow& zone : time_zones()) {
        const std::string_view written = zone[0];
        // A zone counts only after a space and with some text before it; the first row that
        // matches wins.
        if (parts.rest.size() > written.size() && parts.rest.ends_with(written) &&
            parts.rest[parts.rest.size() - written.size() - 1] == ' ') {
            parts.rest = parts.rest.substr(0, parts.rest.size() - written.size() - 1);
            parts.zone = std::string_view(zone[1]);
            break;
        }
    }
    static constexpr std::array<std::string_view, 4> long_markers = {"a.m.", "A.M.", "p.m.", "P.M."};
    static constexpr std::array<std::string_view, 6> short_markers = {"am", "AM", "Am", "pm", "PM", "Pm"};
    std::string_view found;
    // No break is needed, as no two of these markers can end the same text.
    for (std::string_view m : long_markers)
        if (parts.rest.ends_with(m))
            found = m;
    if (found.empty())
        for (std::string_view m : short_markers)
            if (parts.rest.ends_with(m))
                found = m;
    if (!found.empty()) {
        // A text that is just "pm" leaves an empty rest, which later fails as an hour.
        const bool longer = parts.rest.size() > found.size();
        parts.rest = parts.rest.substr(0, parts.rest.size() - found.size());
        if (longer)
            parts.rest = strip_suffix(parts.rest, " ");
        parts.marker = Marker{found[0] == 'p' || found[0] == 'P'};
    }
    return parts;
}

// Counts characters, not bytes, so two Tamil digits are as good as "12".
bool is_clock_number(std::string_view text, unsigned most)
{
    const std::size_t k = code_point_count(text);
    return k >= 1 && k <= 2 && all_digits(text) && ta_digits_value(text) <= most;
}

// Expects an hour from 1 to 12. In the morning half, 6 to 11 is காலை and the rest, 12 included, is
// இரவு. In the other half, 6 and 7 are மாலை, 8 to 11 இரவு, and 12 and 1 to 5 மதியம்.
std::string_view day_period(unsigned hour, bool pm)
{
    if (!pm)
        return hour >= 6 && hour <= 11 ? "காலை" : "இரவு";
    if (hour == 6 || hour == 7)
        return "மாலை";
    return hour >= 8 && hour <= 11 ? "இரவு" : "மதியம்";
}

} // namespace

// "௧௨" becomes "12". An empty text gives an empty string rather than none, so callers check for
// that themselves.
std::optional<std::string> ta_ascii_digits(std::string_view text)
{
    std::string out;
    Chars chars(text);
    for (char32_t c = 0; chars.next(c);) {
        if (!is_digit(c))
            return std::nullopt;
        out += static_cast<char>('0' + digit_of(c));
    }
    return out;
}

// Adds no space, so callers put one between fields.
void ta_push_field(std::string& out, std::string_view key, std::string_view value) { out += field_text(key, value); }

// The prefix must include the opening quote, as in hours: " and the value runs to the next quote.
// Only the first match is read, and the result is a view that lives as long as token_text.
std::optional<std::string_view> ta_field_value(std::string_view token_text, std::string_view key_prefix)
{
    const std::size_t at = token_text.find(key_prefix);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t start = at + key_prefix.size();
    const std::size_t close = token_text.find('"', start);
    if (close == std::string_view::npos)
        return std::nullopt;
    return token_text.substr(start, close - start);
}

// Leading zeros are fine: "05" is spelled as 5, while "00" and "32" give none.
std::optional<std::string> ta_spell_day(std::string_view text)
{
    const auto ascii = ta_ascii_digits(text);
    if (!ascii || ascii->empty() || ascii->size() > 2)
        return std::nullopt;
    const auto value = ta_digits_value(*ascii);
    if (value < 1 || value > 31)
        return std::nullopt;
    return ta_cardinal(value);
}

// Reads the year as one plain number, not as two pairs. Strict asks for four digits starting with
// 1 or 2; otherwise "987" passes too. A leading zero is refused either way.
std::optional<std::string> ta_spell_year(std::string_view text, bool strict)
{
    const auto ascii = ta_ascii_digits(text);
    if (!ascii || ascii->empty() || ascii->size() > 4 || (*ascii)[0] == '0')
        return std::nullopt;
    if (strict && (ascii->size() != 4 || ((*ascii)[0] != '1' && (*ascii)[0] != '2')))
        return std::nullopt;
    return ta_cardinal(ta_digits_value(*ascii));
}

std::optional<std::string_view> ta_month_from_number(std::string_view text)
{
    const auto ascii = ta_ascii_digits(text);
    if (!ascii)
        return std::nullopt;
    // The digits are looked up as written, so "5" and "05" each need their own row in the table.
    return lookup(month_number_map(), *ascii);
}

std::optional<std::string_view> ta_month_name(std::string_view text)
{
    return lookup(month_map(), text);
}

std::optional<std::string_view> ta_era_name(std::string_view text)
{
    return lookup(era_map(), text);
}

// Keeps the first digit and the length beside the value, because the value alone cannot tell "05"
// from "5". "05" gives value 5, first digit 0, count 2.
std::optional<DateNumber> ta_parse_date_number(std::string_view text, unsigned max_digits)
{
    // Any limit other than 2 or 3 is taken as 4.
    if (max_digits != 2 && max_digits != 3)
        max_digits = 4;
    const std::size_t k = code_point_count(text);
    if (k < 1 || k > max_digits || !all_digits(text))
        return std::nullopt;
    return DateNumber{static_cast<std::uint32_t>(ta_digits_value(text)),
                      static_cast<std::uint8_t>(digit_of(first_char(text))), static_cast<std::uint8_t>(k)};
}

// Code 2 means no time, 1 that the minutes are zero and stay unspoken, 0 that each field is
// spoken. "5:30 pm" gives 0 and -0.1, "17:00" gives 1 and 0.3, "12:30:45" gives 0 and 0.0.
TimeShape ta_time_shape(std::string_view text)
{
    const ClockParts parts = strip_zone_and_marker(text);
    const std::vector<std::string_view> fields = split_all(parts.rest, ':');
    if (fields.size() > 3)
        return {};
    const std::string_view hours = fields[0];
    if (!is_clock_number(hours, 24))
        return {};
    const bool marker = parts.marker.has_value();
    if (marker) {
        // A marker excludes seconds and limits the hour to 1 to 12 in ASCII digits, so "17:30 pm"
        // is no time.
        if (fields.size() == 3)
            return {};
        const auto h = ta_digits_value(hours);
        if (h < 1 || h > 12 || !std::all_of(hours.begin(), hours.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        if (fields.size() == 1)
            return {0, -0.1};
    } else if (fields.size() == 1) {
        // A bare number such as "5" is an hour only beside a marker.
        return {};
    }
    if (!is_clock_number(fields[1], 59))
        return {};
    if (fields.size() == 3)
        return is_clock_number(fields[2], 59) ? TimeShape{0, 0.0} : TimeShape{};
    const std::uint8_t code = ta_minutes_zero(fields[1], marker) ? 1 : 0;
    return {code, marker ? -0.1 : 0.3};
}

// With a marker only ASCII "00" counts as zero; without one, two zeros in either script do.
bool ta_minutes_zero(std::string_view minutes, bool has_marker)
{
    if (has_marker)
        return minutes == "00";
    if (code_point_count(minutes) != 2)
        return false;
    Chars chars(minutes);
    for (char32_t c = 0; chars.next(c);)
        if (!is_digit(c) || digit_of(c) != 0)
            return false;
    return true;
}

// Returns the fields in spoken order: day period, hours, minutes, seconds, zone. With wrap they
// stand inside a time token; ta_duration_words asks for them bare.
std::optional<Adjusted> ta_time_fields(std::string_view text, bool wrap)
{
    const TimeShape shape = ta_time_shape(text);
    if (shape.code == 2)
        return std::nullopt;
    // The text is taken apart again because the shape keeps only a code and an adjustment.
    const ClockParts parts = strip_zone_and_marker(text);
    const std::vector<std::string_view> fields = split_all(parts.rest, ':');
    const auto hours_ascii = ta_ascii_digits(fields[0]);
    if (!hours_ascii)
        return std::nullopt;
    const auto hour_words = clock_words(*hours_ascii, 24);
    if (!hour_words)
        return std::nullopt;
    std::string out;
    if (wrap)
        out += "time { ";
    if (parts.marker) {
        // The hour is 1 to 12 here, since ta_time_shape refuses other hours with a marker.
        ta_push_field(out, "day_period",
                      day_period(static_cast<unsigned>(ta_digits_value(*hours_ascii)), parts.marker->pm));
        out += ' ';
    }
    ta_push_field(out, "hours", *hour_words);
    // "17:00" gets an hours field alone. With seconds the code is 0, so zero minutes are still
    // written.
    if (shape.code != 1) {
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const auto ascii = ta_ascii_digits(fields[i]);
            const auto words = ascii ? clock_words(*ascii, 59) : std::nullopt;
            if (!words)
                return std::nullopt;
            out += ' ';
            ta_push_field(out, i == 1 ? "minutes" : "seconds", *words);
        }
    }
    if (parts.zone) {
        out += ' ';
        ta_push_field(out, "zone", *parts.zone);
    }
    if (wrap)
        out += " }";
    return Adjusted{std::move(out), shape.adjustment};
}

std::optional<Adjusted> ta_duration_words(std::string_view text)
{
    const std::vector<std::string_view> parts = split_all(text, ':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const std::size_t h = code_point_count(parts[0]);
    // Minutes and seconds need exactly two characters, which turns away "2:5" and also "5:30 pm",
    // whose second part is "30 pm".
    if (h < 1 || h > 2 || code_point_count(parts[1]) != 2 || (parts.size() == 3 && code_point_count(parts[2]) != 2))
        return std::nullopt;
    // The clock's limits therefore hold for durations too: at most 24 hours, and 59 minutes or
    // seconds.
    auto fields = ta_time_fields(text, false);
    if (!fields)
        return std::nullopt;
    const auto hours = ta_field_value(fields->text, "hours: \"");
    if (!hours)
        return std::nullopt;
    double adjustment = fields->adjustment;
    std::string out;
    const auto speak = [&](std::string_view words, std::string_view one, std::string_view many) {
        // The singular is recognised by the spelled word for one, so this text must stay equal to
        // what ta_cardinal gives for 1. Each singular takes 0.01 off: "1:30" ends at 0.3 - 0.01 =
        // 0.29.
        if (words == "ஒன்று") {
            out += one;
            adjustment -= 0.01;
        } else {
            out += words;
            out += many;
        }
    };
    speak(*hours, "ஒரு மணி", " மணி");
    // "2:00" has no minutes field and is read as hours alone; "2:00:15" does have one.
    if (const auto minutes = ta_field_value(fields->text, "minutes: \"")) {
        out += ' ';
        speak(*minutes, "ஒரு நிமிடம்", " நிமிடங்கள்");
    }
    if (const auto seconds = ta_field_value(fields->text, "seconds: \"")) {
        out += ' ';
        speak(*seconds, "ஒரு விநாடி", " விநாடிகள்");
    }
    return Adjusted{std::move(out), adjustment};
}

// Covers the three Latin-1 fraction signs and U+2150 to U+215E; another character, even a digit,
// gives none.
std::optional<Fraction> ta_vulgar_fraction(char32_t c)
{
    switch (c) {
    case 0x00BC: return Fraction{1, 4};
    case 0x00BD: return Fraction{1, 2};
    case 0x00BE: return Fraction{3, 4};
    case 0x2150: return Fraction{1, 7};
    case 0x2151: return Fraction{1, 9};
    case 0x2152: return Fraction{1, 10};
    case 0x2153: return Fraction{1, 3};
    case 0x2154: return Fraction{2, 3};
    case 0x2155: return Fraction{1, 5};
    case 0x2156: return Fraction{2, 5};
    case 0x2157: return Fraction{3, 5};
    case 0x2158: return Fraction{4, 5};
    case 0x2159: return Fraction{1, 6};
    case 0x215A: return Fraction{5, 6};
    case 0x215B: return Fraction{1, 8};
    case 0x215C: return Fraction{3, 8};
    case 0x215D: return Fraction{5, 8};
    case 0x215E: return Fraction{7, 8};
    default: return std::nullopt;
    }
}

} // namespace tavro::normaliser::ta
