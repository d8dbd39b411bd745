/*
 * Recognises and speaks versions, dotted numbers, powers and mixed codes. Proposing tries these
 * shapes in a fixed order and pushes at most one candidate, with its SerialKind stored as the
 * rank. Rendering casts the rank back, rebuilds the span as text with ASCII digits and hands it to
 * the word builder for that kind. The builders trust the shape that was checked when proposing,
 * such as the caret in a power or the one-byte letter before a version. Runs of digits in
 * versions, dotted numbers and codes go through ar_serial_number_words.
 */
#include "lang/ar/serial.h"

#include "lang/ar/digits.h"
#include "lang/ar/number_words.h"
#include "lang/ar/tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tavro::normaliser::ar {
namespace {

constexpr std::int64_t serial_weight = 2'000'000;
constexpr std::u32string_view variable_letters = U"αβγδθιλμπσωسصعن";
constexpr std::array<std::u32string_view, 5> squared_units{U"m", U"cm", U"mm", U"dm", U"km"};
constexpr std::size_t most_power_letters = 3;
constexpr std::size_t most_exponent_digits = 4;

// The values are written into SpanCandidate::rank and cast back in ar_serial_render, so both sides
// must agree on them.
enum class SerialKind : std::int32_t {
    version = 0,
    dotted = 1,
    unit_power = 2,
    power = 3,
    negative_power = 4,
    code = 5
};

// Digits, each dot followed by a digit, from p: where they end and how many
// dots they hold.
std::pair<std::size_t, std::size_t> dotted_run(std::span<const char32_t> chars, std::size_t p)
{
    std::size_t dots = 0;
    while (p < chars.size()) {
        if (reads_as_digit(chars, p)) {
            // A dot is taken only when a digit follows, so a sentence's full stop stays outside:
            // "1.2.3." ends at 5 with two dots.
            ++p;
        } else if (ar_digit_char(chars, p) == U'.' && p + 1 < chars.size() && reads_as_digit(chars, p + 1)) {
            ++dots;
            ++p;
        } else {
            break;
        }
    }
    return {p, dots};
}

std::optional<std::pair<std::size_t, SerialKind>> power_at(const CharSet& punctuation, std::span<const char32_t> chars,
                                                           std::size_t start)
{
    std::size_t p = start;
    // The base is either exactly one of the listed variable letters or one to three ASCII letters.
    // With "abcd^2" the loop stops after "abc", finds "d" where the caret should be, and gives
    // nothing.
    if (variable_letters.find(chars[p]) != std::u32string_view::npos)
        ++p;
    else
        while (p < chars.size() && p - start < most_power_letters && is_ascii_letter(chars[p]))
            ++p;
    if (p == start || p >= chars.size())
        return std::nullopt;
    // A superscript two or three counts only after a listed length unit, so "km²" matches up to 3
    // while "x²" is refused here.
    if (chars[p] == 0x00B2 || chars[p] == 0x00B3) {
        const std::u32string_view letters(chars.data() + start, p - start);
        const bool unit = std::find(squared_units.begin(), squared_units.end(), letters) != squared_units.end();
        if (unit && is_word_edge(punctuation, chars, p + 1))
            return std::pair{p + 1, SerialKind::unit_power};
        return std::nullopt;
    }
    if (chars[p] != U'^')
        return std::nullopt;
    ++p;
    const bool negative = p < chars.size() && chars[p] == U'-';
    if (negative)
        ++p;
    // Asking for one digit more than allowed lets a run that is too long show itself: "x^12345"
    // yields 5 and is refused. "x^-3" gives one digit from position 3 and ends at 4.
    const std::size_t digits = ar_digit_run_length(chars, p, most_exponent_digits + 1);
    if (digits < 1 || digits > most_exponent_digits || !is_word_edge(punctuation, chars, p + digits))
        return std::nullopt;
    return std::pair{p + digits, negative ? SerialKind::negative_power : SerialKind::power};
}

std::size_t code_end(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start)
{
    std::size_t p = start;
    bool letter = false;
    bool digit = false;
    while (p < chars.size()) {
        if (is_ascii_alnum(chars[p])) {
            letter = letter || is_ascii_letter(chars[p]);
            digit = digit || is_ascii_digit(chars[p]);
            // Hyphens and slashes join a code only when a letter or digit follows, so in "A4-" the
            // scan stops at 2.
            ++p;
        } else if ((chars[p] == U'-' || chars[p] == U'/') && p + 1 < chars.size() && is_ascii_alnum(chars[p + 1])) {
            ++p;
        } else {
            break;
        }
    }
    // Both a letter and a digit are required, which leaves plain words and plain numbers to
    // others. Zero can mean "no code" because a real end lies past at least two characters.
    return letter && digit && is_word_edge(punctuation, chars, p) ? p : 0;
}

// The candidate's characters with native digits and separators as ASCII.
std::string serial_text(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    std::u32string text;
    for (std::size_t i = start; i < end && i < chars.size(); ++i)
        text.push_back(ar_digit_char(chars, i));
    return to_utf8(text);
}

std::string dotted_words(std::string_view text)
{
    std::string words;
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = text.find('.', from);
        if (!words.empty())
            words += " نقطة ";
        // Each piece follows the rules of ar_serial_number_words, so "2.10" ends in ten as a
        // number, while "2.05" ends in zero and five. For the last piece dot is npos, and substr
        // cuts the oversized count at the end of the text.
        words += ar_serial_number_words(text.substr(from, dot - from));
        if (dot == std::string_view::npos)
            return words;
        from = dot + 1;
    }
}

std::string exponent_words(std::string_view exponent)
{
    if (!exponent.empty() && exponent.front() == '+')
        exponent.remove_prefix(1);
    std::uint64_t value = 0;
    // Proposing allows at most four digits, so the value fits easily; if nothing parses it stays
    // 0.
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);
    return ar_number_words(value);
}

std::string power_words(std::string_view text, SerialKind kind)
{
    const std::size_t caret = text.find('^');
    std::string words(text.substr(0, caret));
    const std::string_view exponent = text.substr(caret + 1);
    // The negative case comes first because its exponent still carries the hyphen, which substr(1)
    // removes. "x^-2" is therefore spoken with "أس سالب" and not as a square.
    if (kind == SerialKind::negative_power)
        return words + " أس سالب " + exponent_words(exponent.substr(1));
    // The comparison is on the text, not the value: "x^2" becomes "x تربيع", but "x^02" goes on to
    // the general form with the number two.
    if (exponent == "2")
        return words + " تربيع";
    if (exponent == "3")
        return words + " تكعيب";
    return words + " أس " + exponent_words(exponent);
}

void push_serial_part(std::string& words, const std::string& part)
{
    // Skipping empty parts keeps the words separated by single spaces.
    if (part.empty())
        return;
    if (!words.empty())
        words.push_back(' ');
    words += part;
}

// Splits the code wherever letters and digits meet and at each separator; a slash is spoken and a
// hyphen is silent. "B-52" gives the name of B and then fifty-two, while "A4/B" also has "شرطة
// مائلة" before the last letter.
std::string code_words(std::string_view text)
{
    std::string words;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/') {
            push_serial_part(words, "شرطة مائلة");
            ++i;
            continue;
        }
        if (c == '-') {
            ++i;
            continue;
        }
        const bool digit = c >= '0' && c <= '9';
        std::size_t j = i;
        // c is neither separator here, so this loop advances at least once and the outer loop is
        // sure to end.
        while (j < text.size() && text[j] != '/' && text[j] != '-' && ((text[j] >= '0' && text[j] <= '9') == digit))
            ++j;
        const std::string_view run = text.substr(i, j - i);
        push_serial_part(words, digit ? ar_serial_number_words(run) : ar_serial_letter_words(run));
        i = j;
    }
    return words;
}

} // namespace

void ar_serial_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                       std::vector<SpanCandidate>& out)
{
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    const auto push = [&](std::size_t end, SerialKind kind) {
        out.push_back({std::string(), static_cast<std::uint32_t>(end), serial_weight, static_cast<std::int32_t>(kind)});
    };
    const char32_t first = chars[start];
    // Version comes before code because "v2.1" needs its dots read. "v2" has no dot, falls through
    // and is taken as a code instead.
    if ((first == U'v' || first == U'V') && start + 1 < chars.size() && reads_as_digit(chars, start + 1)) {
        const auto [end, dots] = dotted_run(chars, start + 1);
        if (dots >= 1 && dots <= 3 && is_word_edge(punctuation, chars, end))
            return push(end, SerialKind::version);
    }
    if (reads_as_digit(chars, start)) {
        const auto [end, dots] = dotted_run(chars, start);
        // One dot is not enough without a leading v, so "1.2" is left as an ordinary decimal;
        // "1.2.3" has two dots and matches.
        if (dots >= 2 && dots <= 4 && is_word_edge(punctuation, chars, end))
            return push(end, SerialKind::dotted);
    }
    if (const auto power = power_at(punctuation, chars, start))
        return push(power->first, power->second);
    if (is_ascii_alnum(first) || first == U'-' || first == U'/')
        if (const std::size_t end = code_end(punctuation, chars, start))
            push(end, SerialKind::code);
}

void ar_serial_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    const std::string text = serial_text(chars, start, candidate.end);
    std::string words;
    switch (static_cast<SerialKind>(candidate.rank)) {
    case SerialKind::version:
        // substr(1) drops the leading v or V, which is a single byte.
        words = "في " + dotted_words(std::string_view(text).substr(1));
        break;
    case SerialKind::dotted:
        words = dotted_words(text);
        break;
    case SerialKind::unit_power: {
        const bool squared = text.ends_with("\u00B2");
        // Both superscripts take two bytes in UTF-8, so cutting two bytes leaves just the unit as
        // written.
        words = text.substr(0, text.size() - 2) + (squared ? " تربيع" : " تكعيب");
        break;
    }
    case SerialKind::power:
    case SerialKind::negative_power:
        words = power_words(text, static_cast<SerialKind>(candidate.rank));
        break;
    case SerialKind::code:
        words = code_words(text);
        break;
    }
    candidate.text = name_field(words).value_or(std::string());
}

const ArModule serial_module{ar_serial_propose, ar_serial_render};

std::string ar_serial_number_words(std::string_view digits)
{
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty())
        return std::string(ar_digit_word(0));
    // "52" is read as a number, but "2024" and "007" are read digit by digit. A lone "0" has no
    // second digit and stays a number.
    if (digits.size() >= 4 || (digits.size() >= 2 && digits.front() == '0')) {
        std::string words;
        for (const char c : digits) {
            if (!words.empty())
                words.push_back(' ');
            // The caller must pass ASCII digits only, since the difference picks the word
            // directly.
            words += ar_digit_word(static_cast<unsigned>(c - '0'));
        }
        return words;
    }
    std::uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ar_number_words(value);
}

std::string ar_serial_letter_words(std::string_view letters)
{
    // Runs of four or more letters are returned unchanged, so they are not spelled out.
    const bool names = !letters.empty() && letters.size() <= 3 &&
                       std::all_of(letters.begin(), letters.end(),
                                   [](char c) { return is_ascii_letter(static_cast<unsigned char>(c)); });
    if (!names)
        return std::string(letters);
    std::string words;
    for (const char c : letters) {
        if (!words.empty())
            words.push_back(' ');
        // Setting bit 0x20 folds upper case to lower: 'B' (0x42) becomes 'b' (0x62) and picks
        // entry 1. This needs the table to keep its rows in order from "a" to "z".
        words += ar_letter_name_table().entries[static_cast<std::size_t>((c | 0x20) - 'a')].spoken;
    }
    return words;
}

} // namespace tavro::normaliser::ar
