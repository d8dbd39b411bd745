#include "lang/bn/tagger.h"

#include "built_once.h"
#include "lang/bn/chars.h"
#include "lang/bn/date.h"
#include "lang/bn/electronic.h"
#include "lang/bn/gates.h"
#include "lang/bn/measure.h"
#include "lang/bn/money.h"
#include "lang/bn/number_words.h"
#include "lang/bn/numeric.h"
#include "lang/bn/roman.h"
#include "lang/bn/serial.h"
#include "lang/bn/tables.h"
#include "lang/bn/telephone.h"
#include "lang/bn/time.h"
#include "lang/bn/whitelist.h"
#include "lang/common/code_points.h"
#include "lang/common/holds_at.h"
#include "lang/common/number_signs.h"
#include "lang/common/span_white.h"
#include "lang/common/word_start.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/whitespace.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tavro::normaliser::bn {
namespace {

constexpr std::int64_t plain_word_base = 100000000;
constexpr std::int64_t plain_word_letter = 100;
// A clock time is short ("12:30:15 p.m. CEST"), and its colon comes after
// at most two hour digits.
constexpr std::size_t longest_time_span = 32;
constexpr std::size_t longest_hour_digits = 3;
// No number or amount has more parts apart by whitespace than a range with
// a sign and a currency ("~ ৳ ১০০ - ২০০").
constexpr std::size_t most_space_runs = 4;
// One amount of money holds at most five: after its sign, after its
// currency, before its scale and around the "/" of its per-unit ending
// ("~ Tk. 5 K / month"). Before a dash an amount has at most one more; after
// it a range of two such amounts has twelve in all.
constexpr std::size_t most_money_space_runs = 6;
constexpr std::size_t most_money_range_space_runs = 12;

bool is_alphanumeric(char32_t c)
{
    if (c < 0x80)
        return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    return is_alphabetic(c) || is_numeric(c);
}

bool is_sign(char32_t c)
{
    return c == U'-' || c == U'~' || c == U'±' || c == U'−';
}

struct SignRunEnd : KeptRun {};

// Past a sign at pos and the signs and spaces after it; pos where no sign
// starts. The run's end is kept for every start inside it.
std::size_t after_leading_signs(std::span<const char32_t> chars, std::size_t pos)
{
    const std::size_t run_end =
        kept_run_end<SignRunEnd>(chars, pos, [&](std::size_t at) { return is_sign(chars[at]) || chars[at] == U' '; });
    return is_sign(chars[pos]) ? run_end : pos;
}

// Characters a number keeps reading through before any word follows it; the
// en dash too, since a range may be written with it.
bool is_free_number_char(char32_t c)
{
    static constexpr std::u32string_view free = U" +,-./=~±×÷−–";
    return bn_is_digit(c) || is_vulgar_fraction(c) || free.find(c) != std::u32string_view::npos;
}

// Characters a clock time keeps reading through: its digits and marks, and
// Bengali letters, since a part of the day may be written in them (পিএম).
bool is_time_char(char32_t c)
{
    static constexpr std::u32string_view marks = U" -.:–";
    return bn_is_digit(c) || (c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= U'\u0980' && c <= U'\u09FF') ||
           marks.find(c) != std::u32string_view::npos;
}

// Characters that end a plain word and can never stand inside one.
bool is_word_stop(char32_t c)
{
    static constexpr std::u32string_view stops =
        U"#$%¢£¥§©®°±²³¼½¾\u03A9\u058F\u09F3\u0E3F\u2030\u20A6\u20A8\u20A9\u20AA\u20AB\u20AC\u20B1\u20B4\u20B9"
        U"\u20BA\u20BD\u2103\u2109\u2122\u2126";
    return is_span_white(c) || (c >= U'\u2150' && c <= U'\u215E') || stops.find(c) != std::u32string_view::npos;
}

bool ends_with(std::span<const char32_t> span, std::u32string_view word)
{
    return span.size() >= word.size() && std::equal(word.begin(), word.end(), span.end() - word.size());
}

// The words after a number that let it read on past its digits, and the
// table keys a whole numeric span may be.
struct NumberWords {
    std::vector<std::u32string> after_number; // classifiers and scale words
    std::vector<std::u32string> scale_words;
    std::vector<std::u32string> whole_keys;   // fractions, ordinals, day ordinals
};

NumberWords build_number_words_index()
{
    NumberWords words;
    for (const std::string& word : bn_classifier_words())
        words.after_number.push_back(code_point_string(word));
    for (const std::string& word : bn_scale_words()) {
        words.after_number.push_back(code_point_string(word));
        words.scale_words.push_back(words.after_number.back());
    }
    for (const BnPair& pair : bn_fraction_words())
        words.whole_keys.push_back(code_point_string(pair.written));
    for (const auto* table : {&bn_ordinal_words(), &bn_day_ordinal_words()})
        for (const auto& [written, spoken] : *table)
            words.whole_keys.push_back(code_point_string(written));
    return words;
}

const NumberWords& number_words_index();

// The written currency forms and per-unit endings, and every character of
// the currency forms.
struct MoneyWords {
    std::vector<std::u32string> currencies;
    std::vector<std::u32string> per_units;
    std::vector<char32_t> currency_chars; // sorted
};

MoneyWords build_money_words()
{
    MoneyWords words;
    for (const BnPair& row : bn_currencies()) {
        words.currencies.push_back(code_point_string(row.written));
        for (char32_t c : words.currencies.back())
            words.currency_chars.push_back(c);
    }
    for (const BnPair& row : bn_per_unit_words())
        words.per_units.push_back(code_point_string(row.written));
    std::sort(words.currency_chars.begin(), words.currency_chars.end());
    words.currency_chars.erase(std::unique(words.currency_chars.begin(), words.currency_chars.end()),
                               words.currency_chars.end());
    return words;
}

const MoneyWords& money_words()
{
    return built_once<MoneyWords, build_money_words>();
}

bool is_currency_char(char32_t c)
{
    const auto& chars = money_words().currency_chars;
    return std::binary_search(chars.begin(), chars.end(), c);
}

bool ends_with_any(std::span<const char32_t> span, const std::vector<std::u32string>& words)
{
    return std::any_of(words.begin(), words.end(), [&](const std::u32string& word) { return ends_with(span, word); });
}

// Characters an amount of money keeps reading through.
bool is_money_char(char32_t c)
{
    static constexpr std::u32string_view marks = U" ,-./~–—±−";
    return bn_is_digit(c) || (c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= U'\u0980' && c <= U'\u09FF') ||
           marks.find(c) != std::u32string_view::npos || is_currency_char(c);
}

bool is_range_dash(char32_t c)
{
    return c == U'-' || c == U'–' || c == U'—';
}

// Whether a span could end an amount of money whose currency is not in front.
bool may_end_amount(std::span<const char32_t> span)
{
    const char32_t last = span.back();
    const bool fitting_last = bn_is_digit(last) || (last < 0x80 && std::isalpha(static_cast<int>(last))) ||
                              (last >= U'\u0980' && last <= U'\u09FF') || last == U'²' || is_currency_char(last);
    if (!fitting_last)
        return false;
    static constexpr std::u32string_view scale_letters = U"BKMTk";
    const MoneyWords& words = money_words();
    return ends_with_any(span, words.currencies) || ends_with_any(span, words.per_units) ||
           scale_letters.find(last) != std::u32string_view::npos || ends_with_any(span, number_words_index().scale_words);
}

const NumberWords& number_words_index()
{
    return built_once<NumberWords, build_number_words_index>();
}

constexpr std::u32string_view ordinal_suffix_chars = U"তম";
constexpr std::array<std::u32string_view, 4> latin_suffix_chars{U"st", U"nd", U"rd", U"th"};

// How far past its digits a number may read when a word follows them at
// at; none when no word may.
std::optional<std::size_t> number_bound(std::span<const char32_t> chars, std::size_t pos, std::size_t at)
{
    std::optional<std::size_t> bound;
    const auto widen = [&bound](std::size_t end) { bound = std::max(bound.value_or(0), end); };
    const NumberWords& words = number_words_index();
    for (const std::u32string& word : words.after_number)
        if (holds_at(chars, at, word))
            widen(at + word.size());
    for (const std::u32string& key : words.whole_keys)
        if (holds_at(chars, pos, key))
            widen(pos + key.size());
    if (holds_at(chars, at, ordinal_suffix_chars))
        widen(at + ordinal_suffix_chars.size());
    for (std::u32string_view suffix : latin_suffix_chars)
        if (holds_at(chars, at, suffix))
            widen(at + suffix.size());
    return bound;
}

// Whether a numeric span may end here: still in its digits, or at a word
// that makes it a number.
bool numeric_span_complete(std::span<const char32_t> span)
{
    const NumberWords& words = number_words_index();
    for (const std::u32string& word : words.after_number)
        if (ends_with(span, word))
            return true;
    for (const std::u32string& key : words.whole_keys)
        if (span.size() == key.size() && ends_with(span, key))
            return true;
    if (ends_with(span, ordinal_suffix_chars))
        return true;
    for (std::u32string_view suffix : latin_suffix_chars)
        if (ends_with(span, suffix))
            return true;
    return false;
}

struct SpanText {
    std::string text;
    void clear() { text.clear(); }
};

void append_span(std::string& out, std::span<const char32_t> chars)
{
    for (char32_t c : chars)
        append_utf8(out, c);
}

BnReader reader_of(std::int32_t rank)
{
    switch (static_cast<BnKind>(rank)) {
    case BnKind::whitelist:
        return bn_propose_whitelist;
    case BnKind::cardinal:
    case BnKind::decimal:
    case BnKind::fraction:
    case BnKind::ordinal:
        return bn_propose_numeric;
    case BnKind::date:
        return bn_propose_date;
    case BnKind::time:
        return bn_propose_time;
    case BnKind::measure:
        return bn_propose_measure;
    case BnKind::money:
        return bn_propose_money;
    case BnKind::telephone:
        return bn_propose_telephone;
    case BnKind::electronic:
        return bn_propose_electronic;
    case BnKind::serial:
        return bn_propose_serial;
    case BnKind::roman:
        return bn_propose_roman;
    case BnKind::plain_word:
        break;
    }
    return nullptr;
}

// The bytes of the first count characters of a text.
std::size_t byte_length(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t length = 0; count > 0 && at < text.size(); at += length, --count)
        decode_at(text, at, length);
    return at;
}

// A digit last, or a digit followed only by whitespace.
bool ends_in_digit(std::span<const char32_t> span)
{
    std::size_t end = span.size();
    while (end > 0 && normaliser::is_whitespace(span[end - 1]))
        --end;
    return end > 0 && bn_is_digit(span[end - 1]);
}

} // namespace

BnTagger::BnTagger() : punctuation_(span_matcher_new_with_table(bn_punctuation, bn_span_matcher_weight)) {}

void BnTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const CharSet& punctuation = punctuation_.members();
    if (pos > 0) {
        const char32_t before = chars[pos - 1];
        if ((!is_span_white(before) && !char_set_contains(punctuation, before)) || is_alphanumeric(before))
            return;
    }
    ReadingSink sink = ReadingSink::collect(out);

    // Whitelist forms that begin the text here.
    std::array<std::size_t, 8> whitelist_ends{};
    std::size_t whitelist_count = 0;
    const auto& index = bn_whitelist_index();
    if (const auto found = index.find(chars[pos]); found != index.end())
        for (const std::string& written : found->second) {
            const std::u32string form = code_point_string(written);
            if (holds_at(chars, pos, form) && whitelist_count < whitelist_ends.size())
                whitelist_ends[whitelist_count++] = pos + form.size();
        }
    const std::size_t last_whitelist_end =
        whitelist_count == 0 ? pos : *std::max_element(whitelist_ends.begin(), whitelist_ends.begin() + whitelist_count);
    WhitelistShape whitelist_shape(chars, pos);

    const auto scratch = call_scratch<SpanText>();
    std::string& text = (*scratch).text;
    // The span's text, written as far as the span has grown at a reader's
    // call, and at first as far as the prefix tests of the gates look.
    text.clear();
    std::size_t text_chars = std::min(chars.size() - pos, longest_start_word);
    append_span(text, chars.subspan(pos, text_chars));

    const char32_t first = chars[pos];
    bool number_open = bn_is_digit(first) || is_sign(first) || is_vulgar_fraction(first);
    bool time_open = bn_is_digit(first);
    bool date_open = first == U'\'' || bn_is_digit(first) || bn_month_prefix(text).has_value();
    bool measure_open = bn_is_digit(first) || is_sign(first);
    bool telephone_open = first == U'(' || first == U'+' || first == U'0' || first == U'০';
    bool electronic_open = true;
    bool serial_open = first != U' ';
    bool roman_open = bn_may_start_roman(text);
    // Only paths that begin with a drive or a backslash hold spaces.
    const bool spaced_path = first == U'\\' || (chars.size() - pos > 2 && is_ascii_letter(first) &&
                                                 chars[pos + 1] == U':' && chars[pos + 2] == U'\\');
    const std::size_t after_signs = after_leading_signs(chars, pos);
    const auto& currencies = money_words().currencies;
    const bool leading_currency = std::any_of(currencies.begin(), currencies.end(), [&](const std::u32string& key) {
        return holds_at(chars, after_signs, key);
    });
    bool money_open = bn_is_digit(first) || is_sign(first) || leading_currency;
    bool currency_seen = false;
    bool money_dash_seen = false;
    bool colon_seen = false;
    bool date_separator_seen = false;
    bool times_sign_seen = false;
    std::optional<std::size_t> unit_limit; // set once a unit follows the number
    std::optional<std::size_t> number_limit; // set once a word follows the digits
    bool digit_seen = false;
    std::size_t telephone_digits = 0;
    std::size_t date_digits = 0;
    SerialMarks serial;
    AddressMarks address(text);
    std::size_t space_runs = 0; // whitespace runs the span holds
    // A long word is read as an address from its start only, and only whole.
    const bool word_start = pos == 0 || is_span_white(chars[pos - 1]);
    const bool inside_marks = !word_start && !is_alphanumeric(first) && !is_span_white(first);

    for (std::size_t end = pos + 1; end <= chars.size(); ++end) {
        const char32_t ch = chars[end - 1];
        const std::size_t length = end - pos;
        const bool within = length <= bn_longest_read_span;
        digit_seen = digit_seen || bn_is_digit(ch) || is_vulgar_fraction(ch);
        if (is_span_white(ch) && (end - 1 == pos || !is_span_white(chars[end - 2])))
            ++space_runs;
        whitelist_shape.take(ch, within);
        colon_seen = colon_seen || (ch == U':' && (time_open || date_open));
        date_digits += bn_is_digit(ch) ? 1 : 0;
        date_open = date_open && is_date_char(ch) && within && space_runs <= most_date_space_runs &&
                    date_digits <= most_date_digits;
        date_separator_seen = date_separator_seen || (bn_is_digit(first) && date_open && is_date_separator(ch));
        time_open = time_open && is_time_char(ch) && length <= longest_time_span &&
                    (colon_seen || length <= longest_hour_digits);
        if (measure_open) {
            times_sign_seen = times_sign_seen || ch == U'*' || ch == U'x' || ch == U'X';
            if (!unit_limit && is_unit_char(ch)) {
                unit_limit = unit_around(chars, pos, end - 1);
                measure_open = unit_limit.has_value() || !bn_unit_keys_clean();
            } else {
                measure_open = is_measure_char(ch) || (is_unit_char(ch) && !bn_unit_keys_clean());
            }
            measure_open = measure_open && (!unit_limit || end <= *unit_limit) && within &&
                           space_runs <= most_date_space_runs;
        }
        money_dash_seen = money_dash_seen || (end - 1 > pos && is_range_dash(ch));
        money_open = money_open && is_money_char(ch) && within &&
                     space_runs <= (money_dash_seen ? most_money_range_space_runs : most_money_space_runs);
        currency_seen = currency_seen || (money_open && is_currency_char(ch) &&
                                          ends_with_any(chars.subspan(pos, length), currencies));
        if (number_open && !number_limit && !is_free_number_char(ch)) {
            number_limit = number_bound(chars, pos, end - 1);
            number_open = number_limit.has_value();
        }
        if (number_open && ((number_limit && end > *number_limit) || !within || space_runs > most_space_runs))
            number_open = false;
        telephone_digits += bn_is_digit(ch) ? 1 : 0;
        telephone_open = telephone_open && is_telephone_char(ch) && within && telephone_digits <= most_telephone_digits;
        address.take(ch);
        electronic_open = electronic_open && bn_is_electronic_char(ch) && (ch != U' ' || spaced_path) &&
                          (within || (word_start && !is_span_white(ch)));
        serial_open = serial_open && !normaliser::is_whitespace(ch) && within;
        if (serial_open)
            serial.take(ch, end - 1 > pos ? chars[end - 2] : 0);
        roman_open = roman_open && is_roman_char(ch) && within;
        if (!number_open && !time_open && !money_open && !date_open && !measure_open && !telephone_open &&
            !electronic_open && !serial_open && !roman_open && !whitelist_shape.open() &&
            end > last_whitelist_end)
            break;
        if (!is_boundary(chars, end))
            continue;
        const auto span = chars.subspan(pos, length);
        const bool whitelist = std::find(whitelist_ends.begin(), whitelist_ends.begin() + whitelist_count, end) !=
                               whitelist_ends.begin() + whitelist_count;
        if (text_chars < length) {
            append_span(text, chars.subspan(pos + text_chars, length - text_chars));
            text_chars = length;
        }
        const std::string_view span_text =
            text_chars == length ? std::string_view(text) : std::string_view(text).substr(0, byte_length(text, length));
        if (whitelist || whitelist_shape.open())
            bn_propose_whitelist(span_text, end, sink);
        if (digit_seen) {
            if (number_open && (!number_limit || numeric_span_complete(span)))
                bn_propose_numeric(span_text, end, sink);
            if (date_open && !colon_seen && may_be_date(span_text, first, date_separator_seen))
                bn_propose_date(span_text, end, sink);
            if (colon_seen && time_open)
                bn_propose_time(span_text, end, sink);
            if (money_open && currency_seen && (leading_currency || may_end_amount(span)))
                bn_propose_money(span_text, end, sink);
            if (telephone_open)
                bn_propose_telephone(span_text, end, sink);
        }
        if (measure_open && ((times_sign_seen && ends_in_digit(span)) || bn_ends_with_unit(span_text)))
            bn_propose_measure(span_text, end, sink);
        // Past the longest span, an address only where its word ends.
        if (electronic_open && (within || end == chars.size() || is_span_white(chars[end])) &&
            address.may_read(span_text, length, inside_marks))
            bn_propose_electronic(span_text, end, sink);
        if (serial_open && serial.may_be_code())
            bn_propose_serial(span_text, end, sink);
        if (roman_open)
            bn_propose_roman(span_text, end, sink);
    }
    propose_words(chars, pos, out);
}

// Where the runs of a text end, read once for the whole text.
const WordRuns& BnTagger::word_runs(std::span<const char32_t> chars, std::size_t pos) const
{
    WordRuns& runs = *text_scratch<WordRuns>(pos);
    if (runs.letters.size() == chars.size() + 1)
        return runs;
    const CharSet& punctuation = punctuation_.members();
    const std::size_t count = chars.size();
    runs.letters.assign(count + 1, 0);
    runs.others.assign(count + 1, 0);
    runs.stop_from.assign(count + 1, static_cast<std::uint32_t>(count));
    runs.last_end_before.assign(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const bool is_punctuation = char_set_contains(punctuation, chars[i]);
        runs.letters[i + 1] = runs.letters[i] + (!is_punctuation && bn_is_bengali_letter(chars[i]) ? 1 : 0);
        runs.others[i + 1] = runs.others[i] + (is_punctuation ? 0 : 1);
    }
    for (std::size_t i = count; i-- > 0;)
        runs.stop_from[i] = is_word_stop(chars[i]) ? static_cast<std::uint32_t>(i) : runs.stop_from[i + 1];
    for (std::size_t e = 1; e <= count; ++e)
        runs.last_end_before[e] = is_boundary(chars, e) ? static_cast<std::uint32_t>(e) : runs.last_end_before[e - 1];
    return runs;
}

bool BnTagger::is_boundary(std::span<const char32_t> chars, std::size_t end) const
{
    return end == chars.size() ||
           ((is_span_white(chars[end]) || char_set_contains(punctuation_.members(), chars[end])) &&
            !is_alphanumeric(chars[end]));
}

// Plain words never cross whitespace or take in a symbol. Within the first
// characters of a run every word end is offered; past them only the end of
// the run, which a longer word reaches cheapest anyway.
void BnTagger::propose_words(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const WordRuns& runs = word_runs(chars, pos);
    const CharSet& punctuation = punctuation_.members();
    const auto push = [&](std::size_t end, std::size_t letters) {
        out.push_back({std::string(), static_cast<std::uint32_t>(end),
                       plain_word_base - plain_word_letter * static_cast<std::int64_t>(letters),
                       rank_of(BnKind::plain_word)});
    };
    std::size_t letters = 0;
    bool only_punctuation = true;
    std::size_t end = pos + 1;
    for (; end <= chars.size() && end - pos <= bn_longest_read_span; ++end) {
        const char32_t ch = chars[end - 1];
        if (is_word_stop(ch))
            return;
        const bool is_punctuation = char_set_contains(punctuation, ch);
        only_punctuation = only_punctuation && is_punctuation;
        if (!is_punctuation && bn_is_bengali_letter(ch))
            ++letters;
        if (!only_punctuation && is_boundary(chars, end))
            push(end, letters);
    }
    // The rest of the run: its last word end.
    const std::size_t last = runs.last_end_before[runs.stop_from[end - 1]];
    if (last >= end && runs.others[last] > runs.others[pos])
        push(last, runs.letters[last] - runs.letters[pos]);
}

void BnTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const auto span = chars.subspan(start, candidate.end - start);
    if (candidate.rank == rank_of(BnKind::plain_word)) {
        candidate.text = name_field(span).value_or(std::string());
        return;
    }
    const BnReader reader = reader_of(candidate.rank);
    if (reader == nullptr)
        return;
    std::string text;
    append_span(text, span);
    render_by_rerun(candidate, [&](ReadingSink& sink) { reader(text, candidate.end, sink); });
}

} // namespace tavro::normaliser::bn
