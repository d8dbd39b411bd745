/*
 * Reads a piece of text as dates, years, decades, clock times and ranges of these, and adds a
 * reading for each form that fits. kn_tag_datetime runs the readers one after another; none stops
 * the next, so a piece can gain several readings. Each reader cuts the piece into parts, looks the
 * parts up in the date and time maps or reads them as numbers, and gives up its own reading when a
 * part has no words. Fields are joined into token text by kn_push_reading. The exported helpers
 * for fields, days, leading zeros and clock phrases are shared by the readers here.
 */
#include "lang/kn/datetime.h"

#include "lang/common/code_points.h"
#include "lang/common/one_space.h"
#include "lang/kn/numeric.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::kn {
namespace {

constexpr std::int64_t date_weight = 1'080'000;
constexpr std::int64_t time_weight = 1'100'000;
// A time with an a.m. or p.m. marker weighs 100,000 less than a bare clock time.
constexpr std::int64_t marked_time_weight = 1'000'000;
constexpr std::int64_t phrase_range_weight = 1'030'000;

constexpr std::array<std::string_view, 3> dashes{"-", "\u2013", "\u2014"};

// Calls add(dash, left, right) at the first place of each dash in the piece,
// the two sides without the spaces next to the dash.
template <class Add>
void each_range(std::string_view piece, Add&& add)
{
    for (const std::string_view dash : dashes) {
        const std::size_t at = piece.find(dash);
        if (at != std::string_view::npos)
            add(dash, drop_one_trailing_space(piece.substr(0, at)),
                drop_one_leading_space(piece.substr(at + dash.size())));
    }
}

struct Zone {
    std::string_view code;
    std::string_view spoken;
};
// A code must match in capitals and follow a space, as clock_time checks.
constexpr std::array<Zone, 5> zones{{{"UTC", "ಯು ಟಿ ಸಿ"}, {"GMT", "ಜಿ ಎಮ್ ಟಿ"}, {"IST", "ಐ ಎಸ್ ಟಿ"}, {"PST", "ಪಿ ಎಸ್ ಟಿ"}, {"EST", "ಇ ಎಸ್ ಟಿ"}}};
// clock_time tells morning from afternoon by the first letter alone, so each marker has to begin
// with a or p in either case.
constexpr std::array<std::string_view, 10> markers{"a.m.", "A.M.", "p.m.", "P.M.", "am", "AM", "Am", "pm", "PM", "Pm"};

bool is_separator(char c) { return c == '-' || c == '.' || c == '/'; }

std::optional<std::string> year_words(std::string_view text)
{
    // The digit test comes first so that only plain digits reach the number reader, which may
    // accept more forms than a year can have.
    if (!kn_all_digits(text))
        return std::nullopt;
    auto reading = kn_read_number(text);
    return reading ? std::optional<std::string>(std::move(reading->words)) : std::nullopt;
}

void push_name(KnReadings& out, std::int64_t weight, const std::string& phrase)
{
    out.add(weight, 0, KnHead::name, [&] { return kn_name_token(phrase); });
}

// Splits at exactly two separators; fewer or more mean no date. The scan goes byte by byte, which
// works in UTF-8 because an ASCII separator byte does not occur inside a longer character.
void numeric_dates(std::string_view piece, KnReadings& out)
{
    std::array<std::size_t, 2> at{};
    std::size_t found = 0;
    for (std::size_t i = 0; i < piece.size(); ++i)
        if (is_separator(piece[i])) {
            if (found == 2)
                return;
            at[found++] = i;
        }
    if (found != 2)
        return;
    const std::string_view d = piece.substr(0, at[0]);
    const std::string_view m = piece.substr(at[0] + 1, at[1] - at[0] - 1);
    const std::string_view y = piece.substr(at[1] + 1);
    // The month is the middle part in both orders, so it is looked up once and a failure ends
    // both.
    const auto month = kn_lookup_two_digits(m, KnDateMap::month_numbers);
    if (!month)
        return;
    const auto day = kn_day_words(d);
    const auto year = year_words(y);
    // "05/12/2024" gives day 5, month 12 and year 2024. The separators need not be alike in this
    // order.
    if (day && year)
        kn_push_reading(out, "date", {kn_format_pair("day", *day), kn_format_pair("month", *month), kn_format_pair("year", *year)},
                        date_weight + kn_leading_zero_cost(y));
    // The year-first order needs two "-" and a four-character first part, as in "2024-05-12".
    // There the day-first attempt has already failed, because kn_day_words takes at most three
    // digits.
    if (std::count(piece.begin(), piece.end(), '-') == 2 && code_point_count(d) == 4) {
        const auto iso_year = kn_all_digits_words(d);
        const auto iso_day = kn_day_words(y);
        if (iso_year && iso_day)
            kn_push_reading(out, "date",
                            {kn_format_pair("year", iso_year->words), kn_format_pair("month", *month), kn_format_pair("day", *iso_day)},
                            date_weight + kn_leading_zero_cost(d));
    }
}

// Splits on spaces into at most three words, skipping repeated spaces. Three words can be day,
// month and year; two can be day and month, month and year, or year and era. The two-word forms
// are each tried, not just the first that fits.
void word_dates(std::string_view piece, KnReadings& out)
{
    std::array<std::string_view, 3> words;
    std::size_t count = 0;
    for (std::size_t i = 0; i < piece.size();) {
        // With no further space, find gives npos, and the minimum turns it into the end of the
        // piece.
        const std::size_t space = std::min(piece.find(' ', i), piece.size());
        if (space > i) {
            // A fourth word rules the piece out, and the test keeps the array from being overrun.
            if (count == 3)
                return;
            words[count++] = piece.substr(i, space - i);
        }
        i = space + 1;
    }
    if (count < 2)
        return;
    const auto month = kn_lookup_word(words[1], KnDateMap::month_names);
    const auto day = kn_day_words(words[0]);
    if (month && day) {
        if (count == 2) {
            kn_push_reading(out, "date", {kn_format_pair("day", *day), kn_format_pair("month", *month)}, date_weight);
        } else if (const auto year = year_words(words[2])) {
            kn_push_reading(out, "date", {kn_format_pair("day", *day), kn_format_pair("month", *month), kn_format_pair("year", *year)},
                            date_weight + kn_leading_zero_cost(words[2]));
        }
    }
    if (count != 2)
        return;
    if (const auto first_month = kn_lookup_word(words[0], KnDateMap::month_names))
        if (const auto year = year_words(words[1]))
            kn_push_reading(out, "date", {kn_format_pair("month", *first_month), kn_format_pair("year", *year)},
                            date_weight + kn_leading_zero_cost(words[1]));
    if (const auto era = kn_lookup_word(words[1], KnDateMap::eras))
        if (const auto year = year_words(words[0]))
            kn_push_reading(out, "date", {kn_format_pair("year", *year), kn_format_pair("era", *era)},
                            date_weight + kn_leading_zero_cost(words[0]));
}

void year_ranges(std::string_view piece, KnReadings& out)
{
    each_range(piece, [&](std::string_view, std::string_view left, std::string_view right) {
        // Both years must be written in full: "2020-2021" is read, "2020-21" is not. Returning
        // here only skips this dash; each_range still tries the others.
        if (code_point_count(left) != 4 || code_point_count(right) != 4)
            return;
        const auto a = year_words(left);
        const auto b = year_words(right);
        // Each side adds its own cost, so two years with a leading zero weigh 1,000,000 more.
        if (a && b)
            kn_push_reading(out, "date", {kn_format_pair("year", *a + std::string(kn_range_joint) + *b)},
                            date_weight + kn_leading_zero_cost(left) + kn_leading_zero_cost(right));
    });
}

void decades(std::string_view piece, KnReadings& out)
{
    for (const std::string_view suffix : {std::string_view("s"), std::string_view("ರ")}) {
        if (!piece.ends_with(suffix))
            continue;
        const std::string_view before = piece.substr(0, piece.size() - suffix.size());
        auto words = year_words(before);
        if (!words)
            continue;
        constexpr std::string_view tens_end = "ತ್ತು";
        // A decade changes the ending: words in ತ್ತು, as for "1990s", lose it and take ತ್ತರ ದಶಕ
        // instead. Words with another ending are kept as they are.
        if (words->ends_with(tens_end))
            *words = words->substr(0, words->size() - tens_end.size()) + "ತ್ತರ ದಶಕ";
        kn_push_reading(out, "date", {kn_format_pair("year", *words)}, date_weight + kn_leading_zero_cost(before));
    }
}

// Expects an hour from 1 to 12. Twelve needs no conversion because it falls through to the last
// choice: 12 a.m. gives ರಾತ್ರಿ, as do 1 to 3, and 12 p.m. gives ಮಧ್ಯಾಹ್ನ, as do 1 to 3.
std::string_view day_period(bool morning, unsigned hour)
{
    if (morning)
        return hour >= 4 && hour <= 11 ? "ಬೆಳಗ್ಗೆ" : "ರಾತ್ರಿ";
    if (hour >= 4 && hour <= 8)
        return "ಸಂಜೆ";
    return hour >= 9 && hour <= 11 ? "ರಾತ್ರಿ" : "ಮಧ್ಯಾಹ್ನ";
}

// Peels the piece from the end: zone, then marker, then the clock. "5:30 pm IST" leaves "5:30 pm"
// after the zone and "5:30" after the marker, and 5 with "pm" gives ಸಂಜೆ. Taking the marker first
// would fail, since the zone stands behind it.
void clock_time(std::string_view piece, KnReadings& out)
{
    std::string_view text = piece;
    const Zone* zone = nullptr;
    // The text must be longer than the code, or the index of the character before it would fall
    // outside the text.
    for (const Zone& candidate : zones)
        if (text.size() > candidate.code.size() && text.ends_with(candidate.code) &&
            text[text.size() - candidate.code.size() - 1] == ' ') {
            zone = &candidate;
            text.remove_suffix(candidate.code.size() + 1);
            break;
        }
    std::string_view marker;
    for (const std::string_view candidate : markers)
        if (text.ends_with(candidate)) {
            marker = candidate;
            break;
        }
    std::string_view clock = text;
    if (!marker.empty()) {
        clock.remove_suffix(marker.size());
        if (!clock.empty() && clock.ends_with(' '))
            clock.remove_suffix(1);
    }
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t colon = clock.find(':', start);
        // Checked before the write, so a fourth part ends the attempt instead of overrunning the
        // array.
        if (count == 3)
            return;
        parts[count++] = clock.substr(start, colon == std::string_view::npos ? colon : colon - start);
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    const auto hour = kn_lookup_two_digits(parts[0], KnDateMap::hours);
    if (!hour)
        return;
    std::vector<std::string> fields;
    if (!marker.empty()) {
        // A marker allows an hour alone, as in "5 pm", but no seconds. The hour must be in ASCII
        // digits because std::stoi does not read Kannada ones.
        if (count > 2 || !std::all_of(parts[0].begin(), parts[0].end(), is_ascii_digit))
            return;
        const unsigned h = static_cast<unsigned>(std::stoi(std::string(parts[0])));
        if (h < 1 || h > 12)
            return;
        fields.push_back(kn_format_pair("day_period", day_period(marker[0] == 'a' || marker[0] == 'A', h)));
    } else if (count < 2) {
        return;
    }
    fields.push_back(kn_format_pair("hours", *hour));
    const std::int64_t weight = marker.empty() ? time_weight : marked_time_weight;
    const std::string zone_field = zone != nullptr ? kn_format_pair("zone", zone->spoken) : std::string();
    if (count >= 2) {
        const auto minute = kn_lookup_two_digits(parts[1], KnDateMap::minutes);
        if (!minute)
            return;
        if (count == 3) {
            const auto second = kn_lookup_two_digits(parts[2], KnDateMap::seconds);
            if (!second)
                return;
            fields.push_back(kn_format_pair("minutes", *minute));
            fields.push_back(kn_format_pair("seconds", *second));
        } else if (kn_is_double_zero(parts[1])) {
            std::vector<std::string> with_zero = fields;
            with_zero.push_back(kn_format_pair("minutes", "ಸೊನ್ನೆ"));
            // The copy was made before the zone was added to the fields, so the zone has to be
            // added here as well.
            if (zone != nullptr)
                with_zero.push_back(zone_field);
            out.add(weight, 1, KnHead::other, [&] {
                std::string text = "time {";
                for (const std::string& field : with_zero)
                    text += " " + field;
                return text + " }";
            });
        } else {
            fields.push_back(kn_format_pair("minutes", *minute));
        }
    }
    if (zone != nullptr)
        fields.push_back(zone_field);
    kn_push_reading(out, "time", fields, weight);
}

// Offers up to two readings for a range: a spoken phrase built from both clock times, and a time
// token for whole hours only. The phrase weighs 1,030,000 and the token 1,100,000.
void time_ranges(std::string_view piece, KnReadings& out)
{
    each_range(piece, [&](std::string_view dash, std::string_view left, std::string_view right) {
        const auto left_words = kn_clock_words(left);
        const auto right_words = kn_clock_words(right);
        if (left_words && right_words)
            push_name(out, phrase_range_weight, *left_words + std::string(kn_range_joint) + *right_words);
        // The em dash gets the phrase reading but no time token.
        if (dash == "\u2014")
            return;
        const auto on_the_hour = [](std::string_view s) { return s.ends_with(":00") || s.ends_with(":\u0CE6\u0CE6"); };
        if (!on_the_hour(left) || !on_the_hour(right))
            return;
        // "9:00-10:00" puts both hours into one hours field, with ಗಂಟೆ ರಿಂದ between them.
        const auto a = kn_lookup_two_digits(left.substr(0, left.find(':')), KnDateMap::hours);
        const auto b = kn_lookup_two_digits(right.substr(0, right.find(':')), KnDateMap::hours);
        if (a && b)
            kn_push_reading(out, "time", {kn_format_pair("hours", std::string(*a) + " ಗಂಟೆ ರಿಂದ " + std::string(*b))}, time_weight);
    });
}

} // namespace

// The amount reader searches joined fields for their keys to place the currency, so the form of
// key and colon matters beyond this code.
std::string kn_format_pair(std::string_view key, std::string_view value)
{
    // Values are words and written forms the readers checked as quotable.
    return quoted_field(key, value).value_or(std::string());
}

// Writes the fields in the order given, for example a day and then a month inside "date { }",
// always at priority 0. The text is put together inside the callback, not before the call.
void kn_push_reading(KnReadings& out, std::string_view token_class, const std::vector<std::string>& fields, std::int64_t weight)
{
    out.add(weight, 0, KnHead::other, [&] {
        std::string text(token_class);
        text += " {";
        for (const std::string& field : fields)
            text += " " + field;
        return text + " }";
    });
}

std::optional<std::string_view> kn_lookup_two_digits(std::string_view text, KnDateMap map) { return kn_lookup_clock_part(text, map); }

std::optional<std::string_view> kn_lookup_word(std::string_view text, KnDateMap map) { return kn_datetime_maps(map, text); }

// Drops one leading zero, ASCII or Kannada, so "05" is read as 5. A lone "0" leaves nothing and is
// refused. One to three digits may remain.
std::optional<std::string> kn_day_words(std::string_view text)
{
    std::size_t length = 0;
    if (!text.empty() && kn_is_zero_digit(decode_at(text, 0, length)))
        text.remove_prefix(length);
    const std::size_t count = code_point_count(text);
    if (count < 1 || count > 3)
        return std::nullopt;
    return kn_read_digits(text);
}

std::optional<NumberReading> kn_all_digits_words(std::string_view text)
{
    if (!kn_all_digits(text))
        return std::nullopt;
    return kn_read_number(text);
}

// A second character is required, so a plain "0" costs nothing while "05" costs 500,000. The count
// is tested first, which also keeps an empty text from being decoded.
std::int64_t kn_leading_zero_cost(std::string_view text)
{
    std::size_t length = 0;
    return code_point_count(text) >= 2 && kn_is_zero_digit(decode_at(text, 0, length)) ? 500'000 : 0;
}

// Speaks a clock time without marker or zone: "9:30 pm" fails because its second part is longer
// than two characters. Minutes are required.
std::optional<std::string> kn_clock_words(std::string_view text)
{
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        if (count == 3)
            return std::nullopt;
        parts[count++] = text.substr(start, colon == std::string_view::npos ? colon : colon - start);
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    if (count < 2)
        return std::nullopt;
    const std::size_t hour_chars = code_point_count(parts[0]);
    // The hour may have one or two digits, but minutes and seconds need exactly two: "9:05" passes
    // and "9:5" does not.
    if (hour_chars < 1 || hour_chars > 2 || code_point_count(parts[1]) != 2 || (count == 3 && code_point_count(parts[2]) != 2))
        return std::nullopt;
    const auto hour = kn_lookup_two_digits(parts[0], KnDateMap::hours);
    const auto minute = kn_lookup_two_digits(parts[1], KnDateMap::minutes);
    if (!hour || !minute)
        return std::nullopt;
    std::string phrase(*hour);
    phrase += " ಗಂಟೆ";
    // Zero minutes go unspoken in "9:00", but are kept in "9:00:05", where seconds follow.
    if (count == 3 || !kn_is_double_zero(parts[1])) {
        phrase += ' ';
        phrase += *minute;
        phrase += " ನಿಮಿಷ";
    }
    if (count == 3) {
        const auto second = kn_lookup_two_digits(parts[2], KnDateMap::seconds);
        if (!second)
            return std::nullopt;
        phrase += ' ';
        phrase += *second;
        phrase += " ಸೆಕೆಂಡ್";
    }
    return phrase;
}

void kn_tag_datetime(std::string_view piece, KnReadings& out)
{
    // word_dates skips spaces on its own and would accept a piece with outer ones, so such pieces
    // are kept from it and the other readers; time_ranges alone sees every piece.
    if (!piece.starts_with(' ') && !piece.ends_with(' ')) {
        numeric_dates(piece, out);
        word_dates(piece, out);
        year_ranges(piece, out);
        decades(piece, out);
        clock_time(piece, out);
    }
    time_ranges(piece, out);
}

} // namespace tavro::normaliser::kn
