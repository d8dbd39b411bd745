/*
 * Finds telephone numbers by their digit grouping and offers each with its spoken words already
 * written. The constructor parses the written shapes into records. From there propose checks the
 * surroundings, reads an optional country code into the leading words and tries every shape on the
 * digits that follow. For each shape, shape_end measures the groups and accepts or refuses the
 * whole number, and only then are the words built.
 */
#include "lang/common/telephone_shapes.h"

#include "lang/common/digit_groups.h"
#include "tag/fields.h"

#include <algorithm>

namespace tavro::normaliser {
namespace {

constexpr std::size_t longest_country_code = 3;
constexpr std::size_t longest_free_group = 4;
constexpr std::size_t fewest_free_groups = 3;

// Only ASCII digits count, which is why propose can narrow a digit to char and use its distance
// from '0' as an index from 0 to 9.
bool phone_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool group_gap(char32_t c)
{
    return c == U' ' || c == U'\u00A0' || c == U'-' || c == U'.';
}

} // namespace

// The copy in words_ still holds views of the caller's strings, so the digit words, plus word and
// gap must outlive the tagger. The shapes themselves are copied into shapes_.
TelephoneShapeTagger::TelephoneShapeTagger(const TelephoneShapes& shapes) : words_(shapes)
{
    for (std::string_view written : shapes.shapes) {
        Shape shape;
        // This shape is stored with all its parts empty. Empty first digits are the mark by which
        // propose and shape_end know it.
        if (written == "+:*") {
            shapes_.push_back(std::move(shape));
            continue;
        }
        // "6789:2 3 2 2" gives the first digits "6789" and the groups 2, 3, 2, 2. "=555-01:3 4"
        // gives the prefix "555-01", the first digit "5" and the groups 3, 4.
        const std::size_t colon = written.find(':');
        const bool literal = written.starts_with('=');
        for (char c : written.substr(literal ? 1 : 0, colon - (literal ? 1 : 0)))
            (literal ? shape.prefix : shape.first_digits).push_back(static_cast<char32_t>(c));
        // Without a first digit, a shape with a prefix would be taken for the free one.
        if (literal)
            shape.first_digits = shape.prefix.substr(0, 1);
        std::size_t size = 0;
        for (char c : written.substr(colon + 1)) {
            if (c == ' ') {
                shape.groups.push_back(size);
                size = 0;
            } else {
                size = size * 10 + static_cast<std::size_t>(c - '0');
            }
        }
        // The last size has no space after it to store it, so it is added here.
        shape.groups.push_back(size);
        shapes_.push_back(std::move(shape));
    }
}

void TelephoneShapeTagger::propose(std::span<const char32_t> chars, std::size_t pos,
                                   std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size() || (chars[pos] != U'+' && !phone_digit(chars[pos])))
        return;
    // A number must not start in the middle of a longer one, right after a letter, or at the
    // digits of a country code whose '+' was left behind.
    if (pos > 0 && (phone_digit(chars[pos - 1]) || letter_of_spaced_script(chars[pos - 1]) || chars[pos - 1] == U'+'))
        return;
    std::string lead;
    std::size_t national = pos;
    if (chars[pos] == U'+') {
        std::size_t code_end = pos + 1;
        while (code_end < chars.size() && phone_digit(chars[code_end]) && code_end - pos - 1 < longest_country_code)
            ++code_end;
        // The code needs one to three digits and then a gap. In "+1234 5" the scan stops after
        // "123", finds '4' instead of a gap, and nothing is proposed.
        if (code_end == pos + 1 || code_end >= chars.size() || !group_gap(chars[code_end]))
            return;
        std::string code;
        for (std::size_t i = pos + 1; i < code_end; ++i)
            code.push_back(static_cast<char>(chars[i]));
        lead = std::string(words_.plus_word);
        if (const std::optional<std::string> words =
                words_.country_code_words ? words_.country_code_words(code) : std::nullopt)
            lead += std::string(words_.gap) + *words;
        else
            for (char digit : code)
                lead += std::string(words_.gap) + std::string(words_.digit_words[digit - '0']);
        national = code_end + 1;
    }
    if (national >= chars.size() || !phone_digit(chars[national]))
        return;
    for (const Shape& shape : shapes_) {
        // The free shape applies only after a country code, which is when lead is not empty; the
        // others need a fitting first digit.
        if (shape.first_digits.empty() ? lead.empty()
                                       : shape.first_digits.find(chars[national]) == std::u32string::npos)
            continue;
        // The length is compared first because std::equal reads as many characters as the prefix
        // has, without checking the end of the text. A '-' in the prefix matches any gap, so "555
        // 01" fits "555-01".
        if (!shape.prefix.empty() &&
            (chars.size() - national < shape.prefix.size() ||
             !std::equal(shape.prefix.begin(), shape.prefix.end(), chars.begin() + static_cast<std::ptrdiff_t>(national),
                         [](char32_t want, char32_t c) { return want == U'-' ? group_gap(c) : want == c; })))
            continue;
        const std::optional<std::size_t> end = shape_end(shape, chars, national);
        if (!end)
            continue;
        const std::size_t at = *end;
        std::string words = lead;
        // Exactly one gap stands between groups, as shape_end has checked, so stepping one past
        // group_end lands on the next digit, or beyond at after the last group.
        for (std::size_t i = national; i < at;) {
            std::size_t group_end = i;
            while (group_end < at && phone_digit(chars[group_end]))
                ++group_end;
            std::string group;
            for (std::size_t k = i; k < group_end; ++k)
                group.push_back(static_cast<char>(chars[k]));
            const std::optional<std::string> as_number = words_.group_words ? words_.group_words(group) : std::nullopt;
            if (as_number) {
                if (!words.empty())
                    words += words_.gap;
                words += *as_number;
            } else {
                // The gap goes in only once something is written, so a number without a country
                // code does not begin with one.
                for (char digit : group) {
                    if (!words.empty())
                        words += words_.gap;
                    words += words_.digit_words[digit - '0'];
                }
            }
            i = group_end + 1;
        }
        // Each fitting shape adds its own candidate, so two shapes can offer the same end.
        if (std::optional<std::string> text = name_field(words))
            out.push_back({std::move(*text), static_cast<std::uint32_t>(at), words_.weight, 0});
    }
}

// For the groups 2, 3, 2, 2 and the text "91 234 56 78", at moves to 2, 6, 9 and 12, and 12 is
// returned. If " 90" followed, the result would be none, because a number that goes on after its
// last group is not of this shape.
std::optional<std::size_t> TelephoneShapeTagger::shape_end(const Shape& shape, std::span<const char32_t> chars,
                                                           std::size_t pos) const
{
    std::size_t at = pos;
    std::size_t groups = 0;
    while (true) {
        std::size_t digits = 0;
        while (at + digits < chars.size() && phone_digit(chars[at + digits]))
            ++digits;
        // The index into groups stays in range because a fixed shape returns as soon as its last
        // group has been counted.
        if (shape.first_digits.empty() ? digits == 0 || digits > longest_free_group
                                       : digits != shape.groups[groups])
            return std::nullopt;
        at += digits;
        ++groups;
        // A gap counts only with a digit behind it, so a full stop that closes a sentence after
        // the number is left outside it.
        const bool more = at + 1 < chars.size() && group_gap(chars[at]) && phone_digit(chars[at + 1]);
        if (!shape.first_digits.empty() && groups == shape.groups.size())
            return more ? std::nullopt : std::optional<std::size_t>(at);
        if (!more)
            return shape.first_digits.empty() && groups >= fewest_free_groups ? std::optional<std::size_t>(at)
                                                                               : std::nullopt;
        ++at;
    }
}

} // namespace tavro::normaliser
