/*
 * Turns written numbers into Romanian words and holds the character tests the readers share.
 * ro_number_words first has ro_parse_grouped_number check and convert the text, then speaks the
 * value in groups of three digits through ro_words_below_thousand, largest group first. The
 * requested form reaches only the last group, as the counts of thousands, millions and billions
 * have a gender of their own. Failure is an empty optional, so readers can try a text and drop it.
 * Apart from constants nothing is shared between calls.
 */
#include "lang/ro/graph_utils.h"

#include "lang/common/append_word.h"
#include "lang/ro/tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ro {
namespace {

// Keeps every value below 10^12, so the count of billions stays under 1000 and fits the
// three-digit speller.
constexpr unsigned most_grouped_digits = 12;

struct Magnitude {
    std::uint64_t value;
    std::string_view one;
    std::string_view plural;
};
// Largest first, because the words are appended in this order.
constexpr std::array<Magnitude, 3> magnitudes{{
    {1'000'000'000, "un miliard", "miliarde"},
    {1'000'000, "un milion", "milioane"},
    {1'000, "o mie", "mii"},
}};

bool is_group_separator(char32_t c)
{
    return c == ' ' || c == ',' || c == '.' || c == 0xA0;
}

// The words of one and two, which follow the form.
std::string_view unit_in_form(unsigned digit, std::uint8_t form)
{
    if (digit == 1) {
        switch (form) {
        case masculine_one:
        case neuter_one:
            return "un";
        case feminine:
            return "una";
        case feminine_one:
            return "o";
        default:
            return "unu";
        }
    }
    // Feminine and neuter share "două", so the range test covers both along with their "_one"
    // forms. The order of the enum values matters for it.
    if (digit == 2 && form >= feminine && form <= neuter_one)
        return "două";
    return ro_cardinal_word(digit);
}

} // namespace

// Counts the digits since the last separator: the first group may have one to three, each later
// one exactly three. "12.345" gives 12345, while "1234.567" and "12.34" are refused. Different
// separators may be mixed in one number.
std::optional<std::uint64_t> ro_parse_grouped_number(std::string_view text)
{
    std::uint64_t value = 0;
    unsigned digits = 0;
    unsigned group = 0;
    bool separated = false;
    char32_t first_digit = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        const char32_t c = decode_at(text, i, length);
        i += length;
        if (c >= '0' && c <= '9') {
            // Counted before the digit is added, so the value cannot overflow.
            if (++digits > most_grouped_digits)
                return std::nullopt;
            if (digits == 1)
                first_digit = c;
            value = value * 10 + (c - '0');
            ++group;
            continue;
        }
        if (!is_group_separator(c) || group == 0 || (!separated && group > 3) || (separated && group != 3))
            return std::nullopt;
        separated = true;
        group = 0;
    }
    // The last group has no separator after it and is checked here. A leading zero is refused
    // unless it is the only digit.
    if (digits == 0 || (separated && group != 3) || (first_digit == '0' && digits != 1))
        return std::nullopt;
    return value;
}

// Expects n below 1000 and appends to what is already in out; 0 appends nothing, which lets the
// caller pass an empty last group.
void ro_words_below_thousand(unsigned n, std::uint8_t form, std::string& out)
{
    if (n >= 100) {
        const unsigned hundreds = n / 100;
        if (hundreds == 1)
            append_word(out, "o sută");
        else if (hundreds == 2)
            append_word(out, "două sute");
        else
            append_word(out, std::string(ro_cardinal_word(hundreds)) + " sute");
    }
    const unsigned rest = n % 100;
    if (rest == 0)
        return;
    if (rest >= 20) {
        append_word(out, ro_cardinal_word(rest / 10 * 10));
        if (rest % 10 != 0) {
            out += " și ";
            out += unit_in_form(rest % 10, form);
        }
    } else if (rest >= 10) {
        // Twelve is the only one from ten to nineteen that changes with the form.
        append_word(out, rest == 12 && form >= feminine && form <= neuter_one ? "douăsprezece" : ro_cardinal_word(rest));
    } else {
        append_word(out, unit_in_form(rest, form));
    }
}

// 21234 has a count of 21, spoken in the feminine with "de mii" after it, and then 234 in the
// requested form.
std::optional<std::string> ro_number_words(std::string_view text, std::uint8_t form)
{
    const auto value = ro_parse_grouped_number(text);
    if (!value)
        return std::nullopt;
    // Zero has no group with a count, so without this the result would be an empty string.
    if (*value == 0)
        return std::string(ro_cardinal_word(0));
    std::string out;
    for (const Magnitude& magnitude : magnitudes) {
        const auto count = static_cast<unsigned>(*value / magnitude.value % 1000);
        if (count == 0)
            continue;
        if (count == 1) {
            append_word(out, magnitude.one);
            continue;
        }
        ro_words_below_thousand(count, feminine, out);
        // "de" follows a count whose last two digits are 00 or at least 20: 19 and 101 go without
        // it, 20 and 100 take it.
        if (count % 100 == 0 || count % 100 >= 20)
            out += " de";
        out.push_back(' ');
        out += magnitude.plural;
    }
    ro_words_below_thousand(static_cast<unsigned>(*value % 1000), form, out);
    return out;
}

std::optional<std::string> ro_day_words(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !all_ascii_digits(text))
        return std::nullopt;
    const unsigned value = text.size() == 1 ? unsigned(text[0] - '0') : unsigned((text[0] - '0') * 10 + (text[1] - '0'));
    if (value < 1 || value > 31)
        return std::nullopt;
    if (value == 1)
        return std::string("întâi");
    // The value is written out again because ro_number_words refuses a leading zero: "05" becomes
    // "5".
    return ro_number_words(std::to_string(value), masculine);
}

std::optional<std::string> ro_spell_chars(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            append_word(out, ro_digit_word(static_cast<unsigned>(c - '0')));
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            append_word(out, std::string(1, static_cast<char>(c | 0x20)));
        else
            return std::nullopt;
    }
    return out;
}

bool ro_is_romanian_letter(char32_t c)
{
    // Holds both the comma-below and the cedilla forms of s and t.
    static constexpr std::u32string_view diacritics = U"ăâîșțĂÂÎȘȚşţŞŢ";
    return (c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) ||
           diacritics.find(c) != std::u32string_view::npos;
}

bool ro_is_letter_word(std::string_view text)
{
    if (text.empty())
        return false;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        if (!ro_is_romanian_letter(decode_at(text, i, length)))
            return false;
        i += length;
    }
    return true;
}

std::string ro_fix_comma_below(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        char32_t c = decode_at(text, i, length);
        switch (c) {
        case U'Ş':
            c = U'Ș';
            break;
        case U'ş':
            c = U'ș';
            break;
        case U'Ţ':
            c = U'Ț';
            break;
        case U'ţ':
            c = U'ț';
            break;
        default:
            // Other characters are copied as their original bytes, not decoded and encoded again.
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        append_utf8(out, c);
        i += length;
    }
    return out;
}

std::string_view ro_digit_word(unsigned digit)
{
    return digit < 10 ? ro_cardinal_word(digit) : std::string_view();
}

// The position must lie inside the text, since its byte is read at once. The result is a length,
// so the caller can step over the dash.
std::size_t range_dash_at(std::string_view text, std::size_t at, bool minus_sign_too)
{
    if (text[at] == '-')
        return 1;
    // "–", "—" and "−" are three bytes that begin with 0xE2.
    if (static_cast<unsigned char>(text[at]) != 0xE2 || text.size() - at < 3)
        return 0;
    const std::string_view dash = text.substr(at, 3);
    return dash == "–" || dash == "—" || (minus_sign_too && dash == "−") ? 3 : 0;
}

} // namespace tavro::normaliser::ro
