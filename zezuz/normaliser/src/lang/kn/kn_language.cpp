/*
 * Proposes candidate readings for each position of Kannada text and later fills in their wording.
 * The tagger's propose and render both run walk, which starts only after a boundary and sends
 * Kannada words to word_path and the rest to chunk_path. chunk_path grows a ChunkState one
 * character at a time and has evaluate call the readers at each token end; plain words are offered
 * as a costly last resort. Since render repeats the walk, its outcome must depend only on the
 * characters and the start. The span matcher covers runs of punctuation, and its character set
 * also helps to define the boundaries.
 */
#include "lang/kn/kn_language.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/span_white.h"
#include "lang/kn/amount.h"
#include "lang/kn/datetime.h"
#include "lang/kn/graph_utils.h"
#include "lang/kn/numeric.h"
#include "lang/kn/other.h"
#include "lang/kn/readings.h"
#include "lang/kn/tables.h"
#include "lang/kn/verbalize.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <algorithm>
#include <string_view>

namespace tavro::normaliser::kn {
namespace {

// Lower weights win. Plain words cost far more than numbers or spans, so they serve only where
// nothing else fits; a pure Kannada word is 100 cheaper than a mixed one, and a symbol doubles the
// cost.
constexpr std::int64_t span_weight = 2'100'000;
constexpr std::int64_t kannada_word_weight = 99'999'900;
constexpr std::int64_t word_weight = 100'000'000;
constexpr std::int64_t symbol_word_weight = 200'000'000;
constexpr std::int32_t word_rank = 100;
constexpr std::int64_t integer_weight = 1'100'000;
constexpr std::int64_t leading_zero_weight = 1'600'000;
constexpr std::int64_t approximation_discount = -2'000'000;
// Eighteen digits always fit the 64-bit sum in integer_text.
constexpr std::size_t longest_integer = 18;
constexpr std::size_t least_digits_for_other = 10;

constexpr std::u32string_view symbols = U"₹$€£¥%‰°&~±@#§¶©®™^²³½¼¾⅓⅔⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞";
constexpr std::u32string_view numeric_starts = U"-\u2212©§½¼¾⅓⅔⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞⅒";
constexpr std::u32string_view amount_starts = U"-\u2212½¼¾";

struct Approximation {
    std::string_view sign;
    std::string_view word;
};
constexpr Approximation approximations[] = {{"~", "ಸುಮಾರು"}, {"±", "ಪ್ಲಸ್\u00A0ಮೈನಸ್"}};

bool in(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }
// Signs the tagger reads: the span matcher offers them only alone.
bool is_read_sign(char32_t c) { return c == '%' || c == 0x2030 || c == '~' || c == '&' || c == 0xA7 || c == 0xB6; }
// U+0C84 is left out because kn_is_boundary treats it as punctuation.
bool is_kannada_letter(char32_t c) { return c >= 0x0C80 && c <= 0x0CFF && c != 0x0C84 && !kn_is_digit(c); }
// The zero-width joiners occur inside Kannada words; without them word_path would cut such a word
// in two.
bool is_joiner(char32_t c) { return c == 0x200C || c == 0x200D; }
// The Kannada block but its digits, and the joiners: a word as written.
bool is_kannada_written(char32_t c) { return (c >= 0x0C80 && c <= 0x0CFF && !kn_is_digit(c)) || is_joiner(c); }

std::int64_t plain_weight(bool symbol_seen, bool all_kannada)
{
    return symbol_seen ? symbol_word_weight : all_kannada ? kannada_word_weight : word_weight;
}

void emit_word(ReadingSink& sink, std::span<const char32_t> chars, std::size_t start, std::size_t end, std::int64_t weight)
{
    // The wording is built only if the sink calls the lambda.
    sink.emit(end, weight, word_rank, [&] { return name_field(chars.subspan(start, end - start)).value_or(std::string()); });
}

// The span must not be empty, as its first character is used for the lookup. A word counts as
// known if it is in the index, or if a space follows and it holds one of the card or PIN
// characters.
bool known_word_at(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    const std::span<const char32_t> word = chars.subspan(start, end - start);
    const bool before_space = end < chars.size() && chars[end] == ' ';
    if (before_space)
        for (const char32_t c : word)
            if (kn_in_chars(kn_card_pin_chars(), c))
                return true;
    const auto* entries = kn_known_word_index(word.front());
    if (entries == nullptr)
        return false;
    // Entries marked needs_space match only when a space comes right after the word.
    for (const KnownWord& entry : *entries)
        if ((before_space || !entry.needs_space) && std::u32string_view(entry.word) == std::u32string_view(word.data(), word.size()))
            return true;
    return false;
}

struct ClockParts {
    std::string_view hours;
    std::string_view minutes;
    std::optional<std::string_view> seconds;
};

// Needs at least one colon in the chunk. "9:05" gives two parts and "9:05:30" three, while a third
// colon gives nullopt. The parts are views into chunk and must not outlive it.
std::optional<ClockParts> clock_parts(std::string_view chunk)
{
    const std::size_t first = chunk.find(':');
    const std::size_t second = chunk.find(':', first + 1);
    if (second != std::string_view::npos && chunk.find(':', second + 1) != std::string_view::npos)
        return std::nullopt;
    ClockParts parts{chunk.substr(0, first), chunk.substr(first + 1, second == std::string_view::npos ? second : second - first - 1),
                     std::nullopt};
    if (second != std::string_view::npos)
        parts.seconds = chunk.substr(second + 1);
    return parts;
}

// Dereferences the parts unchecked, so valid_clock must have accepted the chunk first, as evaluate
// ensures.
std::string clock_text(std::string_view chunk, std::int32_t rank)
{
    const auto parts = clock_parts(chunk);
    std::string text = "time { hours: \"" + std::string(kn_lookup_clock_part(parts->hours, KnDateMap::hours).value_or("")) + '"';
    // For "9:00", rank 1 writes the minutes and rank 0 leaves them out. If seconds are present,
    // minutes are written at either rank.
    if (parts->seconds || rank == 1 || !kn_is_double_zero(parts->minutes))
        text += " minutes: \"" + std::string(kn_lookup_clock_part(parts->minutes, KnDateMap::minutes).value_or("")) + '"';
    if (parts->seconds)
        text += " seconds: \"" + std::string(kn_lookup_clock_part(*parts->seconds, KnDateMap::seconds).value_or("")) + '"';
    return text + " }";
}

// Expects only digits after an optional sign. chunk is a copy of the view, so taking off the sign
// does not affect the caller.
std::string integer_text(std::string_view chunk)
{
    std::string text = "cardinal { ";
    if (kn_strip_sign(chunk))
        text += kn_negative_field;
    text += "integer: \"";
    const auto points = to_code_points(chunk);
    // A zero-led number such as "007" is read digit by digit and never summed, so it may be of any
    // length. A single "0" takes the cardinal branch.
    if (points.size() >= 2 && kn_is_zero_digit(points[0])) {
        text += kn_read_digit_by_digit(chunk).value_or("");
    } else {
        std::uint64_t value = 0;
        for (const char32_t c : points)
            value = value * 10 + kn_digit(c).value_or(0);
        kn_spell_cardinal(text, value);
    }
    return text + "\" }";
}

// What the walk over a chunk knows of it so far.
struct ChunkState {
    std::string text;
    char32_t c0 = 0;
    bool digit_first = false;
    bool numeric_start = false;
    bool date_start = false;
    bool amount_trigger = false;
    // Counts code points, while text holds UTF-8 bytes, so length limits are checked against this
    // field.
    std::size_t chars = 0;
    std::size_t digits = 0;
    // Means something only once digits is above zero; before that its 0 is just the initial value.
    std::uint8_t first_digit = 0;
    // True for an empty chunk and for a lone leading minus, so evaluate pairs it with has_digit.
    bool all_digits = true;
    // Stays true while only digits and colons are seen. Plain "12" keeps it too, hence the
    // separate colon_seen.
    bool clock_shape = true;
    bool colon_seen = false;
    bool space_passed = false;
    bool first_after_space_checked = false;
    // Set only for chunks that begin with a Latin letter, at their first space: whether
    // kn_other_may_continue lets them go on.
    bool other_flag = false;
    bool has_digit() const { return digits > 0; }
};

void take(ChunkState& state, char32_t c, bool at_start)
{
    append_utf8(state.text, c);
    ++state.chars;
    if (const auto digit = kn_digit(c)) {
        // The increment comes after the comparison, so only the first digit is stored.
        if (state.digits++ == 0)
            state.first_digit = *digit;
    } else if (!(at_start && (c == '-' || c == 0x2212))) {
        state.all_digits = false;
    }
    if (c == ':')
        state.colon_seen = true;
    else if (!kn_is_digit(c))
        state.clock_shape = false;
}

// Two or three parts of one or two digits: hours to 24, minutes and seconds to 59.
std::optional<bool> valid_clock(std::string_view chunk)
{
    // The result has three states: nullopt for no valid clock, true for "00" minutes without
    // seconds, and false for any other clock. The two zeros must be of the same script, to agree
    // with kn_is_double_zero in clock_text.
    const auto parts = clock_parts(chunk);
    if (!parts)
        return std::nullopt;
    const auto value = [](std::string_view part, unsigned most) -> bool {
        const std::size_t count = code_point_count(part);
        if (count < 1 || count > 2)
            return false;
        unsigned v = 0;
        for (const char32_t c : to_code_points(part))
            v = v * 10 + kn_digit(c).value_or(0);
        return v <= most;
    };
    if (!value(parts->hours, 24) || !value(parts->minutes, 59) || (parts->seconds && !value(*parts->seconds, 59)))
        return std::nullopt;
    const auto minute = to_code_points(parts->minutes);
    return !parts->seconds && minute.size() == 2 && kn_is_zero_digit(minute[0]) && kn_is_zero_digit(minute[1]) && (minute[0] == minute[1]);
}

bool date_reader_applies(const ChunkState& state)
{
    if (!state.date_start || !state.has_digit())
        return false;
    const std::string_view chunk = state.text;
    // Without a space, only a chunk led by a digit can be a date. With one, a chunk led by a word
    // must have a month name before the space.
    const std::size_t space = chunk.find(' ');
    if (space == std::string_view::npos)
        return state.digit_first;
    if (!state.digit_first)
        return kn_datetime_maps(KnDateMap::month_names, chunk.substr(0, space)).has_value();
    const std::size_t next = chunk.find_first_not_of(' ', space);
    if (next == std::string_view::npos)
        return false;
    // For a digit-led chunk the first character after the space decides, which spares the date
    // reader most number-and-word pairs.
    const char32_t c = first_code_point(chunk.substr(next));
    return kn_in_chars(kn_month_first_chars(), c) || in(U"ಕಸCABaApPUGIE-\u2013\u2014", c);
}

void evaluate(const ChunkState& state, std::size_t end, ReadingSink& sink)
{
    const std::string_view chunk = state.text;
    // A chunk of digits and colons ends here whether valid or not, so "9:75" reaches none of the
    // other readers.
    if (state.colon_seen && state.clock_shape) {
        const auto double_zero = valid_clock(chunk);
        if (!double_zero)
            return;
        // "9:00" yields two readings at the same end and weight, told apart by rank: with the
        // minutes spoken and without.
        if (*double_zero)
            sink.emit(end, integer_weight, 1, [&] { return clock_text(chunk, 1); });
        sink.emit(end, integer_weight, 0, [&] { return clock_text(chunk, 0); });
        return;
    }
    KnReadings readings(sink, end);
    if (state.all_digits && state.has_digit()) {
        // Nineteen digits or more get no integer reading unless they begin with zero, because the
        // sum could overflow.
        if (state.digits <= longest_integer || state.first_digit == 0) {
            // "5" costs 1100000 and "05" costs 1600000. The gap of 500000 equals the cost
            // kn_read_number puts on a leading zero.
            const std::int64_t weight = state.first_digit == 0 && state.digits >= 2 ? leading_zero_weight : integer_weight;
            sink.emit(end, weight, 0, [&] { return integer_text(chunk); });
        }
        // Long unsigned digit strings are also offered to the other readers, beside any integer
        // reading.
        if (state.digit_first && state.digits >= least_digits_for_other)
            kn_tag_other(chunk, readings);
        return;
    }
    if (state.numeric_start && !state.colon_seen)
        kn_tag_numeric(chunk, readings);
    if (date_reader_applies(state))
        kn_tag_datetime(chunk, readings);
    // "½", "¼" and "¾" are not digits to kn_digit, so an amount that starts with one has to be let
    // through by its first character.
    if (state.amount_trigger && !state.colon_seen && (state.has_digit() || in(U"½¼¾", state.c0)))
        kn_amount_readings(chunk, readings);
    kn_tag_other(chunk, readings);
    // For "~ 5" the sign and one space are dropped and "5" goes to the numeric and amount readers,
    // through a KnReadings that carries the spoken word and the discount.
    for (const Approximation& approximation : approximations) {
        if (!chunk.starts_with(approximation.sign))
            continue;
        std::string_view rest = chunk.substr(approximation.sign.size());
        if (rest.starts_with(' '))
            rest.remove_prefix(1);
        KnReadings signed_readings(sink, end, approximation.word, approximation_discount);
        kn_tag_numeric(rest, signed_readings);
        kn_amount_readings(rest, signed_readings);
    }
}

// Declared ahead of its definition because is_span_mark needs the matcher's character set.
const SpanMatcher& kn_punctuation();

// A character the span matcher offers (in runs, unless it is a read sign).
bool is_span_mark(char32_t c) { return char_set_contains(kn_punctuation().members(), c); }

// Stricter than the start test in walk: punctuation before pos does not count, only whitespace or
// the start of the text.
bool is_word_start(std::span<const char32_t> chars, std::size_t pos) { return pos == 0 || is_span_white(chars[pos - 1]); }

bool ends_token(std::span<const char32_t> chars, std::size_t k) { return k == chars.size() || kn_is_boundary(chars[k]); }

// A chunk of digit groups only, three groups or more: no reading takes a
// further group.
bool holds_three_digit_groups(std::string_view chunk)
{
    // Counts runs of digits separated by spaces: "12 345 67" holds three and "12 345" two.
    // Anything else in the chunk gives false, so mixed text may still grow.
    std::size_t groups = 0;
    bool in_group = false;
    for (std::size_t i = 0, length = 0; i < chunk.size(); i += length) {
        const char32_t c = decode_at(chunk, i, length);
        if (c == ' ') {
            in_group = false;
        } else if (kn_is_digit(c)) {
            groups += in_group ? 0 : 1;
            in_group = true;
        } else {
            return false;
        }
    }
    return groups >= 3;
}

// Plain words from start up to the first whitespace, ending at each token end.
void fallback_words(std::span<const char32_t> chars, std::size_t start, ReadingSink& sink)
{
    bool symbol_seen = false;
    bool all_kannada = true;
    bool marks_only = true;
    // k is an exclusive end, so the character just added is chars[k - 1]. A double quote stops the
    // loop before any word containing it is offered.
    for (std::size_t k = start + 1; k <= chars.size() && !sink.done(); ++k) {
        const char32_t c = chars[k - 1];
        if (is_span_white(c) || c == '"')
            return;
        symbol_seen |= in(symbols, c);
        all_kannada &= is_kannada_written(c);
        marks_only &= is_span_mark(c);
        if (ends_token(chars, k)) {
            // The span matcher offers a stretch of marks for far less.
            if (!marks_only)
                emit_word(sink, chars, start, k, plain_weight(symbol_seen, all_kannada));
            // Once a word is longer than the limit, its first token end is the last one offered,
            // which bounds the candidates from a long stretch.
            if (k - start > kn_longest_spaced_chunk)
                return;
        }
    }
}

// Grows one chunk from start and evaluates it wherever a token may end. Each break leaves only the
// growth loop, so fallback_words still runs and a start that no reader accepts can still get a
// plain word.
void chunk_path(std::span<const char32_t> chars, std::size_t start, ReadingSink& sink)
{
    ChunkState state;
    const char32_t c0 = chars[start];
    state.c0 = c0;
    state.digit_first = kn_is_digit(c0);
    state.numeric_start = state.digit_first || in(numeric_starts, c0);
    state.date_start = state.digit_first || kn_in_chars(kn_month_first_chars(), c0);
    state.amount_trigger = state.digit_first || in(amount_starts, c0) || kn_in_chars(kn_currency_edges().first, c0);
    const bool month_word = state.date_start && !state.digit_first;
    const bool latin_start = c0 < 0x80 && ((c0 >= 'A' && c0 <= 'Z') || (c0 >= 'a' && c0 <= 'z'));
    const bool long_word_allowed = is_word_start(chars, start);
    bool marks_only = true;
    for (std::size_t p = start; p < chars.size() && !sink.done(); ++p) {
        const char32_t c = chars[p];
        if (c == ' ') {
            if (state.chars > kn_longest_spaced_chunk)
                break;
            // From the second space on, growth stops only for a chunk made up of three or more
            // digit groups.
            if (state.space_passed) {
                if (holds_three_digit_groups(state.text))
                    break;
            } else {
                if (latin_start)
                    state.other_flag = kn_other_may_continue(state.text);
                // The first space is crossed only if some reader could use what follows: a number
                // or amount start, an approximation sign, a full month name, or text that
                // kn_other_may_continue accepts.
                const bool grows = state.numeric_start || state.amount_trigger || c0 == '~' || c0 == 0xB1 ||
                                   (month_word && kn_datetime_maps(KnDateMap::month_names, state.text)) ||
                                   (latin_start ? state.other_flag : kn_other_may_continue(state.text));
                if (!grows)
                    break;
                state.space_passed = true;
            }
        } else if (state.space_passed && !state.first_after_space_checked) {
            // Runs once, at the first character after the space that is not itself a space. A
            // number goes on only into a digit or a continuation character, so ordinary text after
            // it is not read again and again.
            state.first_after_space_checked = true;
            if ((state.numeric_start || state.amount_trigger) && !state.other_flag && !kn_is_digit(c) &&
                !kn_in_chars(kn_continuation_chars(), c))
                break;
        }
        if (is_span_white(c) && c != ' ')
            break;
        // A chunk with a space in it is cut off at the limit. One without a space may pass it and
        // is then handled as a long word below.
        if (state.space_passed && state.chars >= kn_longest_spaced_chunk)
            break;
        take(state, c, p == start);
        marks_only &= is_span_mark(c);
        if (state.chars > kn_longest_spaced_chunk) {
            // A long word is read once, whole, from its word start.
            if (!long_word_allowed)
                break;
            // Takes in the rest up to whitespace and evaluates a single end. Doing so at each
            // token end and from each inner start would make the work grow with the square of the
            // length.
            std::size_t end = p + 1;
            while (end < chars.size() && !is_span_white(chars[end]))
                take(state, chars[end++], false);
            evaluate(state, end, sink);
            break;
        }
        // Two marks or more read only as paths or addresses of marks, which
        // never cost less than the span matcher's run of the same marks.
        if (ends_token(chars, p + 1) && !(marks_only && state.chars >= 2))
            evaluate(state, p + 1, sink);
    }
    fallback_words(chars, start, sink);
}

// A Kannada word, and the same word with the punctuation that follows it.
void word_path(std::span<const char32_t> chars, std::size_t start, ReadingSink& sink)
{
    std::size_t e = start;
    // e is the end of the Kannada letters and t the end of the punctuation after them. For a word
    // followed by "," and a space, t is e + 1.
    while (e < chars.size() && (is_kannada_letter(chars[e]) || is_joiner(chars[e])))
        ++e;
    std::size_t t = e;
    while (t < chars.size() && kn_is_boundary(chars[t]) && !is_span_white(chars[t]))
        ++t;
    // Something other than whitespace follows directly, such as a digit or another word after a
    // hyphen, so the text is mixed and needs the full chunk walk.
    if (t < chars.size() && !is_span_white(chars[t])) {
        chunk_path(chars, start, sink);
        return;
    }
    // Tries each end from e to t, since a known word may be listed with its closing punctuation.
    // Only on a match are the costlier readers run.
    for (std::size_t k = e; k <= t; ++k)
        if (k > start && known_word_at(chars, start, k)) {
            chunk_path(chars, start, sink);
            return;
        }
    // The checks above leave only whitespace, punctuation or the end of the text at e, so the bare
    // word ends at a token end.
    emit_word(sink, chars, start, e, kannada_word_weight);
    bool symbol_seen = false;
    bool all_kannada = true;
    // Adds the same word with one more mark each round. An ASCII comma clears all_kannada and
    // raises the weight from 99999900 to 100000000; a mark listed in symbols raises it to
    // 200000000.
    for (std::size_t k = e + 1; k <= t && !sink.done(); ++k) {
        const char32_t c = chars[k - 1];
        if (c == '"')
            return;
        symbol_seen |= in(symbols, c);
        all_kannada &= is_kannada_written(c);
        if (ends_token(chars, k))
            emit_word(sink, chars, start, k, plain_weight(symbol_seen, all_kannada));
    }
}

void walk(std::span<const char32_t> chars, std::size_t start, ReadingSink& sink)
{
    // A position inside a word yields nothing, because its reading was already offered from the
    // word's start.
    if (start >= chars.size() || (start > 0 && !kn_is_boundary(chars[start - 1])))
        return;
    const char32_t c0 = chars[start];
    if (is_kannada_letter(c0) || is_joiner(c0))
        word_path(chars, start, sink);
    else
        chunk_path(chars, start, sink);
}

const SpanMatcher& kn_punctuation()
{
    // Built on first use and shared by the boundary test, the walk and KannadaSpanMatcher, which
    // must agree on what counts as punctuation.
    static const BuiltOnce<SpanMatcher> matcher(+[] { return span_matcher_new_plain(span_weight); });
    return matcher.get();
}

LanguageDescription describe_kn()
{
    LanguageDescription kn("kn", {0, 0}, kn_verbalize_token);
    // Must remain the first tagger, as kn_tagger casts the front entry to KannadaTagger.
    kn.taggers.push_back(std::make_unique<KannadaTagger>());
    kn.span_matcher = std::make_unique<KannadaSpanMatcher>();
    return kn;
}

} // namespace

// Decides where tokens may start and end. Letters and digits are never boundaries; in the Kannada
// block only U+0C84 is one, and outside ASCII and that block it is the no-break space and the span
// matcher's own characters.
bool kn_is_boundary(char32_t c)
{
    if (c < 0x80) {
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
            return true;
        // ASCII punctuation except "$", which must stay attached to its amount: no reading may end
        // between "5" and "$" in "5$", nor start after the "$" in "$5".
        return (c >= 0x21 && c <= 0x2F && c != '$') || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
    }
    if (c >= 0x0C80 && c <= 0x0CFF)
        return c == 0x0C84;
    return c == 0xA0 || char_set_contains(kn_punctuation().members(), c);
}

void KannadaTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    ReadingSink sink = ReadingSink::collect(out);
    walk(chars, pos, sink);
}

void KannadaTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // A candidate that already has its text is left alone. Otherwise the walk is repeated, so
    // chars and start must be the same as when it was proposed.
    if (!candidate.text.empty())
        return;
    render_by_rerun(candidate, [&](ReadingSink& sink) { walk(chars, start, sink); });
}

KannadaSpanMatcher::KannadaSpanMatcher() : matcher_(kn_punctuation()) {}

void KannadaSpanMatcher::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // out may already hold candidates from elsewhere; only those from this index on are examined
    // or dropped.
    const std::size_t first = out.size();
    // A span led by a read sign is kept only one character long, so the run
    // after it is not offered: a run of signs costs one span a start, where
    // each start offered every end of the run.
    const bool led_by_sign = pos < chars.size() && is_read_sign(chars[pos]);
    scan_special_span(matcher_, led_by_sign ? chars.first(pos + 1) : chars, pos, {}, out);
    std::uint32_t longest = static_cast<std::uint32_t>(pos);
    for (std::size_t i = first; i < out.size(); ++i)
        longest = std::max(longest, out[i].end);
    // Every span starts at pos, so one scan finds the first read sign of all.
    std::size_t sign = pos;
    while (sign < longest && !is_read_sign(chars[sign]))
        ++sign;
    // Packs the kept spans to the front in their old order. With "..%" at pos 0 the first read
    // sign is at 2, so ends 1 and 2 stay and end 3 is dropped. Single characters and spans from
    // "<" to ">" stay whatever they contain.
    std::size_t kept = first;
    for (std::size_t i = first; i < out.size(); ++i) {
        const std::size_t end = out[i].end;
        const bool markup = chars[pos] == '<' && chars[end - 1] == '>';
        if (end - pos <= 1 || markup || sign >= end)
            out[kept++] = std::move(out[i]);
    }
    out.resize(kept);
}

void KannadaSpanMatcher::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    render_special_span(chars, start, candidate);
}

// The matcher's own test, and no filtered sign from the run's start on: a
// span the start could not offer may be offered here. The span from start
// to pos was offered, so it holds no sign unless it is one character or
// markup's length: past those only the sign at pos is left to look at,
// where each end looked back to the run's start.
bool KannadaSpanMatcher::repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const
{
    if (!matcher_.repeats_offers(chars, start, pos))
        return false;
    const bool sign_free_offer = pos - start > 1 && !(chars[start] == '<' && chars[pos - 1] == '>');
    // k falls from pos to the lower bound, both included. With start 4 and pos 7 a sign-free offer
    // needs only 7 checked; with pos 5 the offer was one character long, so 5 and 4 are both
    // checked.
    for (std::size_t k = pos + 1; k-- > (sign_free_offer ? pos : start);)
        if (is_read_sign(chars[k]))
            return false;
    return true;
}

// The static cast does no check at run time and relies on the order in which describe_kn adds its
// taggers.
const KannadaTagger& kn_tagger() { return static_cast<const KannadaTagger&>(*kn_language().taggers().front()); }

const Language& kn_language() { return built_language<describe_kn>(); }

} // namespace tavro::normaliser::kn
