/*
 * Turns a written telephone number into weighted Dutch readings. nl_telephone_readings first turns
 * away text by its characters alone, then tries four shapes in turn: area code in brackets, "+"
 * number, ten-digit national number in three groups, and two groups. Each shape that fits appends
 * its own readings, so one text can end with several. The group lengths given to nl_spell_digits
 * decide what fits: a group outside them yields nothing and drops that shape.
 */
#include "lang/nl/telephone.h"

#include "lang/nl/fields.h"
#include "lang/nl/numeric.h"
#include "lang/nl/tables.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::nl {
namespace {

constexpr double area_in_brackets = 0.96;
constexpr double international_digits = 0.9;
constexpr double international_groups = 0.95;
constexpr double two_groups = 0.98;
constexpr std::size_t national_digits = 10;

bool telephone_trigger(std::string_view text)
{
    // At least one separator, bracket or plus is required, so an unbroken run such as "0201234567"
    // gets no telephone reading.
    if (text.find_first_of(" (+-./") == std::string_view::npos)
        return false;
    for (char c : text)
        if (!is_ascii_digit(c) && std::string_view("+()- ./").find(c) == std::string_view::npos)
            return false;
    return true;
}

} // namespace

std::optional<std::string> nl_spell_digits(std::string_view text, std::size_t lo, std::size_t hi)
{
    if (text.size() < lo || text.size() > hi || !is_ascii_digits(text))
        return std::nullopt;
    return nl_digit_words(text);
}

std::vector<std::string> nl_telephone_group_readings(std::span<const std::string_view> groups)
{
    // The list starts with one empty string, because each group multiplies what is already there.
    // "800" then "1234" gives two results, one with the digits of 800 and one with "achthonderd".
    // A group without a reading, such as one of five digits, leaves the list empty, and it stays
    // empty for the groups after it.
    std::vector<std::string> running{std::string()};
    for (std::string_view group : groups) {
        std::vector<std::string> readings;
        if (auto digits = nl_spell_digits(group, 1, 4))
            readings.push_back(std::move(*digits));
        if (group == "800")
            readings.emplace_back("achthonderd");
        std::vector<std::string> next;
        for (const std::string& e : running)
            for (const std::string& x : readings)
                next.push_back(e.empty() ? x : e + " " + x);
        running = std::move(next);
    }
    return running;
}

Readings nl_telephone_readings(std::string_view text)
{
    Readings out;
    if (!telephone_trigger(text))
        return out;
    if (text.starts_with('(')) {
        const std::size_t close = text.find(')');
        if (close != std::string_view::npos) {
            const auto area = nl_spell_digits(text.substr(1, close - 1), 2, 4);
            std::string_view rest = text.substr(close + 1);
            // One separator after the bracket is dropped, so "(020) 123 4567" leaves "123 4567" to
            // be split into groups.
            if (!rest.empty() && std::string_view(" -./").find(rest[0]) != std::string_view::npos)
                rest.remove_prefix(1);
            const std::vector<std::string_view> groups = nl_split_word_parts(rest);
            if (area && groups.size() >= 2 && groups.size() <= 4)
                for (const std::string& g : nl_telephone_group_readings(groups))
                    out.push_back({*area + " " + g, area_in_brackets});
        }
    }
    // A full stop after the digits ends the sentence, not the number.
    if (text.starts_with('+') && !text.ends_with('.')) {
        const std::string_view number = text.substr(1);
        std::string digits;
        bool readable = true;
        for (char c : number) {
            if (is_ascii_digit(c))
                digits += c;
            else if (std::string_view(" ()-.").find(c) == std::string_view::npos)
                readable = false;
        }
        // The whole number is spoken as one run of digits, whatever its grouping. "+31 20 123
        // 4567" has 11 digits and passes; its four groups then also give the grouped reading
        // below, with "31" as the country group.
        if (readable && digits.size() >= 7 && digits.size() <= 15)
            out.push_back({"plus " + nl_digit_words(digits), international_digits});
        const std::vector<std::string_view> groups = nl_split_word_parts(number);
        if (groups.size() >= 3 && groups.size() <= 6)
            if (const auto country = nl_spell_digits(groups[0], 1, 3))
                for (const std::string& g : nl_telephone_group_readings(std::span(groups).subspan(1)))
                    out.push_back({"plus " + *country + " " + g, international_groups});
    }
    // A number grouped by thousands ("12.345", "10 000") is no telephone
    // number: read as one, every price and count of five or six digits
    // would be spoken digit by digit.
    const std::vector<std::string_view> groups = nl_split_word_parts(text);
    // A national number, ten digits led by 0, in three groups ("020 123 4567",
    // "06 1234 5678", "0318-123 456"): its last group is no number nor year.
    if (groups.size() == 3 && text.starts_with('0') &&
        groups[0].size() + groups[1].size() + groups[2].size() == national_digits) {
        // Ten digits in all is not enough: each group must also have two to four. "06 12345 678"
        // adds up to ten but fails on its middle group.
        const auto a = nl_spell_digits(groups[0], 2, 4);
        const auto b = nl_spell_digits(groups[1], 2, 4);
        const auto c = nl_spell_digits(groups[2], 2, 4);
        if (a && b && c)
            out.push_back({*a + " " + *b + " " + *c, two_groups});
    }
    if (groups.size() == 2 && nl_numeric_readings(text).empty()) {
        const auto a = nl_spell_digits(groups[0], 2, 4);
        // The second group needs at least three digits, so "020-1234567" can be read and "12-34"
        // cannot.
        const auto b = nl_spell_digits(groups[1], 3, 8);
        if (a && b)
            out.push_back({*a + " " + *b, two_groups});
    }
    return out;
}

} // namespace tavro::normaliser::nl
