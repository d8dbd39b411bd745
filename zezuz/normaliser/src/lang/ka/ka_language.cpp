/*
 * Finds the readings of Georgian text that start at a given character and offers them as weighted
 * candidates. GeorgianTagger::propose widens one span character by character, asks may_grow at
 * whitespace, and hands the span to evaluate_span wherever a word may end. evaluate_span picks a
 * reader from the shape of the span and pushes what it finds into a sink. render goes back over
 * the same characters and reruns evaluate_span to get the text of one candidate, so evaluate_span
 * must depend on nothing but its arguments. GeorgianSpanMatcher covers single punctuation marks in
 * the same two steps.
 */
#include "lang/ka/ka_language.h"

#include "lang/common/one_space.h"
#include "lang/common/span_white.h"
#include "lang/ka/context.h"
#include "lang/ka/datetime.h"
#include "lang/ka/electronic.h"
#include "lang/ka/numeric.h"
#include "lang/ka/tables.h"
#include "lang/ka/verbalize.h"
#include "make_language.h"
#include "tables/roman_numeral_tables.h"
#include "tag/fields.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <array>

namespace tavro::normaliser::ka {
namespace {

constexpr std::int64_t punctuation_weight = 1'100'000;
constexpr double approximation_bias = -2.0;
// Equals the digit count of the largest value ka_cardinal_words takes. Digit strings starting with
// 0 are exempt in evaluate_span, because they are read digit by digit and need no bound on their
// value.
constexpr std::size_t longest_number_digits = 15;

// Entries must stay plain ASCII: starts_with_clock_suffix compares their bytes with code points
// one to one.
constexpr std::array<std::string_view, 17> clock_suffixes{"am", "AM", "a.m.", "A.M.", "Am", "pm", "PM", "p.m.", "P.M.",
                                                          "Pm", "UTC", "GMT", "EST", "PST", "CET", "EET", "MSK"};
constexpr std::array<std::string_view, 10> number_lead_words{"§", "№", "No.", "no.", "ტ", "ტ.", "გვ", "გვ.", "სურ.", "ცხრ."};
constexpr std::array<std::string_view, 9> year_words{"წ", "წ.", "წწ.", "ძვ.", "ახ.", "ჩვ.", "წლის", "წელს", "წელი"};

struct Approximation {
    std::string_view sign;
    std::string_view word;
};
constexpr std::array<Approximation, 2> approximations{{{"~", "დაახლოებით"}, {"\u00B1", "პლუს-მინუს"}}};

// The span under examination, kept per thread so that its storage is reused.
struct WordBuffer {
    std::string text;
    void clear() { text.clear(); }
};

// The two ranges hold one-character fractions such as "½". A word with one of these characters
// bypasses the abbreviation and plain-word branches of evaluate_span, so "გვ." with its dot goes
// to ka_tag_span.
bool is_span_special(char32_t c)
{
    return c == '@' || c == '.' || c == ':' || c == '/' || (c >= 0x00BC && c <= 0x00BE) || (c >= 0x2150 && c <= 0x215E);
}

// The same four hyphens that ka_hyphen_at knows, here as code points. The minus sign U+2212 is not
// among them.
bool is_dash(char32_t c) { return c == '-' || c == 0x2013 || c == 0x2014 || c == 0x058A; }

// The span without a leading approximation sign and one space after it.
std::string_view without_approximation(std::string_view span)
{
    for (const Approximation& approximation : approximations)
        if (span.starts_with(approximation.sign)) {
            span.remove_prefix(approximation.sign.size());
            // One sign at most is dropped: "~±5" still starts with "±" afterwards.
            break;
        }
    return drop_one_leading_space(span);
}

bool starts_like_number(std::string_view s)
{
    return !s.empty() && (is_ascii_digit(s[0]) || s[0] == '(' || s[0] == '+' || s[0] == '-' || s.starts_with("\u2212"));
}

// The first two words of a span, split at whitespace.
std::pair<std::string_view, std::string_view> first_two_words(std::string_view s)
{
    std::array<std::string_view, 2> words;
    std::size_t found = 0;
    std::size_t i = 0;
    while (i < s.size() && found < 2) {
        std::size_t start = i;
        // A no-break space is two bytes in UTF-8, so it is compared as a pair while the other
        // blanks are single bytes.
        while (i < s.size() && !(s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s.substr(i, 2) == "\u00A0"))
            ++i;
        // A mixed run of blanks, say a no-break space and then a plain one, needs more than one
        // pass of the outer loop. Such a pass finds no letters, and this test keeps it from
        // storing an empty word.
        if (i > start)
            words[found++] = s.substr(start, i - start);
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
            ++i;
        while (i < s.size() && s.substr(i, 2) == "\u00A0")
            i += 2;
    }
    return {words[0], words[1]};
}

// A word after which the next word may still belong to the reading.
bool opens_number_span(std::string_view s)
{
    if (ka_chapter_words().contains(s) || ka_monarch_names().contains(s) || ka_abbreviation_map().contains(s))
        return true;
    // A final dot goes first, then the ordinal marker, so "XX." and "XX-ე" are both tested as
    // "XX".
    if (ka_roman_value(ka_strip_ordinal_marker(s.ends_with('.') ? s.substr(0, s.size() - 1) : s)))
        return true;
    if (std::find(number_lead_words.begin(), number_lead_words.end(), s) != number_lead_words.end())
        return true;
    // A prefix is enough here, so a currency sign written tight against its amount, as in "$5",
    // also opens a number span.
    for (const KaPair& currency : ka_major_currencies())
        if (s.starts_with(currency.written))
            return true;
    return false;
}

bool starts_with_clock_suffix(std::span<const char32_t> chars, std::size_t at)
{
    // Nothing checks what follows the suffix, so a longer word that begins with "am" matches too.
    // That only lets the span grow; whether the grown span has a reading is settled in
    // evaluate_span.
    for (std::string_view suffix : clock_suffixes) {
        std::size_t i = 0;
        while (i < suffix.size() && at + i < chars.size() && chars[at + i] == static_cast<char32_t>(suffix[i]))
            ++i;
        if (i == suffix.size())
            return true;
    }
    return false;
}

// Whether the span in the buffer may grow over the whitespace at index.
template <class EndsHere>
bool may_grow(std::span<const char32_t> chars, std::size_t index, std::string_view buffer, bool& number_span,
              EndsHere&& money_or_date_ends_here)
{
    // A complete clock time takes another word only when that word can extend it: a digit or dash
    // as in "10:00 - 12:00", or a suffix as in "10:30 PM". Blanks at the very end of the text
    // extend nothing.
    if (ka_is_clock_time(buffer)) {
        std::size_t next = index;
        while (next < chars.size() && is_span_white(chars[next]))
            ++next;
        if (next == chars.size())
            return false;
        const char32_t c = chars[next];
        if (!((c >= '0' && c <= '9') || is_dash(c)) && !starts_with_clock_suffix(chars, next))
            return false;
    }
    const std::string_view s = without_approximation(buffer);
    // The flag is set at the first whitespace that follows real content, so this branch judges the
    // later ones. "5 000" may grow because its second word has digits and "1990 წლის" because of
    // the year word, while a number before an ordinary word stops unless money or a date ends
    // right here.
    if (number_span) {
        const auto [first, second] = first_two_words(s);
        if (second.empty() || !starts_like_number(first))
            return true;
        if (std::any_of(second.begin(), second.end(), is_ascii_digit))
            return true;
        return std::find(year_words.begin(), year_words.end(), second) != year_words.end() || money_or_date_ends_here();
    }
    // Nothing but a sign or nothing at all has been collected. "~ 5" passes through here once; a
    // second space makes the buffer "~ ", which equals neither sign, and growth stops.
    if (s.empty())
        return buffer.empty() || buffer == "~" || buffer == "\u00B1";
    number_span = true;
    return starts_like_number(s) || opens_number_span(s);
}

std::string cardinal_text(std::string_view span)
{
    bool negative = false;
    const std::string_view digits = ka_strip_minus(span, negative);
    // The text is left open after the quote because ka_read_number appends its words straight to
    // it. Its result is not looked at, so the caller must pass digits it has already checked.
    std::string out = negative ? "cardinal { negative: \"true\" integer: \"" : "cardinal { integer: \"";
    double cost = 0;
    ka_read_number(digits, out, cost);
    out += "\" }";
    return out;
}

// Whether a character sends the span that holds it to the span tagger.
bool needs_span_tagger(char32_t c)
{
    return is_span_white(c) || (c >= '0' && c <= '9') || is_span_special(c);
}

// Every reading of the span w that ends at end: the tagger's own for
// numbers, clock times and single words, the span tagger's for the rest.
// tagged_chars: whether w holds whitespace, a digit or a special character.
void evaluate_span(std::string_view w, std::size_t end, bool tagged_chars, ReadingSink& sink)
{
    // The lambdas below capture views of w, which may lie in the buffer that propose keeps
    // extending. They are valid only while that storage is unchanged.
    bool negative = false;
    const std::string_view digits = ka_strip_minus(w, negative);
    if (is_ascii_digits(digits) && (digits.size() <= longest_number_digits || digits[0] == '0')) {
        // Without a minus, 9 to 12 digits with a leading 0 are offered as a telephone number as
        // well as a number, and the weights decide between them.
        if (!negative && digits[0] == '0' && digits.size() >= 9 && digits.size() <= 12)
            sink.emit(end, weight_from_cost(weight::telephone), rank::telephone, [w] { return ka_telephone_candidates(w).front(); });
        // A lone "0" counts as an ordinary number; "05" gets the leading-zero weight.
        const double number_weight = digits.size() >= 2 && digits[0] == '0' ? weight::leading_zero_number : weight::number;
        sink.emit(end, weight_from_cost(number_weight), rank::number, [w] { return cardinal_text(w); });
        return;
    }
    if (ka_is_clock_time(w)) {
        sink.emit(end, weight_from_cost(weight::clock), rank::clock, [w] { return "time { " + ka_clock_time(w)->fields + " }"; });
        return;
    }
    const SpanPush plain{sink, end, {}, 0};
    // Neither approximation sign is in needs_span_tagger, so both are tested by hand. Without this
    // "~word" would be taken for a plain word.
    const bool spans_words = w.starts_with('~') || w.starts_with("\u00B1") || tagged_chars;
    if (spans_words) {
        ka_tag_span(w, plain);
    } else if (const auto found = ka_abbreviation_map().find(w); found != ka_abbreviation_map().end()) {
        const std::string_view spoken = found->second;
        plain.push(rank::abbreviation, weight::abbreviation, [spoken] { return ka_spaced_name(spoken); });
    } else {
        plain.push(rank::plain_word, weight::plain_word, [w] { return ka_spaced_name(w); });
    }
    // A span with a sign is read a second time without it, with the sign's word and bias handed to
    // SpanPush. "~5" thus gives ka_tag_span first "~5" and then "5" with "დაახლოებით".
    for (const Approximation& approximation : approximations) {
        if (!w.starts_with(approximation.sign))
            continue;
        std::string_view rest = w.substr(approximation.sign.size());
        if (rest.starts_with(' '))
            rest.remove_prefix(1);
        // A bare sign leaves nothing to read, so no second reading is tried.
        if (!rest.empty())
            ka_tag_span(rest, SpanPush{sink, end, approximation.word, approximation_bias});
    }
}

// Whether a measure of this call ends where the span would grow: a number
// and its unit take no further word, unless the unit is the year "წელი".
bool ends_measure(const std::vector<SpanCandidate>& out, std::size_t first, std::size_t end, std::string_view span)
{
    if (span.ends_with("წელი"))
        return false;
    return std::any_of(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), [end](const SpanCandidate& c) {
        return c.end == end && c.rank == rank::measure;
    });
}

bool is_word_start(std::span<const char32_t> chars, std::size_t pos)
{
    return pos == 0 || is_span_white(chars[pos - 1]);
}

bool ends_span(std::span<const char32_t> chars, std::size_t e)
{
    // Punctuation ends a span but does not stop its growth: "10:30" is evaluated at "10" and again
    // as a whole.
    return e == chars.size() || is_span_white(chars[e]) || ka_is_punctuation(chars[e]);
}

LanguageDescription describe_ka()
{
    LanguageDescription ka("ka", {2, 0}, ka_verbalize_token);
    ka.taggers.push_back(std::make_unique<GeorgianTagger>());
    ka.span_matcher = std::make_unique<GeorgianSpanMatcher>();
    return ka;
}

} // namespace

bool ka_is_punctuation(char32_t c)
{
    // The ranges cover ASCII punctuation except the backslash (0x5C), so a word neither starts
    // right after one nor ends right before one.
    if (c < 0x80)
        return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || c == 0x5B || (c >= 0x5D && c <= 0x60) ||
               (c >= 0x7B && c <= 0x7E);
    switch (c) {
    case 0x00AB: case 0x00BB: case 0x10FB: case 0x2013: case 0x2014: case 0x2018:
    case 0x2019: case 0x201C: case 0x201D: case 0x201E: case 0x2026:
        return true;
    default:
        return false;
    }
}

void GeorgianTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // Spans start at the beginning of the text, after whitespace or after punctuation, never
    // inside a word.
    if (pos >= chars.size() || (pos > 0 && !is_span_white(chars[pos - 1]) && !ka_is_punctuation(chars[pos - 1])))
        return;
    auto buffer = call_scratch<WordBuffer>();
    std::string& span = buffer->text;
    const std::size_t first_candidate = out.size();
    ReadingSink sink = ReadingSink::collect(out);
    bool number_span = false;
    bool holds_whitespace = false;
    std::size_t words = 1;
    bool tagged_chars = false;
    for (std::size_t e = pos + 1; e <= chars.size(); ++e) {
        const char32_t c = chars[e - 1];
        if (is_span_white(c)) {
            // The end of a candidate is exclusive, so e - 1, the index of this whitespace, is the
            // end of a reading that stops just before it. Only candidates added by this call
            // count; out may already hold others.
            const auto money_or_date_ends_here = [&out, first_candidate, e] {
                return std::any_of(out.begin() + static_cast<std::ptrdiff_t>(first_candidate), out.end(), [e](const SpanCandidate& c) {
                    return c.end == e - 1 && (c.rank == rank::money || c.rank == rank::date);
                });
            };
            // ends_measure and the lambda rely on readings of the span so far being in out
            // already. They are, because the previous round evaluated it when it saw this
            // whitespace coming.
            if (words == ka_most_span_words || ends_measure(out, first_candidate, e - 1, span) ||
                !may_grow(chars, e - 1, span, number_span, money_or_date_ends_here))
                return;
            holds_whitespace = true;
            // Only the first blank of a run adds a word, and a blank at pos adds none.
            words += e - 1 > pos && !is_span_white(chars[e - 2]) ? 1 : 0;
        }
        if (e - pos > ka_longest_spaced_span) {
            // A long word is read once, whole, from its start; no span that
            // holds whitespace grows this far.
            if (holds_whitespace || !is_word_start(chars, pos))
                return;
            // The buffer holds the characters before e - 1, so copying resumes there and runs to
            // the next whitespace, through any punctuation.
            std::size_t word_end = e - 1;
            while (word_end < chars.size() && !is_span_white(chars[word_end])) {
                tagged_chars |= needs_span_tagger(chars[word_end]);
                append_utf8(span, chars[word_end++]);
            }
            evaluate_span(span, word_end, tagged_chars, sink);
            return;
        }
        append_utf8(span, c);
        tagged_chars |= needs_span_tagger(c);
        if (ends_span(chars, e))
            evaluate_span(span, e, tagged_chars, sink);
    }
}

void GeorgianTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // A candidate that already has its text is left as it is.
    if (!candidate.text.empty())
        return;
    std::string span;
    bool tagged_chars = false;
    // tagged_chars has to be worked out by the same test as in propose, or the rerun could take
    // another branch and miss the candidate.
    for (std::size_t i = start; i < candidate.end && i < chars.size(); ++i) {
        append_utf8(span, chars[i]);
        tagged_chars |= needs_span_tagger(chars[i]);
    }
    const std::size_t end = candidate.end;
    render_by_rerun(candidate, [&](ReadingSink& sink) { evaluate_span(span, end, tagged_chars, sink); });
}

void GeorgianSpanMatcher::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // The text stays empty here and is filled in by render, which needs just the one character at
    // start.
    if (pos < chars.size() && ka_is_punctuation(chars[pos]))
        out.push_back({std::string(), static_cast<std::uint32_t>(pos + 1), punctuation_weight, 0});
}

void GeorgianSpanMatcher::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    candidate.text = name_field(chars.subspan(start, 1)).value_or(std::string());
}

const GeorgianTagger& ka_tagger() { return first_tagger<GeorgianTagger>(ka_language()); }

const Language& ka_language() { return built_language<describe_ka>(); }

} // namespace tavro::normaliser::ka
