#include "lang/el/classifier.h"

#include "lang/common/number_signs.h"
#include "lang/common/numbers.h"
#include "lang/common/span_white.h"
#include "lang/common/word_start.h"
#include "lang/el/counted.h"
#include "lang/el/date.h"
#include "lang/el/electronic.h"
#include "lang/el/fraction.h"
#include "lang/el/lexicon.h"
#include "lang/el/measure.h"
#include "lang/el/money.h"
#include "lang/el/numeric.h"
#include "lang/el/roman.h"
#include "lang/el/tables.h"
#include "lang/el/telephone.h"
#include "lang/el/time.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text_scratch.h"
#include "lang/common/spaces.h"

namespace tavro::normaliser::el {
namespace {

constexpr std::int64_t plain_word_weight = 100'000'000;

bool is_word(char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c) || is_alphabetic(c) || is_numeric(c); }
bool is_minus(char32_t c) { return c == U'-' || c == 0x2212; }
bool is_currency_sign(char32_t c)
{
    if (c < 0x80)
        return c == U'$';
    return std::u32string_view(U"€$£¥₹₽₩₺₪₴₫৳₦₱฿֏₿").find(c) != std::u32string_view::npos;
}
bool is_range_char(char32_t c)
{
    return is_ascii_digit(c) || std::u32string_view(U" ,-~±–—\u2212εμ").find(c) != std::u32string_view::npos ||
           c == score_mark;
}
bool is_ordinal_end(char32_t c) { return std::u32string_view(U"αηινοςυ").find(c) != std::u32string_view::npos; }

bool at_boundary(std::span<const char32_t> chars, std::size_t end)
{
    return end == chars.size() || (!is_word(chars[end]) && (is_span_white(chars[end]) || el_is_punctuation(chars[end])));
}

struct SpanFlags {
    bool no_blank = true;
    bool has_non_digit = false;
    bool range_only = true;
    bool has_fraction_char = false;
    bool has_letter_or_currency = false;
    bool has_colon = false;
    bool has_slash = false;
    bool has_hyphen = false;
    bool has_dot_slash_at = false;
    bool has_decimal_mark = false; // "." or ","
    bool has_operator = false;     // "+", "=" or "^"
    bool all_punctuation = true;
    bool has_date_mark = false;    // "-", "." or "/"
    bool has_non_ascii = false;
    std::size_t digits = 0;
    // Digit groups apart by single spaces, followed as they are appended:
    // such a span reads as a cardinal exactly when every group is a number
    // (1 to 15 digits, no leading zero but in "0").
    bool digit_groups_only = true;
    bool groups_are_numbers = true;
    std::size_t group_length = 0;
    bool group_zero_led = false;

    bool last_group_is_number() const
    {
        return group_length >= 1 && group_length <= 15 && !(group_zero_led && group_length > 1);
    }

    void add(char32_t c)
    {
        has_decimal_mark = has_decimal_mark || c == U'.' || c == U',';
        has_non_ascii = has_non_ascii || c >= 0x80;
        has_operator = has_operator || c == U'+' || c == U'=' || c == U'^';
        all_punctuation = all_punctuation && el_is_punctuation(c);
        has_date_mark = has_date_mark || c == U'-' || c == U'.' || c == U'/';
        if (c == U' ') {
            groups_are_numbers = groups_are_numbers && last_group_is_number();
            group_length = 0;
        } else if (is_ascii_digit(c)) {
            group_zero_led = group_length == 0 ? c == U'0' : group_zero_led;
            ++group_length;
        } else {
            digit_groups_only = false;
        }
        digits += is_ascii_digit(c) ? 1 : 0;
        no_blank = no_blank && !is_span_white(c);
        has_non_digit = has_non_digit || !is_ascii_digit(c);
        range_only = range_only && is_range_char(c);
        has_fraction_char = has_fraction_char || is_vulgar_fraction(c);
        has_letter_or_currency = has_letter_or_currency || is_ascii_letter(c) || is_currency_sign(c) || c == U'¢';
        has_colon = has_colon || c == U':';
        has_slash = has_slash || c == U'/';
        has_dot_slash_at = has_dot_slash_at || c == U'.' || c == U'/' || c == U'@';
        has_hyphen = has_hyphen || c == U'-';
    }
};

constexpr char32_t delta = U'δ';

struct StartFlags {
    bool digit; // c0 is an ASCII digit
    bool delta; // c0 is "δ", which may begin a decade
    bool letter; // c0 is an ASCII letter
    bool currency_lead; // the text at the start begins with a currency form
    bool phone_lead; // c0 is "(" or "+"
    bool lexicon; // D: c0 is an ASCII letter or digit or may begin an abbreviation
    bool numeral_context; // c0 may begin a name, division or century word with a numeral
    bool numeric; // C: a digit, a sign or a vulgar fraction
    bool money; // B: C, an ASCII letter or a currency sign
    bool crosses_spaces; // F: no space gate
};

class Proposals {
public:
    Proposals(std::vector<SpanCandidate>& out, std::size_t end) : out_(out), end_(static_cast<std::uint32_t>(end)) {}
    void add(std::int32_t kind, std::int64_t weight) { out_.push_back({std::string(), end_, weight, kind}); }
    template <class Reader>
    void try_reader(std::int32_t kind, double cost, Reader&& reader, std::string_view span)
    {
        if (reader(span))
            add(kind, weight_from_cost(cost));
    }

private:
    std::vector<SpanCandidate>& out_;
    std::uint32_t end_;
};

const std::int64_t ratio_weight = weight_from_cost(2.51);
constexpr std::int64_t iso_date_weight = 1'050'000;
const std::int64_t plain_decimal_weight = weight_from_cost(1.08);

const std::int64_t ratio_fraction_weight = weight_from_cost(1.57);

void propose_fractions(Proposals& p, std::string_view span)
{
    if (const Fraction fraction = el_recognize_fraction(span))
        p.add(el_kind_fraction, weight_from_cost(1.07 + fraction->extra));
    const std::string_view rest = span.substr(span.starts_with("-") ? 1 : span.starts_with("\u2212") ? 3 : 0);
    for (std::size_t k = 1; k < rest.size() && k <= el_longest_split; ++k) {
        if (is_continuation_byte(rest[k]))
            continue;
        if (const Fraction fraction = el_split_fraction_words(span, k, false))
            p.add(static_cast<std::int32_t>(el_kind_split_fraction + k), weight_from_cost(1.07 + fraction->extra));
        if (const Fraction ratio = el_split_fraction_words(span, k, true))
            p.add(static_cast<std::int32_t>(el_kind_split_ratio + k), weight_from_cost(1.07 + ratio->extra));
    }
    if (el_recognize_ratio(span))
        p.add(el_kind_ratio_fraction, ratio_fraction_weight);
}

void evaluate(Proposals& p, std::string_view span, const StartFlags& start, const SpanFlags& flags, char32_t last)
{
    if (start.digit && !flags.has_non_digit) {
        p.try_reader(el_kind_cardinal, 1.10, el_recognize_cardinal, span);
        p.add(el_kind_plain_word, plain_word_weight);
        return;
    }
    // The ratio's separators are ":" and " προς ".
    if (start.lexicon && (!start.digit || flags.has_operator || last == U'G' || last == U'K'))
        p.try_reader(el_kind_lexicon, 1.01, el_recognize_lexicon, span);
    if (start.digit && (flags.has_colon || flags.has_non_ascii) && el_ratio_split_words(span, false))
        p.add(el_kind_ratio, ratio_weight);
    if (start.numeral_context && !flags.no_blank) {
        p.try_reader(el_kind_roman_context, 1.02, el_recognize_roman_context, span);
        p.try_reader(el_kind_division_ordinal, 1.52, el_recognize_division_ordinal, span);
    }
    // Every reading of money led by a letter begins with a currency form.
    if (start.money && flags.has_letter_or_currency && start.currency_lead) {
        p.try_reader(el_kind_money, 1.03, el_recognize_money, span);
        p.try_reader(el_kind_money_alt, 1.03, el_recognize_money_alt, span);
    }
    if (start.digit && flags.has_colon)
        p.try_reader(el_kind_time, 1.04, el_recognize_time, span);
    if (span == "0:00" || span == "00:00")
        p.add(el_kind_midnight, weight_from_cost(1.04));
    // A date ends in a letter or holds "-", ".", "/" or a month name.
    if ((start.digit && (flags.has_date_mark || flags.has_non_ascii || !is_ascii_digit(last))) || start.delta)
        p.try_reader(el_kind_date, 1.05, el_recognize_date, span);
    if (start.digit && flags.has_hyphen && el_recognize_iso_date(span))
        p.add(el_kind_iso_date, iso_date_weight);
    if (start.numeric) {
        if (el_classifier_tables().unit_last_chars.count(last) != 0)
            p.try_reader(el_kind_measure, 1.06, el_recognize_measure, span);
        if (flags.has_slash || flags.has_fraction_char)
            propose_fractions(p, span);
        // Without a decimal mark only a number of at most 15 digits reads as
        // a decimal or grouped number: digit groups past it need no asking.
        if (flags.has_non_digit && (flags.has_decimal_mark || flags.digits <= 15)) {
            p.try_reader(el_kind_approx_decimal, 1.08, el_recognize_approx_decimal, span);
            if (el_grouped_number_words(span))
                p.try_reader(el_kind_decimal_or_ordinal, 1.08, el_plain_decimal_words, span);
        }
        if (is_ordinal_end(last))
            p.try_reader(el_kind_decimal_or_ordinal, 1.09, el_recognize_ordinal_suffix, span);
        if (flags.digit_groups_only && !flags.no_blank) {
            if (flags.groups_are_numbers && flags.last_group_is_number())
                p.add(el_kind_cardinal, weight_from_cost(1.10));
        } else if (flags.range_only) {
            p.try_reader(el_kind_cardinal, 1.10, el_recognize_cardinal, span);
        }
    }
    if (start.phone_lead || (start.digit && flags.has_hyphen)) {
        if (const auto phone = el_telephone(span))
            p.add(el_kind_telephone, weight_from_cost(1.11 + phone->extra));
        p.try_reader(el_kind_plus_phone_greek, 1.11, [](std::string_view s) { return el_plus_phone(s, true); }, span);
        p.try_reader(el_kind_plus_phone, 1.11, [](std::string_view s) { return el_plus_phone(s, false); }, span);
    }
    // No address holds a blank.
    if ((start.digit || start.letter) && flags.has_dot_slash_at && flags.no_blank)
        p.try_reader(el_kind_electronic, 1.12, el_recognize_electronic, span);
    if (flags.no_blank)
        p.add(el_kind_plain_word, plain_word_weight);
}

// The word after a blank a number may cross: one that begins a follow word
// or that a follow word begins.
bool follows_number(std::span<const char32_t> chars, std::size_t from)
{
    std::size_t to = from;
    while (to < chars.size() && !is_span_white(chars[to]))
        ++to;
    const std::u32string_view word(chars.data() + from, to - from);
    const auto& follow = el_classifier_tables().follow_words;
    const auto listed = follow.find(word.front());
    if (listed == follow.end())
        return false;
    for (const std::u32string& f : listed->second)
        if (word.starts_with(f) || std::u32string_view(f).starts_with(word))
            return true;
    return false;
}

bool begins_with_currency_form(std::string_view word)
{
    for (const std::string& form : el_classifier_tables().currency_forms)
        if (word.starts_with(form))
            return true;
    return false;
}

bool may_begin_amount(char32_t c) { return is_ascii_digit(c) || is_minus(c) || c == U'–' || c == U'—'; }

bool begins_with_currency_form(std::span<const char32_t> chars)
{
    std::string head;
    for (std::size_t i = 0; i < chars.size() && i < 4; ++i)
        append_utf8(head, chars[i]);
    return begins_with_currency_form(head);
}

// Spans that cannot be read: the plain word up to each boundary, and past
// the longest read span only the whole word.
// Past the longest read span: the word as written, up to its blank.
void propose_whole_word(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out)
{
    out.push_back(
        {std::string(), static_cast<std::uint32_t>(word_run_end(chars, pos)), plain_word_weight, el_kind_plain_word});
}

void propose_plain_words(std::span<const char32_t> chars, std::size_t pos, std::size_t longest,
                         std::vector<SpanCandidate>& out)
{
    bool all_punctuation = true;
    for (std::size_t end = pos + 1; end <= chars.size(); ++end) {
        if (is_span_white(chars[end - 1]))
            return;
        if (end - pos > longest) {
            propose_whole_word(chars, pos, out);
            return;
        }
        all_punctuation = all_punctuation && el_is_punctuation(chars[end - 1]);
        const bool word_end = end == chars.size() || is_span_white(chars[end]);
        // A word of punctuation alone within the bound weighs more than its
        // characters one by one, which the punctuation matcher offers.
        if (all_punctuation)
            continue;
        if (word_end || el_is_punctuation(chars[end]))
            out.push_back({std::string(), static_cast<std::uint32_t>(end), plain_word_weight, el_kind_plain_word});
    }
}

// date { year: "…" month: "…" day: "…" }, spaces within a value written as
// no-break spaces.
std::string date_token(const IsoDateWords& date)
{
    return "date { " + quoted_field("year", no_break_spaces(date.year)).value_or("") + " " +
           quoted_field("month", no_break_spaces(date.month)).value_or("") + " " +
           quoted_field("day", no_break_spaces(date.day)).value_or("") + " }";
}

// The words of a split kind (100 + k or 1000 + k); none for another kind.
Words split_fraction(std::string_view span, std::int32_t kind)
{
    const bool ratio_mode = kind > el_kind_split_ratio;
    const std::int32_t k = kind - (ratio_mode ? el_kind_split_ratio : el_kind_split_fraction);
    if (k < 1 || k > static_cast<std::int32_t>(el_longest_split))
        return std::nullopt;
    Fraction fraction = el_split_fraction_words(span, static_cast<std::size_t>(k), ratio_mode);
    if (!fraction)
        return std::nullopt;
    return std::move(fraction->words);
}

// Words of a whole number, no decimal ("χίλια τετρακόσια", not "ένα κόμμα πέντε").
bool whole_number_words(std::string_view words) { return words.find("κόμμα") == std::string_view::npos; }

// The cardinal's words in the form of the word it counts after a blank
// ("τρεις ώρες", "δύο έως τρεις αγώνες"); a number read digit by digit or
// as a score keeps its words.
std::string counted_cardinal_words(std::span<const char32_t> chars, std::size_t end, std::string_view span,
                                   std::string words)
{
    if (span.empty() || !is_ascii_digit(span[0]) || (span[0] == '0' && span.size() > 1) ||
        span.find(score_mark_utf8) != std::string_view::npos || !el_may_agree(words))
        return words;
    std::size_t from = end;
    while (from < chars.size() && (chars[from] == U' ' || chars[from] == U'\u00A0'))
        ++from;
    if (from == end)
        return words;
    std::size_t to = from;
    while (to < chars.size() && chars[to] >= 0x370 && chars[to] <= 0x3FF && is_lowercase_letter(chars[to]))
        ++to;
    if (to == from || (to < chars.size() && is_word(chars[to])))
        return words;
    const std::u32string_view noun(chars.data() + from, to - from);
    const ElCountedGender gender = el_counted_gender(noun, span == "1");
    if (gender == ElCountedGender::neuter)
        return words;
    return el_counted_words(words, gender);
}

} // namespace

void ElClassifier::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // The text's first position empties the word end scratch whatever it
    // proposes, so that no word end found in the text before serves here.
    (void)text_scratch<WordRunEnd>(pos);
    if (pos >= chars.size())
        return;
    const char32_t c0 = chars[pos];
    if (is_span_white(c0))
        return;
    if (pos > 0 && (is_word(chars[pos - 1]) || !(is_span_white(chars[pos - 1]) || el_is_punctuation(chars[pos - 1]))))
        return;
    StartFlags start{};
    start.digit = is_ascii_digit(c0);
    start.numeric = start.digit || is_minus(c0) || c0 == U'~' || c0 == U'±' || is_vulgar_fraction(c0);
    start.money = start.numeric || is_ascii_letter(c0) || is_currency_sign(c0);
    start.delta = c0 == delta;
    start.letter = is_ascii_letter(c0);
    start.phone_lead = c0 == U'(' || c0 == U'+';
    start.currency_lead = !start.letter || begins_with_currency_form(chars.subspan(pos));
    start.lexicon = start.digit || start.letter || el_classifier_tables().abbreviation_first_chars.count(c0) != 0;
    start.numeral_context = el_classifier_tables().numeral_context_first_chars.count(c0) != 0;
    start.crosses_spaces = c0 < 0x80 || start.money || !is_alphabetic(c0);
    if (!start.money && !start.delta && !start.phone_lead && !start.numeral_context &&
        !start.lexicon) {
        propose_plain_words(chars, pos, longest_read_span_, out);
        return;
    }
    std::string span;
    SpanFlags flags;
    // A span led by a letter beyond ASCII crosses a space only after a word
    // that announces what follows ("δεκαετία του '90"); then every space.
    bool space_gate_open = !start.crosses_spaces;
    for (std::size_t end = pos + 1; end <= chars.size(); ++end) {
        const char32_t ch = chars[end - 1];
        if (end - pos > longest_read_span_) {
            // Past every reading: the whole word as written, if the span holds no blank.
            if (flags.no_blank && !is_span_white(ch))
                propose_whole_word(chars, pos, out);
            return;
        }
        if (space_gate_open && is_span_white(ch)) {
            if (ch != U' ' || el_classifier_tables().prefix_words.count(span) == 0)
                return;
            space_gate_open = false;
        }
        // A span not led by a number or a telephone sign holds a reading past
        // its first word only after a name, division or century word, a
        // Roman numeral, a title, a system name, a number sign, "©" or "§",
        // or a currency form before an amount: every such reading begins so.
        if (stop_early_ && is_span_white(ch) && flags.no_blank && !start.numeric && !start.phone_lead) {
            start.currency_lead = start.currency_lead && end < chars.size() && may_begin_amount(chars[end]) &&
                                  begins_with_currency_form(span);
            if (!start.currency_lead && el_classifier_tables().crossing_first_words.count(span) == 0)
                return;
        }
        if (start.numeric && is_span_white(ch) && end < chars.size() && chars[end] >= 0x80 && is_alphabetic(chars[end]) &&
            !follows_number(chars, end))
            return;
        append_utf8(span, ch);
        flags.add(ch);
        if (!at_boundary(chars, end) || (flags.all_punctuation && span != "&"))
            continue;
        Proposals proposals(out, end);
        evaluate(proposals, span, start, flags, ch);
    }
}

void ElClassifier::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const auto written = chars.subspan(start, candidate.end - start);
    if (candidate.rank == el_kind_plain_word) {
        candidate.text = name_field(written).value_or(std::string());
        return;
    }
    std::string span;
    for (const char32_t c : written)
        append_utf8(span, c);
    const ElWordsScope words_mode;
    if (candidate.rank == el_kind_iso_date) {
        if (const auto date = el_recognize_iso_date(span))
            candidate.text = date_token(*date);
        return;
    }
    Words words;
    switch (candidate.rank) {
    case el_kind_ratio:
        words = candidate.weight == ratio_weight ? el_ratio_split_words(span, true) : el_recognize_lexicon(span);
        break;
    case el_kind_money: words = el_recognize_money(span); break;
    case el_kind_time: words = el_recognize_time(span); break;
    case el_kind_roman_context: words = el_recognize_roman_context(span); break;
    case el_kind_division_ordinal: words = el_recognize_division_ordinal(span); break;
    case el_kind_electronic: words = el_recognize_electronic(span); break;
    case el_kind_telephone:
        if (auto phone = el_telephone(span))
            words = std::move(phone->words);
        break;
    case el_kind_plus_phone_greek: words = el_plus_phone(span, true); break;
    case el_kind_plus_phone: words = el_plus_phone(span, false); break;
    case el_kind_date: words = el_recognize_date(span); break;
    case el_kind_measure: words = el_recognize_measure(span); break;
    case el_kind_approx_decimal:
        words = el_recognize_approx_decimal(span);
        if (words && whole_number_words(*words))
            words = counted_cardinal_words(chars, candidate.end, span, std::move(*words));
        break;
    case el_kind_decimal_or_ordinal:
        if (candidate.weight != plain_decimal_weight) {
            words = el_recognize_ordinal_suffix(span);
            break;
        }
        words = el_plain_decimal_words(span);
        if (words && whole_number_words(*words))
            words = counted_cardinal_words(chars, candidate.end, span, std::move(*words));
        break;
    case el_kind_cardinal:
        words = el_recognize_cardinal(span);
        if (words)
            words = counted_cardinal_words(chars, candidate.end, span, std::move(*words));
        break;
    case el_kind_midnight: words = std::string("μηδέν"); break;
    case el_kind_money_alt: words = el_recognize_money_alt(span); break;
    case el_kind_fraction:
        if (Fraction fraction = el_recognize_fraction(span))
            words = std::move(fraction->words);
        break;
    case el_kind_ratio_fraction: words = el_recognize_ratio(span); break;
    default: words = split_fraction(span, candidate.rank); break;
    }
    if (words)
        candidate.text = name_field(*words).value_or(std::string());
}

} // namespace tavro::normaliser::el
