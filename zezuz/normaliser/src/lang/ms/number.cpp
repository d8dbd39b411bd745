/*
 * Turns digit texts into Malay number words and takes signs off the front of a text.
 * ms_spell_number does the spelling: it cuts the value into groups of three digits and walks them
 * down the scale words. The grouped, day, hour and clock spellers check the shape and range of
 * their text first and then hand bare digits to it, while month names come from a table. A text
 * that does not fit gives nullopt. An empty string is a success while the thread proposes, so
 * callers must test the optional and not the words.
 */
#include "lang/ms/number.h"

#include "lang/common/append_word.h"
#include "lang/common/reading_sink.h"
#include "lang/common/spoken_digits.h"
#include "lang/ms/tables.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tavro::normaliser::ms {
namespace {

constexpr std::array<std::string_view, 10> unit_words{"kosong", "satu", "dua",   "tiga",  "empat",
                                                       "lima",   "enam", "tujuh", "lapan", "sembilan"};
// The largest scale is trilion with a group of up to 999, which makes 15 digits. A sixteenth digit
// would be lost silently in the % 1000 of ms_spell_number.
constexpr std::size_t longest_number = 15;

struct Scale {
    std::uint64_t value;
    std::string_view word;
};
// Largest first, since the words are appended in this order. The last entry has no word and
// carries the lowest three digits.
constexpr std::array<Scale, 5> scales{{{1'000'000'000'000, "trilion"},
                                       {1'000'000'000, "bilion"},
                                       {1'000'000, "juta"},
                                       {1'000, "ribu"},
                                       {1, ""}}};

// Takes 0 to 999 and appends nothing for 0. 215 gives "dua", "ratus" and then, from the rest 15,
// "lima", "belas".
void add_below_thousand(std::string& out, unsigned group)
{
    const unsigned hundreds = group / 100;
    if (hundreds == 1) {
        append_word(out, "seratus");
    } else if (hundreds > 1) {
        append_word(out, unit_words[hundreds]);
        append_word(out, "ratus");
    }
    const unsigned rest = group % 100;
    if (rest == 0)
        return;
    if (rest < 10) {
        append_word(out, unit_words[rest]);
    } else if (rest == 10) {
        append_word(out, "sepuluh");
    } else if (rest == 11) {
        append_word(out, "sebelas");
    } else if (rest < 20) {
        append_word(out, unit_words[rest - 10]);
        append_word(out, "belas");
    } else {
        append_word(out, unit_words[rest / 10]);
        append_word(out, "puluh");
        if (rest % 10 != 0)
            append_word(out, unit_words[rest % 10]);
    }
}

bool is_group_separator(char c)
{
    return c == ' ' || c == ',' || c == '.';
}

// The value of a short number (at most three characters, one leading zero
// dropped), and the text it was read from.
struct ShortNumber {
    unsigned value;
    std::string_view digits;
};

// The length is checked before the zero is dropped, and at most one zero goes: "07" becomes "7"
// and "00" becomes "0", but "007" keeps the digits "07", which ms_spell_number then refuses.
std::optional<ShortNumber> read_short_number(std::string_view text)
{
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    if (text.size() >= 2 && text.front() == '0')
        text.remove_prefix(1);
    if (!is_ascii_digits(text))
        return std::nullopt;
    unsigned value = 0;
    for (char c : text)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return ShortNumber{value, text};
}

} // namespace

bool ms_proposing()
{
    return reading_mode().propose_only;
}

std::optional<std::string> ms_spell_number(std::string_view digits)
{
    if (digits.empty() || digits.size() > longest_number || !is_ascii_digits(digits))
        return std::nullopt;
    if (digits.size() >= 2 && digits.front() == '0')
        return std::nullopt;
    // Comes after the checks, so that proposing accepts the same texts as rendering.
    if (ms_proposing())
        return std::string();
    if (digits == "0")
        return std::string(unit_words[0]);
    std::uint64_t value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    std::string out;
    for (const Scale& scale : scales) {
        // 1234567 gives the groups 0, 0, 1, 234 and 567, largest scale first.
        const auto group = static_cast<unsigned>((value / scale.value) % 1000);
        if (group == 0)
            continue;
        // Only one thousand has a fused word; 1000000 is still "satu juta".
        if (scale.value == 1000 && group == 1) {
            append_word(out, "seribu");
            continue;
        }
        add_below_thousand(out, group);
        if (!scale.word.empty())
            append_word(out, scale.word);
    }
    return out;
}

std::optional<std::string> ms_spell_grouped_number(std::string_view text)
{
    if (auto plain = ms_spell_number(text))
        return plain;
    std::size_t head = 0;
    while (head < text.size() && !is_group_separator(text[head]))
        ++head;
    // A head that starts with 0 is refused, so "0.123" is no grouped number.
    if (head == 0 || head > 3 || head == text.size() || text.front() == '0' || !is_ascii_digits(text.substr(0, head)))
        return std::nullopt;
    std::string digits(text.substr(0, head));
    std::size_t groups = 0;
    std::size_t at = head;
    // "12.345.678" has the head "12" and then steps from mark to mark, four characters at a time,
    // to collect "12345678". The marks need not be alike, so "1.234,567" passes too.
    while (at < text.size()) {
        const std::string_view group = text.substr(at + 1, 3);
        if (group.size() != 3 || !is_ascii_digits(group))
            return std::nullopt;
        // A fourth digit after a mark, as in "1.2345", ends the attempt.
        if (at + 4 < text.size() && !is_group_separator(text[at + 4]))
            return std::nullopt;
        digits += group;
        ++groups;
        at += 4;
    }
    if (groups > 4)
        return std::nullopt;
    return ms_spell_number(digits);
}

std::optional<std::string> ms_spell_digits(std::string_view digits)
{
    if (!is_ascii_digits(digits))
        return std::nullopt;
    if (ms_proposing())
        return std::string();
    return spoken_digits(digits, unit_words);
}

std::optional<std::string> ms_spell_day(std::string_view text)
{
    const auto day = read_short_number(text);
    if (!day || day->value < 1 || day->value > 31)
        return std::nullopt;
    return ms_spell_number(day->digits);
}

std::optional<std::string> ms_spell_hour(std::string_view text)
{
    const auto hour = read_short_number(text);
    if (!hour || hour->value > 24)
        return std::nullopt;
    return ms_spell_number(hour->digits);
}

std::optional<std::string> ms_month_name(std::string_view text)
{
    const auto month = read_short_number(text);
    if (!month || month->value < 1 || month->value > 12)
        return std::nullopt;
    // The lookup uses the digits after the zero is dropped, so "05" is looked up as "5".
    const auto name = ms_month_numbers().find(month->digits);
    if (!name)
        return std::nullopt;
    return std::string(*name);
}

std::optional<ClockTime> ms_spell_clock_time(std::string_view text, bool full_stop_allowed)
{
    // A colon wins over a full stop wherever both occur.
    std::size_t mark = text.find(':');
    if (mark == std::string_view::npos && full_stop_allowed)
        mark = text.find('.');
    if (mark == std::string_view::npos)
        return std::nullopt;
    auto hours = ms_spell_hour(text.substr(0, mark));
    const std::string_view minutes = text.substr(mark + 1);
    if (!hours || minutes.size() != 2 || !is_ascii_digits(minutes))
        return std::nullopt;
    if (minutes == "00")
        return ClockTime{std::move(*hours), std::nullopt};
    const std::string_view value = minutes.front() == '0' ? minutes.substr(1) : minutes;
    // Both texts have two digits here, so comparing them as text gives the numeric order.
    if (minutes > "59")
        return std::nullopt;
    auto words = ms_spell_number(value);
    if (!words)
        return std::nullopt;
    return ClockTime{std::move(*hours), std::move(*words)};
}

SignSplit ms_split_sign(std::string_view text)
{
    const auto skip_space = [](std::string_view rest) { return rest.starts_with(' ') ? rest.substr(1) : rest; };
    if (text.starts_with('-'))
        return {text.substr(1), "true"};
    // The sign is three bytes long in UTF-8, and U+00B1 below is two; the cuts must match these
    // widths.
    if (text.starts_with("\u2212"))
        return {text.substr(3), "true"};
    if (text.starts_with('+'))
        return {text.substr(1), "tambah"};
    if (text.starts_with('~'))
        return {skip_space(text.substr(1)), "sekitar"};
    if (text.starts_with("\u00B1"))
        return {skip_space(text.substr(2)), "lebih kurang"};
    return {text, std::nullopt};
}

std::string ms_negative_field(std::optional<std::string_view> marker)
{
    if (!marker)
        return {};
    return "negative: \"" + std::string(*marker) + "\" ";
}

} // namespace tavro::normaliser::ms
