/*
 * Turns a run of ASCII or Bengali digits into Bengali words and gives that spelling a weight.
 * read_digits checks and drops group commas; spell then names the digits one by one after a
 * leading zero, or lets spell_groups work down from the highest scale. Weight and words come from
 * the same recursion, with a null out when the weight alone is wanted, so both accept the same
 * texts. A spelling that fails midway may leave partial words in out, which is why bn_spell_number
 * collects them in a local string.
 */
#include "lang/bn/number_words.h"

#include "lang/bn/chars.h"
#include "lang/bn/tables.h"
#include "lang/common/code_points.h"
#include "text/utf8.h"

#include <array>
#include <span>

namespace tavro::normaliser::bn {
namespace {

// The unit of spelling weights: each of them is a whole multiple of it, positive or negative.
constexpr std::int64_t step = 100000;
constexpr std::size_t longest_number = 14;
// Two digits before খরব and eleven below it. A run of 14 digits is still accepted by read_digits,
// but gets a spelling only when it starts with a zero and is read digit by digit.
constexpr std::size_t longest_spelled = 13;

struct Digits {
    std::array<char32_t, longest_number> chars{};
    std::size_t count = 0;
};

// The digits of a text, group commas left out; none where the text is no
// number of at most 14 digits.
std::optional<Digits> read_digits(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    Digits digits;
    // One slot more than there are digits: the check below lets groups grow to 15, whose index is
    // 14.
    std::array<std::size_t, longest_number + 1> group_sizes{};
    std::size_t groups = 1;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = decode_at(text, at, length);
        if (c == U',') {
            if (groups > longest_number)
                return std::nullopt;
            ++groups;
            continue;
        }
        if (!bn_is_digit(c) || digits.count == longest_number)
            return std::nullopt;
        digits.chars[digits.count++] = c;
        ++group_sizes[groups - 1];
    }
    if (groups == 1)
        return digits;
    // Western 1,234,567 or Indian 12,34,567: the last group of three.
    const std::size_t last = groups - 1;
    if (group_sizes[last] != 3 || group_sizes[0] == 0)
        return std::nullopt;
    // Sizes 2, 2, 3 (12,34,567) are Indian and 1, 3, 3 (1,234,567) Western, while 123,45,678 fits
    // neither. With two groups there is no middle group to check, so 123,456 passes as Western.
    bool western = group_sizes[0] <= 3;
    bool indian = group_sizes[0] <= 2;
    for (std::size_t g = 1; g < last; ++g) {
        western = western && group_sizes[g] == 3;
        indian = indian && group_sizes[g] == 2;
    }
    if (!western && !indian)
        return std::nullopt;
    return digits;
}

bool is_ascii(char32_t c)
{
    return c < 0x80;
}

// Spells one or two characters that must already be known digits, as bn_digit is dereferenced
// unchecked. "7" weighs 0 and "12" weighs -100000; "1২" and "07" are refused.
bool small_word(std::span<const char32_t> digits, std::int64_t& weight, std::string* out)
{
    const auto words = bn_number_words();
    if (digits.size() == 1) {
        weight = 0;
        if (out != nullptr)
            *out += words[*bn_digit(digits[0])];
        return true;
    }
    // Both digits of one script, the first no zero.
    if (is_ascii(digits[0]) != is_ascii(digits[1]))
        return false;
    const unsigned value = *bn_digit(digits[0]) * 10 + *bn_digit(digits[1]);
    if (value < 10)
        return false;
    weight = -step;
    if (out != nullptr)
        *out += words[value];
    return true;
}

std::string_view scale_word(std::size_t count)
{
    // Each word serves two lengths: 4 and 5 digits give index 0, 6 and 7 index 1, up to 12 and 13
    // with index 4.
    static constexpr std::array<std::string_view, 5> words{"হাজার", "লাখ", "কোটি", "আরব", "খরব"};
    return words[(count - 4) / 2];
}

bool spell_groups(std::span<const char32_t> digits, std::int64_t& weight, std::string* out)
{
    const std::size_t count = digits.size();
    if (count == 0 || count > longest_spelled)
        return false;
    if (count <= 2)
        return small_word(digits, weight, out);
    // The digits below the head: two after a hundred, otherwise an odd number, so that an even
    // count leaves a head of one digit and an odd count a head of two. "12345" splits into 12
    // হাজার and 345.
    const std::size_t lower = count == 3 ? 2 : (count % 2 == 0 ? count - 1 : count - 2);
    const std::size_t head = count - lower;
    if (head == 1 && *bn_digit(digits[0]) == 0)
        return false;
    std::int64_t head_weight = 0;
    if (!small_word(digits.first(head), head_weight, out))
        return false;
    if (out != nullptr) {
        if (count == 3)
            *out += "শো";
        else
            (*out += ' ') += scale_word(count);
    }
    std::size_t zeros = 0;
    while (zeros < lower && *bn_digit(digits[head + zeros]) == 0)
        ++zeros;
    // Nothing but zeros follows, so no further words are added: "100" weighs 0 - 2 * 100000 =
    // -200000.
    if (zeros == lower) {
        weight = head_weight - step * static_cast<std::int64_t>(lower);
        return true;
    }
    if (out != nullptr)
        *out += ' ';
    const std::size_t rest = lower - zeros;
    std::int64_t rest_weight = 0;
    if (!spell_groups(digits.subspan(head + zeros), rest_weight, out))
        return false;
    // Skipped zeros lower the weight, and the extra step cancels the -100000 of a two-digit rest.
    // Thus "123" weighs -100000 + 0 + 100000 = 0, while "105" weighs -100000 for its one zero.
    weight = rest_weight + head_weight + (rest == 2 ? step : 0) - step * static_cast<std::int64_t>(zeros);
    return true;
}

void append_digit_words(std::span<const char32_t> digits, std::string& out)
{
    const auto words = bn_number_words();
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += words[*bn_digit(digits[i])];
    }
}

bool leads_with_zero(const Digits& digits)
{
    // A lone "0" does not count, so it gets its ordinary number word and weight 0.
    return digits.count >= 2 && *bn_digit(digits.chars[0]) == 0;
}

// The spelling of read digits: its weight, and its words when out is given.
bool spell(const Digits& digits, std::int64_t& weight, std::string* out)
{
    const std::span<const char32_t> chars(digits.chars.data(), digits.count);
    if (leads_with_zero(digits)) {
        weight = 5 * step;
        if (out != nullptr)
            append_digit_words(chars, *out);
        return true;
    }
    return spell_groups(chars, weight, out);
}

} // namespace

std::optional<unsigned> bn_digit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<unsigned>(c - U'0');
    if (c >= U'০' && c <= U'৯')
        return static_cast<unsigned>(c - U'০');
    return std::nullopt;
}

bool bn_is_digit(char32_t c)
{
    return bn_digit(c).has_value();
}

std::optional<std::int64_t> bn_spelling_weight(std::string_view text)
{
    const auto digits = read_digits(text);
    std::int64_t weight = 0;
    if (!digits || !spell(*digits, weight, nullptr))
        return std::nullopt;
    return weight;
}

std::optional<std::string> bn_spell_number(std::string_view text)
{
    const auto digits = read_digits(text);
    std::int64_t weight = 0;
    std::string words;
    if (!digits || !spell(*digits, weight, &words))
        return std::nullopt;
    return words;
}

bool bn_render_spelling(std::string_view text, std::int64_t target, std::string& out)
{
    // A text without a spelling compares unequal to any target. Past this check bn_spell_number
    // must succeed, since it runs the same steps.
    if (bn_spelling_weight(text) != target)
        return false;
    out += *bn_spell_number(text);
    return true;
}

std::optional<std::string> bn_spell_digits(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string words;
    std::size_t count = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const auto value = bn_digit(decode_at(text, at, length));
        if (!value)
            return std::nullopt;
        if (count++ > 0)
            words += ' ';
        words += bn_number_words()[*value];
    }
    return words;
}

std::optional<std::string> bn_best_spelling(std::string_view text)
{
    std::string digits;
    // Commas are dropped without checking the grouping, so "1,2" is read as 12. An empty result
    // counts as fewer than four digits and is refused by bn_spell_number.
    for (const char byte : text)
        if (byte != ',')
            digits += byte;
    if (code_point_count(digits) < 4)
        return bn_spell_number(digits);
    return bn_spell_digits(digits);
}

} // namespace tavro::normaliser::bn
