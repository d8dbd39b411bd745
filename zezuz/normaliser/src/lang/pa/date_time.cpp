/*
 * Reads a piece of Punjabi text as a date or a clock time and writes it as a "date { ... }" or
 * "time { ... }" token of spoken words. The date reader tries the numeric layouts first, then cuts
 * an era off the end and tries layouts with words, and last of all decades. The time reader looks
 * for a range with a dash, then peels off zone and day half before it splits the rest at colons.
 * Both give back a cost, or nothing when the text does not fit, and they write to the output only
 * after the whole text has been accepted. The word lists come from embedded tables and are kept
 * once built.
 */
#include "lang/pa/date_time.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/pa/embedded_tables.h"
#include "lang/pa/graph_utils.h"
#include "lang/pa/number_words.h"
#include "lang/pa/table_lines.h"
#include "text/split.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <array>
#include <vector>

namespace tavro::normaliser::pa {
namespace {

// The cost of a day and month without a year. Dates with a year take their cost from the year's
// digits instead.
constexpr std::int64_t day_month_cost = 10000;
// The cost of a single time without seconds. Ranges and times with seconds cost 0, so those are
// the cheaper readings.
constexpr std::int64_t clock_cost = 300000;
constexpr std::string_view decade_words = " ਦਾ ਦਹਾਕਾ";

// Lets "ਮਾਰਚ," in "5 ਮਾਰਚ, 2020" be looked up as a month. A text of nothing but commas becomes
// empty.
std::string_view without_trailing_commas(std::string_view text)
{
    while (!text.empty() && text.back() == ',')
        text.remove_suffix(1);
    return text;
}

// Splits at one separator after another and takes the first layout that fits. Three pieces are
// day, month, year or else year, month, day, and two pieces are a range of years. Since a year
// must have four digits, "05-03-2020" can only have its year at the end and "2020-03-05" only at
// the start.
PaCost numeric_date(std::string_view text, std::string* out)
{
    for (const char separator : {'-', '/', '.'}) {
        const std::vector<std::string_view> pieces = split_all(text, separator);
        if (pieces.size() == 3) {
            const auto day = pa_lookup_word(table::day_numbers(), pieces[0]);
            const auto month = pa_lookup_word(table::month_numbers(), pieces[1]);
            std::string year;
            if (day && month) {
                if (const PaCost cost = pa_year_words(pieces[2], &year)) {
                    pa_write(out, "date { ");
                    pa_write_field(out, "day", *day);
                    pa_write(out, " ");
                    pa_write_field(out, "month", *month);
                    pa_write(out, " ");
                    pa_write_field(out, "year", year);
                    pa_write(out, " }");
                    return cost;
                }
            }
            // The attempt above was handed the same string, so it is emptied before the year is
            // read from the other end.
            year.clear();
            // With points only the order day, month, year is accepted. The range branch below
            // leaves points out too, so "1990.1995" is not read as two years.
            if (separator != '.') {
                const PaCost cost = pa_year_words(pieces[0], &year);
                const auto month_first = pa_lookup_word(table::month_numbers(), pieces[1]);
                const auto day_last = pa_lookup_word(table::day_numbers(), pieces[2]);
                if (cost && month_first && day_last) {
                    pa_write(out, "date { ");
                    pa_write_field(out, "year", year);
                    pa_write(out, " ");
                    pa_write_field(out, "month", *month_first);
                    pa_write(out, " ");
                    pa_write_field(out, "day", *day_last);
                    pa_write(out, " }");
                    return cost;
                }
            }
        } else if (pieces.size() == 2 && separator != '.') {
            std::string from;
            std::string to;
            const PaCost first = pa_year_words(pieces[0], &from);
            // The second year is read only if the first one was, which makes it enough to test the
            // second before both costs are added up.
            const PaCost second = first ? pa_year_words(pieces[1], &to) : std::nullopt;
            if (second) {
                pa_write(out, "date { ");
                // A range goes into the era field as one phrase: "1990-1995" gives the words of
                // 1990, "ਤੋਂ", then the words of 1995.
                pa_write_field(out, "era", from + " ਤੋਂ " + to);
                pa_write(out, " }");
                return *first + *second;
            }
        }
    }
    return std::nullopt;
}

// An ending as it is written and the words spoken for it. The fields are views, so the table text
// has to outlive the rows.
struct EraRow {
    std::string_view written;
    std::string_view spoken;
};

// Rows keep the order of the table, and pa_read_date stops at the first one that matches. An
// ending that is itself the tail of a longer one must therefore stand after it in the table, or
// the longer one is never reached.
std::vector<EraRow> build_eras()
{
    std::vector<EraRow> rows;
    pa_for_each_line(tables::eras_tsv(), [&](const PaTableLine& line) {
        if (line.has_tab)
            rows.push_back({line.written, line.spoken});
    });
    return rows;
}

const std::vector<EraRow>& eras()
{
    return built_once<std::vector<EraRow>, build_eras>();
}

// Reads "80s", "'80s" and "1980s". The four-digit form is built from its halves: "1980s" becomes
// the words of 19, "ਸੌ", the words of 80 and the closing decade words, while "1900s" has no tail
// to add.
PaCost decade(std::string_view text, std::string* out)
{
    if (!text.ends_with("s"))
        return std::nullopt;
    text.remove_suffix(1);
    if (text.starts_with("'"))
        text.remove_prefix(1);
    const std::u32string chars = code_point_string(text);
    std::string era;
    PaCost cost;
    if (chars.size() == 2) {
        // Only ASCII tens from 20 to 90 pass here, so "10s" and "85s" are refused.
        if (chars[0] < U'2' || chars[0] > U'9' || chars[1] != U'0')
            return std::nullopt;
        const PaCost words = pa_cardinal_words(text, &era);
        if (!words)
            return std::nullopt;
        cost = *words + pa_cost_step;
    } else if (chars.size() == 4 && pa_is_digit(chars[3]) && pa_is_zero_digit(chars[3])) {
        const std::u32string_view first_two = std::u32string_view(chars).substr(0, 2);
        std::string head;
        pa_append(head, first_two);
        // The century 20 is spoken as two thousand, not as twenty hundreds, and costs nothing:
        // "2010s" is "ਦੋ ਹਜ਼ਾਰ" followed by the words of 10.
        if (head == "20" || head == "੨੦") {
            era = "ਦੋ ਹਜ਼ਾਰ";
            cost = 0;
        } else {
            // Other centuries have to begin with a one, which lets 1000 to 1990 through and
            // refuses "2100s".
            if (!pa_is_digit(chars[0]) || pa_digit(chars[0]) != 1)
                return std::nullopt;
            cost = pa_cardinal_words(head, &era);
            if (!cost)
                return std::nullopt;
            era += " ਸੌ";
        }
        if (!pa_is_digit(chars[2]) || !pa_is_zero_digit(chars[2])) {
            std::string tail;
            pa_append(tail, std::u32string_view(chars).substr(2));
            era += ' ';
            // The words are added behind the century already in the string. The cost of the tail
            // is not counted, so "1980s" costs what its 19 costs.
            if (!pa_cardinal_words(tail, &era))
                return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    era += decade_words;
    pa_write(out, "date { ");
    pa_write_field(out, "era", era);
    pa_write(out, " }");
    return cost;
}

// Day and month words, with a year, after an era is taken off the end.
PaCost word_date(std::string_view text, std::string_view era_field, bool has_era, std::string* out)
{
    // One piece can only be a year with an era, two are day and month or month and year, three are
    // day, month and year. What fits none of these goes on to the decade reader.
    const std::vector<std::string_view> pieces = split_all(text, ' ');
    if (pieces.size() == 2 || pieces.size() == 3) {
        auto day = pa_lookup_word(table::day_numbers(), pieces[0]);
        if (!day)
            day = pa_lookup_word(table::day_words(), pieces[0]);
        const auto month = pa_month_words(without_trailing_commas(pieces[1]));
        // An era needs a year to belong to. Two pieces with an era are therefore not taken as day
        // and month, but may still be month and year below.
        if (day && month && !(pieces.size() == 2 && has_era)) {
            std::string year;
            PaCost cost = day_month_cost;
            if (pieces.size() == 3) {
                // Once day and month have matched, a bad year ends the reading, and the later
                // layouts are not tried.
                cost = pa_year_words(pieces[2], &year);
                if (!cost)
                    return std::nullopt;
            }
            pa_write(out, "date { ");
            pa_write_field(out, "day", *day);
            pa_write(out, " ");
            pa_write_field(out, "month", *month);
            if (pieces.size() == 3) {
                pa_write(out, " ");
                pa_write_field(out, "year", year);
                // The era field is already complete, with its leading space, and is empty when no
                // era was found. It has to follow the year directly.
                pa_write(out, era_field);
            }
            pa_write(out, " }");
            return cost;
        }
        if (pieces.size() == 2) {
            if (const auto month_first = pa_month_words(without_trailing_commas(pieces[0]))) {
                std::string year;
                const PaCost cost = pa_year_words(pieces[1], &year);
                if (!cost)
                    return std::nullopt;
                pa_write(out, "date { ");
                pa_write_field(out, "month", *month_first);
                pa_write(out, " ");
                pa_write_field(out, "year", year);
                pa_write(out, era_field);
                pa_write(out, " }");
                return cost;
            }
        }
    } else if (pieces.size() == 1 && has_era && code_point_count(text) <= 4 && !text.empty()) {
        // With an era behind it, a number of one to four digits is enough for a year, so 622 can
        // be read here although pa_year_words would refuse it. The test for empty text above has
        // to come before the first character is taken.
        const char32_t first = first_code_point(text);
        if (!pa_is_digit(first))
            return std::nullopt;
        if (!pa_is_zero_digit(first)) {
            std::string year;
            if (!pa_cardinal_words(text, &year))
                return std::nullopt;
            // The words come from the cardinal reader but the cost from the digits alone, and both
            // must succeed.
            const PaCost cost = pa_digits_cost(text);
            if (!cost)
                return std::nullopt;
            pa_write(out, "date { ");
            pa_write_field(out, "year", year);
            pa_write(out, era_field);
            pa_write(out, " }");
            return cost;
        }
    }
    return decade(text, out);
}

// The part of the day for each hour from 0 to 23: midnight at 0, night from 1 to 3, morning to 11,
// afternoon to 15, evening to 20, then night again. The index is an hour on the 24-hour clock, so
// callers convert first.
std::array<std::string_view, 24> day_part_words()
{
    std::array<std::string_view, 24> words;
    for (std::size_t hour = 0; hour < 24; ++hour)
        words[hour] = hour == 0 ? "ਅੱਧੀ ਰਾਤ"
                      : hour <= 3 ? "ਰਾਤੀਂ"
                      : hour <= 11 ? "ਸਵੇਰੇ"
                      : hour <= 15 ? "ਦੁਪਹਿਰੇ"
                      : hour <= 20 ? "ਸ਼ਾਮੀਂ"
                                  : "ਰਾਤੀਂ";
    return words;
}

SmallNumberTable build_hours()
{
    return pa_build_small_number_table(table::hours());
}

SmallNumberTable build_minutes()
{
    return pa_build_small_number_table(table::minutes());
}

const SmallNumberTable& hours()
{
    return built_once<SmallNumberTable, build_hours>();
}

// Serves for seconds as well as minutes.
const SmallNumberTable& minutes()
{
    return built_once<SmallNumberTable, build_minutes>();
}

struct ZoneRow {
    std::string_view written;
    std::string_view spoken;
};

// Table order matters here too, because pa_split_time_suffix takes the first zone that matches.
std::vector<ZoneRow> build_zones()
{
    std::vector<ZoneRow> rows;
    pa_for_each_line(tables::zones_tsv(), [&](const PaTableLine& line) {
        if (line.has_tab)
            rows.push_back({line.written, line.spoken});
    });
    return rows;
}

const std::vector<ZoneRow>& zones()
{
    return built_once<std::vector<ZoneRow>, build_zones>();
}

// Used only to gather last characters. A spelling added to pa_split_time_suffix belongs here as
// well, or its texts may be turned away by the check on the last character.
constexpr std::array<std::string_view, 10> day_halves{"a.m.", "A.M.", "ਏਐਮ", "AM", "am",
                                                      "p.m.", "P.M.", "ਪੀਐਮ", "PM", "pm"};

// Gathers each different last character of the zones and day halves once, so that one lookup can
// rule out texts that have no suffix.
std::u32string build_suffix_end_chars()
{
    std::u32string chars;
    const auto add = [&](std::string_view written) {
        const char32_t last = pa_last_char(written);
        if (chars.find(last) == std::u32string::npos)
            chars.push_back(last);
    };
    for (const ZoneRow& row : zones())
        add(row.written);
    for (std::string_view half : day_halves)
        add(half);
    return chars;
}

const std::u32string& suffix_end_chars()
{
    return built_once<std::u32string, build_suffix_end_chars>();
}

// Two zeros in either script. A single "0" does not count.
bool is_zero_minutes(std::string_view text)
{
    return text == "00" || text == "੦੦";
}

// Built from the same two tables that pa_month_words searches, so the two should change together.
PrefixKeySets build_month_sets()
{
    return pa_build_prefix_key_sets({table::month_names(), table::month_abbreviations()});
}

PrefixKeySets build_era_sets()
{
    return pa_build_prefix_key_sets({tables::eras_tsv()});
}

} // namespace

// Counts characters, not bytes, since a Gurmukhi digit takes three bytes. The numbers 1000 to 9999
// pass, "0999" does not.
PaCost pa_year_words(std::string_view text, std::string* out)
{
    if (code_point_count(text) != 4 || !pa_all_digits(text) || pa_is_zero_digit(first_code_point(text)))
        return std::nullopt;
    return pa_cardinal_words(text, out);
}

// Full names are looked up as written. For abbreviations one closing point is dropped first, so
// the table has to list them without it.
std::optional<std::string_view> pa_month_words(std::string_view text)
{
    if (const auto name = pa_lookup_word(table::month_names(), text))
        return name;
    if (text.ends_with("."))
        text.remove_suffix(1);
    return pa_lookup_word(table::month_abbreviations(), text);
}

const PrefixKeySets& pa_month_sets()
{
    return built_once<PrefixKeySets, build_month_sets>();
}

const PrefixKeySets& pa_era_sets()
{
    return built_once<PrefixKeySets, build_era_sets>();
}

bool pa_is_day_word(std::string_view text)
{
    return pa_lookup_word(table::day_numbers(), text) || pa_lookup_word(table::day_words(), text);
}

PaCost pa_read_date(std::string_view text, std::string* out)
{
    if (const PaCost cost = numeric_date(text, out))
        return cost;
    std::string era_field;
    bool has_era = false;
    for (const EraRow& era : eras())
        if (text.ends_with(era.written)) {
            // Removes the ending and at most one space before it, so the era may stand directly
            // after the year or apart from it.
            text.remove_suffix(era.written.size());
            if (text.ends_with(" "))
                text.remove_suffix(1);
            // Prepared with its own leading space so that word_date can put it straight after the
            // year field.
            era_field = " era: \"" + std::string(era.spoken) + "\"";
            has_era = true;
            break;
        }
    return word_date(text, era_field, has_era, out);
}

// Works from the end inwards: first the zone, then the day half, and what is left is the rest.
// "5:30 pm" gives the rest "5:30" and the second half. The last character is checked first, and a
// text that cannot end in a suffix comes back unchanged.
PaTimeSuffix pa_split_time_suffix(std::string_view text)
{
    PaTimeSuffix split;
    split.rest = text;
    if (text.empty() || suffix_end_chars().find(pa_last_char(text)) == std::u32string::npos)
        return split;
    // A zone needs a space and something before it. The strict size test also keeps the index of
    // that space inside the text.
    for (const ZoneRow& zone : zones())
        if (text.size() > zone.written.size() && text.ends_with(zone.written) &&
            text[text.size() - zone.written.size() - 1] == ' ') {
            text.remove_suffix(zone.written.size() + 1);
            split.zone = zone.spoken;
            break;
        }
    std::string_view word;
    PaDayHalf half = PaDayHalf::none;
    // Only the first match counts, because later candidates are skipped once a word is set.
    const auto try_word = [&](std::string_view candidate, PaDayHalf candidate_half) {
        if (word.empty() && text.ends_with(candidate)) {
            word = candidate;
            half = candidate_half;
        }
    };
    // The sizes are in bytes: "ਏਐਮ" has three characters of three bytes each, "ਪੀਐਮ" has four.
    if (text.size() >= 4) {
        try_word("a.m.", PaDayHalf::first);
        try_word("p.m.", PaDayHalf::second);
        try_word("A.M.", PaDayHalf::first);
        try_word("P.M.", PaDayHalf::second);
        if (text.size() >= 9)
            try_word("ਏਐਮ", PaDayHalf::first);
        if (text.size() >= 12)
            try_word("ਪੀਐਮ", PaDayHalf::second);
    }
    if (word.empty() && text.size() >= 2) {
        try_word("AM", PaDayHalf::first);
        try_word("PM", PaDayHalf::second);
        try_word("am", PaDayHalf::first);
        try_word("pm", PaDayHalf::second);
    }
    if (!word.empty()) {
        // A day half may touch the time, as in "5pm", or follow one space. A text that is only
        // "pm" leaves an empty rest, which pa_read_time then refuses for want of a colon.
        const bool whole = word.size() == text.size();
        text.remove_suffix(word.size());
        if (!whole && text.ends_with(" "))
            text.remove_suffix(1);
        split.half = half;
    }
    split.rest = text;
    return split;
}

// "5:00" becomes the hour and "ਵਜੇ", while "5:30" becomes the hour, "ਵੱਜ ਕੇ", the minutes and
// "ਮਿੰਟ". Day halves and zones are not split off here.
std::optional<std::string> pa_clock_phrase(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto hour = pa_small_number_lookup(hours(), text.substr(0, colon));
    if (!hour)
        return std::nullopt;
    const std::string_view minute_text = text.substr(colon + 1);
    if (is_zero_minutes(minute_text))
        return std::string(*hour) + " ਵਜੇ";
    const auto minute = pa_small_number_lookup(minutes(), minute_text);
    if (!minute)
        return std::nullopt;
    return std::string(*hour) + " ਵੱਜ ਕੇ " + std::string(*minute) + " ਮਿੰਟ";
}

PaCost pa_read_time(std::string_view text, std::string* out)
{
    // The first hyphen or dash settles the matter: either both sides are clock phrases or the text
    // is no time at all. The step is the byte length of the character just decoded, as the longer
    // dashes take several bytes.
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = decode_at(text, at, length);
        if (c != U'-' && c != U'–' && c != U'—')
            continue;
        const auto from = pa_clock_phrase(trim_whitespace(text.substr(0, at)));
        const std::string_view right = trim_whitespace(text.substr(at + length));
        const auto to = from && !right.empty() ? pa_clock_phrase(right) : std::nullopt;
        if (!to)
            return std::nullopt;
        pa_write(out, "time { ");
        pa_write_field(out, "morphosyntactic_features", *from + " ਤੋਂ " + *to);
        pa_write(out, " }");
        return 0;
    }
    const PaTimeSuffix split = pa_split_time_suffix(text);
    // Cuts at each colon and keeps empty pieces, so "5:" gives "5" and an empty text.
    const std::vector<std::string_view> pieces = [&] {
        std::vector<std::string_view> parts;
        std::string_view rest = split.rest;
        for (std::size_t colon = rest.find(':'); colon != std::string_view::npos; colon = rest.find(':')) {
            parts.push_back(rest.substr(0, colon));
            rest = rest.substr(colon + 1);
        }
        parts.push_back(rest);
        return parts;
    }();
    if (pieces.size() < 2 || pieces.size() > 3)
        return std::nullopt;
    const auto hour = pa_small_number_lookup(hours(), pieces[0]);
    if (!hour)
        return std::nullopt;
    std::string_view day_part;
    if (split.half != PaDayHalf::none) {
        // The hour's value is needed only to choose the part of the day. With a day half it must
        // lie between 1 and 12, so "13:00 pm" is refused, while without one the hours table alone
        // decides.
        const auto values = pa_digit_values(pieces[0]);
        if (!values || values->empty())
            return std::nullopt;
        unsigned value = 0;
        for (unsigned digit : *values)
            value = value * 10 + digit;
        if (value < 1 || value > 12)
            return std::nullopt;
        static const std::array<std::string_view, 24> words = day_part_words();
        // The remainder turns 12 into 0: 12 am is hour 0, 12 pm is hour 12, and 5 pm is 5 + 12 =
        // 17, an evening hour. The spoken hour itself stays as written.
        day_part = words[(value % 12) + (split.half == PaDayHalf::second ? 12 : 0)];
    }
    const bool seconds = pieces.size() == 3;
    std::optional<std::string_view> minute;
    // Zero minutes are left unspoken in "5:00". When seconds follow, they are looked up like other
    // minutes so that the seconds do not come right after the hour.
    if (seconds || !is_zero_minutes(pieces[1])) {
        minute = pa_small_number_lookup(minutes(), pieces[1]);
        if (!minute)
            return std::nullopt;
    }
    std::optional<std::string_view> second;
    if (seconds) {
        second = pa_small_number_lookup(minutes(), pieces[2]);
        if (!second)
            return std::nullopt;
    }
    // Nothing may fail from here on, so a refused text leaves no half-written token behind.
    pa_write(out, "time { ");
    if (!day_part.empty()) {
        pa_write_field(out, "suffix", day_part);
        pa_write(out, " ");
    }
    pa_write_field(out, "hours", *hour);
    if (minute) {
        pa_write(out, " ");
        pa_write_field(out, "minutes", *minute);
    }
    if (second) {
        pa_write(out, " ");
        pa_write_field(out, "seconds", *second);
    }
    if (split.zone) {
        pa_write(out, " ");
        pa_write_field(out, "zone", *split.zone);
    }
    pa_write(out, " }");
    return seconds ? 0 : clock_cost;
}

} // namespace tavro::normaliser::pa
