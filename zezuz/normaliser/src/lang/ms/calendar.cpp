/*
 * Reads one span of Malay text as a clock time or a date and appends a token to the readings for
 * each form that fits. ms_read_time takes a zone off the end and a time word off the front, tries
 * several shapes on what is left and wraps each hit with the same prefix and zone. ms_read_date
 * picks helpers by the number of spaces and the last characters, and more than one may run on a
 * text. While ms_proposing() holds, words are left unbuilt where possible, so a test for whether a
 * form fits must not depend on that mode.
 */
#include "lang/ms/number.h"
#include "lang/common/field_text.h"
#include "lang/ms/readings.h"
#include "lang/ms/tables.h"
#include "lang/common/spaces.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ms {
namespace {

struct TimeWord {
    std::string_view written;
    std::string_view prefix; // kept as the token's prefix; empty: "pukul"
};
// Each entry ends in its space, so none is the start of another and their order does not matter.
constexpr std::array<TimeWord, 6> time_words{
    {{"pukul ", ""}, {"Pukul ", ""}, {"pkl. ", ""}, {"pkl ", ""}, {"jam ", "jam"}, {"Jam ", "Jam"}}};

std::string clock_words(const ClockTime& clock)
{
    if (ms_proposing())
        return {};
    std::string out = field_text("hours", clock.hours);
    if (clock.minutes)
        out += " " + field_text("minutes", *clock.minutes);
    return out;
}

std::optional<std::string> minute_words(std::string_view minutes)
{
    // The comparison with "59" is by character, which orders numbers correctly only because both
    // sides are two digits by then. "00" is refused here, so a caller that allows it must test for
    // it first.
    if (minutes.size() != 2 || !is_ascii_digits(minutes) || minutes > "59" || minutes == "00")
        return std::nullopt;
    // A leading zero is dropped before spelling: "05" is spelt as "5".
    return ms_spell_number(minutes.front() == '0' ? minutes.substr(1) : minutes);
}

// Three parts h:m:s, the seconds 1..59.
std::optional<std::string> hours_minutes_seconds(std::string_view rest)
{
    const std::size_t first = rest.find(':');
    // When there is no first colon, npos is passed on as it is, because npos + 1 would wrap to 0
    // and start the search again.
    const std::size_t second = first == std::string_view::npos ? first : rest.find(':', first + 1);
    if (second == std::string_view::npos || rest.find(':', second + 1) != std::string_view::npos)
        return std::nullopt;
    const auto hours = ms_spell_hour(rest.substr(0, first));
    const std::string_view minutes = rest.substr(first + 1, second - first - 1);
    const auto seconds = minute_words(rest.substr(second + 1));
    if (!hours || !seconds)
        return std::nullopt;
    std::optional<std::string> minute;
    // Zero minutes are left out of the token rather than refused: "9:00:30" gives hours and
    // seconds only. Zero seconds give no reading, since minute_words turns them down.
    if (minutes != "00") {
        minute = minute_words(minutes);
        if (!minute)
            return std::nullopt;
    }
    // An empty string still means that the form fits; only nullopt means that it does not.
    if (ms_proposing())
        return std::string();
    std::string out = field_text("hours", *hours);
    if (minute)
        out += " " + field_text("minutes", *minute);
    return out + " " + field_text("seconds", *seconds);
}

// Reads two clock times parted by the given dash. The whole range goes into the one hours field,
// so "minit" and "hingga pukul" have to be written here as words. Both sides are read with the
// flag that ms_read_time sets after a time word, even if the text has none.
std::optional<std::string> clock_range(std::string_view rest, std::string_view dash)
{
    const auto sides = ms_split_at_dash(rest, dash);
    if (!sides)
        return std::nullopt;
    const auto from = ms_spell_clock_time(sides->left, true);
    const auto to = ms_spell_clock_time(sides->right, true);
    if (!from || !to)
        return std::nullopt;
    if (ms_proposing())
        return std::string();
    const auto spoken = [](const ClockTime& clock) {
        return clock.hours + (clock.minutes ? " " + *clock.minutes + " minit" : std::string());
    };
    return field_text("hours", spoken(*from) + " hingga pukul " + spoken(*to));
}

// Looks at the length and the first character only, so "24" and "2024" pass and "3024" does not.
// Whether the text is a number at all is left to ms_spell_number.
bool is_year_shape(std::string_view text)
{
    return text.size() == 2 || (text.size() == 4 && (text.front() == '1' || text.front() == '2'));
}

bool is_four_digit_year(std::string_view text)
{
    return text.size() == 4 && (text.front() == '1' || text.front() == '2');
}

std::string date_text(std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    return ms_token("date", fields);
}

// Full names are looked up with the word as written. One final full stop is then dropped for the
// abbreviations, so "Jan." is looked up as "Jan".
std::optional<std::string> month_of_word(std::string_view word)
{
    if (const auto name = ms_month_names().find(word))
        return std::string(*name);
    if (word.ends_with('.'))
        word.remove_suffix(1);
    if (const auto name = ms_month_abbreviations().find(word))
        return std::string(*name);
    return std::nullopt;
}

void add_numeric_dates(std::string_view text, Readings& out)
{
    for (char separator : {'/', '-', '.'}) {
        const auto parts = split_all(text, separator);
        // Only a separator that makes exactly three filled parts goes on, so a mix such as
        // "1/2-2024" gives no date.
        if (parts.size() != 3 || parts[0].empty() || parts[1].empty() || parts[2].empty())
            continue;
        const auto day = ms_spell_day(parts[0]);
        const auto month = ms_month_name(parts[1]);
        const auto year = is_year_shape(parts[2]) ? ms_spell_number(parts[2]) : std::nullopt;
        if (day && month && year)
            out.push_back({date_text({{"day", *day}, {"month", *month}, {"year", *year}}), 0});
        // Year-first order is tried only with dashes and a four-digit first part: "2024-04-05"
        // qualifies, "12-05-24" is read day first or not at all.
        if (separator != '-' || !is_four_digit_year(parts[0]))
            continue;
        const auto iso_year = ms_spell_number(parts[0]);
        const auto iso_month = ms_month_name(parts[1]);
        const auto iso_day = ms_spell_day(parts[2]);
        if (iso_year && iso_month && iso_day)
            out.push_back({date_text({{"year", *iso_year}, {"month", *iso_month}, {"day", *iso_day}}), 0});
    }
}

// Takes day and month, day, month and year, or month and year. A year after a month name needs
// four digits, so "5 Jan 20" adds nothing.
void add_named_dates(std::string_view text, Readings& out)
{
    const auto words = split_all(text, ' ');
    if (words.size() != 2 && words.size() != 3)
        return;
    const auto day = ms_spell_day(words[0]);
    const auto month = month_of_word(words[1]);
    if (day && month) {
        if (words.size() == 2) {
            out.push_back({date_text({{"day", *day}, {"month", *month}}), 0});
        } else if (is_four_digit_year(words[2])) {
            if (const auto year = ms_spell_number(words[2]))
                out.push_back({date_text({{"day", *day}, {"month", *month}, {"year", *year}}), 0});
        }
    }
    if (words.size() == 2 && is_four_digit_year(words[1]))
        if (const auto named = month_of_word(words[0]))
            if (const auto year = ms_spell_number(words[1]))
                out.push_back({date_text({{"month", *named}, {"year", *year}}), 0});
}

// Shortens the caller's text by the first prefix that fits and returns that prefix with its final
// space or hyphen, ready to be put before the spoken words. An empty result means the text is
// unchanged.
std::string_view take_prefix(std::string_view& text, std::initializer_list<std::string_view> prefixes)
{
    for (std::string_view prefix : prefixes)
        if (text.starts_with(prefix)) {
            text.remove_prefix(prefix.size());
            return prefix;
        }
    return {};
}

void add_decades(std::string_view text, Readings& out)
{
    const std::string_view prefix = take_prefix(text, {"tahun ", "Tahun ", "era ", "Era "});
    // The loop does not stop at the first suffix that fits, but the shape test below lets one cut
    // through: "1990-an" leaves "1990" for "-an" and "1990-" for "an", which is too long.
    for (std::string_view suffix : {"-an", "an", "'s", "s"}) {
        if (!text.ends_with(suffix))
            continue;
        std::string_view number = text.substr(0, text.size() - suffix.size());
        bool apostrophe = false;
        for (std::string_view mark : {"'", "\u2019"})
            if (number.starts_with(mark)) {
                number.remove_prefix(mark.size());
                apostrophe = true;
            }
        // An apostrophe stands for the missing century, so "'90s" passes and "'1990s" does not.
        // Two digits may not start with 0, and the next test wants a final 0, so "1995s" is no
        // decade.
        const bool shape = (!apostrophe && is_four_digit_year(number)) || (number.size() == 2 && number.front() != '0');
        if (!shape || !is_ascii_digits(number) || !number.ends_with('0'))
            continue;
        if (const auto words = ms_spell_number(number))
            out.push_back(
                {date_text({{"year", ms_proposing() ? std::string() : std::string(prefix) + *words + "an"}}), 0});
    }
}

void add_eras(std::string_view text, Readings& out)
{
    const std::string_view prefix = take_prefix(text, {"tahun ", "Tahun ", "abad ke-"});
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return;
    const std::string_view number = text.substr(0, space);
    const std::string_view mark = text.substr(space + 1);
    std::optional<std::string_view> era;
    // After a prefix, M and H have fixed meanings. Without one they count only if the era table
    // holds them, and after "abad ke-" no other mark is accepted.
    if (!prefix.empty() && mark == "M")
        era = "Masehi";
    else if (!prefix.empty() && mark == "H")
        era = "Hijrah";
    else if (prefix != "abad ke-")
        era = ms_eras().find(mark);
    if (!era || number.size() > 4 || number.starts_with('0'))
        return;
    if (const auto words = ms_spell_number(number))
        out.push_back({date_text({{"year", ms_proposing() ? std::string()
                                                          : std::string(prefix) + *words + " " + std::string(*era)}}),
                       0});
}

} // namespace

void ms_read_time(std::string_view text, Readings& out)
{
    std::string zone;
    std::string_view body = text;
    const std::size_t last_space = text.rfind(' ');
    // If the last word is not in the zone table, the body keeps it, so the space in "pukul 9" is
    // still there for the time word to match.
    if (last_space != std::string_view::npos)
        if (const auto spoken = ms_time_zones().find(text.substr(last_space + 1))) {
            zone = no_break_spaces(*spoken);
            body = text.substr(0, last_space);
        }
    bool time_word = false;
    std::string_view prefix;
    for (const TimeWord& word : time_words)
        if (body.starts_with(word.written)) {
            body.remove_prefix(word.written.size());
            prefix = word.prefix;
            time_word = true;
            break;
        }
    std::vector<std::string> hour_texts;
    // A bare hour counts as a time only after a time word; otherwise a plain number would be read
    // as one.
    if (time_word)
        if (const auto hours = ms_spell_hour(body))
            hour_texts.push_back(ms_proposing() ? std::string() : field_text("hours", *hours));
    if (auto three = hours_minutes_seconds(body))
        hour_texts.push_back(std::move(*three));
    if (const auto clock = ms_spell_clock_time(body, time_word || body.ends_with(".00")))
        hour_texts.push_back(clock_words(*clock));
    for (std::string_view dash : {"-", "\u2013"})
        if (auto range = clock_range(body, dash))
            hour_texts.push_back(std::move(*range));
    // While proposing, the entries may be empty strings, and it is their number that matters: one
    // reading goes out for each. When writing, the prefix comes first and the zone last, the order
    // the token asks to have preserved.
    for (const std::string& hours : hour_texts) {
        std::string token;
        if (!ms_proposing()) {
            token = "time { ";
            if (!prefix.empty())
                token += field_text("prefix", prefix) + " ";
            token += hours;
            if (!zone.empty())
                token += " " + field_text("zone", zone);
            token += " preserve_order: true }";
        }
        out.push_back({std::move(token), 0});
    }
}

void ms_read_date(std::string_view text, Readings& out)
{
    // Each form is looked for only where its shape can be: numeric dates
    // hold no space, named dates one or two, decades end in "an" or "s",
    // and eras end in a mark after a space.
    const auto spaces = std::count(text.begin(), text.end(), ' ');
    if (spaces == 0)
        add_numeric_dates(text, out);
    if (spaces == 1 || spaces == 2)
        add_named_dates(text, out);
    if (text.ends_with("an") || text.ends_with('s'))
        add_decades(text, out);
    // The test for a space also guarantees that the text is not empty, which back() requires.
    if (spaces >= 1 && ((text.back() >= 'A' && text.back() <= 'Z') || text.back() == '.'))
        add_eras(text, out);
}

} // namespace tavro::normaliser::ms
