// The cardinal readers: one number, a range of two, and serial codes.

#include "lang/common/cardinal_token.h"
#include "lang/common/letters.h"
#include "lang/common/word_start.h"
#include "lang/sv/taggers.h"

#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <stdexcept>

namespace tavro::normaliser::sv {
namespace {

// These may join the pieces of a serial. Apart from a full stop between digits they are silent, so
// adding one here widens what a serial covers without adding words.
bool is_connector(char32_t c)
{
    return c == U'-' || c == U'.' || c == U'/' || c == U':' || c == U'_' || c == U'\u2013';
}

// Callers compare the digit count with sv_most_digits first, so a refusal here means a broken
// assumption in the code and not bad input; hence the exception.
std::string spelled(std::string_view digits)
{
    std::string words;
    if (!sv_spell_digits(words, digits, false, true))
        throw std::logic_error("validated cardinal");
    return words;
}

// A serial's pieces: digit runs as numbers (or digit by digit after a
// leading zero), letter runs as written, a full stop between digits as
// "punkt"; other connectors say nothing.
std::string serial_words(SvText span)
{
    std::string words;
    const auto piece = [&](std::string_view text) {
        if (text.empty())
            return;
        if (!words.empty())
            words += ' ';
        words += text;
    };
    for (std::size_t i = 0; i < span.size();) {
        std::size_t j = i;
        if (is_ascii_digit(span[i])) {
            while (j < span.size() && is_ascii_digit(span[j]))
                ++j;
            const std::string digits = sv_ascii_digits(span.subspan(i, j - i));
            std::string words_of_digits;
            // "007" is read digit by digit, while a lone "0" goes through the number speller. A
            // run that the speller refuses is kept as written, so no part of the serial is lost.
            if (digits.size() > 1 && digits.front() == '0')
                piece(sv_read_digits(digits));
            else if (sv_spell_digits(words_of_digits, digits, false, true))
                piece(words_of_digits);
            else
                piece(digits);
        } else if (is_alnum_any_script(span[i])) {
            while (j < span.size() && is_alnum_any_script(span[j]) && !is_ascii_digit(span[j]))
                ++j;
            piece(to_utf8(span.subspan(i, j - i)));
        } else {
            ++j;
            // j already stands past the connector, so span[i - 1] and span[j] are its two
            // neighbours. Both bounds are tested before either is read.
            if (span[i] == U'.' && i > 0 && j < span.size() && is_ascii_digit(span[i - 1]) && is_ascii_digit(span[j]))
                piece("punkt");
        }
        i = j;
    }
    return words;
}

// The power form "10^-3", "x^2": its end, or none; throws nothing.
struct Power {
    // Offsets here count from the start of the whole text, not from the position where reading
    // began.
    std::size_t base_end = 0;
    std::size_t exponent_start = 0;
    std::size_t end = 0;
    bool negative = false;
};

// Adds no fields. Its own type keeps the run of letters and digits alone apart from SerialRun,
// which also crosses connectors.
struct AlnumRunEnd : KeptRun {};

// The run a serial reads from a start: letters and digits of any script,
// and connectors before one. Its end, and the last digit, letter and
// joining connector in it, are kept for every start inside it, where each
// start walked to the run's end.
struct SerialRun : KeptRun {
    std::size_t last_digit = 0; // one past, 0 for none
    std::size_t last_letter = 0;
    std::size_t last_joined = 0;
};

// A connector belongs to the run only when a letter or digit follows it directly. "A-1." therefore
// ends before the full stop, and "A--1" ends after "A".
bool in_serial(SvText text, std::size_t at)
{
    const char32_t c = text[at];
    return is_alnum_any_script(c) || (is_connector(c) && at + 1 < text.size() && is_alnum_any_script(text[at + 1]));
}

SerialRun serial_run(SvText text, std::size_t pos)
{
    auto known = text_scratch<SerialRun>(pos);
    // The kept run is reused when the same text is asked about at a position inside it. That is
    // sound because membership depends on a character and its successor, not on where the run
    // began. The last positions may lie before pos, so callers must compare them with pos.
    if (known->text == text.data() && known->size == text.size() && known->from <= pos && pos < known->end)
        return *known;
    SerialRun run;
    run.text = text.data();
    run.size = text.size();
    run.from = pos;
    for (run.end = pos; run.end < text.size() && in_serial(text, run.end); ++run.end) {
        const char32_t c = text[run.end];
        if (is_ascii_digit(c))
            run.last_digit = run.end + 1;
        else if (is_alnum_any_script(c))
            run.last_letter = run.end + 1;
        else
            run.last_joined = run.end + 1;
    }
    *known = run;
    return *known;
}

std::optional<Power> read_power(SvText text, std::size_t pos)
{
    Power power;
    // The base must hold at least one character and stand directly before "^". For "x^2" read from
    // 0, base_end is 1, exponent_start is 2 and end is 3.
    std::size_t i = kept_run_end<AlnumRunEnd>(text, pos, [&](std::size_t at) { return is_alnum_any_script(text[at]); });
    if (i == pos || i >= text.size() || text[i] != U'^')
        return std::nullopt;
    power.base_end = i++;
    if (i < text.size() && (text[i] == U'\u2212' || text[i] == U'-')) {
        power.negative = true;
        ++i;
    }
    power.exponent_start = i;
    while (i < text.size() && is_ascii_digit(text[i]))
        ++i;
    // A caret, or a caret and a minus, without a digit after it is not a power.
    if (i == power.exponent_start)
        return std::nullopt;
    power.end = i;
    return power;
}

} // namespace

// Walks the digits once and offers a reading at every length that forms a valid number, leaving
// the choice to the sink. Needs pos inside the text.
void sv_tag_cardinal(SvText text, std::size_t pos, ReadingSink& sink)
{
    const bool negative = text[pos] == U'-';
    const std::size_t first = negative ? pos + 1 : pos;
    if (first >= text.size() || !is_ascii_digit(text[first]))
        return;
    const bool leading_zero = text[first] == U'0';
    std::string digits;
    std::size_t group = 0;
    char32_t separator = 0;
    std::int32_t offered = 0;
    const auto offer = [&](std::size_t end, std::int64_t weight, bool digit_by_digit) {
        // Each reading from this start gets the next code, so readings of different lengths stay
        // distinct.
        sink.emit(end, weight, sv_cardinal_code + offered++, [&] {
            return cardinal_token_text(negative, digit_by_digit ? sv_read_digits(digits) : spelled(digits));
        });
    };
    for (std::size_t i = first; i < text.size();) {
        const char32_t c = text[i];
        if (is_ascii_digit(c)) {
            digits += static_cast<char>(c);
            ++group;
            ++i;
            // After a separator a group must hold exactly three digits. "1 234" is offered as "1"
            // and then as 1234; nothing is offered at "1 2" or "1 23", and a fourth digit in the
            // group ends the scan.
            if (separator != 0 && group > 3)
                return;
            if (separator != 0 && group != 3)
                continue;
            // "0" is an ordinary number, but "00" and "007" are read digit by digit. With a minus
            // or a separator, a leading zero ends the scan at this point.
            if (digits.size() == 1)
                offer(i, sv_number_weight, false);
            else if (leading_zero && separator == 0 && !negative)
                offer(i, sv_number_weight, true);
            else if (leading_zero || digits.size() > sv_most_digits)
                return; // nothing further can be offered
            else
                offer(i, sv_number_weight + sv_ones_weight(digits), false);
        } else if ((c == U' ' || c == U'.') && i + 1 < text.size() && is_ascii_digit(text[i + 1]) && group >= 1) {
            // The first group may have one to three digits. Later separators must repeat the first
            // one and follow exactly three digits, so "1 234.567" stops at the full stop with 1234
            // already offered.
            if (separator == 0 ? group > 3 : group != 3 || c != separator)
                return;
            separator = c;
            group = 0;
            ++i;
        } else {
            return;
        }
    }
}

void sv_tag_cardinal_range(SvText text, std::size_t pos, ReadingSink& sink)
{
    const bool first_negative = text[pos] == U'-';
    const std::size_t first = first_negative ? pos + 1 : pos;
    std::int32_t offered = 0;
    sv_scan_cardinal_matches(text, first, true, [&](const SvCardinalMatch& left) {
        // A dash must follow the left number directly and something must follow the dash. This
        // also keeps the read of text[left.end + 1] in bounds.
        if (left.end + 1 >= text.size() || !sv_is_dash(text[left.end]))
            return;
        const bool second_negative = text[left.end + 1] == U'-';
        const std::size_t second = left.end + 1 + (second_negative ? 1 : 0);
        sv_scan_cardinal_matches(text, second, true, [&](const SvCardinalMatch& right) {
            // Both signs are written into the words themselves, so the token is built as not
            // negative. "-5--2" becomes "minus fem till minus två".
            sink.emit(right.end, sv_number_weight + left.weight + right.weight, sv_cardinal_range_code + offered++, [&] {
                std::string words;
                if (first_negative)
                    words += "minus ";
                sv_cardinal_match_words(text, left, words);
                words += " till ";
                if (second_negative)
                    words += "minus ";
                sv_cardinal_match_words(text, right, words);
                return cardinal_token_text(false, words);
            });
        });
    });
}

void sv_tag_serial(SvText text, std::size_t pos, ReadingSink& sink)
{
    if (const auto power = read_power(text, pos)) {
        const std::string exponent = sv_ascii_digits(text.subspan(power->exponent_start, power->end - power->exponent_start));
        // Leading zeros do not count towards the limit: "003" has one significant digit. For zeros
        // alone the search returns npos, which min turns into the size, giving 0.
        const std::size_t significant = exponent.size() - std::min(exponent.find_first_not_of('0'), exponent.size());
        if (significant > sv_most_digits)
            return;
        sink.emit(power->end, sv_serial_weight, sv_serial_code, [&] {
            const SvText base = text.subspan(pos, power->base_end - pos);
            const std::string base_digits = sv_ascii_digits(base);
            std::optional<std::string> words;
            // A base made wholly of digits is spoken as a number if words exist for it; otherwise
            // it is copied as written.
            if (base_digits.size() == base.size())
                words = sv_cardinal_words(base_digits);
            std::string statement = words ? *words : to_utf8(base);
            statement += " upphöjt till ";
            if (power->negative)
                statement += "minus ";
            statement += spelled(exponent);
            return cardinal_token_text(false, statement);
        });
        // A power excludes the serial reading from the same start.
        return;
    }
    const SerialRun run = serial_run(text, pos);
    const std::size_t i = std::max(run.end, pos);
    const bool digit = run.last_digit > pos;
    const bool letter = run.last_letter > pos;
    const bool joined = run.last_joined > pos;
    // A digit is required together with a letter or a connector: "A4" and "12-3" qualify, "123"
    // and "abc-def" do not. The positions are compared with pos because the run may have been kept
    // from an earlier start.
    if (digit && (letter || joined))
        sink.emit(i, sv_serial_weight, sv_serial_code,
                  [&] { return cardinal_token_text(false, serial_words(text.subspan(pos, i - pos))); });
}

} // namespace tavro::normaliser::sv
