/*
 * Turns digit strings into Finnish words in two stages: fi_parse_grouped_integer checks the shape
 * and gives a value with a penalty, and fi_spell_cardinal cuts that value into triples and words
 * them through fi_spell_below_thousand. Decimals reuse the cardinal for the whole part and speak
 * the rest digit by digit. Ordinals take their own path through word tables. A text of the wrong
 * shape gives nullopt, which callers use to move on to another reading.
 */
#include "lang/fi/number_words.h"

#include "lang/common/spoken_digits.h"
#include "lang/fi/tables.h"

#include <stdexcept>

namespace tavro::normaliser::fi {
namespace {

constexpr std::string_view no_break_space = "\xC2\xA0";
constexpr std::string_view minus_sign = "\xE2\x88\x92";
// Twelve digits keep the billions triple below 1000, the limit that fi_spell_below_thousand
// enforces by throwing.
constexpr std::size_t most_digits = 12;

// The length of the separator at i, or 0.
std::size_t separator_at(std::string_view text, std::size_t i)
{
    const char c = text[i];
    if (c == ' ' || c == ',' || c == '.')
        return 1;
    return text.substr(i).starts_with(no_break_space) ? no_break_space.size() : 0;
}

// Covers the one-byte separators only; the no-break space takes two bytes, so callers test for it
// separately.
bool is_separator_byte(char c)
{
    return c == ' ' || c == ',' || c == '.';
}

} // namespace

std::optional<std::uint32_t> fi_small_value(std::string_view text)
{
    // Leading zeros are allowed here, unlike in cardinals, so cents written "05" give 5.
    if (text.empty() || text.size() > 2 || !is_ascii_digits(text))
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text)
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    return value;
}

Unsigned fi_strip_sign(std::string_view text)
{
    if (text.starts_with('-'))
        return {true, text.substr(1)};
    if (text.starts_with(minus_sign))
        return {true, text.substr(minus_sign.size())};
    return {false, text};
}

void fi_spell_below_thousand(std::uint32_t n, std::string& out)
{
    if (n >= 1000)
        throw std::logic_error("a Finnish number below a thousand was asked for a larger one");
    const auto& digits = fi_digit_words();
    if (n >= 100) {
        // 100 to 199 start with a bare "sata"; from 200 on the digit word comes first, with
        // "sataa".
        if (n < 200)
            out += "sata";
        else
            out += digits[n / 100] + "sataa";
    }
    const std::uint32_t r = n % 100;
    if (r == 0)
        return;
    if (r < 10) {
        out += digits[r];
    } else if (r == 10) {
        out += "kymmenen";
    } else if (r < 20) {
        // Teens are the unit's word plus "toista", so 15 uses digits[5]. It must follow the test
        // for 10, which has a word of its own.
        out += digits[r - 10] + "toista";
    } else {
        out += digits[r / 10] + "kymmentä";
        if (r % 10 != 0)
            out += digits[r % 10];
    }
}

std::string fi_below_thousand_words(std::uint32_t n)
{
    std::string out;
    fi_spell_below_thousand(n, out);
    return out;
}

std::optional<GroupedInteger> fi_parse_grouped_integer(std::string_view text)
{
    // A leading separator is refused, so the loop below reads at least one digit or fails.
    if (text.empty() || separator_at(text, 0) != 0)
        return std::nullopt;
    std::size_t i = 0;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (i < text.size() && separator_at(text, i) == 0) {
        if (!is_ascii_digit(text[i]) || ++digits > most_digits)
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        ++i;
    }
    const bool grouped = i < text.size();
    // Grouping needs a head of one to three digits: "12 345" goes on, "1234 567" stops here.
    if (grouped && digits > 3)
        return std::nullopt;
    while (i < text.size()) {
        const std::size_t separator = separator_at(text, i);
        // At most nine digits may precede another group, which holds the total to twelve. Each
        // separator is checked by itself, so they need not be alike.
        if (separator == 0 || digits > 9)
            return std::nullopt;
        i += separator;
        if (i + 3 > text.size())
            return std::nullopt;
        for (std::size_t k = i; k < i + 3; ++k) {
            if (!is_ascii_digit(text[k]))
                return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(text[k] - '0');
        }
        digits += 3;
        i += 3;
    }
    // A lone "0" passes, but "05" and "0.123" do not; fi_cardinal_or_digits relies on this to
    // catch strings led by a zero.
    if (text[0] == '0' && (grouped || digits > 1))
        return std::nullopt;
    return GroupedInteger{value, grouped ? 0.01 : 0.0};
}

std::optional<SpelledNumber> fi_spell_cardinal(std::string_view text)
{
    const auto parsed = fi_parse_grouped_integer(text);
    if (!parsed)
        return std::nullopt;
    SpelledNumber out{std::string(), parsed->penalty};
    const std::uint64_t v = parsed->value;
    // Zero needs its own branch because fi_spell_below_thousand appends nothing for it.
    if (v == 0) {
        out.words = fi_digit_words()[0];
        return out;
    }
    // 1234567 splits into b = 0, m = 1, t = 234 and u = 567.
    const auto b = static_cast<std::uint32_t>(v / 1'000'000'000);
    const auto m = static_cast<std::uint32_t>(v / 1'000'000 % 1000);
    const auto t = static_cast<std::uint32_t>(v / 1000 % 1000);
    const auto u = static_cast<std::uint32_t>(v % 1000);
    std::string& w = out.words;
    if (b > 0) {
        if (b == 1)
            w += "miljardi";
        else
            w += fi_below_thousand_words(b) + " miljardia";
    }
    if (m > 0) {
        if (!w.empty())
            w += ' ';
        if (m == 1)
            w += "miljoona";
        else
            w += fi_below_thousand_words(m) + " miljoonaa";
    }
    if (t > 0 || u > 0) {
        if (!w.empty())
            w += ' ';
        // Thousands and the rest are written together: 2345 is the word for 2, "tuhatta" and the
        // words for 345 with no space between them.
        if (t == 1)
            w += "tuhat";
        else if (t > 1)
            w += fi_below_thousand_words(t) + "tuhatta";
        fi_spell_below_thousand(u, w);
    }
    return out;
}

std::optional<std::string> fi_spell_digits(std::string_view text)
{
    if (text.empty())
        return std::string();
    return spoken_digits(text, fi_digit_words());
}

std::optional<std::string> fi_spell_ordinal(std::string_view text)
{
    // Nineteen digits always fit in 64 bits, so the sum below cannot overflow.
    if (!is_ascii_digits(text) || text[0] == '0' || text.size() > 19)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    const auto& ordinals = fi_ordinal_words();
    if (value < 20)
        return ordinals[value];
    if (value < 100)
        return fi_tens_ordinal_words()[value / 10 - 2] + ordinals[value % 10];
    switch (value) {
    case 100:
        return std::string("sadas");
    case 200:
        return std::string("kahdessadas");
    case 1000:
        return std::string("tuhannes");
    case 1'000'000:
        return std::string("miljoonas");
    default:
        return std::nullopt;
    }
}

std::optional<SpelledNumber> fi_spell_decimal(std::string_view text)
{
    const Unsigned u = fi_strip_sign(text);
    // The first separator with a cardinal before it and digits after it wins. "1.500" is therefore
    // also a decimal, with whole part 1 and digits 500.
    for (std::size_t i = 0; i < u.rest.size(); ++i) {
        if (u.rest[i] != '.' && u.rest[i] != ',')
            continue;
        const auto whole = fi_spell_cardinal(u.rest.substr(0, i));
        if (!whole)
            continue;
        const auto fraction = fi_spell_digits(u.rest.substr(i + 1));
        // fi_spell_digits answers an empty text with empty words, so "5," has to be refused here.
        if (!fraction || fraction->empty())
            continue;
        std::string words = u.negative ? std::string(fi_minus_words) : std::string();
        words += whole->words + " pilkku " + *fraction;
        return SpelledNumber{std::move(words), whole->penalty};
    }
    return std::nullopt;
}

double fi_first_number_penalty(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && !is_ascii_digit(text[start]))
        ++start;
    if (start == text.size())
        return 0.0;
    std::size_t end = start;
    while (end < text.size()) {
        if (is_ascii_digit(text[end]) || is_separator_byte(text[end]))
            ++end;
        else if (text.substr(end).starts_with(no_break_space))
            end += no_break_space.size();
        else
            break;
    }
    // Trailing separators belong to the surrounding text: "1 000 kg" first runs to "1 000 ", and
    // only the trimmed "1 000" parses and gives 0.01.
    while (end > start) {
        if (is_separator_byte(text[end - 1]))
            --end;
        else if (text.substr(start, end - start).ends_with(no_break_space))
            end -= no_break_space.size();
        else
            break;
    }
    const auto spelled = fi_spell_cardinal(text.substr(start, end - start));
    return spelled ? spelled->penalty : 0.0;
}

} // namespace tavro::normaliser::fi
