/*
 * Recognises telephone numbers by their first character and offers every grouping that fits as a
 * separate candidate. The text is written while proposing, so a candidate already carries its
 * spoken form. Numbers with separators go through a recursive walk over digit groups, while
 * unbroken runs are cut at fixed places. All candidates get the same weight, whatever their length
 * or grouping.
 */
#include "lang/vi/taggers/telephone.h"

#include "lang/vi/graph_utils.h"
#include "lang/vi/tables/word_lists.h"
#include "lang/vi/taggers/base.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::vi {
namespace {

constexpr std::int64_t telephone_weight = 1'050'000;

bool is_separator(char32_t c) { return c == ' ' || c == '-' || c == '.'; }

bool digits_at(std::span<const char32_t> chars, std::size_t pos, std::size_t count)
{
    // The position is tested first because the subtraction is unsigned and would wrap if pos lay
    // past the end.
    if (pos > chars.size() || chars.size() - pos < count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!is_ascii_digit(chars[pos + i]))
            return false;
    return true;
}

// A view into chars without a copy: the range must have been checked by the caller, and the view
// is valid only as long as the text behind it.
std::u32string_view digits_view(std::span<const char32_t> chars, std::size_t pos, std::size_t count)
{
    return {chars.data() + pos, count};
}

void push(std::vector<SpanCandidate>& out, std::size_t end, std::string_view country, const std::string& number)
{
    std::string text = "telephone { ";
    if (!country.empty()) {
        text += "country_code: \"cộng ";
        text += country;
        text += "\" ";
    }
    text += "number_part: \"" + number + "\" }";
    out.push_back({std::move(text), static_cast<std::uint32_t>(end), telephone_weight, 0});
}

// Three groups of first, second and the remaining digits.
std::string spell_groups3(std::u32string_view digits, std::size_t first, std::size_t second)
{
    // The digits must number at least first + second, or substr throws; the callers pass runs of 9
    // to 11 digits that digits_at has checked.
    return vi_spell_digits(digits.substr(0, first)) + ", " + vi_spell_digits(digits.substr(first, second)) + ", " +
           vi_spell_digits(digits.substr(first + second));
}

// Limits and output for one search over separated groups. A group has min_group to 4 digits, and
// the totals exclude the country code.
struct GroupWalk {
    std::span<const char32_t> chars;
    std::size_t min_group;
    std::size_t max_groups;
    std::size_t min_total;
    std::size_t max_total;
    std::string_view country; // empty: a national number
    std::vector<SpanCandidate>* out;

    // Tries each length for the group at start and recurses after a separator, with prefix holding
    // the groups spelled so far. With the national limits, "090 123 4567" reaches 9 digits at
    // "456" and 10 at "4567", so both ends are proposed. The depth is bounded by max_groups.
    void walk(std::size_t start, std::size_t group_index, std::size_t digits_so_far, const std::string& prefix) const
    {
        for (std::size_t h = 1; h <= 4; ++h) {
            // Longer groups would contain the same missing digit, so the whole search at this
            // start ends here.
            if (start + h - 1 >= chars.size() || !is_ascii_digit(chars[start + h - 1]))
                return;
            if (h < min_group || digits_so_far + h > max_total)
                continue;
            std::string number = prefix;
            if (group_index > 0)
                number += ", ";
            number += vi_spell_digits(digits_view(chars, start, h));
            // At least two groups are needed; an unbroken run is left to the callers.
            if (group_index > 0 && digits_so_far + h >= min_total)
                push(*out, start + h, country, number);
            if (group_index + 1 < max_groups && start + h < chars.size() && is_separator(chars[start + h]))
                walk(start + h + 1, group_index + 1, digits_so_far + h, number);
        }
    }
};

void national(std::span<const char32_t> chars, std::size_t p, std::vector<SpanCandidate>& out)
{
    GroupWalk{chars, 2, 5, 9, 11, {}, &out}.walk(p, 0, 0, std::string());
    // Ten digits are cut 4-3-3 and eleven 3-4-4. What follows is not examined, so a run of eleven
    // gets both readings.
    if (digits_at(chars, p, 10))
        push(out, p + 10, {}, spell_groups3(digits_view(chars, p, 10), 4, 3));
    if (digits_at(chars, p, 11))
        push(out, p + 11, {}, spell_groups3(digits_view(chars, p, 11), 3, 4));
}

void international(std::span<const char32_t> chars, std::size_t p, std::vector<SpanCandidate>& out)
{
    // The code may have one to three digits and each length is tried; e is the index just after
    // it.
    for (std::size_t u = 1; u <= 3; ++u) {
        const std::size_t e = p + 1 + u;
        if (e > chars.size() || !digits_at(chars, p + 1, u))
            return;
        std::string code;
        for (std::size_t i = 0; i < u; ++i)
            code.push_back(static_cast<char>(chars[p + 1 + i]));
        const std::string* listed = nullptr;
        for (const TsvRow& row : vi_country_code_words())
            if (listed == nullptr && row.size() >= 2 && row[0] == code)
                listed = &row[1];
        // An unlisted code is still usable, spelled digit by digit.
        const std::string country = listed != nullptr ? *listed : vi_spell_digits(digits_view(chars, p + 1, u));
        if (e < chars.size() && is_separator(chars[e])) {
            GroupWalk{chars, 1, 6, 6, 12, country, &out}.walk(e + 1, 0, 0, std::string());
            // An unbroken number after the separator gives a reading at each length from 6 to 12:
            // "+84 901234567" has e = 3 and is offered with ends 10 to 13.
            for (std::size_t n = 1; n <= 12 && e + n < chars.size() && is_ascii_digit(chars[e + n]); ++n)
                if (n >= 6)
                    push(out, e + 1 + n, country, vi_spell_digits(digits_view(chars, e + 1, n)));
        }
        // With no separator, nothing in the text marks where the code ends, so only listed codes
        // are split off here: nine digits as 3-3-3, ten as 2-4-4.
        if (listed != nullptr) {
            if (digits_at(chars, e, 9))
                push(out, e + 9, country, spell_groups3(digits_view(chars, e, 9), 3, 3));
            if (digits_at(chars, e, 10))
                push(out, e + 10, country, spell_groups3(digits_view(chars, e, 10), 2, 4));
        }
    }
}

void area_code(std::span<const char32_t> chars, std::size_t p, std::vector<SpanCandidate>& out)
{
    for (std::size_t u = 2; u <= 4; ++u) {
        if (!digits_at(chars, p + 1, u) || p + 1 + u >= chars.size() || chars[p + 1 + u] != ')')
            continue;
        // One separator after the bracket is optional, but the one between the last two groups is
        // required. "(028) 3822 1234" has q = 6 and gives ends 14 and 15.
        std::size_t q = p + 2 + u;
        if (q < chars.size() && is_separator(chars[q]))
            ++q;
        for (std::size_t b = 3; b <= 4; ++b) {
            if (!digits_at(chars, q, b) || q + b >= chars.size() || !is_separator(chars[q + b]))
                continue;
            for (std::size_t l = 3; l <= 4; ++l)
                if (digits_at(chars, q + b + 1, l))
                    push(out, q + b + 1 + l, {},
                         vi_spell_digits(digits_view(chars, p + 1, u)) + ", " +
                             vi_spell_digits(digits_view(chars, q, b)) + ", " +
                             vi_spell_digits(digits_view(chars, q + b + 1, l)));
        }
    }
}

} // namespace

std::string vi_spell_digits(std::u32string_view digits)
{
    std::string out;
    for (const char32_t d : digits) {
        if (!out.empty())
            out += ' ';
        // The character indexes the word table directly, so the input must be ASCII digits only.
        out += vi_digit_words[d - '0'];
    }
    return out;
}

void ViTelephoneTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size())
        return;
    if (chars[pos] == '0')
        national(chars, pos, out);
    else if (chars[pos] == '+')
        international(chars, pos, out);
    else if (chars[pos] == '(')
        area_code(chars, pos, out);
}

} // namespace tavro::normaliser::vi
