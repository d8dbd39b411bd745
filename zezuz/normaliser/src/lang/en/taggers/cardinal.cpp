/*
 * Finds whole numbers at a position and later words the chosen one. propose scans digits and
 * commas once and offers the ends that fall on a boundary, with a weight but no text; render cuts
 * the same characters out again and spells them. cardinal_cost and cardinal_spoken must try the
 * readings in the same order, or the weight would belong to other words than those rendered.
 */
#include "lang/en/taggers/cardinal.h"

#include "lang/common/cardinal_token.h"
#include "lang/en/number_words.h"
#include "lang/en/tagging_state.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::en {
namespace {

constexpr std::int64_t number_base_weight = 1100000;
// Longer digit runs and those with a leading zero are read digit by digit.
constexpr std::size_t max_spelled_run = 4;
// No reading spells more digits; longer comma-grouped runs are no number.
constexpr std::size_t max_spelled_cardinal_digits = 24;

bool read_digit_by_digit(const std::string& s)
{
    // A comma rules this reading out, so 12345 and 007 go digit by digit while 1,234 goes on to
    // the word readings.
    return s.find(',') == std::string::npos && (s.size() > max_spelled_run || s[0] == '0');
}

// The cost of reading s (digits and commas), or none when s is no number.
std::optional<std::int64_t> cardinal_cost(const std::string& s)
{
    if (read_digit_by_digit(s))
        return 0;
    if (auto with_and = en_cardinal_words_with_and(s))
        return with_and->cost;
    // With a grouped cost of 0 the final weight is 1099900 where the words have a place for "and",
    // and 1100010 where they have none.
    if (auto grouped = en_grouped_cardinal_words(s))
        return grouped->cost + (en_and_position(grouped->words) ? -100 : 10);
    return std::nullopt;
}

std::optional<std::string> cardinal_spoken(const std::string& s)
{
    if (read_digit_by_digit(s))
        return en_spell_digit_by_digit(s);
    if (auto with_and = en_cardinal_words_with_and(s))
        return std::move(with_and->words);
    if (auto grouped = en_grouped_cardinal_words(s))
        return en_insert_and(std::move(grouped->words), 0).words;
    return std::nullopt;
}

std::string narrowed_text(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    std::string s;
    s.reserve(to - from);
    // The cast keeps the value only for ASCII. propose passes nothing but digits and commas, and
    // render relies on candidate.end coming from such a span.
    for (std::size_t i = from; i < to; ++i)
        s.push_back(static_cast<char>(char_at(chars, i)));
    return s;
}

} // namespace

void CardinalTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::size_t n = chars.size();
    const bool negative = char_at(chars, pos) == '-';
    const std::size_t start = negative ? pos + 1 : pos;
    if (start >= n || !is_ascii_digit(char_at(chars, start)))
        return;
    // The scan below stops past 24 digits once a comma was seen, so the run
    // is looked at no further either.
    std::size_t run_end = start;
    bool comma_seen = false;
    std::size_t run_digits = 0;
    while (run_end < n && (is_ascii_digit(char_at(chars, run_end)) || char_at(chars, run_end) == ',') &&
           !(comma_seen && run_digits > max_spelled_cardinal_digits)) {
        comma_seen = comma_seen || char_at(chars, run_end) == ',';
        run_digits += char_at(chars, run_end) == ',' ? 0 : 1;
        ++run_end;
    }
    bool has_comma = false;
    std::size_t digits = 0;
    for (std::size_t e = start + 1; e <= run_end; ++e) {
        // A comma counts towards the span but never ends it, so in "12, " the span stops after the
        // 2.
        if (char_at(chars, e - 1) == ',') {
            has_comma = true;
            continue;
        }
        ++digits;
        if (has_comma && digits > max_spelled_cardinal_digits)
            break;
        if (e < n && !en_is_boundary(chars, e))
            continue;
        std::optional<std::int64_t> cost;
        // The cost is known without the characters, so a long run is not copied for every end
        // tried.
        if (!has_comma && (digits > max_spelled_run || char_at(chars, start) == '0'))
            cost = 0; // digit by digit, whatever the length
        else if (digits <= max_spelled_cardinal_digits)
            cost = cardinal_cost(narrowed_text(chars, start, e));
        if (cost)
            out.push_back({std::string(), static_cast<std::uint32_t>(e), number_base_weight + *cost, 0});
    }
}

void CardinalTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const bool negative = char_at(chars, start) == '-';
    const std::size_t from = negative ? start + 1 : start;
    // An end that leaves no digits or lies past the text leaves the candidate's text as it was.
    if (candidate.end <= from || candidate.end > chars.size())
        return;
    const auto words = cardinal_spoken(narrowed_text(chars, from, candidate.end));
    if (!words)
        return;
    candidate.text = cardinal_token_text(negative, *words);
}

} // namespace tavro::normaliser::en
