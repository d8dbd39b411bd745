/*
 * Turns one span of text into a spoken code and offers it to the sink as a serial reading.
 * bn_propose_serial hands the span to read_code, which tries the narrow forms first (table powers,
 * a caret, a version, a dotted triple) and leaves the rest to general_code, unless
 * belongs_elsewhere gives the span up. A failed form falls through to the next one, so no reading
 * comes out only when they have all failed. Letter names, symbols and power endings come from the
 * shared tables, and nothing is kept here between calls.
 */
#include "lang/bn/serial.h"

#include "lang/bn/chars.h"
#include "lang/bn/measure.h"
#include "lang/bn/number_words.h"
#include "lang/bn/tables.h"
#include "lang/common/code_points.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>
#include <optional>

namespace tavro::normaliser::bn {
namespace {

// Lower weights are cheaper, as with the tagger's plain words, whose weight falls with each
// letter. A power ending from the table thus beats a plain code, and a power spelled out around
// its caret costs the most.
constexpr std::int64_t power_suffix_weight = 110000;
constexpr std::int64_t power_weight = 2110000;
constexpr std::int64_t code_weight = 1110000;

// A number read as a code, or the name of a one-letter text.
std::optional<std::string> spoken_base(std::string_view base)
{
    if (auto words = bn_best_spelling(base))
        return words;
    // at() throws on a missing key, so the letter table must hold every ASCII letter in both
    // cases.
    if (base.size() == 1 && is_ascii_letter(static_cast<unsigned char>(base[0])))
        return bn_letter_names().at(static_cast<unsigned char>(base[0]));
    return std::nullopt;
}

bool only_digits(std::string_view text)
{
    // An empty text passes, so a caller that needs at least one digit has to test for that itself.
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        if (!bn_is_digit(decode_at(text, at, length)))
            return false;
    return true;
}

// Digit parts apart by dots, each spelled as a number, joined by "ডট".
std::optional<std::string> dotted_numbers(std::string_view text)
{
    std::string words;
    for (std::string_view part : split_all(text, '.')) {
        // The empty test is needed because only_digits accepts an empty part; with it "1..2" is
        // refused as a whole.
        const auto spelled = part.empty() || !only_digits(part) ? std::nullopt : bn_spell_number(part);
        if (!spelled)
            return std::nullopt;
        if (!words.empty())
            words += " ডট ";
        words += *spelled;
    }
    return words;
}

bool is_code_letter(char32_t c)
{
    return is_ascii_letter(c) || bn_is_bengali_letter(c);
}

// The general walk: digit runs spelled, Latin letters named, Bengali
// letters and the separators as written, the symbols by their words.
std::optional<std::string> general_code(std::string_view span)
{
    const std::u32string chars = code_point_string(span);
    const bool has_digit = std::any_of(chars.begin(), chars.end(), bn_is_digit);
    // Both a digit and a letter are required, so "12-34" is no code here, and neither is a word
    // without digits.
    if (!has_digit || std::none_of(chars.begin(), chars.end(), is_code_letter))
        return std::nullopt;
    std::string out;
    // Each turn takes one run of like characters, or a single sign, and at then moves to the run's
    // end. "AB12-34" gives the names of A and B with a space between, a space, the words of 12,
    // the hyphen as written and the words of 34.
    for (std::size_t at = 0; at < chars.size();) {
        const char32_t c = chars[at];
        // A letter beside a digit is read apart from it.
        if (at > 0 && ((bn_is_digit(c) && is_code_letter(chars[at - 1])) ||
                       (is_code_letter(c) && bn_is_digit(chars[at - 1]))))
            out += ' ';
        std::size_t run = at + 1;
        if (c == U' ' || c == U'-' || c == U'/') {
            append_utf8(out, c);
        } else if (bn_is_digit(c)) {
            while (run < chars.size() && bn_is_digit(chars[run]))
                ++run;
            std::string digits;
            for (std::size_t i = at; i < run; ++i)
                append_utf8(digits, chars[i]);
            const auto words = bn_best_spelling(digits);
            // One run that can't be spelled drops the whole code, so no half-read text is offered.
            if (!words)
                return std::nullopt;
            out += *words;
        } else if (is_ascii_letter(c)) {
            while (run < chars.size() && is_ascii_letter(chars[run]))
                ++run;
            for (std::size_t i = at; i < run; ++i) {
                if (i > at)
                    out += ' ';
                out += bn_letter_names().at(chars[i]);
            }
        } else if (const auto symbol = bn_serial_symbols().find(c); symbol != bn_serial_symbols().end()) {
            out += symbol->second;
        } else if (bn_is_bengali_letter(c)) {
            while (run < chars.size() && bn_is_bengali_letter(chars[run]))
                ++run;
            for (std::size_t i = at; i < run; ++i)
                append_utf8(out, chars[i]);
        } else {
            // A character outside these classes ends the attempt; nothing is skipped silently.
            return std::nullopt;
        }
        at = run;
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

// Forms other readers own: a number before a unit, a word, a dimension.
bool belongs_elsewhere(std::string_view span)
{
    if (bn_digits_before_unit(span))
        return true;
    const std::u32string chars = code_point_string(span);
    if (std::all_of(chars.begin(), chars.end(), [](char32_t c) { return is_ascii_letter(c) || c == U'-' || c == U'/'; }))
        return true;
    std::size_t times = span.find('x');
    if (times == std::string_view::npos)
        times = span.find('X');
    // Empty sides count as digits, so "5x" and "x5" are left out along with "3x4", while "AX-5"
    // stays a code.
    return times != std::string_view::npos && only_digits(span.substr(0, times)) && only_digits(span.substr(times + 1));
}

// The spoken code and its weight; none for a span that is no code.
std::optional<std::pair<std::string, std::int64_t>> read_code(std::string_view span)
{
    for (const BnPair& power : bn_serial_powers()) {
        if (!span.ends_with(power.written))
            continue;
        // The ending is joined without a space, so the table's spoken form must bring its own.
        // When the base can't be read, later rows are still tried.
        if (const auto base = spoken_base(span.substr(0, span.size() - power.written.size())))
            return std::pair(*base + power.spoken, power_suffix_weight);
    }
    if (const std::size_t caret = span.find('^'); caret != std::string_view::npos) {
        const auto base = spoken_base(span.substr(0, caret));
        const auto exponent = bn_best_spelling(span.substr(caret + 1));
        // "2^10" comes here when no table ending has claimed it: base "2", exponent "10", and both
        // must be readable.
        if (base && exponent)
            return std::pair(*base + " টু দ্য পাওয়ার " + *exponent, power_weight);
    }
    // The dot is what makes a version: "v2.1" is read here, but "v2" goes on to general_code,
    // which names the letter and spells the 2.
    if (span.size() > 1 && (span[0] == 'v' || span[0] == 'V') && span.find('.') != std::string_view::npos)
        if (const auto words = dotted_numbers(span.substr(1)))
            return std::pair("ভি " + *words, code_weight);
    // A triple such as "1.2.3" has no letter and general_code would refuse it, so it must be
    // caught before.
    if (std::count(span.begin(), span.end(), '.') == 2)
        if (const auto words = dotted_numbers(span))
            return std::pair(*words, code_weight);
    if (span.empty() || belongs_elsewhere(span))
        return std::nullopt;
    if (auto words = general_code(span))
        return std::pair(std::move(*words), code_weight);
    return std::nullopt;
}

} // namespace

void bn_propose_serial(std::string_view span, std::size_t end, ReadingSink& sink)
{
    const auto code = read_code(span);
    // The text is built in a callback, as the tagger may collect candidates without text and run
    // this reader again for the one it renders. The same span must therefore give the same code
    // each time. The callback holds code by reference and must not outlive this call.
    if (code && quotable(code->first))
        sink.emit(end, code->second, rank_of(BnKind::serial),
                  [&] { return name_field(code->first).value_or(std::string()); });
}

} // namespace tavro::normaliser::bn
