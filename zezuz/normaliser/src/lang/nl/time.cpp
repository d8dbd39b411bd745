/*
 * Reads clock times written with colons and gives Dutch words, most often as a list because
 * minutes such as "05" can be said in more than one way. Small helpers spell the hour, minutes and
 * seconds and yield nothing for a part they cannot read, which drops the whole reading.
 * nl_time_readings puts the plain, seconds, AM/PM, zone and range forms together, each with its
 * own weight. nl_quick_clock stands apart: it builds one text directly and takes only shapes with
 * a single way of saying the minutes.
 */
#include "lang/nl/time.h"

#include "lang/common/one_space.h"
#include "lang/nl/cardinal.h"
#include "lang/nl/tables.h"
#include "text/ascii_chars.h"
#include "text/split.h"

namespace tavro::normaliser::nl {
namespace {

constexpr double clock = 1.0;
constexpr double with_seconds = 0.97;
constexpr double with_meridiem = 0.95;
constexpr double with_zone = 0.94;
constexpr double time_range = 0.96;

std::string digit_word(char digit)
{
    return std::string(nl_unit_word(static_cast<unsigned>(digit - '0')));
}

std::optional<std::string> second_words(std::string_view s)
{
    // A leading zero is spoken, so "05" is "nul vijf", while a single "5" goes to the cardinal
    // below.
    if (s.size() == 2 && s[0] == '0') {
        if (!is_ascii_digit(s[1]))
            return std::nullopt;
        return "nul " + digit_word(s[1]);
    }
    if (s.size() <= 2)
        return nl_spell_cardinal(s);
    return std::nullopt;
}

// " plus een", " min twaalf", or "" for no offset; none for an unreadable one.
std::optional<std::string> zone_offset(std::string_view offset)
{
    if (offset.empty())
        return std::string();
    std::string_view word;
    if (offset.starts_with('+')) {
        word = "plus";
        offset.remove_prefix(1);
    } else if (const auto rest = strip_minus(offset)) {
        word = "min";
        offset = *rest;
    } else {
        return std::nullopt;
    }
    // An offset is one or two characters without a leading zero: "+2" gives " plus twee", but
    // "+0", "+02" and "+2:00" are refused, and with them the zone reading.
    if (offset.empty() || offset.size() > 2 || offset[0] == '0')
        return std::nullopt;
    const auto number = nl_spell_cardinal(offset);
    if (!number)
        return std::nullopt;
    return " " + std::string(word) + " " + *number;
}

// The time before a zone may carry seconds or an AM/PM suffix, so all three forms are gathered
// here. Ranges are not among them.
Texts all_clock_readings(std::string_view text)
{
    Texts out = nl_clock_readings(text);
    for (std::string& t : nl_clock_seconds_readings(text))
        out.push_back(std::move(t));
    for (std::string& t : nl_clock_meridiem_readings(text))
        out.push_back(std::move(t));
    return out;
}

} // namespace

std::optional<std::string> nl_spell_hour(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !is_ascii_digit(text[0]))
        return std::nullopt;
    if (text.size() == 2 && !is_ascii_digit(text[1]))
        return std::nullopt;
    // Both characters are known to be digits here, which is what lets the result be used without a
    // test. Going through the number drops a leading zero: "09" becomes 9 and is spelled "negen".
    const auto value = *digits_value(text);
    if (value >= 24)
        return std::nullopt;
    return nl_spell_cardinal(std::to_string(value));
}

Texts nl_minute_readings(std::string_view m)
{
    Texts out;
    // An empty entry means a full hour with no minutes to say, and callers have to test for it.
    // There is no else before the next branch, so "00" also gets the two readings of a leading
    // zero and ends with three entries. "05" gives "vijf" and "nul vijf"; a single "0" gives none.
    if (m == "00")
        out.emplace_back();
    if (m.size() == 2 && m[0] == '0') {
        if (is_ascii_digit(m[1])) {
            out.push_back(digit_word(m[1]));
            out.push_back("nul " + digit_word(m[1]));
        }
    } else if (m.size() == 2 || (m.size() == 1 && m[0] != '0')) {
        if (auto words = nl_spell_cardinal(m))
            out.push_back(std::move(*words));
    }
    return out;
}

Texts nl_clock_readings(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return {};
    const auto hour = nl_spell_hour(text.substr(0, colon));
    if (!hour)
        return {};
    Texts out;
    // Everything after the first colon counts as minutes. For "14:30:15" that is "30:15", too long
    // for nl_minute_readings, so a time with seconds gets no reading here.
    for (const std::string& minutes : nl_minute_readings(text.substr(colon + 1)))
        out.push_back(minutes.empty() ? *hour + " uur" : *hour + " uur " + minutes);
    return out;
}

Texts nl_clock_seconds_readings(std::string_view text)
{
    const std::vector<std::string_view> parts = split_at_any(text, ":");
    if (parts.size() != 3)
        return {};
    const auto hour = nl_spell_hour(parts[0]);
    const auto seconds = second_words(parts[2]);
    if (!hour || !seconds)
        return {};
    Texts out;
    // The empty entry for "00" cannot be left out before "en", so it becomes "nul": "14:00:05"
    // gives "veertien uur nul en nul vijf seconden" among its readings.
    for (const std::string& minutes : nl_minute_readings(parts[1]))
        out.push_back(*hour + " uur " + (minutes.empty() ? std::string("nul") : minutes) + " en " + *seconds +
                      " seconden");
    return out;
}

Texts nl_clock_meridiem_readings(std::string_view text)
{
    Texts out;
    for (const TsvRow& row : nl_meridiem_suffixes()) {
        if (!text.ends_with(row[0]))
            continue;
        std::string_view time = text.substr(0, text.size() - row[0].size());
        // The suffix may stand against the time or one space after it. If nothing comes before the
        // suffix, the time is empty, has no colon and gives no reading.
        time = drop_one_trailing_space(time);
        for (const std::string& x : nl_clock_readings(time))
            out.push_back(x + " " + row[1]);
        for (const std::string& x : nl_clock_seconds_readings(time))
            out.push_back(x + " " + row[1]);
    }
    return out;
}

Readings nl_time_readings(std::string_view text)
{
    Readings out;
    for (std::string& t : nl_clock_readings(text))
        out.push_back({std::move(t), clock});
    for (std::string& t : nl_clock_seconds_readings(text))
        out.push_back({std::move(t), with_seconds});
    for (std::string& t : nl_clock_meridiem_readings(text))
        out.push_back({std::move(t), with_meridiem});
    for (const TsvRow& zone : nl_time_zones()) {
        // The first occurrence of the zone name cuts the text in two: the time before it, the
        // offset after it. With a zone "UTC", "14:30 UTC+2" splits into "14:30" and "+2". Other
        // words after the zone make zone_offset fail, so the zone is skipped.
        const std::size_t at = text.find(zone[0]);
        if (at == std::string_view::npos)
            continue;
        std::string_view time = text.substr(0, at);
        time = drop_one_trailing_space(time);
        const auto offset = zone_offset(text.substr(at + zone[0].size()));
        if (!offset)
            continue;
        for (const std::string& x : all_clock_readings(time))
            out.push_back({x + " " + zone[1] + *offset, with_zone});
    }
    for (const auto& [left, right] : dash_splits(text)) {
        const Texts lefts = nl_clock_readings(left);
        const Texts rights = nl_clock_readings(right);
        // The right side may be a bare hour from 0 to 23: "9:00-17" ends in "tot zeventien uur".
        // Digits alone hold no colon, so rights is empty whenever this is true and the two forms
        // below never both apply.
        const bool hour_only = !right.empty() && right.size() <= 2 && is_ascii_digits(right) && *digits_value(right) <= 23;
        for (const std::string& l : lefts) {
            for (const std::string& r : rights)
                out.push_back({l + " tot " + r, time_range});
            if (hour_only)
                out.push_back({l + " tot " + *nl_spell_cardinal(std::to_string(*digits_value(right))) + " uur", time_range});
        }
        // The mirrored case, a bare hour on the left as in "9-17:30". A left side with a colon is
        // no hour for nl_spell_hour, so it is not read twice. With no colon on either side, as in
        // "9-17", both lists are empty and nothing is added.
        if (const auto hour = nl_spell_hour(left))
            for (const std::string& r : rights)
                out.push_back({*hour + " uur tot " + r, time_range});
    }
    return out;
}

std::optional<std::string> nl_quick_clock(std::string_view text)
{
    const std::size_t colon = text.find(':');
    // This also covers text without a colon, since npos is neither 1 nor 2.
    if (colon != 1 && colon != 2)
        return std::nullopt;
    const std::string_view hour = text.substr(0, colon);
    const std::string_view minutes = text.substr(colon + 1);
    if (!is_ascii_digits(hour) || *digits_value(hour) > 23)
        return std::nullopt;
    // Minutes with a leading zero are left out because nl_minute_readings has several readings for
    // them, and this function can return only one.
    if (minutes.empty() || minutes.size() > 2 || !is_ascii_digits(minutes) || minutes[0] == '0')
        return std::nullopt;
    std::string out;
    // Both numbers have at most two digits, so they stay within the range below 1000 that this
    // helper takes.
    nl_append_below_1000(static_cast<unsigned>(*digits_value(hour)), out);
    out += " uur ";
    nl_append_below_1000(static_cast<unsigned>(*digits_value(minutes)), out);
    return out;
}

} // namespace tavro::normaliser::nl
