/*
 * Turns runs of digits into Marathi words with a score, and holds the small tests on digits, signs
 * and fraction marks that go with them. Longer numbers are split at a scale word into a head of
 * one or two digits and a tail, and the tail goes back through the same path until it is spelled
 * or found to be zeros. Refusal is an empty optional or an empty list, and one unreadable part
 * refuses the whole number. The reading mode is the one piece of outside state: while spans are
 * only being proposed, texts stay empty but scores and refusals come out the same, so success must
 * be judged by the optional and not by the text.
 */
#include "lang/mr/numbers.h"

#include "lang/common/code_points.h"
#include "lang/common/number_signs.h"
#include "lang/common/numbers.h"
#include "lang/common/one_space.h"
#include "lang/common/reading_sink.h"
#include "lang/mr/tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::mr {
namespace {

// Thirteen digits is also the most that the largest scale can split: two digits of head over
// eleven below it.
constexpr std::size_t longest_cardinal = 13;
constexpr std::int64_t step = 100000;

constexpr std::array<std::string_view, 10> digit_words = {"शून्य", "एक", "दोन", "तीन", "चार",
                                                          "पाच",   "सहा", "सात", "आठ",  "नऊ"};

// A scale word and where it cuts the number.
struct Scale {
    std::string_view word;
    std::size_t below; // digits under the scale word
};

// Expects 4 to 13 digits. Each scale spans two lengths, which leaves a head of exactly one or two
// digits, as spell_small needs: 7 digits give 7 - 5 = 2, 8 digits give 8 - 7 = 1.
Scale scale_for(std::size_t digits)
{
    if (digits <= 5)
        return {"हजार", 3};
    if (digits <= 7)
        return {"लाख", 5};
    if (digits <= 9)
        return {"कोटी", 7};
    if (digits <= 11)
        return {"अब्ज", 9};
    return {"खर्व", 11};
}

// Compares only ASCII against non-ASCII, which is enough to keep a pair such as "1२" from being
// read as one number.
bool same_script(char32_t a, char32_t b)
{
    return (a < 0x80) == (b < 0x80);
}

// Words joined by single spaces, only when text is wanted.
std::string joined(std::initializer_list<std::string_view> words)
{
    std::string out;
    if (!mr_wants_text())
        return out;
    for (const std::string_view word : words) {
        if (!out.empty())
            out += ' ';
        out += word;
    }
    return out;
}

// Takes exactly one or two digits. A leading zero is spoken, so "05" becomes "शून्य पाच" at five
// steps, while a pair from the table scores minus one step.
std::optional<NumberReading> spell_small(std::span<const char32_t> d)
{
    if (d.size() == 1) {
        const auto word = mr_digit_word(d[0]);
        if (!word)
            return std::nullopt;
        return NumberReading{joined({*word}), 0};
    }
    if (mr_is_zero_digit(d[0])) {
        const auto word = mr_digit_word(d[1]);
        if (!word)
            return std::nullopt;
        return NumberReading{joined({digit_words[0], *word}), 5 * step};
    }
    const auto word = mr_two_digit_word(d[0], d[1]);
    if (!word)
        return std::nullopt;
    return NumberReading{joined({*word}), -step};
}

// Takes exactly three digits and refuses a leading zero, so "007" has no cardinal reading.
std::optional<NumberReading> spell_hundreds(std::span<const char32_t> d)
{
    const auto head = mr_digit(d[0]);
    if (!head || *head == 0 || !mr_is_digit(d[1]))
        return std::nullopt;
    // The table is asked for 2 to 9 only, since 0 was refused above and 1 has its own word.
    const std::string_view hundreds = *head == 1 ? "एकशे" : *mr_hundreds_table_word(*head);
    if (mr_is_zero_digit(d[1])) {
        // A bare hundred has a separate word, "शंभर", but 101 is built on "एकशे". The scores
        // differ too: 100 gets 0, 200 gets minus two steps.
        if (mr_is_zero_digit(d[2]))
            return NumberReading{joined({*head == 1 ? "शंभर" : hundreds}), *head == 1 ? 0 : -2 * step};
        const auto unit = mr_digit_word(d[2]);
        if (!unit)
            return std::nullopt;
        return NumberReading{joined({hundreds, *unit}), -step};
    }
    const auto pair = mr_two_digit_word(d[1], d[2]);
    if (!pair)
        return std::nullopt;
    return NumberReading{joined({hundreds, *pair}), 0};
}

// Spells what is left under a scale word once its leading zeros are gone. Unlike in spell_small, a
// pair scores 0 here, so only a pair that stands alone or as a head gets the minus step.
std::optional<NumberReading> spell_below_scale(std::span<const char32_t> d)
{
    if (d.size() == 1) {
        const auto word = mr_digit_word(d[0]);
        return word ? std::optional<NumberReading>(NumberReading{joined({*word}), 0}) : std::nullopt;
    }
    if (d.size() == 2) {
        const auto word = mr_two_digit_word(d[0], d[1]);
        return word ? std::optional<NumberReading>(NumberReading{joined({*word}), 0}) : std::nullopt;
    }
    return mr_spell_cardinal(d);
}

} // namespace

// False while MrTagger::propose runs and true while render reruns the readers, so a score or a
// refusal must never depend on the text built.
bool mr_wants_text()
{
    return !reading_mode().propose_only;
}

bool mr_is_zero_digit(char32_t c)
{
    return c == U'0' || c == mr_devanagari_zero;
}

std::optional<std::string_view> mr_digit_word(char32_t c)
{
    const auto value = mr_digit(c);
    return value ? std::optional<std::string_view>(digit_words[*value]) : std::nullopt;
}

std::optional<std::string_view> mr_two_digit_word(char32_t first, char32_t second)
{
    const auto tens = mr_digit(first);
    const auto units = mr_digit(second);
    if (!tens || !units || !same_script(first, second))
        return std::nullopt;
    return mr_two_digit_table_word(*tens * 10 + *units);
}

std::optional<unsigned> mr_one_or_two_digits(std::string_view text)
{
    const std::u32string chars = code_point_string(text);
    if (chars.empty() || chars.size() > 2)
        return std::nullopt;
    unsigned value = 0;
    for (const char32_t c : chars) {
        const auto digit = mr_digit(c);
        if (!digit || !same_script(c, chars[0]))
            return std::nullopt;
        value = value * 10 + *digit;
    }
    return value;
}

std::string_view mr_number_word(unsigned value)
{
    return value < 10 ? digit_words[value] : *mr_two_digit_table_word(value);
}

// Traced for "105000": six digits take "लाख" with 5 below, the head is "1" and the tail "05000".
// One zero is skipped, and "5000" reads as "पाच हजार" at minus three steps. The result is "एक लाख
// पाच हजार" at -3 + 0 - 1 = minus four steps.
std::optional<NumberReading> mr_spell_cardinal(std::span<const char32_t> d)
{
    const std::size_t n = d.size();
    if (n == 0 || n > longest_cardinal)
        return std::nullopt;
    if (n <= 2)
        return spell_small(d);
    if (n == 3)
        return spell_hundreds(d);
    // Only one or two digits may start with zero; this also ensures that the head below never
    // does.
    if (mr_is_zero_digit(d[0]))
        return std::nullopt;
    const Scale scale = scale_for(n);
    const auto head = spell_small(d.first(n - scale.below));
    if (!head)
        return std::nullopt;
    std::span<const char32_t> tail = d.subspan(n - scale.below);
    std::size_t zeros = 0;
    while (zeros < tail.size() && mr_is_zero_digit(tail[zeros]))
        ++zeros;
    // Must come before the tail is spelled: an empty rest would be refused, and every round number
    // with it.
    if (zeros == tail.size())
        return NumberReading{joined({head->text, scale.word}),
                             head->score - static_cast<std::int64_t>(scale.below) * step};
    const auto rest = spell_below_scale(tail.subspan(zeros));
    if (!rest)
        return std::nullopt;
    return NumberReading{joined({head->text, scale.word, rest->text}),
                         rest->score + head->score - static_cast<std::int64_t>(zeros) * step};
}

std::optional<NumberReading> mr_spell_number_text(std::string_view text)
{
    std::array<char32_t, longest_cardinal> digits{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, i, length);
        // The count is tested before the write, so a fourteenth digit is refused instead of
        // running past the array.
        if (!mr_is_digit(c) || count == longest_cardinal)
            return std::nullopt;
        digits[count++] = c;
        i += length;
    }
    if (count == 0)
        return std::nullopt;
    return mr_spell_cardinal(std::span<const char32_t>(digits.data(), count));
}

// Reads digit by digit with no limit on length. A non-digit is refused even when no text is
// wanted, in which case success is an empty string.
std::optional<std::string> mr_spell_digits(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const bool wants = mr_wants_text();
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const auto word = mr_digit_word(decode_at(text, i, length));
        if (!word)
            return std::nullopt;
        if (wants) {
            if (!out.empty())
                out += ' ';
            out += *word;
        }
        i += length;
    }
    return out;
}

// Gives no reading for malformed text, and at most two otherwise: the cardinal, and the digits one
// by one if asked for and the number starts with zero. "007" gets only the second; text with
// commas never gets it.
NumberReadings mr_number_readings(std::string_view text, bool add_digit_reading)
{
    NumberReadings out;
    if (text.empty())
        return out;
    const std::u32string chars = code_point_string(text);
    if (chars.find(U',') != std::u32string::npos) {
        std::vector<std::size_t> sizes;
        std::u32string digits;
        std::size_t size = 0;
        for (const char32_t c : chars) {
            if (c == U',') {
                // Catches a comma at the start or two in a row; the same test after the loop
                // catches one at the end.
                if (size == 0)
                    return out;
                sizes.push_back(size);
                size = 0;
            } else if (mr_is_digit(c)) {
                digits += c;
                ++size;
            } else {
                return out;
            }
        }
        if (size == 0)
            return out;
        sizes.push_back(size);
        if (sizes.front() > 3)
            return out;
        const auto all_after_first = [&](auto fits) {
            for (std::size_t i = 1; i < sizes.size(); ++i)
                if (!fits(i))
                    return false;
            return true;
        };
        // "12,34,567" has groups of 2, 2 and 3 and fits the first pattern, "123,456" fits only the
        // second, and "1,23" fits neither. The commas are then dropped, so "1,234,567" and
        // "12,34,567" are spelled alike.
        const bool indian = sizes.front() <= 2 && sizes.back() == 3 &&
                            all_after_first([&](std::size_t i) { return i + 1 == sizes.size() || sizes[i] == 2; });
        const bool threes = all_after_first([&](std::size_t i) { return sizes[i] == 3; });
        if (!indian && !threes)
            return out;
        if (const auto reading = mr_spell_cardinal(digits))
            out.push_back(*reading);
        return out;
    }
    for (const char32_t c : chars)
        if (!mr_is_digit(c))
            return out;
    if (const auto reading = mr_spell_cardinal(chars))
        out.push_back(*reading);
    // The digit reading can be dereferenced because the text is known to be non-empty and all
    // digits by now.
    if (add_digit_reading && mr_is_zero_digit(chars.front()))
        out.push_back({*mr_spell_digits(text), 5 * step});
    return out;
}

std::optional<std::string> mr_spell_number_or_digits(std::string_view digits)
{
    // Counts code points, not bytes, because a Devanagari digit takes three bytes in UTF-8.
    if (code_point_string(digits).size() > 3)
        return mr_spell_digits(digits);
    if (auto reading = mr_spell_number_text(digits))
        return std::move(reading->text);
    return std::nullopt;
}

// Stops at 98, whose successor 99 is the last two-digit number. "0" gives the word for 1, but "09"
// is refused for its leading zero.
std::optional<std::string> mr_next_number_word(std::string_view text)
{
    const std::u32string chars = code_point_string(text);
    if (chars.empty() || chars.size() > 2 || (chars.size() == 2 && mr_is_zero_digit(chars[0])))
        return std::nullopt;
    unsigned value = 0;
    for (const char32_t c : chars) {
        const auto digit = mr_digit(c);
        if (!digit)
            return std::nullopt;
        value = value * 10 + *digit;
    }
    if (value > 98)
        return std::nullopt;
    if (!mr_wants_text())
        return std::string();
    return std::string(mr_number_word(value + 1));
}

// MrTagger::propose_spans calls a span pure while this holds for each character; after the first
// other one, only the tables' written forms can keep a numeric reading going.
bool mr_is_number_char(char32_t c)
{
    switch (c) {
    case U' ': case U',': case U'-': case U'.': case U'/': case U'~': case 0xB1: case 0x2013: case 0x2212:
        return true;
    default:
        return mr_is_digit(c) || is_vulgar_fraction(c);
    }
}

bool mr_all_digits(std::string_view text)
{
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); at += length)
        if (!mr_is_digit(decode_at(text, at, length)))
            return false;
    return !text.empty();
}

// Searching bytes cannot match across two characters, because C2 and E2 occur in UTF-8 only as
// lead bytes.
bool mr_holds_fraction_mark(std::string_view text)
{
    if (text.find('/') != std::string_view::npos)
        return true;
    // ¼ ½ ¾ are C2 BC to C2 BE in UTF-8, U+2150 to U+215E are E2 85 90 to E2 85 9E.
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        // Plain char may be signed, and then a comparison with 0xC2 would never hold.
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
        if (byte(at) == 0xC2 && byte(at + 1) >= 0xBC && byte(at + 1) <= 0xBE)
            return true;
        if (byte(at) == 0xE2 && at + 2 < text.size() && byte(at + 1) == 0x85 && byte(at + 2) >= 0x90 &&
            byte(at + 2) <= 0x9E)
            return true;
    }
    return false;
}

// Takes off one leading sign at most. A minus yields the string "true", the other signs the words
// to speak. One space is skipped after "~" and "±" but not after a minus: "~ 5" leaves "5", "- 5"
// leaves " 5".
SignSplit mr_split_sign(std::string_view text)
{
    const auto after = [&](std::string_view sign, bool skip_space) {
        std::string_view rest = text.substr(sign.size());
        if (skip_space && !rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        return rest;
    };
    if (text.starts_with("-"))
        return {after("-", false), "true"};
    if (text.starts_with("\u2212"))
        return {after("\u2212", false), "true"};
    if (text.starts_with("~"))
        return {after("~", true), "सुमारे"};
    if (text.starts_with("\u00B1"))
        return {after("\u00B1", true), "अधिक किंवा उणे"};
    return {text, std::nullopt};
}

} // namespace tavro::normaliser::mr
