#include "lang/ka/datetime.h"

#include "lang/ka/graph_utils.h"
#include "lang/ka/numeric.h"

namespace tavro::normaliser::ka {
namespace {

constexpr int last_hour = 23;
constexpr int last_minute = 59;
constexpr int last_day = 31;

// The value of one or two ASCII digits, or none.
std::optional<int> small_value(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !ka_is_digit(text[0]) || (text.size() == 2 && !ka_is_digit(text[1])))
        return std::nullopt;
    return text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
}

// A one-digit key stands for 0-9 only; two digits for 00 up to the last.
std::optional<std::string> clock_words(std::string_view text, int last)
{
    const auto value = small_value(text);
    if (!value || *value > last)
        return std::nullopt;
    return ka_cardinal_value_text(static_cast<std::uint64_t>(*value));
}

} // namespace

bool ka_is_clock_time(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if ((colon != 1 && colon != 2) || text.size() != colon + 3)
        return false;
    const auto hour = small_value(text.substr(0, colon));
    const auto minute = small_value(text.substr(colon + 1));
    if (!hour || !minute || text.substr(colon + 1).size() != 2 || *hour > last_hour || *minute > last_minute)
        return false;
    return text != "0:00";
}

std::optional<std::string> ka_hour_words(std::string_view text) { return clock_words(text, last_hour); }
std::optional<std::string> ka_minute_words(std::string_view text) { return clock_words(text, last_minute); }

std::optional<ClockTime> ka_clock_time(std::string_view text)
{
    const StemAndEnding split = ka_split_hyphen_suffix(text);
    const std::string_view stem = split.stem;
    const std::size_t first = stem.find(':');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = stem.find(':', first + 1);
    if (second != std::string_view::npos && stem.find(':', second + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view hours = stem.substr(0, first);
    const std::string_view minutes = stem.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    const std::optional<std::string_view> seconds =
        second == std::string_view::npos ? std::nullopt : std::optional<std::string_view>(stem.substr(second + 1));
    if (hours.empty() || hours.size() > 2 || minutes.size() != 2 || (seconds && seconds->size() != 2))
        return std::nullopt;
    if (hours == "0" && minutes == "00" && (!seconds || *seconds == "00"))
        return std::nullopt;
    if (seconds && split.ending && !(minutes == "00" && *seconds == "00"))
        return std::nullopt;
    auto hour_words = ka_hour_words(hours);
    auto minute_words = ka_minute_words(minutes);
    if (!hour_words || !minute_words)
        return std::nullopt;
    ClockTime out;
    if (minutes == "00") {
        if (split.ending)
            *hour_words = ka_attach_case_suffix(*hour_words, *split.ending);
        out.fields = "hours: \"" + *hour_words + "\"";
        out.phrase = *hour_words;
    } else {
        if (split.ending)
            *minute_words = ka_attach_case_suffix(*minute_words, *split.ending);
        out.fields = "hours: \"" + *hour_words + "\" minutes: \"" + *minute_words + "\"";
        out.phrase = *hour_words + " და " + *minute_words;
    }
    if (seconds && *seconds != "00") {
        const auto value = small_value(*seconds);
        if (!value)
            return std::nullopt;
        const std::string words = ka_cardinal_value_text(static_cast<std::uint64_t>(*value));
        out.fields += " seconds: \"" + words + "\"";
        out.phrase += " და " + words + " წამი";
    }
    return out;
}

std::optional<std::string> ka_day_words(std::string_view text)
{
    const StemAndEnding split = ka_split_hyphen_suffix(text);
    const auto value = small_value(split.stem);
    if (!value || *value < 1 || *value > last_day)
        return std::nullopt;
    std::string words = ka_cardinal_value_text(static_cast<std::uint64_t>(*value));
    if (split.ending)
        words = ka_attach_case_suffix(words, *split.ending);
    return words;
}

double ka_leading_zero_cost(std::string_view text)
{
    text = text.substr(0, text.find('^'));
    int runs = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!ka_is_digit(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && ka_is_digit(text[i]))
            ++i;
        if (i - start >= 2 && text[start] == '0')
            ++runs;
    }
    return leading_zero_cost * runs;
}

} // namespace tavro::normaliser::ka
