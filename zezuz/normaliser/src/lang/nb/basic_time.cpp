/*
 * Reads clock times by cutting the text at ":" or ".", spelling hour, minute and second apart and
 * joining them with spaces. nb_clock_readings handles the bare time; nb_time_readings applies it
 * to the full text, then to what remains after a spoken prefix or a suffix from the table is
 * removed. An hour without minutes is accepted only beside such a prefix or suffix, so "14" alone
 * gives nothing.
 */
#include "lang/nb/basic.h"

#include "lang/common/one_space.h"
#include "lang/nb/number.h"
#include "lang/nb/tables.h"
#include "lang/nb/text_parts.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::nb {
namespace {

// Every one is spoken "klokken".
constexpr std::array<std::string_view, 5> time_prefixes{"kl. ", "Kl. ", "kl ", "Kl ", "klokken "};

bool is_clock_separator(char c)
{
    return c == ':' || c == '.';
}

std::size_t find_clock_separator(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i)
        if (is_clock_separator(text[i]))
            return i;
    return std::string_view::npos;
}

bool minute_shape(std::string_view part)
{
    return part.size() == 2 && part[0] >= '0' && part[0] <= '5' && is_ascii_digit(part[1]);
}

// Clock readings, then the bare hour.
Texts clock_or_hour(std::string_view text)
{
    Texts out = nb_clock_readings(text);
    if (auto hour = nb_hour_words(text))
        out.push_back(std::move(*hour));
    return out;
}

} // namespace

std::optional<std::string> nb_hour_words(std::string_view text)
{
    // Accepts 0 to 23 in one or two digits. The words come from the value and not the text, so
    // "08" and "8" sound alike.
    if (text.empty() || text.size() > 2 || !is_ascii_digits(text))
        return std::nullopt;
    const unsigned value = text.size() == 1 ? static_cast<unsigned>(text[0] - '0')
                                            : static_cast<unsigned>((text[0] - '0') * 10 + (text[1] - '0'));
    if (value >= 24)
        return std::nullopt;
    return nb_spell_cardinal(nb_decimal_text(value));
}

std::optional<std::string> nb_minute_words(std::string_view text, bool zero_is_empty)
{
    if (text.size() != 2 || !is_ascii_digits(text))
        return std::nullopt;
    const unsigned value = static_cast<unsigned>((text[0] - '0') * 10 + (text[1] - '0'));
    if (value >= 60)
        return std::nullopt;
    // An empty string means a full hour with nothing to say, whereas nullopt means the minutes
    // cannot be read; callers must keep the two apart.
    if (value == 0 && zero_is_empty)
        return std::string();
    if (value >= 10)
        return nb_spell_cardinal(text);
    return "null " + nb_unit_word(value);
}

Texts nb_clock_readings(std::string_view text)
{
    const std::size_t first = find_clock_separator(text, 0);
    if (first == std::string_view::npos)
        return {};
    const std::string_view hours = text.substr(0, first);
    const std::size_t second = find_clock_separator(text, first + 1);
    std::string_view minutes;
    std::optional<std::string_view> seconds;
    // A second separator brings seconds and a third rejects the text. The two need not be the same
    // character, so "14.30:05" is accepted.
    if (second != std::string_view::npos) {
        minutes = text.substr(first + 1, second - first - 1);
        if (find_clock_separator(text, second + 1) != std::string_view::npos)
            return {};
        seconds = text.substr(second + 1);
    } else {
        minutes = text.substr(first + 1);
    }
    if (!minute_shape(minutes) || (seconds && !minute_shape(*seconds)))
        return {};
    const auto hour_words = nb_hour_words(hours);
    const auto minute_words = nb_minute_words(minutes, true);
    if (!hour_words || !minute_words)
        return {};
    if (seconds) {
        const auto second_words = nb_minute_words(*seconds, false);
        if (!second_words)
            return {};
        Texts out{*hour_words + " " + *minute_words + " " + *second_words};
        // With seconds present, zero minutes can also be spoken out, as in "14:00:05".
        if (minutes == "00")
            out.push_back(*hour_words + " null null " + *second_words);
        return out;
    }
    // "14:00" is spoken as the hour alone.
    if (minute_words->empty())
        return {*hour_words};
    return {*hour_words + " " + *minute_words};
}

Texts nb_time_readings(std::string_view text)
{
    Texts out = nb_clock_readings(text);
    // Every prefix starts with "k" or "K".
    const bool may_have_prefix = !text.empty() && (text[0] == 'k' || text[0] == 'K');
    // At most one prefix matches, as none of them begins another: "kl. 8" differs from "kl " at
    // the third byte.
    for (const std::string_view prefix : time_prefixes)
        if (may_have_prefix && text.starts_with(prefix))
            for (const std::string& reading : clock_or_hour(text.substr(prefix.size())))
                out.push_back("klokken " + reading);
    // The first column is the written ending and the second its spoken form. Prefix and suffix are
    // each removed from the full text, so neither loop strips both.
    for (const TsvRow& suffix : nb_time_suffixes().rows)
        if (text.ends_with(suffix[0]))
            for (const std::string& reading :
                 clock_or_hour(drop_one_trailing_space(text.substr(0, text.size() - suffix[0].size()))))
                out.push_back(reading + " " + suffix[1]);
    return out;
}

} // namespace tavro::normaliser::nb
