/*
 * Takes the separators out of grouped numbers and leaves all other characters as they were. Both
 * joining functions pass once from left to right: they find a digit, decide whether a number may
 * begin there, measure it with grouped_end, then write the untouched text since the last change
 * followed by the number without its separators. The output is created only at the first change,
 * so none means the caller's text stands. After a change, copied and i move past the number
 * together, so no text is written twice or dropped.
 */
#include "lang/common/digit_groups.h"

#include "lang/common/char_scan.h"
#include "text/unicode_classes.h"

namespace tavro::normaliser {
namespace {

// The most digits the first group may have, but the exact size of every later one.
constexpr std::size_t group_size = 3;

bool is_plain_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool is_separator(std::u32string_view separators, char32_t c)
{
    return separators.find(c) != std::u32string_view::npos;
}

// The end of the grouped number starting at start, or start when there is
// none there.
std::size_t grouped_end(std::span<const char32_t> chars, std::size_t start, std::u32string_view separators)
{
    std::size_t at = start;
    while (at < chars.size() && is_plain_digit(chars[at]))
        ++at;
    // Four digits or more cannot open a grouped number, so "2024.500" is left alone, and the zero
    // rule keeps "0.125" a decimal.
    if (at == start || at - start > group_size || chars[start] == U'0')
        return start;
    std::size_t groups = 0;
    while (at < chars.size() && is_separator(separators, chars[at])) {
        std::size_t digits = 0;
        while (at + 1 + digits < chars.size() && is_plain_digit(chars[at + 1 + digits]))
            ++digits;
        // A separator with no digit after it is punctuation once a group has been read: "1.200."
        // ends before its last dot. A group of another size refuses the whole number, so
        // "1.200.50" gives start.
        if (digits != group_size)
            return digits == 0 && groups > 0 ? at : start;
        at += 1 + group_size;
        ++groups;
    }
    if (groups == 3 && ip_address_shape(chars.subspan(start, at - start)))
        return start;
    return groups > 0 ? at : start;
}

} // namespace

// Four parts of at most 255, none after the first led by a zero: an IPv4
// address ("192.168.100.200"), not billions.
bool ip_address_shape(std::span<const char32_t> run)
{
    constexpr unsigned largest_part = 255;
    std::size_t parts = 0;
    std::size_t digits = 0;
    unsigned part = 0;
    // Runs one step past the end so that the last part meets the same checks as a part closed by a
    // dot.
    for (std::size_t i = 0; i <= run.size(); ++i) {
        if (i < run.size() && is_plain_digit(run[i])) {
            if (digits == 0 && parts > 0 && run[i] == U'0')
                return false;
            // A long run of digits may wrap part round, but digits > 3 then refuses it whatever
            // its value.
            part = part * 10 + static_cast<unsigned>(run[i] - U'0');
            ++digits;
            continue;
        }
        if (digits == 0 || digits > 3 || part > largest_part || (i < run.size() && run[i] != U'.'))
            return false;
        ++parts;
        digits = 0;
        part = 0;
    }
    return parts == 4;
}

bool letter_of_spaced_script(char32_t c)
{
    // The Chinese, Japanese and Korean blocks start here.
    constexpr char32_t first_spaceless_letter = 0x2E80;
    return c < first_spaceless_letter && is_alphabetic(c);
}

std::optional<CodePoints> join_digit_groups(std::span<const char32_t> chars, std::u32string_view separators)
{
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t i = next_ascii_digit(chars, 0); i < chars.size(); i = next_ascii_digit(chars, i + 1)) {
        // A number starts after no digit, word or decimal mark of another;
        // digits after a plus sign dial a country ("+7 916 555-12-34").
        if (i > 0) {
            const char32_t before = chars[i - 1];
            if (before == U'+') {
                while (i + 1 < chars.size() && is_plain_digit(chars[i + 1]))
                    ++i;
                continue;
            }
            // With "." as separator, "3.1.200" fails at the 3. Without this test the scan would
            // start again at the 1 and give "3.1200".
            const bool mark_after_digit =
                (before == U'.' || before == U',' || is_separator(separators, before)) && i > 1 && is_plain_digit(chars[i - 2]);
            if (is_plain_digit(before) || letter_of_spaced_script(before) || mark_after_digit)
                continue;
        }
        const std::size_t end = grouped_end(chars, i, separators);
        if (end == i) {
            while (i + 1 < chars.size() && is_plain_digit(chars[i + 1]))
                ++i;
            continue;
        }
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(i));
        for (std::size_t k = i; k < end; ++k)
            if (is_plain_digit(chars[k]))
                out->push_back(chars[k]);
        // A closing mark after the number lies at end, so it is copied with the text that follows.
        copied = end;
        i = end - 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

std::optional<CodePoints> join_digit_groups_of_ranges(std::span<const char32_t> chars, std::u32string_view separators)
{
    // Called only at a digit, so the result is always past start and setting i to one less never
    // moves the scan back.
    const auto number_end = [&](std::size_t start) {
        const std::size_t grouped = grouped_end(chars, start, separators);
        if (grouped > start)
            return grouped;
        std::size_t end = start;
        while (end < chars.size() && is_plain_digit(chars[end]))
            ++end;
        return end;
    };
    // Refuses a second number that goes on, as in "1.200-1.500,5" or "1-2-3", but accepts a
    // sentence's full stop with no digit after it.
    const auto ends_number = [&](std::size_t end) {
        return end >= chars.size() ||
               !(is_plain_digit(chars[end]) || ((chars[end] == U'.' || chars[end] == U',' || chars[end] == U'-' ||
                                                 is_separator(separators, chars[end])) &&
                                                end + 1 < chars.size() && is_plain_digit(chars[end + 1])));
    };
    // A range runs from the smaller number to the larger ("1.200-3" is no range).
    const auto smaller = [&](std::size_t a, std::size_t a_end, std::size_t b, std::size_t b_end) {
        // Compared as strings of digits, so no length can overflow: "900" is shorter than "1200"
        // and thus smaller. Equal ends are refused.
        std::u32string left, right;
        for (std::size_t k = a; k < a_end; ++k)
            if (is_plain_digit(chars[k]))
                left.push_back(chars[k]);
        for (std::size_t k = b; k < b_end; ++k)
            if (is_plain_digit(chars[k]))
                right.push_back(chars[k]);
        return left.size() < right.size() || (left.size() == right.size() && left < right);
    };
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    // Writes through out, which must already hold a value.
    const auto put_digits = [&](std::size_t start, std::size_t end) {
        for (std::size_t k = start; k < end; ++k)
            if (is_plain_digit(chars[k]))
                out->push_back(chars[k]);
    };
    for (std::size_t i = next_ascii_digit(chars, 0); i < chars.size(); i = next_ascii_digit(chars, i + 1)) {
        // Stricter than join_digit_groups: a mark bars a start even with no digit before it, as
        // does a letter of any script.
        if (i > 0 && (is_plain_digit(chars[i - 1]) || std::u32string_view(U".,:/-").find(chars[i - 1]) != std::u32string_view::npos ||
                      is_separator(separators, chars[i - 1]) || is_alphabetic(chars[i - 1])))
            continue;
        const std::size_t first = number_end(i);
        const bool dash = first + 1 < chars.size() && (chars[first] == U'-' || chars[first] == U'\u2013') &&
                          is_plain_digit(chars[first + 1]);
        if (!dash) {
            i = first - 1;
            continue;
        }
        const std::size_t second = number_end(first + 1);
        // A range of two plain runs, such as "10-20", has nothing to remove.
        const bool grouped =
            grouped_end(chars, i, separators) > i || grouped_end(chars, first + 1, separators) > first + 1;
        if (!grouped || !ends_number(second) || !smaller(i, first, first + 1, second)) {
            i = second - 1;
            continue;
        }
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(i));
        put_digits(i, first);
        // The dash stays as written: "900-1.200" becomes "900-1200".
        out->push_back(chars[first]);
        put_digits(first + 1, second);
        copied = second;
        i = second - 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace tavro::normaliser
