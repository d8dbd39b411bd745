// Clock times: hours and minutes, midnight, ranges, day parts, seconds
// and time zones.

#include "lang/ro/readers.h"

#include "lang/common/one_space.h"
#include "lang/ro/tables.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::ro {
namespace {

constexpr unsigned largest_hour = 23;
constexpr unsigned largest_minute = 59;

// Suffixes are matched with their case as written. None of them is the ending of another, so a
// text matches one entry at most and the order of the list does not affect the result.
struct DayPart {
    std::string_view suffix;
    bool afternoon;
};
constexpr std::array<DayPart, 8> day_parts{{
    {"am", false}, {"a.m.", false}, {"AM", false}, {"A.M.", false},
    {"pm", true}, {"p.m.", true}, {"PM", true}, {"P.M.", true},
}};
constexpr std::array<std::string_view, 1> morning_words{"dimineața"};
// Each word gives a reading of its own, so an afternoon time has twice as many readings as it has
// clock phrases. The order here fixes which reading number belongs to which word.
constexpr std::array<std::string_view, 2> afternoon_words{"seara", "după-amiaza"};

// The span views a constant array, so it stays valid after the return.
std::span<const std::string_view> words_of(bool afternoon)
{
    if (afternoon)
        return afternoon_words;
    return morning_words;
}

// Two ASCII digits below 60.
std::optional<unsigned> two_digit_minutes(std::string_view text)
{
    if (text.size() != 2 || !all_ascii_digits(text))
        return std::nullopt;
    const unsigned value = unsigned(text[0] - '0') * 10 + unsigned(text[1] - '0');
    if (value > largest_minute)
        return std::nullopt;
    return value;
}

// The words of minutes or seconds written with two digits, a leading zero
// read by its digit ("05" is "cinci"); none for "00".
std::optional<std::string> sixty_words(std::string_view text)
{
    const auto value = two_digit_minutes(text);
    if (!value || *value == 0)
        return std::nullopt;
    return ro_number_words(std::to_string(*value), masculine);
}

// The minute phrases of MM, in order: the quarter or half, the listed
// phrase, the number of minutes.
Words minute_phrases(std::string_view minutes)
{
    Words out;
    // An empty result tells the callers that the text is no clock time at all, so it must stay
    // distinct from a list holding one empty phrase.
    if (!two_digit_minutes(minutes))
        return out;
    if (minutes == "15")
        out.emplace_back(" și un sfert");
    if (minutes == "30")
        out.emplace_back(" și jumătate");
    // The listed phrase may be the empty string, which leaves the hour standing alone.
    if (const std::string* phrase = ro_minute_phrase(minutes))
        out.push_back(*phrase);
    if (auto words = ro_number_words(minutes, masculine))
        out.push_back(" și " + *words + " de minute");
    return out;
}

// Takes one or two digits, so "7" and "07" both give 7, while "24" and "007" give nothing.
std::optional<unsigned> hour_value(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !all_ascii_digits(text))
        return std::nullopt;
    const unsigned value = text.size() == 1 ? unsigned(text[0] - '0') : unsigned(text[0] - '0') * 10 + unsigned(text[1] - '0');
    if (value > largest_hour)
        return std::nullopt;
    return value;
}

void add_ranges(Words& out, std::string_view text)
{
    ro_each_range(text, [&](std::string_view left_text, std::string_view right_text) {
        // Both ends ask for the bare hour first, so a range between full hours starts its list
        // with the two plain hours joined by "la".
        const Words left = ro_clock_readings(left_text, true);
        if (left.empty())
            return;
        const Words right = ro_clock_readings(right_text, true);
        // Pairs every left reading with every right one; the right one changes fastest.
        for (const std::string& l : left)
            for (const std::string& r : right)
                out.push_back(l + " la " + r);
    });
}

void add_day_parts(Words& out, std::string_view text)
{
    for (const DayPart& part : day_parts) {
        if (!text.ends_with(part.suffix))
            continue;
        // "3:30 pm" and "3:30pm" both leave "3:30".
        const std::string_view body = drop_one_trailing_space(text.substr(0, text.size() - part.suffix.size()));
        Words bases = ro_clock_readings(body, false);
        // An hour without minutes, as in "3 pm", is read here. A body with a colon fails this
        // test, since the hour must be digits alone, so a body gets its readings from one of the
        // two sources, not from both.
        if (auto hour = ro_hour_words(body))
            bases.push_back(std::move(*hour));
        // The day word changes fastest. ro_meridiem_reading takes its index apart in the same way,
        // so the nesting of these loops and its arithmetic must change together.
        for (const std::string& base : bases)
            for (const std::string_view word : words_of(part.afternoon))
                out.push_back(base + " " + std::string(word));
    }
}

void add_seconds(Words& out, std::string_view text)
{
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos)
        return;
    const std::size_t second = text.find(':', first + 1);
    // Exactly two colons are required, which leaves "10:20" to the plain clock readings.
    if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos)
        return;
    const auto hour = ro_hour_words(text.substr(0, first));
    // Minutes of "00" give no words, so "10:00:05" has no reading here.
    const auto minutes = sixty_words(text.substr(first + 1, second - first - 1));
    if (!hour || !minutes)
        return;
    const std::string_view seconds = text.substr(second + 1);
    Words phrases;
    if (seconds == "00")
        phrases.emplace_back();
    if (seconds == "15")
        phrases.emplace_back(" și cincisprezece secunde");
    if (seconds == "30")
        phrases.emplace_back(" și treizeci de secunde");
    if (const auto value = two_digit_minutes(seconds)) {
        // "05" passes on "5" together with the singular and plural of the noun, so that "01" can
        // take the singular. Values without a leading zero go to the branch below, which has the
        // plural with "de" built in.
        if (seconds[0] == '0' && *value != 0) {
            if (auto words = ro_quantity_words(seconds.substr(1), "secundă", "secunde", feminine))
                phrases.push_back(" și " + *words);
        } else if (auto words = ro_number_words(seconds, masculine)) {
            phrases.push_back(" și " + *words + " de secunde");
        }
    }
    for (const std::string& phrase : phrases)
        out.push_back(*hour + " și " + *minutes + " minute" + phrase);
}

void add_zones(Words& out, std::string_view text)
{
    // Splits at the first space, so the zone code must follow it directly and the time itself can
    // hold no space.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return;
    const std::string_view time = text.substr(0, space);
    const std::string_view zone = text.substr(space + 1);
    // The loop goes on after a match, so when one code is the beginning of another, each is tried
    // against the zone.
    for (const auto& [code, spoken] : ro_time_zones()) {
        if (!zone.starts_with(code))
            continue;
        Words zone_phrases;
        if (zone == code) {
            zone_phrases.push_back(spoken);
        } else {
            // After the code only a signed offset is accepted. The sign may be the ASCII hyphen or
            // the Unicode minus, which takes three bytes in UTF-8, so its length is measured from
            // the literal.
            const std::string_view after = zone.substr(code.size());
            std::string_view sign_word;
            std::size_t sign_length = 0;
            if (after.starts_with('+')) {
                sign_word = "plus";
                sign_length = 1;
            } else if (after.starts_with('-')) {
                sign_word = "minus";
                sign_length = 1;
            } else if (after.starts_with("−")) {
                sign_word = "minus";
                sign_length = std::string_view("−").size();
            }
            // Skips a zone that merely begins with the code, such as a longer word.
            if (sign_length == 0)
                continue;
            const std::string_view offset = after.substr(sign_length);
            const std::string lead = spoken + " " + std::string(sign_word) + " ";
            // An offset has up to two readings: as one number, and as hour and minutes. For
            // "+5:30" the sign is cut off, and the colon then splits "5:30" into hour "5" and
            // minutes "30".
            if (auto words = ro_number_words(offset, masculine))
                zone_phrases.push_back(lead + *words);
            const std::size_t colon = offset.find(':');
            if (colon != std::string_view::npos) {
                const auto hour = ro_hour_words(offset.substr(0, colon));
                const std::string_view minutes = offset.substr(colon + 1);
                if (hour && two_digit_minutes(minutes))
                    if (auto words = ro_number_words(minutes, masculine))
                        zone_phrases.push_back(lead + *hour + " și " + *words);
            }
        }
        // With a zone, two short forms come before the usual clock readings: the hour with "fix"
        // for "00", or else the hour and the number of minutes without a noun.
        Words times;
        const std::size_t colon = time.find(':');
        if (colon != std::string_view::npos) {
            const auto hour = ro_hour_words(time.substr(0, colon));
            const std::string_view minutes = time.substr(colon + 1);
            if (hour && minutes.size() == 2) {
                if (minutes == "00") {
                    times.push_back(*hour + " fix");
                } else if (two_digit_minutes(minutes)) {
                    if (auto words = ro_number_words(minutes, masculine))
                        times.push_back(*hour + " și " + *words);
                }
            }
        }
        for (std::string& clock : ro_clock_readings(time, false))
            times.push_back(std::move(clock));
        // If either list is empty nothing is added, so a zone is not read without a valid time,
        // nor a time with an offset that could not be read.
        for (const std::string& t : times)
            for (const std::string& z : zone_phrases)
                out.push_back(t + " " + z);
    }
}

} // namespace

// Hours are read in the feminine, except that one is "unu". Going through the value drops a
// leading zero, so "07" is read like "7". Text that is no hour from 0 to 23 gives none, which
// callers use as their test for an hour.
std::optional<std::string> ro_hour_words(std::string_view text)
{
    const auto value = hour_value(text);
    if (!value)
        return std::nullopt;
    if (*value == 1)
        return std::string("unu");
    auto words = ro_number_words(std::to_string(*value), feminine);
    if (!words)
        return std::nullopt;
    // "douăzeci și una" is said "douăzeci și unu" of an hour.
    for (std::size_t at = words->find("una"); at != std::string::npos; at = words->find("una", at + 3))
        if ((at == 0 || (*words)[at - 1] == ' ') && (at + 3 == words->size() || (*words)[at + 3] == ' '))
            words->replace(at, 3, "unu");
    return words;
}

// Splits at the first colon. A second colon would fall into the minutes, which must be two digits,
// so "10:20:05" gives no reading here. With bare_hour_first, "10:00" starts with the hour alone,
// ahead of its phrases.
Words ro_clock_readings(std::string_view text, bool bare_hour_first)
{
    Words out;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return out;
    const std::string_view minutes = text.substr(colon + 1);
    const Words phrases = minute_phrases(minutes);
    if (phrases.empty())
        return out;
    const auto hour = ro_hour_words(text.substr(0, colon));
    if (!hour)
        return out;
    if (bare_hour_first && minutes == "00")
        out.push_back(*hour);
    for (const std::string& phrase : phrases)
        out.push_back(*hour + phrase);
    return out;
}

// Counts the readings that ro_meridiem_reading can give without putting the hour into words: the
// minute phrases times the day words. With two phrases, an afternoon time has 2 × 2 = 4. An hour
// without minutes, such as "3 pm", counts as unread here, although add_day_parts does read it.
std::pair<bool, unsigned> ro_meridiem_reading_count(std::string_view text)
{
    for (const DayPart& part : day_parts) {
        if (text.size() < 4 && part.suffix.size() > 2)
            continue;
        if (!text.ends_with(part.suffix))
            continue;
        const std::string_view body = drop_one_trailing_space(text.substr(0, text.size() - part.suffix.size()));
        const std::size_t colon = body.find(':');
        if (colon == std::string_view::npos || !hour_value(body.substr(0, colon)))
            return {false, 0};
        const std::string_view minutes = body.substr(colon + 1);
        if (!two_digit_minutes(minutes))
            return {false, 0};
        const auto count = static_cast<unsigned>(minute_phrases(minutes).size());
        return {count > 0, count * static_cast<unsigned>(words_of(part.afternoon).size())};
    }
    return {false, 0};
}

// Picks one reading by its number, counted from 0. With two afternoon words, k = 3 takes clock
// reading 3 / 2 = 1 and day word 3 % 2 = 1, "după-amiaza". A number past the last clock reading
// gives none, as does a body that is no clock time.
std::optional<std::string> ro_meridiem_reading(std::string_view text, unsigned k)
{
    for (const DayPart& part : day_parts) {
        if ((text.size() < 4 && part.suffix.size() > 2) || !text.ends_with(part.suffix))
            continue;
        const std::string_view body = drop_one_trailing_space(text.substr(0, text.size() - part.suffix.size()));
        const auto words = words_of(part.afternoon);
        const Words clock = ro_clock_readings(body, false);
        if (k / words.size() >= clock.size())
            return std::nullopt;
        return clock[k / words.size()] + " " + std::string(words[k % words.size()]);
    }
    return std::nullopt;
}

// Takes only the part after the colon. The count equals the number of ro_clock_readings for any
// valid hour, as long as the bare hour is not asked for.
unsigned ro_clock_reading_count(std::string_view minutes)
{
    return static_cast<unsigned>(minute_phrases(minutes).size());
}

// Gathers the readings in a fixed order, with midnight ahead of the ordinary readings of "00:00",
// which still follow it. A new kind of reading put between these steps would shift the position of
// all later ones.
Words ro_time_readings(std::string_view text)
{
    Words out;
    if (text == "00:00")
        out.emplace_back("miezul nopții");
    for (std::string& reading : ro_clock_readings(text, false))
        out.push_back(std::move(reading));
    add_ranges(out, text);
    add_day_parts(out, text);
    add_seconds(out, text);
    add_zones(out, text);
    return out;
}

} // namespace tavro::normaliser::ro
