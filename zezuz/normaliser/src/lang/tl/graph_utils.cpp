/*
 * Spells numbers as Tagalog words. The string readers check the shape of their text first, turn it
 * into a value and hand that to tl_say_cardinal, which walks the groups of three digits from the
 * trillions down. The word tables are indexed by the numbers themselves, so the order of their
 * entries is part of the logic. A reader that refuses its text returns no value, not an empty
 * string.
 */
#include "lang/tl/graph_utils.h"

#include "lang/common/spoken_digits.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::tl {
namespace {

constexpr std::array<std::string_view, 20> unit_words{
    "wala",       "isa",         "dalawa",     "tatlo",       "apat",       "lima",        "anim",
    "pito",       "walo",        "siyam",      "sampu",       "labing-isa", "labindalawa", "labintatlo",
    "labing-apat", "labinlima",  "labing-anim", "labimpito",  "labingwalo", "labinsiyam"};
// Entries 0 and 1 keep the index equal to the tens digit; append_group takes 10 to 19 from
// unit_words instead.
constexpr std::array<std::string_view, 10> tens_words{
    "", "sampu", "dalawampu", "tatlumpu", "apatnapu", "limampu", "animnapu", "pitumpu", "walumpu", "siyamnapu"};
constexpr std::array<std::string_view, 10> hundreds_words{
    "",           "isang daan",  "dalawang daan", "tatlong daan", "apat na daan",
    "limang daan", "anim na daan", "pitong daan",  "walong daan",  "siyam na daan"};
// Entry k names 1000 to the power k, so five entries cover fifteen digits, the limit that
// longest_digit_string sets for the readers.
constexpr std::array<std::string_view, 5> scale_words{"", "libo", "milyon", "bilyon", "trilyon"};

constexpr std::size_t longest_digit_string = 15;
constexpr std::size_t most_groups_after_head = 4;

// Takes 1 to 999; the caller skips a group of 0. For 125 it writes "isang daan", then " at ", then
// "dalawampu't lima".
void append_group(std::string& out, unsigned group)
{
    out += hundreds_words[group / 100];
    const unsigned rest = group % 100;
    if (rest == 0)
        return;
    if (group >= 100)
        out += " at ";
    if (rest < 20) {
        out += unit_words[rest];
        return;
    }
    out += tens_words[rest / 10];
    if (rest % 10 != 0) {
        out += "'t ";
        out += unit_words[rest % 10];
    }
}

} // namespace

std::uint64_t tl_digits_value(std::string_view digits)
{
    std::uint64_t value = 0;
    // Neither characters nor length are checked here, so the readers below run all_ascii_digits
    // and their length limits first.
    for (const char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

std::string tl_say_cardinal(std::uint64_t value)
{
    std::string out;
    for (std::size_t k = scale_words.size(); k-- > 0;) {
        std::uint64_t power = 1;
        for (std::size_t i = 0; i < k; ++i)
            power *= 1000;
        const auto group = static_cast<unsigned>((value / power) % 1000);
        if (group == 0)
            continue;
        if (!out.empty())
            out += ' ';
        append_group(out, group);
        // The linker joins on to the last word of the group just written, so it must come before
        // the scale word: 4000 gives "apat na libo" and 12000 "labindalawang libo".
        if (k > 0) {
            tl_append_linker(out);
            out += ' ';
            out += scale_words[k];
        }
    }
    return out;
}

std::optional<std::string> tl_say_digit_string(std::string_view digits)
{
    if (digits.empty() || digits.size() > longest_digit_string || !all_ascii_digits(digits))
        return std::nullopt;
    if (digits == "0")
        return std::string(unit_words[0]);
    // Tested after "0" itself, so "0" is "wala" while "00" and "05" are refused.
    if (digits.front() == '0')
        return std::nullopt;
    return tl_say_cardinal(tl_digits_value(digits));
}

std::optional<std::string> tl_say_grouped_number(std::string_view text)
{
    const std::size_t first = text.find_first_of(",.");
    if (first == std::string_view::npos)
        return tl_say_digit_string(text);
    const std::string_view head = text.substr(0, first);
    if (head.empty() || head.size() > 3 || !all_ascii_digits(head) || head.front() == '0')
        return std::nullopt;
    std::uint64_t value = tl_digits_value(head);
    std::size_t groups = 0;
    // Here at stands on a separator and the three bytes after it must be digits. "1,234,567" takes
    // the value from 1 to 1234 to 1234567; "12,34" fails because its group has two digits.
    for (std::size_t at = first; at < text.size(); at += 4) {
        const std::string_view group = text.substr(at + 1, 3);
        if (group.size() != 3 || !all_ascii_digits(group) || ++groups > most_groups_after_head)
            return std::nullopt;
        if (at + 4 < text.size() && text[at + 4] != ',' && text[at + 4] != '.')
            return std::nullopt;
        value = value * 1000 + tl_digits_value(group);
    }
    if (head.size() + 3 * groups > longest_digit_string)
        return std::nullopt;
    return tl_say_cardinal(value);
}

std::optional<std::string> tl_say_digits(std::string_view digits) { return spoken_digits(digits, unit_words); }

bool tl_append_linker(std::string& words)
{
    if (words.empty())
        return false;
    const char last = words.back();
    const bool letter = (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z');
    if (!letter)
        return false;
    // A vowel takes "ng" ("isa", "isang"), a final n becomes "ng" ("milyon", "milyong"), and other
    // letters take a separate "na" ("apat na").
    switch (last) {
    case 'a': case 'e': case 'i': case 'o': case 'u':
    case 'A': case 'E': case 'I': case 'O': case 'U':
        words += "ng";
        break;
    case 'n': case 'N':
        words.back() = 'n';
        words += 'g';
        break;
    default:
        words += " na";
    }
    return true;
}

} // namespace tavro::normaliser::tl
