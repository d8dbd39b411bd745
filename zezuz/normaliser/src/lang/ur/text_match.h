#pragma once
// Matching written forms against the text the Urdu readers see, which is
// cut where the span under test ends.

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::ur {

// Whether chars[0, end) ends with word.
inline bool ur_ends_at(std::span<const char32_t> chars, std::size_t end, std::u32string_view word)
{
    return end >= word.size() && end <= chars.size() &&
           std::equal(word.begin(), word.end(), chars.begin() + (end - word.size()));
}

// The number of ASCII digits from pos on.
inline std::size_t ur_digit_run(std::span<const char32_t> chars, std::size_t pos)
{
    std::size_t n = 0;
    while (pos + n < chars.size() && chars[pos + n] >= U'0' && chars[pos + n] <= U'9')
        ++n;
    return n;
}

// The value of one or two ASCII digits, or none.
inline std::optional<unsigned> ur_small_value(std::span<const char32_t> digits)
{
    if (digits.empty() || digits.size() > 2 || ur_digit_run(digits, 0) != digits.size())
        return std::nullopt;
    unsigned value = 0;
    for (const char32_t c : digits)
        value = value * 10 + (c - U'0');
    return value;
}

} // namespace tavro::normaliser::ur

#include "lang/common/holds_at.h"
#include "text/utf8.h"

namespace tavro::normaliser::ur {

inline std::string ur_utf8(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    return to_utf8(chars.subspan(start, end - start));
}

} // namespace tavro::normaliser::ur
