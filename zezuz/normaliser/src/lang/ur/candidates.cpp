#include "lang/ur/candidates.h"

#include "lang/common/number_signs.h"
#include "lang/common/span_white.h"
#include "lang/ur/address.h"
#include "lang/ur/cardinal.h"
#include "lang/ur/chars.h"
#include "lang/ur/date.h"
#include "lang/ur/decimal.h"
#include "lang/ur/electronic.h"
#include "lang/ur/fraction.h"
#include "lang/ur/kinds.h"
#include "lang/ur/measure.h"
#include "lang/ur/measure_tables.h"
#include "lang/ur/money.h"
#include "lang/ur/number_words.h"
#include "lang/ur/ordinal.h"
#include "lang/ur/roman.h"
#include "lang/ur/serial.h"
#include "lang/ur/state.h"
#include "lang/ur/telephone.h"
#include "lang/ur/time.h"
#include "lang/ur/word.h"
#include "tables/derived_char_sets.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text_scratch.h"

namespace tavro::normaliser::ur {
namespace {

// A token that holds whitespace (a spaced abbreviation) is grown no further
// than this; a token without whitespace is also offered whole.
constexpr std::size_t longest_spaced_token = 64;

// An end after which another word may follow.
bool is_boundary(const UrduTagger& tagger, std::span<const char32_t> chars, std::size_t end)
{
    return end >= chars.size() || is_span_white(chars[end]) || char_set_contains(tagger.punctuation(), chars[end]);
}

std::string utf8_of(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    std::string text;
    for (std::size_t i = start; i < end; ++i)
        append_utf8(text, chars[i]);
    return text;
}

struct ClassCandidates {
    std::vector<SpanCandidate> list;
    void clear() { list.clear(); }
};

struct TokenText {
    std::string bytes;
    std::u32string chars;
    void clear()
    {
        bytes.clear();
        chars.clear();
    }
};

void number_pass(const UrduTagger& tagger, std::span<const char32_t> chars, std::size_t pos,
                 std::vector<SpanCandidate>& out)
{
    const char32_t c0 = chars[pos];
    const bool money = ur_money_may_start_at(chars, pos);
    if (c0 != U'-' && !ur_fraction_may_start_with(c0) && !money)
        return;
    auto found = call_scratch<ClassCandidates>();
    ReadingSink sink = ReadingSink::collect(found->list);
    if (money)
        ur_money_tagger(chars, pos, sink);
    ur_cardinal_tagger(chars, pos, sink);
    ur_decimal_tagger(chars, pos, sink);
    ur_fraction_tagger(chars, pos, sink);
    ur_ordinal_tagger(chars, chars.size(), pos, sink);
    for (SpanCandidate& candidate : found->list)
        if (is_boundary(tagger, chars, candidate.end))
            out.push_back(std::move(candidate));
}

struct ClassFacts {
    bool date = false;
    bool time = false;
    bool measure = false;
    bool measure_start = false;
    bool saw_digit = false;
    bool saw_date_separator = false;
    bool saw_time_separator = false;
    bool saw_dimension = false;
};

// Whether a measure may go on past the whitespace that starts at ws.
bool measure_goes_on(std::span<const char32_t> chars, std::size_t ws, char32_t c0, bool saw_digit)
{
    std::size_t next = ws;
    while (next < chars.size() && is_span_white(chars[next]))
        ++next;
    if (next >= chars.size())
        return false;
    if ((c0 == U'%' || c0 == U'\u066A') && !saw_digit && (is_ascii_digit(chars[next]) || chars[next] == U'-'))
        return true;
    return ur_measure_may_follow(chars, next);
}

// Dates, times and measures: each reader runs on the span cut at every end
// where a reading of its kind may end, while one still may; no reading of
// these kinds is longer than the longest date or time.
void class_pass(const UrduTagger& tagger, std::span<const char32_t> chars, std::size_t pos,
                std::vector<SpanCandidate>& out)
{
    const char32_t c0 = chars[pos];
    const bool digit0 = is_ascii_digit(c0);
    ClassFacts facts;
    facts.date = digit0 || ur_date_word_starts_at(chars, pos);
    facts.time = digit0;
    facts.measure_start = digit0 || c0 == U'%' || c0 == U'-' || c0 == U'\u066A';
    facts.measure = facts.measure_start;
    if (!facts.date && !facts.time && !facts.measure)
        return;
    auto found = call_scratch<ClassCandidates>();
    const std::size_t limit = std::min(chars.size(), pos + std::max(ur_longest_date, ur_longest_time));
    for (std::size_t e = pos + 1; e <= limit && (facts.date || facts.time || facts.measure); ++e) {
        const char32_t last = chars[e - 1];
        const bool digit = is_ascii_digit(last);
        if (!digit) {
            facts.date = facts.date && ur_date_chars().contains(last);
            facts.time = facts.time && ur_time_chars().contains(last);
        }
        facts.saw_digit = facts.saw_digit || digit;
        facts.saw_date_separator = facts.saw_date_separator || contains(U" ,-./\u060C\u2013", last);
        facts.saw_time_separator = facts.saw_time_separator || contains(U"+-:\u2013", last);
        facts.saw_dimension = facts.saw_dimension || contains(U"*xX", last);
        if (is_span_white(last) && (e - 1 == pos || !is_span_white(chars[e - 2]))) {
            if (digit0 && last == U' ' && facts.date)
                facts.date = ur_date_may_follow(chars, e);
            if (digit0 && last == U' ' && facts.time)
                facts.time = e + 2 <= chars.size() && ur_time_may_follow(chars, e);
            if (facts.measure)
                facts.measure = measure_goes_on(chars, e - 1, c0, facts.saw_digit);
        }
        if (!is_boundary(tagger, chars, e))
            continue;
        const std::span<const char32_t> span = chars.first(e);
        ReadingSink sink = ReadingSink::collect(found->list);
        if (facts.date && e - pos <= ur_longest_date &&
            (digit ? !digit0 || facts.saw_date_separator : ur_word_end_chars().contains(last)))
            ur_date_tagger(span, pos, sink);
        if (digit0 && facts.time && (digit ? facts.saw_time_separator : ur_time_may_end_with(last)))
            ur_time_tagger(span, pos, sink);
        if (facts.measure &&
            ((digit && (c0 == U'%' || c0 == U'\u066A' || facts.saw_dimension)) || ur_ends_with_unit(chars, e)))
            ur_measure_tagger(span, pos, sink, false);
        for (SpanCandidate& candidate : found->list)
            if (candidate.end == e)
                out.push_back(std::move(candidate));
        found->list.clear();
    }
}

// Addresses, where a street word or a place name ends later in the text:
// read once from pos for every end at a word edge.
void address_pass(const UrduTagger& tagger, std::span<const char32_t> chars, std::size_t pos,
                  std::vector<SpanCandidate>& out)
{
    if (ur_state().address_mark <= pos)
        return;
    ReadingSink sink = ReadingSink::collect(out);
    ur_address_readings(chars, pos, sink, [&](std::size_t end) { return is_boundary(tagger, chars, end); });
}

// What the whole-token readers need to know of a growing token.
struct TokenFacts {
    bool no_space = true;
    bool word = false;
    bool electronic = true;
    bool electronic_sign = false;
    bool telephone = false;
    bool telephone_checked = false; // the token starts with a digit, "+" or "("
    bool roman = false;
    std::size_t digits = 0;
    bool saw_non_digit = false;
    bool saw_serial_sign = false;
    // Enough of the token's shape to tell whether any electronic reading
    // could take it: most runs of marks and digits have none.
    std::size_t length = 0;
    bool drive_or_prefix = false; // "C:", or "h", "w", "/", "\\" first
    bool first_letter = false;
    bool backslash_first = false;
    bool drive = false; // "C:"
    // A number holds at most four runs of digits (a country code, an
    // operator code, the subscriber and an extension); one written with
    // "+" and single separators holds thirteen.
    bool plus_first = false;
    std::size_t digit_runs = 0;
    bool last_was_digit = false;
    bool inner_at = false;
    bool slash = false;
    bool subscript = false;
    bool dotted_quad = true; // digits and at most three points so far
    std::size_t points = 0;
    std::size_t ending = 0;         // characters after the last point
    bool ending_is_name = false;    // they start with a letter and are letters or digits

    // Whether an electronic reader could read the token as it stands.
    bool electronic_worth() const
    {
        if (!no_space)
            return drive || backslash_first; // only these paths hold spaces
        return drive_or_prefix || inner_at || slash || subscript || (dotted_quad && points == 3) ||
               (points > 0 && ending_is_name && ending <= 5);
    }

    // Any whole-token reader may still read the token.
    bool alive() const { return no_space || word || electronic || telephone || roman; }
    bool serial_allowed = true;

    void add(char32_t ch, bool capital, bool telephone_word_later)
    {
        if (is_span_white(ch)) {
            word = word && capital;
            if (no_space && telephone_checked && telephone_word_later)
                telephone_checked = false; // context words may follow
            no_space = false;
        }
        electronic = electronic && (is_ascii_alnum(ch) || is_subscript_digit(ch) || ch == U' ' || ch == U'@' ||
                                    ch == U'\\' || ur_is_electronic_symbol(ch));
        electronic_sign = electronic_sign || contains(U"./@\\", ch) || is_subscript_digit(ch);
        if (telephone_checked && !is_ascii_digit(ch) && !is_span_white(ch) && !contains(U"()+-.", ch))
            telephone = false;
        if (is_ascii_digit(ch)) {
            if (digits == 0 || !last_was_digit)
                ++digit_runs;
            ++digits;
        } else {
            saw_non_digit = true;
        }
        last_was_digit = is_ascii_digit(ch);
        if (digit_runs > (plus_first ? 13u : 4u))
            telephone = false;
        saw_serial_sign = saw_serial_sign || contains(U"#%&-./@^", ch);
        if (length == 0) {
            drive_or_prefix = contains(U"hw/\\", ch);
            first_letter = is_ascii_letter(ch);
            backslash_first = ch == U'\\';
            plus_first = ch == U'+';
        } else if (length == 1 && ch == U':' && first_letter) {
            drive_or_prefix = true;
            drive = true;
        }
        inner_at = inner_at || (ch == U'@' && length > 0);
        slash = slash || ch == U'/';
        subscript = subscript || is_subscript_digit(ch);
        if (ch == U'.') {
            ++points;
            ending = 0;
            ending_is_name = false;
        } else {
            ending_is_name = ending == 0 ? is_ascii_letter(ch) : ending_is_name && is_ascii_alnum(ch);
            ++ending;
        }
        dotted_quad = dotted_quad && points <= 3 && (ch == U'.' || is_ascii_digit(ch));
        ++length;
    }
};

// Offers the token text, ending at end, to the whole-token readers whose
// facts hold.
void offer_token(const TokenFacts& facts, std::span<const char32_t> chars, std::size_t end, const TokenText& token,
                 std::vector<SpanCandidate>& out)
{
    ReadingSink sink = ReadingSink::collect(out);
    if (facts.word)
        ur_word_tagger(token.bytes, end, sink);
    if (facts.telephone && facts.digits > 3 &&
        (is_ascii_digit(chars[end - 1]) || ur_ends_with_telephone_word(chars, end)))
        ur_telephone_tagger(token.bytes, end, sink);
    if (facts.electronic && facts.electronic_sign && facts.electronic_worth())
        ur_electronic_tagger(token.chars, token.bytes, end, sink);
    if (facts.serial_allowed && facts.no_space && ((facts.digits > 0 && facts.saw_non_digit) || facts.saw_serial_sign))
        ur_serial_tagger(std::u32string_view(token.chars), end, sink);
    if (facts.roman)
        ur_roman_tagger(token.bytes, end, sink);
}

// Grows the written token at pos and offers it, at every end where a word
// may end, to the whole-word readers and as a plain name.
void token_pass(const UrduTagger& tagger, const UrTextCounts& counts, std::span<const char32_t> chars,
                std::size_t pos, bool prefixed, std::vector<SpanCandidate>& out)
{
    const char32_t c0 = chars[pos];
    const bool capital = is_ascii_capital(c0);
    const bool telephone_word_later = ur_state().telephone_mark > pos;
    TokenFacts facts;
    facts.word = capital || ur_abbreviation_starts_with(c0);
    facts.roman = ur_roman_may_start_at(chars, pos);
    facts.telephone_checked = is_ascii_digit(c0) || c0 == U'+' || c0 == U'(';
    facts.telephone = facts.telephone_checked || ur_telephone_word_starts_at(chars, pos);
    // Inside a word longer than a spaced token, the readers of whole tokens
    // read from the word's start only.
    const bool word_start = pos == 0 || is_span_white(chars[pos - 1]);
    if (!word_start && counts.word_end[pos] - pos > longest_spaced_token) {
        facts.telephone = false;
        facts.electronic = false;
        facts.serial_allowed = false;
    }
    auto token = call_scratch<TokenText>();
    const std::size_t limit = std::min(chars.size(), pos + longest_spaced_token);
    const auto offer_plain_name = [&](std::size_t end) {
        if (prefixed)
            return;
        if (const auto weight = ur_plain_name_weight(tagger.punctuation(), counts, chars, pos, end))
            out.push_back({std::string(), static_cast<std::uint32_t>(end), *weight, rank_of(UrKind::raw_name)});
    };
    for (std::size_t e = pos + 1; e <= limit; ++e) {
        const char32_t ch = chars[e - 1];
        facts.add(ch, capital, telephone_word_later);
        if (!facts.alive())
            return;
        append_utf8(token->bytes, ch);
        token->chars.push_back(ch);
        if (!is_boundary(tagger, chars, e))
            continue;
        offer_token(facts, chars, e, *token, out);
        if (facts.no_space)
            offer_plain_name(e);
    }
    // Past the bound a token without whitespace is offered whole, from the
    // start of the word only.
    const std::size_t word_end = counts.word_end[pos];
    if (!facts.no_space || word_end <= limit)
        return;
    if (pos == 0 || is_span_white(chars[pos - 1])) {
        for (std::size_t e = limit + 1; e <= word_end; ++e) {
            facts.add(chars[e - 1], capital, telephone_word_later);
            append_utf8(token->bytes, chars[e - 1]);
            token->chars.push_back(chars[e - 1]);
        }
        facts.roman = false;
        facts.word = false;
        offer_token(facts, chars, word_end, *token, out);
    }
    offer_plain_name(word_end);
}

} // namespace

void ur_generate_candidates(const UrduTagger& tagger, std::span<const char32_t> chars, std::size_t pos, bool prefixed,
                            std::vector<SpanCandidate>& out)
{
    auto counts = text_scratch<UrTextCounts>(pos);
    if (counts->arabic_before.size() != chars.size() + 1)
        counts->count(chars);
    number_pass(tagger, chars, pos, out);
    class_pass(tagger, chars, pos, out);
    address_pass(tagger, chars, pos, out);
    token_pass(tagger, *counts, chars, pos, prefixed, out);
}

bool ur_render_candidate(const UrduTagger&, std::span<const char32_t> chars, std::size_t start,
                         SpanCandidate& candidate)
{
    const UrKind kind = static_cast<UrKind>(candidate.rank);
    if (kind == UrKind::raw_name) {
        candidate.text = "name: \"" + utf8_of(chars, start, candidate.end) + "\"";
        return true;
    }
    ReadingSink sink = ReadingSink::render(candidate.end, candidate.weight, candidate.rank);
    switch (kind) {
    case UrKind::cardinal:
        ur_cardinal_tagger(chars.first(candidate.end), start, sink);
        break;
    case UrKind::decimal:
        ur_decimal_tagger(chars.first(candidate.end), start, sink);
        break;
    case UrKind::fraction:
        ur_fraction_tagger(chars.first(candidate.end), start, sink);
        break;
    case UrKind::money:
        ur_money_tagger(chars.first(candidate.end), start, sink);
        break;
    case UrKind::ordinal:
        ur_ordinal_tagger(chars, candidate.end, start, sink);
        break;
    case UrKind::word:
        ur_word_tagger(utf8_of(chars, start, candidate.end), candidate.end, sink);
        break;
    case UrKind::roman:
        ur_roman_tagger(utf8_of(chars, start, candidate.end), candidate.end, sink);
        break;
    case UrKind::date:
        ur_date_tagger(chars.first(candidate.end), start, sink);
        break;
    case UrKind::time:
        ur_time_tagger(chars.first(candidate.end), start, sink);
        break;
    case UrKind::measure:
        ur_measure_tagger(chars.first(candidate.end), start, sink, true);
        break;
    case UrKind::telephone:
        ur_telephone_tagger(utf8_of(chars, start, candidate.end), candidate.end, sink);
        break;
    case UrKind::electronic:
        ur_electronic_tagger(utf8_of(chars, start, candidate.end), candidate.end, sink);
        break;
    case UrKind::serial:
        ur_serial_tagger(utf8_of(chars, start, candidate.end), candidate.end, sink);
        break;
    default:
        break;
    }
    if (!sink.done())
        return false;
    switch (kind) {
    case UrKind::roman:
        candidate.text = "roman { " + sink.take_text() + " }";
        break;
    case UrKind::telephone:
        candidate.text = "telephone { " + sink.take_text() + " }";
        break;
    case UrKind::electronic:
        candidate.text = "electronic { " + sink.take_text() + " }";
        break;
    default:
        candidate.text = sink.take_text();
        break;
    }
    return true;
}

} // namespace tavro::normaliser::ur
