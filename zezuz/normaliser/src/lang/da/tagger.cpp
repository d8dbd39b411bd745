// The Danish tagger's proposals: from a word start it reads on character by
// character, across a space only where the first word announces a longer
// expression ("kl. 14:30", "nr. 5", "Frederik IX", "12 kr."), and offers
// every reading of the span at each place where it may end. Candidates
// carry no text; their class (1000 × reading class + list position) and
// weight are all the render needs.

#include "lang/common/numbers.h"
#include "lang/common/span_white.h"
#include "lang/common/word_start.h"
#include "lang/da/candidates.h"
#include "lang/da/datetime.h"
#include "lang/da/graph_utils.h"
#include "lang/da/da_language.h"
#include "lang/da/quantities.h"
#include "lang/da/tables.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::da {
namespace {

constexpr std::int64_t verbatim_weight = 100'000'000;
constexpr std::int64_t abbreviation_weight = 1'010'000;
constexpr std::int64_t clock_weight = 1'050'000;
constexpr std::int64_t plain_clock_number_weight = 1'150'000;
constexpr std::int64_t number_weight = 1'100'000;
constexpr std::int64_t digit_reading_weight = 2'600'000;
constexpr std::int32_t verbatim_class = 12'000;
constexpr std::int32_t clock_class = 2'000;
constexpr std::int32_t decimal_class = 7'000;
constexpr std::int32_t digits_class = 10'000;

// No reading of any reader runs longer than this many characters (the
// longest, an international number digit by digit, is under 40): past it a
// span is offered only as written, up to the end of its word, so that
// text without spaces or with many short groups stays linear.
constexpr std::size_t longest_read_span = 64;

const std::int64_t written_weight = weight_from_cost(100.0);
constexpr std::int32_t written_rank = 1000 * static_cast<std::int32_t>(DaReadingClass::verbatim);

constexpr std::array<char32_t, 9> closing_marks{U'!', U'"', U')', U',', U':', U';', U'?', U']', U'}'};

bool is_alphanumeric(char32_t c) { return is_da_letter(c) || is_ascii_digit(c) || is_numeric(c); }
bool is_roman_capital(char32_t c)
{
    return c == U'C' || c == U'I' || c == U'L' || c == U'M' || c == U'V' || c == U'X';
}

bool is_roman_word(std::string_view text)
{
    if (text.empty() || (text.back() == '.' && text.size() < 2))
        return false;
    const std::string_view letters = text.back() == '.' ? text.substr(0, text.size() - 1) : text;
    return letters.find_first_not_of("CILMVX") == std::string_view::npos;
}

bool leads_on(std::string_view first_word)
{
    if (da_span_lead_words().count(std::string(first_word)) != 0 || is_roman_word(first_word))
        return true;
    if (da_is_span_lead_prefix_or_exact(first_word))
        return true;
    std::size_t length = 1;
    const auto keys = da_currency_keys_by_first_char().find(decode_at(first_word, 0, length));
    if (keys != da_currency_keys_by_first_char().end())
        for (const std::string& key : keys->second)
            if (first_word.starts_with(key))
                return true;
    return false;
}

bool has_ascii_digit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

std::string_view without_final_comma(std::string_view word)
{
    return !word.empty() && word.back() == ',' ? word.substr(0, word.size() - 1) : word;
}

// A word after a crossed space: one that can be part of a longer reading.
bool passes_at_whitespace(std::string_view word)
{
    if (word.empty() || !has_letter(word) || has_ascii_digit(word))
        return true;
    const std::string_view bare = without_final_comma(word);
    return da_known_words().count(std::string(bare)) != 0 || is_roman_word(bare);
}

bool passes_while_reading(std::string_view word)
{
    if (!has_letter(word) || has_ascii_digit(word))
        return true;
    const std::string_view bare = without_final_comma(word);
    return da_known_word_prefixes().count(std::string(bare)) != 0 || is_roman_word(bare);
}

struct Proposal {
    std::vector<SpanCandidate>& out;
    std::uint32_t end;

    void add(std::int64_t weight, std::int32_t rank) { out.push_back({std::string(), end, weight, rank}); }
};

void propose_digit_string(Proposal& p, std::string_view b)
{
    const std::size_t length = b.size();
    std::int32_t k = 0;
    if (length == 1 || (length <= 15 && b[0] != '0')) {
        p.add(number_weight, digits_class);
        k = 1;
    }
    if (length >= 2) {
        p.add(digit_reading_weight, digits_class + k);
        const std::size_t zeros = b.find_first_not_of('0');
        const std::size_t z = zeros == std::string_view::npos ? length : zeros;
        if (z > 0 && z < length && length - z < 16) {
            p.add(digit_reading_weight, digits_class + k + 1);
            k += 2;
        } else {
            k += 1;
        }
    }
    p.add(verbatim_weight, verbatim_class + k);
}

// Digits and whitespace alone are read only as a grouped cardinal (at most
// fifteen digits) or as a telephone number in pairs (eight): a longer run,
// as in a long list of digit groups, has no reading and is not asked for one.
bool unreadable_digit_run(std::string_view b)
{
    std::size_t digits = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const char c = b[i];
        if (is_ascii_digit(c))
            ++digits;
        else if (c == '\xC2' && i + 1 < b.size() && b[i + 1] == '\xA0')
            ++i;
        else if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return digits > 15;
}

struct ScanFlags {
    bool crossed = false;
    bool all_digits = true;
    bool all_letters = true;
    bool roman_seen = false;
    bool all_marks = true;
    bool marks_and_white = true; // no letter or digit
};

void propose_for(Proposal& p, std::string_view b, const ScanFlags& flags)
{
    if (flags.crossed) {
        if (const auto count = da_clock_word_shape(b)) {
            for (int i = 0; i < *count; ++i)
                p.add(clock_weight, clock_class + i);
            return;
        }
        if (const auto shape = da_number_unit_shape(b)) {
            p.add(weight_from_cost(shape->weight), 1000 * shape->kind);
            return;
        }
    } else {
        if (const auto shape = da_clock_time_shape(b)) {
            for (int i = 0; i < shape->count; ++i)
                p.add(clock_weight, clock_class + i);
            if (shape->plain)
                p.add(plain_clock_number_weight, digits_class + shape->count);
            p.add(verbatim_weight, verbatim_class + shape->count + (shape->plain ? 1 : 0));
            return;
        }
        if (const auto count = da_decimal_reading_count(b)) {
            for (int i = 0; i < *count; ++i)
                p.add(number_weight, decimal_class + i);
            p.add(verbatim_weight, verbatim_class + *count);
            return;
        }
    }
    if (flags.all_digits && !b.starts_with("0045")) {
        propose_digit_string(p, b);
        return;
    }
    if (flags.all_letters && !flags.roman_seen) {
        if (da_abbreviation_map().count(std::string(b)) != 0) {
            p.add(abbreviation_weight, 0);
            p.add(verbatim_weight, verbatim_class + 1);
        } else {
            p.add(verbatim_weight, verbatim_class);
        }
        return;
    }
    if (flags.crossed && unreadable_digit_run(b))
        return;
    const std::vector<DaReading> readings = da_span_readings(b);
    for (std::size_t i = 0; i < readings.size(); ++i)
        p.add(weight_from_cost(readings[i].weight),
              sat_add_i32(static_cast<std::int32_t>(i), 1000 * static_cast<std::int64_t>(readings[i].reading_class)));
}

void propose_closing_marks(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out)
{
    for (std::size_t e = pos + 1; e - pos <= longest_read_span; ++e) {
        if (is_span_white(chars[e - 1]))
            return;
        if (e == chars.size() || !is_alphanumeric(chars[e]))
            out.push_back({std::string(), static_cast<std::uint32_t>(e), verbatim_weight, verbatim_class});
        if (e == chars.size())
            return;
    }
}

} // namespace

void DanishTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos > 0 && is_alphanumeric(chars[pos - 1]))
        return;
    if (std::find(closing_marks.begin(), closing_marks.end(), chars[pos]) != closing_marks.end()) {
        propose_closing_marks(chars, pos, out);
        return;
    }
    std::string b;
    std::size_t word_start = 0;
    bool open = !is_da_letter(chars[pos]);
    ScanFlags flags;
    for (std::size_t e = pos + 1; e <= chars.size(); ++e) {
        const char32_t c = chars[e - 1];
        if (e - pos > longest_read_span) {
            // Only the whole word as written from here on.
            if (flags.crossed || is_span_white(c))
                return;
            const std::size_t word_end = word_run_end(chars, e);
            out.push_back({std::string(), static_cast<std::uint32_t>(word_end), verbatim_weight, verbatim_class});
            return;
        }
        if (is_span_white(c)) {
            if (!open) {
                if (!leads_on(b))
                    return;
                open = true;
            } else if (!passes_at_whitespace(std::string_view(b).substr(word_start))) {
                return;
            }
            append_utf8(b, c);
            word_start = b.size();
            flags.crossed = true;
        } else {
            append_utf8(b, c);
            if (flags.crossed && !passes_while_reading(std::string_view(b).substr(word_start)))
                return;
        }
        flags.all_digits = flags.all_digits && is_ascii_digit(c);
        flags.all_letters = flags.all_letters && is_da_letter(c);
        flags.roman_seen = flags.roman_seen || is_roman_capital(c);
        flags.all_marks = flags.all_marks && !is_alphanumeric(c) && !is_span_white(c);
        flags.marks_and_white = flags.marks_and_white && !is_alphanumeric(c);
        const bool complete = e == chars.size() || !is_alphanumeric(chars[e]);
        // No reader reads marks across white space without a letter or a
        // digit, and none keeps white space as written: such a span is not
        // asked at every end, as a paragraph of ". " would be.
        if (!complete || (flags.crossed && flags.marks_and_white))
            continue;
        Proposal proposal{out, static_cast<std::uint32_t>(e)};
        if (flags.all_marks && e - pos > da_longest_mark_reading)
            proposal.add(written_weight, written_rank);
        else
            propose_for(proposal, b, flags);
    }
}

} // namespace tavro::normaliser::da
