#include "lang/fr/avenue.h"

#include "lang/common/holds_at.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::fr {
namespace {

constexpr std::size_t longest_house_number = 4;

bool avenue_capital(char32_t c)
{
    return is_alphabetic(c) && lowercase_of(c).value_or(c) != c;
}

// Where the house number before "av." at `at` starts, or none: digits after
// the text's start, a space or "(", then a comma, " bis" or " ter", then a
// space.
std::optional<std::size_t> house_number_start(std::span<const char32_t> chars, std::size_t at)
{
    if (at < 2 || chars[at - 1] != U' ')
        return std::nullopt;
    std::size_t end = at - 1;
    // The preparation spaces a comma after a number ("12 , av.").
    if (chars[end - 1] == U',') {
        --end;
        if (end > 0 && chars[end - 1] == U' ')
            --end;
    }
    for (const std::u32string_view repeat : {std::u32string_view(U" bis"), std::u32string_view(U" ter")})
        if (end >= repeat.size() && holds_at(chars, end - repeat.size(), repeat))
            end -= repeat.size();
    std::size_t start = end;
    while (start > 0 && is_ascii_digit(chars[start - 1]) && end - start < longest_house_number)
        --start;
    if (start == end || (start > 0 && chars[start - 1] != U' ' && chars[start - 1] != U'(') ||
        (start > 0 && is_ascii_digit(chars[start - 1])))
        return std::nullopt;
    return start;
}

// Whether a street's name starts at `at`: a capitalised word of two letters
// or more that is not the era's, or a particle of a name.
bool street_name_at(std::span<const char32_t> chars, std::size_t at)
{
    static constexpr std::array<std::u32string_view, 5> particles = {U"de ", U"du ", U"des ", U"d'", U"d\u2019"};
    for (const std::u32string_view particle : particles)
        if (holds_at(chars, at, particle))
            return true;
    if (at + 1 >= chars.size() || !avenue_capital(chars[at]) || !is_alphabetic(chars[at + 1]) ||
        avenue_capital(chars[at + 1]))
        return false;
    return !holds_at(chars, at, U"Jésus");
}

} // namespace

std::optional<CodePoints> fr_write_out_avenue(std::span<const char32_t> chars)
{
    static constexpr std::u32string_view written = U"av. ";
    static constexpr std::u32string_view spoken = U"avenue";
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t at = 0; at + written.size() < chars.size(); ++at) {
        if ((chars[at] != U'a' && chars[at] != U'A') || !holds_at(chars, at + 1, written.substr(1)) ||
            !house_number_start(chars, at) || !street_name_at(chars, at + written.size()))
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(at));
        out->push_back(chars[at]);
        out->insert(out->end(), spoken.begin() + 1, spoken.end());
        copied = at + written.size() - 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace tavro::normaliser::fr
