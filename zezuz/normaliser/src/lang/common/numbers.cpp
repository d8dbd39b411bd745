#include "lang/common/numbers.h"

#include <cmath>
#include <limits>
#include <vector>

namespace tavro::normaliser {
namespace {

// The value of a Roman numeral's capital letter, 0 for any other character.
std::uint32_t roman_letter_value(char32_t upper)
{
    switch (upper) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
    }
}

char32_t to_upper_ascii(char32_t c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

bool is_upper_ascii(char32_t c)
{
    return c >= 'A' && c <= 'Z';
}

bool case_allowed(char32_t c, LetterCase wanted)
{
    switch (wanted) {
    case LetterCase::upper: return is_upper_ascii(c);
    case LetterCase::lower: return !is_upper_ascii(c);
    case LetterCase::either: return true;
    }
    return false;
}

} // namespace

std::int64_t weight_from_cost(double cost)
{
    if (std::isnan(cost))
        return 0;
    const double scaled = std::round(cost * 1'000'000.0);
    // 2^63 as a double; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (scaled >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (scaled <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(scaled);
}

std::int32_t sat_add_i32(std::int32_t a, std::int64_t b)
{
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    if (b > high - a)
        return static_cast<std::int32_t>(high);
    if (b < low - a)
        return static_cast<std::int32_t>(low);
    return static_cast<std::int32_t>(a + b);
}

std::optional<DigitGroups> read_digit_groups(std::span<const char32_t> chars, std::size_t pos,
                                             const DigitGroupOptions& options)
{
    DigitGroups read;
    // Appends the digit run at p; returns its length.
    const auto take_run = [&](std::size_t p) {
        std::size_t n = 0;
        while (p + n < chars.size()) {
            const auto value = digit_value(chars[p + n], options.native_zero);
            if (!value)
                break;
            read.digits.push_back(static_cast<char>('0' + *value));
            ++n;
        }
        return n;
    };
    const std::size_t head = take_run(pos);
    if (head == 0)
        return std::nullopt;
    std::size_t p = pos + head;
    std::vector<std::size_t> lengths;
    while (p + 1 < chars.size() && options.separators.find(chars[p]) != std::u32string_view::npos &&
           digit_value(chars[p + 1], options.native_zero)) {
        const std::size_t n = take_run(p + 1);
        lengths.push_back(n);
        p += 1 + n;
    }
    read.end = p;
    read.groups = 1 + lengths.size();
    if (lengths.empty())
        return options.ungrouped && head <= options.longest_ungrouped ? std::optional(read) : std::nullopt;
    if (head > options.longest_head || (!options.leading_zero && read.digits[0] == '0'))
        return std::nullopt;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const bool last = i + 1 == lengths.size();
        const std::size_t wanted = options.grouping == DigitGrouping::western_threes || last ? 3 : 2;
        if (lengths[i] != wanted)
            return std::nullopt;
    }
    return read;
}

bool is_roman_numeral_letter(char32_t c) { return roman_letter_value(to_upper_ascii(c)) != 0; }

std::string roman_standard_form(std::uint32_t value)
{
    static constexpr std::pair<std::uint32_t, const char*> steps[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},   {4, "IV"},   {1, "I"},
    };
    std::string out;
    for (const auto& [step, letters] : steps)
        for (; value >= step; value -= step)
            out += letters;
    return out;
}

std::optional<RomanNumeral> read_roman(std::span<const char32_t> chars, std::size_t pos, const RomanOptions& options)
{
    std::size_t end = pos;
    while (end < chars.size() && roman_letter_value(to_upper_ascii(chars[end])) != 0)
        ++end;
    if (end == pos)
        return std::nullopt;
    const bool upper = is_upper_ascii(chars[pos]);
    std::string letters;
    std::int64_t value = 0;
    for (std::size_t i = pos; i < end; ++i) {
        if (is_upper_ascii(chars[i]) != upper || !case_allowed(chars[i], options.letter_case))
            return std::nullopt;
        const std::uint32_t here = roman_letter_value(to_upper_ascii(chars[i]));
        const std::uint32_t next = i + 1 < end ? roman_letter_value(to_upper_ascii(chars[i + 1])) : 0;
        // A smaller letter before a larger one is taken away from it.
        value = here < next ? value - here : value + here;
        letters.push_back(static_cast<char>(to_upper_ascii(chars[i])));
    }
    if (value < 1 || value > 3999 || (options.strict && letters != roman_standard_form(static_cast<std::uint32_t>(value))))
        return std::nullopt;
    if (value < static_cast<std::int64_t>(options.least) || value > static_cast<std::int64_t>(options.most))
        return std::nullopt;
    return RomanNumeral{end, static_cast<std::uint32_t>(value)};
}

} // namespace tavro::normaliser
