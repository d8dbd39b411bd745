#include "lang/common/section_numbers.h"

#include "lang/common/span_white.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser {
namespace {

using Chars = std::span<const char32_t>;

// Longer groups are years, amounts or codes, not a version's or a section's.
constexpr std::size_t longest_group = 4;

struct Group {
    std::size_t start;
    std::size_t end;
};

char32_t lower(char32_t c) { return lowercase_of(c).value_or(c); }

bool blank(char32_t c) { return c == U' ' || c == U'\u00A0'; }

bool starts_with_lower(Chars chars, std::size_t start, std::size_t end, std::u32string_view stem)
{
    if (end - start < stem.size())
        return false;
    for (std::size_t i = 0; i < stem.size(); ++i)
        if (lower(chars[start + i]) != stem[i])
            return false;
    return true;
}

bool in_list(Chars chars, std::size_t start, std::size_t end, std::span<const std::u32string_view> list)
{
    for (const std::u32string_view word : list)
        if (word.size() == end - start && starts_with_lower(chars, start, end, word))
            return true;
    return false;
}

bool begins_with_any(Chars chars, std::size_t start, std::size_t end, std::span<const std::u32string_view> stems)
{
    for (const std::u32string_view stem : stems)
        if (starts_with_lower(chars, start, end, stem))
            return true;
    return false;
}

// The groups of digits apart by single dots from pos, two or more; none
// where a group is empty or too long.
std::vector<Group> dotted_groups(Chars chars, std::size_t pos)
{
    std::vector<Group> groups;
    for (std::size_t p = pos;;) {
        std::size_t e = p;
        while (e < chars.size() && is_ascii_digit(chars[e]))
            ++e;
        if (e == p || e - p > longest_group)
            return {};
        groups.push_back({p, e});
        if (e + 1 >= chars.size() || chars[e] != U'.' || !is_ascii_digit(chars[e + 1]))
            break;
        p = e + 1;
    }
    if (groups.size() < 2)
        return {};
    return groups;
}

// Whether the number may end at e: before white space, the text's end or a
// sentence's mark, not before a letter, sign or more of a number ("1.2.3a",
// "1.2-3", "1.2,5"); before an apostrophe and a letter where suffixed.
bool ends_number(Chars chars, std::size_t e, bool suffixed)
{
    if (e >= chars.size() || is_span_white(chars[e]))
        return true;
    const char32_t c = chars[e];
    if (suffixed && (c == U'\'' || c == U'\u2019') && e + 1 < chars.size() && is_alphabetic(chars[e + 1]))
        return true;
    const bool next_white = e + 1 >= chars.size() || is_span_white(chars[e + 1]);
    if (c == U'.')
        return next_white;
    const bool mark = c == U',' || c == U';' || c == U':' || c == U'!' || c == U'?' || c == U')' || c == U']' ||
                      c == U'"' || c == U'\u201D' || c == U'\u00BB';
    return mark && (next_white || !is_ascii_digit(chars[e + 1]));
}

enum class Lead { none, word, glued_mark, glued_v };

// What makes the number at pos a version's or a section's from before it:
// one of the words one space before, or "§" or a product's "v" written
// against it ("§3.2", "Chrome v1.2.3").
Lead lead_before(Chars chars, std::size_t pos, const SectionNumberWords& words)
{
    if (pos == 0)
        return Lead::none;
    const char32_t c = chars[pos - 1];
    const bool starts_word = pos == 1 || is_span_white(chars[pos - 2]) || chars[pos - 2] == U'(';
    if (c == U'§' && starts_word)
        return Lead::glued_mark;
    if ((c == U'v' || c == U'V') && starts_word && !words.glued_v.empty())
        return Lead::glued_v;
    if (!blank(c))
        return Lead::none;
    const std::size_t end = pos - 1;
    std::size_t start = end;
    while (start > 0 && (is_alphabetic(chars[start - 1]) || chars[start - 1] == U'.' || chars[start - 1] == U'§'))
        --start;
    if (start == end)
        return Lead::none;
    if (in_list(chars, start, end, words.words_before))
        return Lead::word;
    bool letters = true;
    for (std::size_t i = start; i < end && letters; ++i)
        letters = is_alphabetic(chars[i]);
    return letters && begins_with_any(chars, start, end, words.stems_before) ? Lead::word : Lead::none;
}

// Three groups or more whose last is no year's and none of four digits, nor
// thousands or an address, standing as a word of their own: not after a
// sign, a mark or a letter ("1,000.0.1", "10:05.2.1", "+33.2.1", "x^2.0.1"),
// nor before more digits after a blank ("1.2.1 000").
bool yearless_triple(Chars chars, const std::vector<Group>& groups)
{
    const std::size_t start = groups.front().start;
    const std::size_t end = groups.back().end;
    if (start > 0 && !is_span_white(chars[start - 1]) && chars[start - 1] != U'(')
        return false;
    if (end + 1 < chars.size() && is_span_white(chars[end]) && is_ascii_digit(chars[end + 1]))
        return false;
    const std::size_t last = groups.back().end - groups.back().start;
    if (groups.size() < 3 || (last != 1 && last != 3))
        return false;
    const bool thousands = std::all_of(groups.begin() + 1, groups.end(),
                                       [](const Group& g) { return g.end - g.start == 3; });
    // A group of four is a year's or a telephone number's ("212.555.1234.1").
    if (std::any_of(groups.begin(), groups.end(), [](const Group& g) { return g.end - g.start == 4; }))
        return false;
    const bool address = groups.size() == 4 && std::all_of(groups.begin(), groups.end(), [&](const Group& g) {
        unsigned value = 0;
        for (std::size_t i = g.start; i < g.end; ++i)
            value = value * 10 + static_cast<unsigned>(chars[i] - U'0');
        return value <= 255;
    });
    return !thousands && !address;
}

bool word_after(Chars chars, std::size_t end, const SectionNumberWords& words)
{
    if (words.stems_after.empty() || end >= chars.size() || !blank(chars[end]))
        return false;
    std::size_t e = end + 1;
    while (e < chars.size() && is_alphabetic(chars[e]))
        ++e;
    return e > end + 1 && begins_with_any(chars, end + 1, e, words.stems_after);
}

void append_text(CodePoints& out, std::string_view utf8)
{
    const CodePoints points = to_code_points(utf8);
    out.insert(out.end(), points.begin(), points.end());
}

void append_digits(CodePoints& out, Chars chars, std::size_t start, std::size_t end, const SectionNumberWords& words)
{
    if (words.group_words == nullptr) {
        out.insert(out.end(), chars.begin() + static_cast<std::ptrdiff_t>(start),
                   chars.begin() + static_cast<std::ptrdiff_t>(end));
        return;
    }
    std::string digits;
    for (std::size_t i = start; i < end; ++i)
        digits += static_cast<char>(chars[i]);
    if (const std::optional<std::string> spoken = words.group_words(digits))
        append_text(out, *spoken);
    else
        out.insert(out.end(), chars.begin() + static_cast<std::ptrdiff_t>(start),
                   chars.begin() + static_cast<std::ptrdiff_t>(end));
}

// One group: its number, or digit by digit where it has a leading zero
// ("2.01" is "two point zero one").
void append_group(CodePoints& out, Chars chars, Group group, const SectionNumberWords& words)
{
    if (group.end - group.start == 1 || chars[group.start] != U'0') {
        append_digits(out, chars, group.start, group.end, words);
        return;
    }
    for (std::size_t i = group.start; i < group.end; ++i) {
        if (i > group.start)
            out.push_back(U' ');
        append_digits(out, chars, i, i + 1, words);
    }
}

} // namespace

std::optional<CodePoints> rewrite_section_numbers(std::span<const char32_t> chars, const SectionNumberWords& words)
{
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (!is_ascii_digit(chars[i]) || (i > 0 && (is_ascii_digit(chars[i - 1]) || chars[i - 1] == U'.')))
            continue;
        const std::vector<Group> groups = dotted_groups(chars, i);
        if (groups.empty())
            continue;
        const std::size_t end = groups.back().end;
        const bool thousands = groups.size() == 2 && groups.back().end - groups.back().start == 3;
        const Lead lead = lead_before(chars, i, words);
        // A number written against a letter is part of its word ("v2.0.1"
        // where the language reads such a "v" itself).
        const bool in_word = i > 0 && is_alphabetic(chars[i - 1]) && lead != Lead::glued_v;
        if (in_word || (words.dot_separates_thousands && thousands) ||
            !ends_number(chars, end, words.suffix_after_apostrophe) ||
            (lead == Lead::none && !word_after(chars, end, words) &&
             !(words.yearless_triples && yearless_triple(chars, groups)))) {
            i = end;
            continue;
        }
        if (!out)
            out.emplace();
        const std::size_t kept = lead == Lead::glued_v ? i - 1 : i;
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(kept));
        if (lead == Lead::glued_v)
            out->insert(out->end(), words.glued_v.begin(), words.glued_v.end());
        if (lead == Lead::glued_mark || lead == Lead::glued_v)
            out->push_back(U' ');
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (g > 0) {
                out->push_back(U' ');
                out->insert(out->end(), words.dot.begin(), words.dot.end());
                out->push_back(U' ');
            }
            append_group(*out, chars, groups[g], words);
        }
        copied = end;
        i = end;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace tavro::normaliser
