#include "lang/nb/tagger.h"

#include "lang/common/letters.h"
#include "lang/common/mark_run.h"
#include "lang/common/number_signs.h"
#include "lang/common/numbers.h"
#include "lang/common/span_white.h"
#include "lang/common/word_start.h"
#include "lang/nb/tables.h"
#include "lang/nb/money.h"
#include "lang/nb/number.h"
#include "lang/nb/span.h"
#include "lang/nb/span_render.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::nb {
namespace {

// The text of the span being grown, kept per thread for its storage.
struct NbSpanBuffer {
    std::string text;
    void clear() { text.clear(); }
};

constexpr std::u32string_view number_signs = U"$\u20AC\u20A9\u00A3\u00A5\u20B9\u20A6\u20BD\u20B1\u20AA\u20BA\u20B4"
                                             U"\u20AB\u09F3\u20B5\u00A2#%\u2030";
constexpr std::u32string_view currency_signs = U"$\u00A2\u00A3\u00A5\u058F\u09F3\u0E3F\u20A6\u20A9\u20AA\u20AB\u20AC"
                                               U"\u20B1\u20B4\u20B5\u20B8\u20B9\u20BA\u20BD";
constexpr std::array<std::string_view, 5> currency_word_endings{"britiske pund", "yen", "euro", "kr", "dollar"};
constexpr std::u32string_view currency_word_last_chars = U"dnor";

// No reading is longer: a money range of two fifteen-digit amounts holds
// twelve spaces and about sixty bytes, a web address some hundreds of bytes.
// Without these bounds a span from every digit grew to the end of the text
// and 2 KB of digits took seconds.
constexpr std::size_t most_span_spaces = 12;
constexpr std::size_t longest_spaced_span = 64;  // bytes, once the span holds whitespace
constexpr std::size_t longest_read_span = 256;   // bytes; beyond, only the pass-through reads

// Of the signs, only "$", "#" and "%" are ASCII; the commonest characters
// are answered without a walk through the whole set.
bool is_number_sign(char32_t c)
{
    return c < 0x80 ? c == '$' || c == '#' || c == '%' : contains(number_signs, c);
}

// The stretch without a number sign at an end: every end inside it finds
// the next sign at once.
struct NoNumberSignRun : KeptRun {};

bool is_currency_sign(char32_t c)
{
    return c < 0x80 ? c == '$' : contains(currency_signs, c);
}

bool is_vulgar_fraction(char32_t c)
{
    return (c >= 0xBC && c <= 0xBE) || (c >= 0x2151 && c <= 0x215E);
}

// A span that starts with a letter takes its first space only after these.
bool may_take_first_space(std::string_view before)
{
    if (!before.empty() && before.size() <= 3 &&
        std::all_of(before.begin(), before.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return true;
    return nb_look_up(nb_span_lead_words(), before) || nb_look_up(nb_ruler_names(), before) ||
           nb_look_up(nb_book_keywords(), before);
}

void update_features(SpanFeatures& f, const CharSet& punctuation, const NbMoneyChars& money, char32_t c,
                     std::string_view text)
{
    const char32_t before = f.last;
    f.last = c;
    // A digit, the commonest character of a number, changes three features:
    // it is no punctuation, whitespace, letter, mark or sign.
    if (is_ascii_digit(c)) {
        f.has_digit = true;
        f.no_digit_or_sign = false;
        f.last_is_money_char = money.contains(c);
        return;
    }
    const bool letter = is_ascii_letter(c);
    f.all_digits = false;
    f.no_digit_or_sign &= !is_number_sign(c);
    f.no_punctuation &= !char_set_contains(punctuation, c);
    const bool whitespace = is_span_white(c);
    f.no_whitespace &= !whitespace;
    f.comma_before_whitespace |= whitespace && before == ',';
    f.has_space |= c == ' ';
    f.has_letter |= letter;
    f.has_letter_or_dash |= letter || c == '-' || c == 0x2013 || c == 0x2014;
    f.has_letter_colon_or_dot |= letter || c == ':' || c == '.';
    f.has_phone_mark |= contains(U" ()-.", c);
    f.has_address_mark |= contains(U"./:@^", c);
    f.has_at |= c == '@';
    f.has_vulgar_fraction |= is_vulgar_fraction(c);
    if (contains(U"-./", c) && f.separator_count < 255)
        ++f.separator_count;
    f.last_is_money_char = money.contains(c);
    f.currency_flag |= is_currency_sign(c) || (c >= 'A' && c <= 'Z') ||
                       (contains(currency_word_last_chars, c) &&
                        std::any_of(currency_word_endings.begin(), currency_word_endings.end(),
                                   [&](std::string_view word) { return text.ends_with(word); }));
}

bool is_span_end(std::span<const char32_t> chars, std::size_t end)
{
    return end == chars.size() || !is_alnum_any_script(chars[end]);
}

// "3.etasje": an ordinal written against the word it orders.
void glued_ordinal_readings(Span& span)
{
    const std::string_view text = span.text;
    const std::size_t dot = text.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > 3 || !is_ascii_digits(text.substr(0, dot)))
        return;
    const std::string_view word = text.substr(dot + 1);
    const CodePoints letters = to_code_points(word);
    if (letters.size() < 2 || !std::all_of(letters.begin(), letters.end(), is_letter_any_script))
        return;
    if (const auto ordinal = nb_spell_ordinal(text.substr(0, dot)))
        span.push_name(*ordinal + "\u00A0" + std::string(word), rank::ordinal, base_weight::ordinal);
}

void read_span_end(Span& span)
{
    if (span.text.size() > longest_read_span) {
        as_written_readings(span);
        return;
    }
    // No number, amount, date, time, unit, name or abbreviation holds a
    // comma followed by whitespace: the span grew past a list's comma, as
    // in "841, 6469 og 79", and only its as-written reading is left. An
    // "iOS " span goes to the electronic readers whatever it holds, so it
    // is left to them.
    if (span.features.comma_before_whitespace && !span.text.starts_with("iOS ")) {
        as_written_readings(span);
        return;
    }
    if (span.features.all_digits) {
        all_digit_readings(span);
        return;
    }
    // Every other reader needs a digit, an ASCII letter, a fraction sign, an
    // "@" or a space: a run of marks is asked only for an abbreviation.
    const SpanFeatures& f = span.features;
    if (!f.has_digit && !f.has_letter && !f.has_vulgar_fraction && !f.has_at && f.no_whitespace) {
        abbreviation_readings(span);
        as_written_readings(span);
        return;
    }
    abbreviation_readings(span);
    telephone_readings(span);
    name_readings(span);
    const SpanAnalysis analysis = analyse_span(span);
    module_readings(span, analysis);
    direct_readings(span, analysis);
    iso_date_readings(span);
    if (span.features.has_digit && span.features.has_letter_colon_or_dot && span.features.no_whitespace)
        glued_ordinal_readings(span);
    as_written_readings(span);
}

} // namespace

void Span::lower_min(std::int64_t weight)
{
    min = std::min(min, weight);
}

std::int64_t reading_weight(std::int64_t base, double penalty)
{
    return penalty == 0.0 ? base : weight_from_cost(static_cast<double>(base) / 1e6 + penalty);
}

void Span::push_name(std::string_view words, std::int32_t rank, std::int64_t base, double penalty)
{
    auto text = name_field(words);
    if (!text)
        return;
    const std::int64_t weight = reading_weight(base, penalty);
    lower_min(weight);
    out.push_back({std::move(*text), end, weight, rank});
}

void Span::push_bare(std::int64_t weight, std::int32_t rank)
{
    out.push_back({std::string(), end, weight, rank});
}

NbTagger::NbTagger() : matcher_(span_matcher_new(nb_span_matcher_weight)), money_chars_(nb_money_chars()) {}

void NbTagger::propose_approximate(std::span<const char32_t> chars, std::size_t pos,
                                   std::vector<SpanCandidate>& out) const
{
    std::size_t q = pos + 1;
    if (q < chars.size() && chars[q] == ' ')
        ++q;
    if (q >= chars.size() || chars[q] == '~' || chars[q] == U'\u00B1')
        return;
    std::vector<SpanCandidate> after;
    propose(chars, q, after);
    const std::string prefix = chars[pos] == '~' ? "name: \"omtrent\" } tokens { "
                                                 : "name: \"pluss\u00A0minus\" } tokens { ";
    for (SpanCandidate& candidate : after) {
        render(chars, q, candidate);
        if (candidate.text.empty())
            continue;
        candidate.weight += nb_approximate_weight;
        candidate.text = prefix + candidate.text;
        out.push_back(std::move(candidate));
    }
}

void NbTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (is_span_white(chars[pos]) || (pos > 0 && is_alnum_any_script(chars[pos - 1])))
        return;
    if (chars[pos] == '~' || chars[pos] == U'\u00B1')
        propose_approximate(chars, pos, out);
    auto buffer = call_scratch<NbSpanBuffer>();
    std::string& text = buffer->text;
    SpanFeatures features;
    features.first = chars[pos];
    const bool letter_first = is_ascii_letter(chars[pos]) || (chars[pos] >= 0x80 && is_alphabetic(chars[pos]));
    const bool bracketed = chars[pos] == '[';
    // A span led by "[" that no bracketed reading can take is read past the
    // longest read span as any other: a run of "[" is not walked to its end.
    const bool reads_bracketed = bracketed && may_read_bracketed(chars, pos);
    std::size_t spaces = 0;
    auto ahead = text_scratch<MarkRunAhead>(pos);
    (void)text_scratch<NoNumberSignRun>(pos);
    MarkRun marks(matcher_.members(), {}, &*ahead);
    for (std::size_t end = pos + 1; end <= chars.size(); ++end) {
        const char32_t c = chars[end - 1];
        if (c == ' ' && ++spaces == 1 && letter_first && !may_take_first_space(text))
            return;
        if (!bracketed && !features.no_whitespace &&
            (spaces > most_span_spaces || text.size() >= longest_spaced_span))
            return;
        if (!features.no_whitespace && text.size() >= longest_read_span)
            return;
        append_utf8(text, c);
        update_features(features, matcher_.members(), money_chars_, c, text);
        if (text.size() > longest_read_span && !reads_bracketed) {
            propose_as_written_beyond(chars, end, features, marks, out);
            return;
        }
        if (!is_span_end(chars, end))
            continue;
        // Past the longest read span only the pass-through reads, and only
        // an end from which a reading could start can matter: the ends deep
        // in a long run of marks offered n² spans.
        if (std::size_t next = end; text.size() > longest_read_span && !marks.worth_ending(chars, next))
            continue;
        // "kr." ending the text ends its sentence too: the full stop is
        // left to the sentence, after the span that ends at "kr".
        if (end == chars.size() && text.size() > 3 && text.ends_with("kr.") && features.has_digit)
            continue;
        Span span{text, static_cast<std::uint32_t>(end), features, matcher_.members(), out};
        span.whole_stretch =
            (pos == 0 || is_span_white(chars[pos - 1])) && (end == chars.size() || is_span_white(chars[end]));
        read_span_end(span);
    }
}

void NbTagger::propose_as_written_beyond(std::span<const char32_t> chars, std::size_t end,
                                         const SpanFeatures& features, MarkRun& marks,
                                         std::vector<SpanCandidate>& out) const
{
    // Past the longest read span a span that no bracketed reading takes is
    // read only as written, which takes no whitespace and a span without
    // punctuation or without digits and signs; only the flags that decide it
    // are kept.
    bool no_digit_or_sign = features.no_digit_or_sign;
    bool no_punctuation = features.no_punctuation;
    for (bool first = true; end <= chars.size(); ++end, first = false) {
        if (!first) {
            const char32_t c = chars[end - 1];
            if (is_span_white(c))
                return;
            no_digit_or_sign &= !is_ascii_digit(c) && !is_number_sign(c);
            no_punctuation &= is_ascii_digit(c) || !char_set_contains(matcher_.members(), c);
        }
        if (!features.no_whitespace || !(no_punctuation || no_digit_or_sign))
            return;
        if (!is_span_end(chars, end))
            continue;
        // Only an end from which a reading could start can matter, and the
        // ends deep in a long run of marks are passed over at once: the marks
        // are punctuation and no whitespace, and "‰" among them a sign.
        if (std::size_t next = end; !marks.worth_ending(chars, next)) {
            no_punctuation = false;
            no_digit_or_sign &= kept_run_end<NoNumberSignRun>(
                                    chars, end, [&](std::size_t at) { return !is_number_sign(chars[at]); }) >= next;
            if (!no_digit_or_sign)
                return;
            end = next;
            continue;
        }
        out.push_back({std::string(), static_cast<std::uint32_t>(end),
                       no_digit_or_sign ? plain_word_weight : unread_weight, rank::as_written});
    }
}

void NbTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const auto written = chars.subspan(start, candidate.end - start);
    if (candidate.rank == rank::as_written) {
        if (auto field = name_field(written))
            candidate.text = std::move(*field);
        return;
    }
    std::string text;
    for (const char32_t c : written)
        append_utf8(text, c);
    if (auto spoken = spell_bare_candidate(text, candidate.weight, candidate.rank))
        if (auto field = name_field(*spoken))
            candidate.text = std::move(*field);
}

} // namespace tavro::normaliser::nb
