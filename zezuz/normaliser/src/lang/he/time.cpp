// Clock times H:MM, HH:MM and HH:MM:SS, alone, with a time zone or as a
// range, spoken with feminine numbers; hour 0 is midnight.

#include "lang/he/cardinal.h"
#include "lang/common/one_space.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"
#include "lang/he/text_helpers.h"
#include "text/ascii_chars.h"

#include <optional>

namespace tavro::normaliser::he {
namespace {

// A clock time's weight is a base plus a raise: 10:15 alone gets 1,000,000 + 1,890,000 =
// 2,890,000, and 10:15:30 with a zone gets 900,000 + 1,790,000 = 2,690,000. A range takes its
// weight as it stands.
constexpr std::int64_t base_weight = 1'000'000;
constexpr std::int64_t base_with_seconds = 900'000;
constexpr std::int64_t plain_raise = 1'890'000;
constexpr std::int64_t zone_raise = 1'790'000;
constexpr std::int64_t clock_range_weight = 1'810'000;

// Takes exactly two digits and serves for seconds too. "05" becomes "אפס" and the word for 5,
// because the leading zero is spoken.
std::optional<std::string> minutes(std::string_view text)
{
    if (text.size() != 2 || !is_ascii_digit(text[0]) || !is_ascii_digit(text[1]))
        return std::nullopt;
    if (text[0] == '0')
        return "אפס " + *he_cardinal_words(text.substr(1), false);
    return he_cardinal_words(text, false);
}

// How many readings H:MM has (2 when the minutes are "00"), without words.
int count(std::string_view text)
{
    // Hours may have one or two digits and go up to 24. Exactly two digits must follow the first
    // colon, so "1:23:45" counts as 0 here and with_seconds has to cut the seconds off first.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || !is_ascii_digit(text[0]))
        return 0;
    const std::string_view hour = text.substr(0, colon);
    if (hour.size() == 2 && (!is_ascii_digit(hour[1]) || (hour[0] - '0') * 10 + (hour[1] - '0') > 24))
        return 0;
    const std::string_view rest = text.substr(colon + 1);
    if (rest.size() != 2 || !is_ascii_digit(rest[0]) || !is_ascii_digit(rest[1]))
        return 0;
    return rest == "00" ? 2 : 1;
}

// Reading k of H:MM: the time, and for a full hour the time with "אפס אפס".
std::string reading_at(std::string_view text, int k)
{
    // Call only when count(text) is above k, since nothing is checked again here. "08:30" drops
    // its zero and reads hour 8, while "00:15" is cut to "0" and becomes midnight.
    const std::size_t colon = text.find(':');
    std::string_view hour = text.substr(0, colon);
    if (hour.size() == 2 && hour[0] == '0')
        hour = hour.substr(1);
    std::string out = hour == "0" ? std::string("חצות") : *he_cardinal_words(hour, false);
    const std::string_view rest = text.substr(colon + 1);
    if (rest != "00")
        out += " " + *minutes(rest);
    else if (k == 1)
        out += " אפס אפס";
    return out;
}

// The readings of a time that may carry seconds, with their base weight.
void with_seconds(std::string_view text, std::int64_t raise, std::string_view zone, HeReadings& out)
{
    const std::size_t last = text.rfind(':');
    // Seconds are present when a second colon stands before the last one. Without last > 0, last -
    // 1 would wrap round and the search would find the same colon again.
    const bool seconds = last != std::string_view::npos && last > 0 && text.rfind(':', last - 1) != std::string_view::npos;
    const std::string_view time = seconds ? text.substr(0, last) : text;
    const int n = seconds && text.size() - last - 1 != 2 ? 0 : count(time);
    const std::optional<std::string> second_words = seconds ? minutes(text.substr(last + 1)) : std::nullopt;
    if (seconds && !second_words)
        return;
    for (int k = 0; k < n; ++k) {
        std::string words = reading_at(time, k);
        if (seconds)
            words += " ו" + *second_words + " שניות";
        if (!zone.empty())
            words += " " + std::string(zone);
        out.push_back({std::move(words), (seconds ? base_with_seconds : base_weight) + raise});
    }
}

} // namespace

void he_time_readings(std::string_view t, HeReadings& out)
{
    with_seconds(t, plain_raise, "", out);
    // What is left before the zone must be a complete time by itself, or with_seconds adds
    // nothing. Every zone row that matches the ending is tried.
    if (t.size() > 2)
        for (const TsvRow& zone : he_time_zone_rows())
            if (t.ends_with(zone[0]))
                with_seconds(drop_one_trailing_space(t.substr(0, t.size() - zone[0].size())), zone_raise, zone[1], out);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::size_t dash = he_dash_length(t, i);
        if (dash == 0)
            continue;
        const std::string_view left = drop_one_trailing_space(t.substr(0, i));
        const std::string_view right = drop_one_leading_space(t.substr(i + dash));
        const int l = count(left);
        const int r = count(right);
        // Runs through all pairs with j / r for the left time and j % r for the right: with two
        // readings each, j = 2 is left 1 and right 0. If either side is no time, the product is 0
        // and the division is never reached. Times with seconds count as 0, so they form no range.
        for (int j = 0; j < l * r; ++j)
            out.push_back({reading_at(left, j / r) + " עד " + reading_at(right, j % r), clock_range_weight});
    }
}

} // namespace tavro::normaliser::he
