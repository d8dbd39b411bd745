// Telephone numbers: "+7 (495) 123-45-67", "8 (800) 555-35-35",
// "8-800-555-35-35", "(495) 123-45-67" and mobile numbers written solid
// ("89161234567"), spoken group by group.

#include "lang/ru/chars.h"
#include "lang/ru/classes.h"
#include "lang/ru/number.h"
#include "lang/ru/unsigned_number.h"
#include "text/ascii_chars.h"

#include <vector>

namespace tavro::normaliser::ru {
namespace {

constexpr std::int64_t telephone_weight = 1100000;
// Below a plain number of the same digits (950,000 and up).
constexpr std::int64_t solid_mobile_weight = 900000;

// The groups are views into the text that was read, so a reading must not outlive it. With
// country_code set, the first group is the code without its plus sign.
struct TelephoneReading {
    std::vector<std::string_view> groups;
    bool country_code = false;
};

// Each gap between groups is tested by itself, so one number may mix separators, as in "123-45
// 67".
bool is_separator(char c)
{
    return c == ' ' || c == '-' || c == '.';
}

// Counts the digits at the start of text, zero when there are none; callers use the count both as
// a length and as the offset of the next character.
std::size_t digit_run(std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && is_ascii_digit(static_cast<unsigned char>(text[n])))
        ++n;
    return n;
}

// "(" two to four digits ")" and a space: the digits and what follows.
std::optional<std::pair<std::string_view, std::string_view>> area_in_parens(std::string_view text)
{
    if (!text.starts_with('('))
        return std::nullopt;
    const std::size_t digits = digit_run(text.substr(1));
    // The 3 added to the digit count stands for both parentheses and the space, and the size test
    // must precede the two index reads. In "(495) 123-45-67" there are 3 digits, so ")" is at 4,
    // the space at 5 and the rest starts at 6.
    if (digits < 2 || digits > 4 || text.size() < digits + 3 || text[1 + digits] != ')' || text[2 + digits] != ' ')
        return std::nullopt;
    return std::make_pair(text.substr(1, digits), text.substr(3 + digits));
}

// Two to four groups of two to four digits, one separator between each.
bool rest_groups(std::string_view text, std::vector<std::string_view>& groups)
{
    // Groups found before a failure stay in the vector, so callers must drop the whole reading
    // when this returns false. The separate count is needed because the vector may already hold a
    // country code and an area code.
    std::size_t count = 0;
    for (std::size_t at = 0;;) {
        const std::size_t digits = digit_run(text.substr(at));
        if (digits < 2 || digits > 4)
            return false;
        groups.push_back(text.substr(at, digits));
        ++count;
        at += digits;
        if (at == text.size())
            return count >= 2 && count <= 4;
        // A separator with nothing after it is refused here, so "123-45-" does not pass as two
        // groups.
        if (!is_separator(text[at]) || at + 1 == text.size())
            return false;
        ++at;
    }
}

// An area code in parentheses and the groups after it.
bool area_and_rest(std::string_view text, std::vector<std::string_view>& groups)
{
    const auto area = area_in_parens(text);
    if (!area)
        return false;
    groups.push_back(area->first);
    return rest_groups(area->second, groups);
}

// "89161234567", "+79161234567": a mobile number written solid, eleven
// digits led by 8 or 7 and then 9, read as "8 916 123 45 67".
std::optional<TelephoneReading> solid_mobile(std::string_view text)
{
    TelephoneReading r;
    r.country_code = text.starts_with('+');
    const std::string_view digits = r.country_code ? text.substr(1) : text;
    // The length test comes first because the later tests index the first two digits. After a plus
    // only 7 may lead: "+79161234567" is read, "+89161234567" is not.
    if (digits.size() != 11 || !all_ascii_digits(digits) || digits[1] != '9' ||
        (digits[0] != '8' && digits[0] != '7') || (r.country_code && digits[0] != '7'))
        return std::nullopt;
    for (const auto& [at, length] : {std::pair{0, 1}, {1, 3}, {4, 3}, {7, 2}, {9, 2}})
        r.groups.push_back(digits.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length)));
    return r;
}

// The solid form is tried first because the branches below want a separator after the leading
// digits. After that the first character chooses the layout: a plus, a digit, or an opening
// parenthesis. Empty text reaches the last return and fails there.
std::optional<TelephoneReading> read_telephone(std::string_view text)
{
    if (auto solid = solid_mobile(text))
        return solid;
    TelephoneReading r;
    if (text.starts_with('+')) {
        const std::size_t code = digit_run(text.substr(1));
        // A code has one to three digits and may not begin with 0. In "+7 (495) 123-45-67" the
        // code length is 1, the separator is at 2 and the area starts at 3. The size test makes
        // sure something follows the separator.
        if (code < 1 || code > 3 || text[1] == '0' || text.size() <= code + 2 || !is_separator(text[1 + code]))
            return std::nullopt;
        r.country_code = true;
        r.groups.push_back(text.substr(1, code));
        const std::string_view after = text.substr(code + 2);
        std::string_view rest;
        if (const auto area = area_in_parens(after)) {
            r.groups.push_back(area->first);
            rest = area->second;
        } else {
            // Without parentheses the area code needs its own separator: "+7 495 123-45-67" gives
            // the area "495" and the rest "123-45-67".
            const std::size_t area_digits = digit_run(after);
            if (area_digits < 2 || area_digits > 4 || after.size() <= area_digits || !is_separator(after[area_digits]))
                return std::nullopt;
            r.groups.push_back(after.substr(0, area_digits));
            rest = after.substr(area_digits + 1);
        }
        if (!rest_groups(rest, r.groups))
            return std::nullopt;
        return r;
    }
    if (!text.empty() && is_ascii_digit(static_cast<unsigned char>(text[0]))) {
        // Without a plus exactly one digit may lead, and it may be any digit, not just 8. The
        // minimum of three characters is what allows text[2] to be read below.
        if (digit_run(text) != 1 || text.size() < 3 || !is_separator(text[1]))
            return std::nullopt;
        r.groups.push_back(text.substr(0, 1));
        if (text[2] == '(')
            return area_and_rest(text.substr(2), r.groups) ? std::optional(r) : std::nullopt;
        // Without parentheses just the layout of "8-800-555-35-35" is taken: 15 characters with
        // groups at 2, 6, 10 and 13. The first hyphen is checked here, so the loop checks only
        // those before the later groups.
        if (text[1] != '-' || text.size() != 15)
            return std::nullopt;
        for (const auto& [at, length] : {std::pair{2, 3}, {6, 3}, {10, 2}, {13, 2}}) {
            const std::string_view group = text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
            if (!all_ascii_digits(group) || (at > 2 && text[static_cast<std::size_t>(at) - 1] != '-'))
                return std::nullopt;
            r.groups.push_back(group);
        }
        return r;
    }
    return area_and_rest(text, r.groups) ? std::optional(r) : std::nullopt;
}

// The parsed number is dereferenced unchecked, so the argument must be a short run of digits.
// Callers have split off leading zeros by then.
std::string cardinal_of(std::string_view digits)
{
    return ru_cardinal_words(*ru_unsigned_number(digits), false, false);
}

// A number loses its leading zeros, so they are spoken one by one before the remainder: "045" is
// "ноль" and then 45, "007" is "ноль ноль" and then 7.
std::optional<std::string> group_words(std::string_view group)
{
    if (group.empty() || group.size() > 4 || !all_ascii_digits(group))
        return std::nullopt;
    switch (group.size()) {
    case 1:
        return cardinal_of(group);
    case 2:
        if (group == "00")
            return "ноль ноль";
        if (group[0] == '0')
            return "ноль " + cardinal_of(group.substr(1));
        return cardinal_of(group);
    case 3:
        if (group == "000")
            return "ноль ноль ноль";
        if (group.starts_with("00"))
            return "ноль ноль " + cardinal_of(group.substr(2));
        if (group[0] == '0')
            return "ноль " + cardinal_of(group.substr(1));
        return cardinal_of(group);
    default:
        // Four digits are read as two pairs, so "1205" becomes "двенадцать ноль пять". Both halves
        // are two digits long and always have words, which is why the results are dereferenced
        // directly.
        return *group_words(group.substr(0, 2)) + ' ' + *group_words(group.substr(2));
    }
}

} // namespace

void ru_telephone_readings(std::string_view span, std::size_t end, ReadingSink& sink)
{
    const auto reading = read_telephone(span);
    if (!reading)
        return;
    const bool solid = span.find_first_not_of("+0123456789") == std::string_view::npos;
    sink.emit(end, solid ? solid_mobile_weight : telephone_weight, 0, [&] {
        std::string spoken;
        for (std::size_t i = 0; i < reading->groups.size(); ++i) {
            if (i > 0)
                spoken += ' ';
            // Only the first group can be a country code, and it gets "плюс" in front. Every group
            // from read_telephone has one to four digits, so group_words has a value for each.
            spoken += i == 0 && reading->country_code ? "плюс " + cardinal_of(reading->groups[0]) : *group_words(reading->groups[i]);
        }
        return "telephone { number_part: \"" + spoken + "\" }";
    });
}

} // namespace tavro::normaliser::ru
