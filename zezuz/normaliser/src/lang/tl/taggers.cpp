// The Tagalog tagger. From a word start it grows a span character by
// character; a span that starts with a letter crosses a space only after a
// word that announces a longer expression ("Kabanata IV", "No. 5"). At every
// place the span may end it runs the class steps in order, each behind a
// cheap gate, and proposes their candidates: readings whose text is certain
// to be wanted carry no text and are written by render from their class.

#include "lang/common/numbers.h"
#include "lang/common/letters.h"
#include "lang/common/number_signs.h"
#include "lang/common/span_white.h"
#include "lang/common/word_start.h"
#include "lang/tl/contacts.h"
#include "lang/tl/dates.h"
#include "lang/tl/graph_utils.h"
#include "lang/tl/measure.h"
#include "lang/tl/tl_language.h"
#include "lang/tl/money.h"
#include "lang/tl/names.h"
#include "lang/tl/numbers.h"
#include "lang/tl/powers.h"
#include "lang/tl/tables.h"
#include "lang/tl/times.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>
#include <limits>

namespace tavro::normaliser::tl {
namespace {

constexpr std::int64_t whitelist_cost = 1'010'000;
constexpr std::int64_t roman_cost = 1'080'000;
constexpr std::int64_t time_cost = 1'090'000;
constexpr std::int64_t month_first_date_cost = 1'080'000;
constexpr std::int64_t date_cost = 1'090'000;
constexpr std::int64_t money_cost = 1'090'000;
constexpr std::int64_t money_range_cost = 1'080'000;
constexpr std::int64_t number_cost = 1'100'000;
constexpr std::int64_t electronic_cost = 1'110'000;
constexpr std::int64_t power_cost = 2'000'000;
constexpr std::int64_t fallback_cost = 100'000'000;

enum Weight : std::int32_t {
    whitelist_weight = 0,
    roman_weight = 1,
    time_weight = 2,
    month_first_date_weight = 3,
    date_weight = 4,
    cents_weight = 4,
    money_weight = 5,
    cardinal_weight = 7,
    fraction_weight = 8,
    ordinal_weight = 9,
    decimal_weight = 10,
    telephone_weight = 11,
    electronic_weight = 12,
    power_weight = 13,
    plain_word_weight = 14,
};

// No reading of a span that holds whitespace is longer than this many
// characters (the longest, a signed grouped number with a unit of several
// words, is under 50); the span stops growing there, which keeps long runs
// of digit groups linear.
constexpr std::size_t longest_spaced_span = 64;
// Past this many characters a span without whitespace is read only as a
// number (digits with one decimal point) or, up to the end of its word, as
// written.
constexpr std::size_t longest_word_span = 64;

bool is_number_start(char32_t c)
{
    return is_ascii_digit(c) || c == U'(' || c == U'-' || c == U'~' || c == 0xB1 || is_vulgar_fraction(c) || c == 0x2212;
}

bool is_phone_char(char32_t c)
{
    return is_ascii_digit(c) || c == U' ' || c == U'(' || c == U')' || c == U'+' || c == U'-' || c == U'.';
}

// The ASCII capitals of currency codes and the currency signs.
bool is_money_char(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') || c == U'$';
    switch (c) {
    case 0xA2: case 0xA3: case 0xA5: case 0x58F: case 0x9F3: case 0xE3F: case 0x20A6: case 0x20A8: case 0x20A9:
    case 0x20AA: case 0x20AB: case 0x20AC: case 0x20B1: case 0x20B4: case 0x20B5: case 0x20B9: case 0x20BA:
    case 0x20BD: case 0x20BF:
        return true;
    default:
        return false;
    }
}

bool is_roman_end(char32_t c)
{
    return c == U'C' || c == U'D' || c == U'I' || c == U'L' || c == U'M' || c == U'V' || c == U'X';
}

// What the span from pos holds so far.
struct SpanState {
    std::string text;
    bool number_start = false;
    bool letter_start = false;
    bool whitelist_start = false;
    bool plus_or_number_start = false;
    bool space_seen = false;
    bool digit_seen = false;
    bool currency_seen = false;
    bool point_or_comma_seen = false;
    bool no_range_marks = true;
    bool fraction_mark_seen = false;
    bool phone_chars_only = true;
    bool clock_mark_seen = false;
    unsigned slashes = 0;
    unsigned dashes = 0;
    bool en_dash_seen = false;
    unsigned points = 0;
    bool dot_or_at_seen = false;
    bool all_numberish = true;
    std::size_t numberish_length = 0;
    // Only digits, one "." or "," and a leading sign: a number that may run
    // past longest_word_span.
    bool long_number_shape = true;
    bool separator_seen = false;

    void add(char32_t c, bool first)
    {
        append_utf8(text, c);
        space_seen = space_seen || is_span_white(c);
        digit_seen = digit_seen || is_ascii_digit(c);
        currency_seen = currency_seen || is_money_char(c);
        const bool separator = c == U'.' || c == U',';
        point_or_comma_seen = point_or_comma_seen || separator;
        no_range_marks = no_range_marks && c != U'/' && c != U':' && c != 0x2013 && c != 0x2044;
        fraction_mark_seen = fraction_mark_seen || c == U'/' || c == 0x2044 || is_vulgar_fraction(c);
        phone_chars_only = phone_chars_only && is_phone_char(c);
        dot_or_at_seen = dot_or_at_seen || c == U'.' || c == U'@';
        clock_mark_seen = clock_mark_seen || c == U':' || c == U'.';
        slashes += c == U'/' ? 1 : 0;
        dashes += c == U'-' ? 1 : 0;
        en_dash_seen = en_dash_seen || c == 0x2013;
        points += c == U'.' ? 1 : 0;
        if (number_start && all_numberish) {
            all_numberish = tl_is_number_char(c);
            if (all_numberish)
                numberish_length = text.size();
        }
        const bool sign = first && (c == U'-' || c == 0x2212);
        long_number_shape = long_number_shape && (is_ascii_digit(c) || sign || (separator && !separator_seen));
        separator_seen = separator_seen || separator;
    }
};

// The candidates of one span end: direct ones go to out at once, the
// others wait in pending until the flush.
struct Evaluation {
    std::vector<SpanCandidate>& out;
    std::size_t first;
    std::uint32_t end;
    std::vector<SpanCandidate> pending;

    std::int64_t least_cost() const
    {
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = first; i < out.size(); ++i)
            least = std::min(least, out[i].weight);
        for (const SpanCandidate& candidate : pending)
            least = std::min(least, candidate.weight);
        return least;
    }
    void now(std::string text, std::int64_t cost, std::int32_t weight)
    {
        out.push_back({std::move(text), end, cost, weight});
    }
    void later(std::string text, std::int64_t cost, std::int32_t weight)
    {
        pending.push_back({std::move(text), end, cost, weight});
    }
};

// Whether a span that starts with a letter may cross the whitespace after
// its first word.
bool may_join(std::string_view word)
{
    if (word.size() >= 4 && (word.starts_with("ika-") || word.starts_with("Ika-")))
        return true;
    return tl_is_joining_word(word) || tl_month_by_word(word) || tl_is_currency_key(word);
}

void evaluate(const SpanState& span, std::uint32_t end, std::vector<SpanCandidate>& out)
{
    Evaluation e{out, out.size(), end, {}};
    const std::string_view text = span.text;
    if (span.whitelist_start) {
        std::vector<std::string> names = tl_name_candidates(text);
        if (!names.empty()) {
            for (std::string& name : names)
                e.now(std::move(name), whitelist_cost, whitelist_weight);
            return;
        }
    }
    std::size_t last_length = 0;
    std::size_t last_start = text.size() - 1;
    while (last_start > 0 && is_continuation_byte(text[last_start]))
        --last_start;
    const char32_t last = decode_at(text, last_start, last_length);
    if (span.letter_start && is_roman_end(last))
        for (std::string& name : tl_roman_candidates(text))
            e.later(std::move(name), roman_cost, roman_weight);
    if (span.digit_seen && span.clock_mark_seen && tl_is_time_span(text, span.number_start, span.space_seen))
        e.now(std::string(), time_cost, time_weight);
    if (span.digit_seen &&
        tl_may_be_date(text, span.number_start, span.letter_start, span.slashes >= 2 || span.dashes >= 2 || span.points >= 2))
        for (DateText& date : tl_date_texts(text))
            e.later(std::move(date.text), date.month_first ? month_first_date_cost : date_cost,
                    date.month_first ? month_first_date_weight : date_weight);
    if (span.digit_seen && span.currency_seen && (span.number_start || tl_starts_with_currency(text))) {
        for (std::string& money : tl_money_candidates(text)) {
            // Cents written alone carry no whole part.
            const bool cents_only = money.find("integer_part:") == std::string::npos;
            e.later(std::move(money), money_cost, cents_only ? cents_weight : money_weight);
        }
        if (span.dashes > 0 || span.en_dash_seen)
            for (std::string& range : tl_money_range_texts(text))
                e.later(std::move(range), money_range_cost, money_weight);
    }
    if (span.number_start && e.least_cost() >= number_cost)
        for (MeasureReading& reading : tl_measure_readings(text, span.numberish_length)) {
            if (reading.text.empty())
                e.now(std::string(), reading.cost, reading.weight);
            else
                e.later(std::move(reading.text), reading.cost, reading.weight);
        }
    if (span.all_numberish && span.digit_seen) {
        if (tl_is_whole_number(text))
            e.now(std::string(), number_cost, cardinal_weight);
        if (!span.space_seen)
            for (const std::int64_t cost : tl_cardinal_variant_costs(text))
                e.now(std::string(), cost, cardinal_weight);
    }
    if (span.all_numberish && span.fraction_mark_seen)
        if (auto fraction = tl_fraction_text(text))
            e.later(std::move(*fraction), number_cost, fraction_weight);
    if (span.all_numberish && span.digit_seen && span.no_range_marks &&
        (span.point_or_comma_seen || tl_is_quantity_end(last)) && tl_is_decimal(text))
        e.now(std::string(), number_cost, decimal_weight);
    if (span.digit_seen && e.least_cost() >= number_cost) {
        const auto number = tl_ordinal_number_part(text);
        if (number && !number->empty() && is_ascii_digit(static_cast<unsigned char>(number->front())) &&
            tl_is_whole_number(*number))
            e.now(std::string(), number_cost, ordinal_weight);
        if (span.phone_chars_only && span.plus_or_number_start)
            for (std::string& telephone : tl_telephone_texts(text))
                e.later(std::move(telephone), number_cost, telephone_weight);
    }
    if (!span.space_seen && e.least_cost() >= electronic_cost &&
        (span.dot_or_at_seen || text.starts_with("http://") || text.starts_with("https://")))
        if (auto address = tl_electronic_text(text))
            e.later(std::move(*address), electronic_cost, electronic_weight);
    if (!span.space_seen && e.least_cost() >= power_cost &&
        (span.digit_seen || text.ends_with("\u00B2") || text.ends_with("\u00B3")))
        if (const auto cost = tl_power_cost(text))
            e.now(std::string(), *cost, power_weight);
    for (SpanCandidate& candidate : e.pending)
        out.push_back(std::move(candidate));
    if (out.size() == e.first && !span.space_seen)
        e.now(std::string(), fallback_cost, plain_word_weight);
}

// Past longest_word_span: the word as written, up to its end, when it
// reads as nothing else.
void propose_whole_word(std::size_t word_end, std::vector<SpanCandidate>& out)
{
    out.push_back({std::string(), static_cast<std::uint32_t>(word_end), fallback_cost, plain_word_weight});
}

} // namespace

void TagalogTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // The end of the word at pos is found once for every start inside it,
    // where each start past the longest span walked to it; asked at every
    // position, so that the text's first empties what an earlier text kept.
    const std::size_t word_end = word_run_end(chars, pos);
    if (pos > 0 && is_alnum_any_script(chars[pos - 1]))
        return;
    const char32_t first = chars[pos];
    SpanState span;
    span.number_start = is_number_start(first);
    span.letter_start = is_ascii_letter(first);
    span.whitelist_start = tl_is_whitelist_initial(first);
    span.plus_or_number_start = first == U'+' || span.number_start;
    span.text.reserve(std::min<std::size_t>(chars.size() - pos, 64));
    for (std::size_t end = pos + 1; end <= chars.size(); ++end) {
        const char32_t c = chars[end - 1];
        const std::size_t length = end - pos;
        if (is_span_white(c)) {
            if (span.letter_start && !span.space_seen && !may_join(span.text))
                return;
            if (length > longest_spaced_span)
                return;
        }
        if (span.space_seen && length > longest_spaced_span)
            return;
        span.add(c, end == pos + 1);
        if (!span.space_seen && length > longest_word_span && !span.long_number_shape) {
            propose_whole_word(word_end, out);
            return;
        }
        if (end < chars.size() && is_alnum_any_script(chars[end]))
            continue;
        evaluate(span, static_cast<std::uint32_t>(end), out);
    }
}

void TagalogTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::span<const char32_t> written = chars.subspan(start, candidate.end - start);
    if (candidate.rank == plain_word_weight) {
        candidate.text = name_field(written).value_or(std::string());
        return;
    }
    const std::string text = to_utf8(written);
    std::optional<std::string> token;
    switch (candidate.rank) {
    case time_weight:
        token = tl_time_text(text);
        break;
    case 4:
    case 6:
        token = tl_measure_text(text, candidate.rank);
        break;
    case cardinal_weight:
        token = tl_cardinal_text(text);
        if (!token)
            for (CardinalVariant& variant : tl_cardinal_variants(text))
                if (weight_from_cost(variant.score) == candidate.weight) {
                    token = std::move(variant.text);
                    break;
                }
        break;
    case ordinal_weight:
        if (const auto number = tl_ordinal_number_part(text))
            if (const auto words = tl_say_grouped_number(*number))
                token = "ordinal { integer: \"" + *words + "\" }";
        break;
    case decimal_weight:
        token = tl_decimal_text(text);
        break;
    case power_weight:
        token = tl_power_text(text);
        break;
    default:
        break;
    }
    candidate.text = token.value_or(std::string());
}

} // namespace tavro::normaliser::tl
