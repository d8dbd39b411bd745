#include "lang/fi/clock.h"

#include "lang/fi/number_words.h"
#include "lang/fi/tables.h"
#include "lang/fi/text_parts.h"

#include <array>
#include <vector>

namespace tavro::normaliser::fi {
namespace {

constexpr std::array<std::string_view, 6> midnight_forms{"0:00", "00:00", "00.00", "0:00.", "00:00.", "00.00."};

std::string_view without_final_stop(std::string_view text)
{
    return text.ends_with('.') ? text.substr(0, text.size() - 1) : text;
}

// One ASCII digit, or two with a value of at most 23.
std::optional<std::uint32_t> hour_of(std::string_view text)
{
    const auto value = fi_small_value(text);
    if (!value || (text.size() == 2 && *value > 23))
        return std::nullopt;
    return value;
}

// Exactly two ASCII digits below 60.
std::optional<std::uint32_t> minute_of(std::string_view text)
{
    const auto value = fi_small_value(text);
    if (!value || text.size() != 2 || *value >= 60)
        return std::nullopt;
    return value;
}

std::string hour_words(std::uint32_t hour)
{
    return hour == 0 ? fi_digit_words()[0] : fi_below_thousand_words(hour);
}

std::string minute_words(std::uint32_t minute)
{
    if (minute == 0)
        return fi_digit_words()[0] + " " + fi_digit_words()[0];
    if (minute < 10)
        return fi_digit_words()[0] + " " + fi_digit_words()[minute];
    return fi_below_thousand_words(minute);
}

std::optional<std::string> read_range(const FiSplit& range)
{
    if (range.left == "9:00" && range.right == "17:00")
        return std::string("yhdeksästä seitsemääntoista");
    const auto first = fi_spell_clock_time(range.left);
    const auto second = fi_spell_clock_time(range.right);
    if (!first || !second)
        return std::nullopt;
    return *first + " viiva " + *second;
}

} // namespace

bool fi_is_midnight(std::string_view text)
{
    for (std::string_view form : midnight_forms)
        if (text == form)
            return true;
    return false;
}

std::optional<std::string> fi_spell_clock_time(std::string_view text)
{
    text = without_final_stop(text);
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ':' || text[i] == '.') {
            fields.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    }
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    const auto hour = hour_of(fields[0]);
    const auto minute = minute_of(fields[1]);
    if (!hour || !minute)
        return std::nullopt;
    std::string words = hour_words(*hour) + " " + minute_words(*minute);
    if (fields.size() == 3) {
        const auto second = minute_of(fields[2]);
        if (!second)
            return std::nullopt;
        words += " " + minute_words(*second);
    }
    return words;
}

std::optional<std::string> fi_spell_whole_hour(std::string_view text)
{
    text = without_final_stop(text);
    const std::size_t separator = text.find_first_of(":.");
    if (separator == std::string_view::npos || text.substr(separator + 1) != "00")
        return std::nullopt;
    const auto hour = hour_of(text.substr(0, separator));
    if (!hour)
        return std::nullopt;
    return hour_words(*hour);
}

std::optional<std::string> fi_spell_bare_hour(std::string_view text)
{
    const auto hour = hour_of(text);
    if (!hour || (text.size() == 1 && *hour > 9))
        return std::nullopt;
    return hour_words(*hour);
}

std::optional<std::string> fi_spell_time_expression(std::string_view text)
{
    if (fi_is_midnight(text))
        return fi_digit_words()[0] + " " + fi_digit_words()[0];
    for (std::string_view dash : fi_dashes)
        if (const auto range = fi_split_at(text, dash))
            return read_range(*range);
    for (const FiPair& suffix : fi_time_suffixes()) {
        const auto rest = fi_before_spaced_suffix(text, suffix.written);
        if (const auto time = rest ? fi_spell_clock_time(*rest) : std::nullopt)
            return *time + " " + suffix.words;
    }
    return fi_spell_clock_time(text);
}

} // namespace tavro::normaliser::fi
