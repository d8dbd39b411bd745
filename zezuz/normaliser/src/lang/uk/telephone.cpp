// Telephone numbers: international digit by digit, in short digit groups,
// and in the Ukrainian national layout.

#include "lang/uk/number_words.h"
#include "lang/uk/readers.h"

#include <vector>

namespace tavro::normaliser::uk {
namespace {

// The point is not among these: the digit-by-digit reading accepts it separately, while the split
// into groups stops at it.
bool is_group_separator(char c)
{
    return c == ' ' || c == '-' || c == '(' || c == ')';
}

// One group that uk_cardinal_words refuses, such as "044" with its leading zero, drops the whole
// reading.
std::optional<std::string> group_words(std::span<const std::string_view> groups)
{
    std::string out;
    for (std::string_view group : groups) {
        const auto words = uk_cardinal_words(group);
        if (!words)
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        out += *words;
    }
    return out;
}

// The national layout: 1+3 or 3+2 first, then 3, 2 and 2 (or one group of
// four cut in two).
std::optional<std::vector<std::string_view>> national_groups(const std::vector<std::string_view>& groups)
{
    if (groups.size() != 4 && groups.size() != 5)
        return std::nullopt;
    const std::size_t first = groups[0].size();
    if (first != 1 && first != 3)
        return std::nullopt;
    if (groups[1].size() != (first == 1 ? 3U : 2U) || groups[2].size() != 3)
        return std::nullopt;
    // The pieces are views into the caller's text. "1 234 567 8910" passes as sizes 1, 3, 3 and 4
    // and gives 1, 234, 567, 89, 10, while "380 44 123 45 67" is kept as it stands.
    std::vector<std::string_view> out(groups.begin(), groups.begin() + 3);
    if (groups.size() == 5) {
        if (groups[3].size() != 2 || groups[4].size() != 2)
            return std::nullopt;
        out.push_back(groups[3]);
        out.push_back(groups[4]);
    } else {
        if (groups[3].size() != 4)
            return std::nullopt;
        out.push_back(groups[3].substr(0, 2));
        out.push_back(groups[3].substr(2));
    }
    return out;
}

// A group said as a number, each leading zero as "нуль" ("044" is
// "нуль сорок чотири").
std::optional<std::string> zero_led_words(std::string_view group)
{
    std::string out;
    // The last digit is kept even when it is 0, so uk_cardinal_words gets a non-empty group: "007"
    // gives two "нуль" and then the words of "7", "00" one "нуль" and then the words of "0".
    while (group.size() > 1 && group.front() == '0') {
        out += "нуль ";
        group.remove_prefix(1);
    }
    const auto words = uk_cardinal_words(group);
    if (!words)
        return std::nullopt;
    return out + *words;
}

// A number dialled within the country: a code from 0 of three digits, then
// 3, 2 and 2 ("044 123 45 67", "067 123-45-67").
std::optional<std::string> domestic_words(const std::vector<std::string_view>& groups)
{
    static constexpr std::size_t sizes[] = {3, 3, 2, 2};
    if (groups.size() != 4 || groups[0].front() != '0')
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].size() != sizes[i])
            return std::nullopt;
        // The code starts with 0, which uk_cardinal_words does not take in a longer number, so
        // group_words would not do here.
        const auto words = zero_led_words(groups[i]);
        if (!words)
            return std::nullopt;
        out += out.empty() ? "" : " ";
        out += *words;
    }
    return out;
}

} // namespace

// Adds each reading that fits, so one text may get several. "+380 44 123 45 67" has 12 digits and
// gets the digit names at 154, then the short groups at 114 and the national layout at 105, these
// two with the same words. Without a plus only the short groups and the domestic layout are tried.
void uk_telephone_readings(std::string_view text, WeightedTexts& out)
{
    const bool plus = text.starts_with('+');
    const std::string_view rest = plus ? text.substr(1) : text;
    if (plus && !rest.empty()) {
        std::string digits;
        bool ok = true;
        for (char c : rest) {
            if (c >= '0' && c <= '9')
                digits += c;
            else if (!is_group_separator(c) && c != '.')
                ok = false;
        }
        // A number ends in a digit: a full stop after it is the sentence's.
        ok = ok && rest.back() >= '0' && rest.back() <= '9';
        // Only the digits count towards the 7 to 15, not the separators between them.
        if (ok && digits.size() >= 7 && digits.size() <= uk_most_telephone_digits)
            out.push_back({"плюс " + uk_digit_names(digits), 154});
    }
    std::vector<std::string_view> groups;
    std::size_t start = 0;
    // Runs one step past the last character so that the final group is closed just as at a
    // separator: "12 34" closes groups at 2 and at 5.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] >= '0' && rest[i] <= '9')
            continue;
        // A foreign character, the point included, ends the group readings, but a digit-by-digit
        // reading added above stays in out.
        if (i < rest.size() && !is_group_separator(rest[i]))
            return;
        // Two separators in a row leave an empty group, as ") " does in "+380 (44) 123 45 67".
        // Empty groups are kept, and they rule out both the short-group reading and the national
        // layout.
        groups.push_back(rest.substr(start, i - start));
        start = i + 1;
    }
    const std::string prefix = plus ? "плюс " : "";
    bool short_groups = groups.size() >= 3 && groups.size() <= uk_most_telephone_groups;
    for (std::string_view group : groups)
        short_groups = short_groups && !group.empty() && group.size() <= 3;
    if (short_groups)
        if (const auto words = group_words(groups))
            out.push_back({prefix + *words, 114});
    if (!plus)
        if (auto words = domestic_words(groups))
            out.push_back({std::move(*words), 105});
    if (plus)
        if (const auto national = national_groups(groups))
            if (const auto words = group_words(*national))
                out.push_back({prefix + *words, 105});
}

} // namespace tavro::normaliser::uk
