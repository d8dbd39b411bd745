// Clock times, a time with its zone, and ranges of clock times.

#include "lang/uk/number_words.h"
#include "lang/uk/readers.h"
#include "lang/uk/time_words.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavro::normaliser::uk {
namespace {

// Takes one or two digits, so "9" and "09" are both 9, and lets 24 through as well as 0. Empty
// text, signs and spaces are refused before std::stoul runs, which therefore never throws here.
std::optional<unsigned> hour_value(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !is_ascii_digits(text))
        return std::nullopt;
    const unsigned value = static_cast<unsigned>(std::stoul(std::string(text)));
    if (value > 24)
        return std::nullopt;
    return value;
}

// Exactly two digits are needed, so "9:5" is no time and neither is "9:" with nothing after the
// colon. Seconds go through this same check in uk_clock_words.
std::optional<unsigned> minute_value(std::string_view text)
{
    if (text.size() != 2 || !is_ascii_digits(text))
        return std::nullopt;
    const unsigned value = static_cast<unsigned>(std::stoul(std::string(text)));
    if (value > 59)
        return std::nullopt;
    return value;
}

// space is the index of the first space in text, and everything after it must be a zone in the
// table. Hour and minute are bare feminine numbers without their nouns. A time with seconds fails,
// because "30:45" is left as the minute.
std::optional<std::string> zoned(std::string_view text, std::size_t space)
{
    const auto zone = uk_lookup(uk_time_zone_rows(), text.substr(space + 1));
    const std::string_view clock = text.substr(0, space);
    const std::size_t colon = clock.find(':');
    if (!zone || colon == std::string_view::npos)
        return std::nullopt;
    const auto hour = hour_value(clock.substr(0, colon));
    const auto minute = minute_value(clock.substr(colon + 1));
    // A whole hour with a zone gets no reading here, and uk_time_reading then gives none either.
    if (!hour || !minute || *minute == 0)
        return std::nullopt;
    return *uk_feminine_cardinal_words(*hour) + " " + *uk_feminine_cardinal_words(*minute) + " " + std::string(*zone);
}

// An hour as the feminine ordinal in the genitive ("дев'ятої", "третьої",
// "двадцять першої") or the locative ("дев'ятій", "третій"), and its
// minutes after it as a feminine number.
std::optional<std::string> clock_in_case(std::string_view clock, ClockCase clock_case)
{
    const std::size_t colon = clock.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto hour = hour_value(clock.substr(0, colon));
    const auto minute = minute_value(clock.substr(colon + 1));
    if (!hour || !minute || *hour == 0)
        return std::nullopt;
    // The endings below are matched on this ordinal's last letter, so for 21 only the last of its
    // two words changes.
    auto out = uk_ordinal_words(std::to_string(*hour), 1);
    if (!out)
        return std::nullopt;
    const bool genitive = clock_case == ClockCase::genitive;
    // Cyrillic letters take two bytes in UTF-8, hence the 2: "третя" loses "я" and gains "ьої" or
    // "ій".
    if (out->ends_with("я"))
        out->replace(out->size() - 2, 2, genitive ? "ьої" : "ій");
    else if (out->ends_with("а"))
        out->replace(out->size() - 2, 2, genitive ? "ої" : "ій");
    else
        return std::nullopt;
    // Minutes below ten keep their zero aloud, so 9:05 in the genitive is "дев'ятої нуль п'ять";
    // 00 adds nothing.
    if (*minute != 0)
        *out += (*minute < 10 ? " нуль " : " ") + *uk_feminine_cardinal_words(*minute);
    return out;
}

std::optional<std::string> range_end_words(std::string_view clock)
{
    return clock_in_case(clock, ClockCase::genitive);
}

// Two clock times apart by a dash: "від десятої до дванадцятої тридцять".
std::optional<std::string> clock_range(std::string_view text)
{

    // The en dash is three bytes and the hyphen one, so the right side starts after dash.size().
    // If the split at the first hyphen gives no two times, the en dash is still tried.
    for (const std::string_view dash : {std::string_view("-"), std::string_view("–")}) {
        const std::size_t at = text.find(dash);
        if (at == std::string_view::npos)
            continue;
        // One space may stand each side of the dash ("9:00 – 18:00").
        std::string_view left = text.substr(0, at);
        std::string_view right = text.substr(at + dash.size());
        // Spaces go only as a pair. With a space on one side alone, it stays in the hour or minute
        // and that end is refused.
        if (left.ends_with(' ') && right.starts_with(' ')) {
            left.remove_suffix(1);
            right.remove_prefix(1);
        }
        const auto from = range_end_words(left);
        const auto to = range_end_words(right);
        // The ends are not compared, so a range past midnight such as "22:00-6:00" reads too.
        if (from && to)
            return "від " + *from + " до " + *to;
    }
    return std::nullopt;
}

} // namespace

std::string uk_counted_time(unsigned value, TimeNoun noun)
{
    // Rows follow the order of TimeNoun, whose value is the index; change both together. Columns
    // are the forms after 1, after 2 to 4, and after the rest.
    static constexpr std::array<std::array<std::string_view, 3>, 3> forms{{
        {"година", "години", "годин"},
        {"хвилина", "хвилини", "хвилин"},
        {"секунда", "секунди", "секунд"},
    }};
    const auto& noun_forms = forms.at(static_cast<std::size_t>(noun));
    const unsigned last = value % 10;
    // 10 to 19 take the third form whatever their last digit: 11 is "годин", while 21 is "година"
    // and 22 "години".
    const bool teen = value % 100 >= 10 && value % 100 <= 19;
    const std::string_view form = teen ? noun_forms[2] : last == 1 ? noun_forms[0] : last >= 2 && last <= 4 ? noun_forms[1] : noun_forms[2];
    return *uk_feminine_cardinal_words(value % 100) + " " + std::string(form);
}

std::optional<std::string> uk_clock_words(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The piece after the last colon is pushed even when empty, so "12:" has two parts and fails
    // on its minute.
    parts.push_back(text.substr(start));
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const auto hour = hour_value(parts[0]);
    const auto minute = minute_value(parts[1]);
    if (!hour || !minute)
        return std::nullopt;
    // The hour is said even when it is 0, unlike zero minutes and seconds.
    std::string out = uk_counted_time(*hour, TimeNoun::hours);
    if (parts.size() == 2) {
        if (*minute != 0)
            out += " " + uk_counted_time(*minute, TimeNoun::minutes);
        return out;
    }
    // "12:30:00" says no seconds, "12:00:15" no minutes.
    const auto second = minute_value(parts[2]);
    if (!second)
        return std::nullopt;
    if (*minute != 0)
        out += " " + uk_counted_time(*minute, TimeNoun::minutes);
    if (*second != 0)
        out += " " + uk_counted_time(*second, TimeNoun::seconds);
    return out;
}

std::optional<ClockCase> uk_clock_case_after(std::u32string_view preposition)
{
    static constexpr std::array<std::u32string_view, 4> locative{U"о", U"О", U"об", U"Об"};
    // The tagger also asks this list about dates and the first day of a day range, so a word added
    // here changes those readings too. Matching is exact: lower case or one leading capital.
    static constexpr std::array<std::u32string_view, 18> genitive{
        U"з",     U"З",     U"із",     U"Із",     U"зі",     U"Зі",     U"від",  U"Від",  U"до",
        U"До",    U"після", U"Після",  U"близько", U"Близько", U"біля", U"Біля", U"коло", U"Коло"};
    if (std::find(locative.begin(), locative.end(), preposition) != locative.end())
        return ClockCase::locative;
    if (std::find(genitive.begin(), genitive.end(), preposition) != genitive.end())
        return ClockCase::genitive;
    return std::nullopt;
}

std::optional<std::string> uk_clock_words_in_case(std::string_view text, ClockCase clock_case)
{
    // "12:30:00" says no seconds; other seconds keep the counted reading.
    if (text.size() > 3 && text.ends_with(":00") && std::count(text.begin(), text.end(), ':') == 2)
        text.remove_suffix(3);
    // Two colons left here mean seconds other than 00, and the tagger then falls back to
    // uk_clock_words.
    if (std::count(text.begin(), text.end(), ':') != 1)
        return std::nullopt;
    return clock_in_case(text, clock_case);
}

std::optional<WeightedText> uk_time_reading(std::string_view text)
{
    // Ranges come first because "9:00 – 18:00" holds spaces and would otherwise be taken for a
    // time with a zone and refused.
    if (auto range = clock_range(text))
        return WeightedText{std::move(*range), 110};
    if (const std::size_t space = text.find(' '); space != std::string_view::npos) {
        if (auto words = zoned(text, space))
            return WeightedText{std::move(*words), 111};
        return std::nullopt;
    }
    auto words = uk_clock_words(text);
    if (!words)
        return std::nullopt;
    const std::size_t colons = static_cast<std::size_t>(std::count(text.begin(), text.end(), ':'));
    const bool whole_hour = colons == 1 && text.ends_with(":00");
    // These weights equal the tagger's clock_time ranks 7, 8 and 9 plus 105, so change them
    // together. Two colons are tested first, which gives "12:30:00" 112 and not the whole hour's
    // 113.
    return WeightedText{std::move(*words), colons == 2 ? 112 : whole_hour ? 113 : 114};
}

} // namespace tavro::normaliser::uk
