#include "lang/ro/ro_language.h"

#include "lang/common/holds_span_white.h"
#include "lang/common/letters.h"
#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/common/verbalizers.h"
#include "lang/common/word_start.h"
#include "lang/ro/analysis.h"
#include "lang/ro/readers.h"
#include "lang/ro/tables.h"
#include "lang/ro/unspaced_span.h"
#include "lang/ro/web_address_run.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ro {
namespace {

constexpr std::int64_t punctuation_weight = 1100000;
constexpr std::int64_t digits_weight = 2170000;
constexpr std::int64_t clock_pair_weight = 2020000;
constexpr std::int64_t glued_weight = 2220000;
constexpr std::size_t shortest_telephone = 7;
constexpr std::size_t longest_telephone = 15;
// A span of punctuation marks alone longer than the longest abbreviation
// ("&", "=", "~") could only be read as written, which costs more than
// reading its marks as punctuation.
constexpr std::size_t longest_mark_span = 5;
constexpr std::int32_t money_rank = class_money * class_rank_step;
constexpr std::int32_t measure_rank = class_measure * class_rank_step;

// Words after which a span of a number may hold a second word.
bool lets_a_word_follow(std::string_view word)
{
    return word == "kilometri" || word == "grade" || word == "metri";
}

// Digits and single spaces at the start of a span: while a span holds
// nothing else, a longer one can be read only as a number in groups of
// three or as a telephone number (from a leading "0", at most fifteen
// digits), or while it holds one group ("12 martie", "5 - 3").
class DigitGroups {
public:
    void add(char32_t c)
    {
        if (!pure_)
            return;
        if (c == ' ') {
            if (group_ == 0 || (groups_ > 1 && group_ != 3) || (groups_ == 1 && group_ > 3))
                grouped_ = false;
            if (group_ == 0)
                double_space_ = true;
            group_ = 0;
            return;
        }
        if (c < '0' || c > '9') {
            pure_ = false;
            return;
        }
        if (digits_ == 0)
            leading_zero_ = c == '0';
        if (group_ == 0)
            ++groups_;
        ++group_;
        ++digits_;
        if (groups_ > 1 && group_ > 3)
            grouped_ = false;
    }
    // Whether no longer span can have a reading.
    bool unreadable() const
    {
        if (!pure_ || groups_ < 2)
            return false;
        const bool number = grouped_ && !double_space_ && !leading_zero_ && digits_ <= 12;
        const bool telephone = leading_zero_ && digits_ <= 15;
        return !number && !telephone;
    }

private:
    bool pure_ = true;
    bool grouped_ = true;
    bool double_space_ = false;
    bool leading_zero_ = false;
    unsigned groups_ = 0;
    unsigned group_ = 0;
    unsigned digits_ = 0;
};

bool is_clause_end(char32_t c)
{
    return c == ',' || c == ';' || c == '!' || c == '?';
}

// The span text grown at one start.
struct RoSpanText {
    std::string text;
    void clear() { text.clear(); }
};

class Proposals {
public:
    Proposals(std::vector<SpanCandidate>& out, std::size_t end) : out_(out), end_(static_cast<std::uint32_t>(end)) {}
    void add(std::int64_t weight, RoReadingClass reading_class, std::int32_t number)
    {
        out_.push_back({std::string(), end_, weight, reading_class * class_rank_step + number});
        ++made_;
    }
    std::int32_t made() const { return made_; }

private:
    std::vector<SpanCandidate>& out_;
    std::uint32_t end_;
    std::int32_t made_ = 0;
};

// H:MM: one or two digits, one ":", one or more digits.
bool has_clock_shape(std::string_view s)
{
    const std::size_t colon = s.find(':');
    if (colon != 1 && colon != 2)
        return false;
    const std::string_view after = s.substr(colon + 1);
    return all_ascii_digits(s.substr(0, colon)) && !after.empty() && all_ascii_digits(after);
}

void classify_clock(std::string_view s, Proposals& proposals)
{
    const std::size_t colon = s.find(':');
    const std::string_view hours = s.substr(0, colon);
    const std::string_view minutes = s.substr(colon + 1);
    std::int32_t times = 0;
    if (minutes.size() == 2 && std::stoi(std::string(hours)) <= 23 && std::stoi(std::string(minutes)) <= 59)
        times = (s == "00:00" ? 1 : 0) + static_cast<std::int32_t>(ro_clock_reading_count(minutes));
    for (std::int32_t k = 0; k < times; ++k)
        proposals.add(time_weight, class_time, k);
    if (ro_parse_grouped_number(hours) && ro_parse_grouped_number(minutes))
        proposals.add(clock_pair_weight, class_cardinal, times);
    proposals.add(as_written_weight, class_as_written, proposals.made());
}

void classify(std::string_view s, Proposals& proposals)
{
    if (all_ascii_digits(s)) {
        std::int32_t n = 0;
        if (s[0] == '0' && s.size() >= shortest_telephone && s.size() <= longest_telephone) {
            proposals.add(telephone_weight, class_telephone, 0);
            n = 1;
        }
        if (ro_parse_grouped_number(s) || (s.size() > 1 && s[0] == '0'))
            proposals.add(digits_weight, class_cardinal, n++);
        proposals.add(as_written_weight, class_as_written, n);
        return;
    }
    if (has_clock_shape(s)) {
        classify_clock(s, proposals);
        return;
    }
    if (const auto [accepted, count] = ro_meridiem_reading_count(s); accepted) {
        for (unsigned k = 0; k < count; ++k)
            proposals.add(time_weight, class_time, static_cast<std::int32_t>(k));
        if (!holds_span_white(s))
            proposals.add(as_written_weight, class_as_written, static_cast<std::int32_t>(count));
        return;
    }
    const auto add_split = [&](const RoUnitSplit& split, std::int64_t weight, RoReadingClass reading_class,
                               bool written_too) {
        proposals.add(weight, reading_class, 0);
        if (split.glued_word)
            proposals.add(glued_weight, class_cardinal, 1);
        if (written_too)
            proposals.add(as_written_weight, class_as_written, split.glued_word ? 2 : 1);
    };
    if (const auto split = ro_split_money(s)) {
        add_split(*split, money_weight, class_money, !split->spaced);
        return;
    }
    if (const auto split = ro_split_measure(s)) {
        add_split(*split, measure_weight, class_measure, !split->spaced && s.find(' ') == std::string_view::npos);
        return;
    }
    const auto readings = ro_analyse_span(s, false);
    for (std::size_t k = 0; k < readings.size(); ++k)
        proposals.add(readings[k].weight, readings[k].reading_class, static_cast<std::int32_t>(k));
}

// Past this many characters, a span without letters, whitespace, "@", a
// unit sign or a vulgar fraction, and not led by "+", is read by no reader
// but the decimal's: the longest other reading is a telephone number of 15
// digits with two separators before its zero and between each two digits.
constexpr std::size_t longest_bare_reading = 45;
// A decimal's point follows its minus and a whole of four groups at most;
// only digits come after it.
constexpr std::size_t latest_decimal_point = 16;

// What the readers ask of a span's characters, kept as the span grows.
class BareSpan {
public:
    explicit BareSpan(char32_t first) : bare_(first != '+') {}
    void add(char32_t c)
    {
        const bool letter = is_letter_any_script(c);
        bare_ = bare_ && !letter && !is_span_white(c) && c != '@' && !char_set_contains(ro_unit_sign_set(), c) &&
                !char_set_contains(ro_vulgar_fraction_set(), c);
        if (!is_ascii_digit(c))
            last_non_digit_ = length_;
        ++length_;
    }
    // Whether the span is read as written only.
    bool written_only() const
    {
        return bare_ && length_ > longest_bare_reading && last_non_digit_ > latest_decimal_point;
    }

private:
    bool bare_;
    std::size_t length_ = 0;
    std::size_t last_non_digit_ = 0;
};

// Whether a word is read as one plain word: letters only, not a Roman
// numeral of I, V and X, and not a word that opens a longer reading.
bool is_plain_word(std::u32string_view word)
{
    if (word.empty() || !std::all_of(word.begin(), word.end(), is_letter_any_script))
        return false;
    if (std::all_of(word.begin(), word.end(), [](char32_t c) { return c == 'I' || c == 'V' || c == 'X'; }))
        return false;
    const std::u32string key(word);
    return ro_context_words().count(key) == 0 && ro_tagger_abbreviations().count(key) == 0;
}

// A span that starts with whitespace can only be read as a telephone
// number, whose characters are these.
bool is_telephone_char(char32_t c)
{
    return is_ascii_digit(c) || c == ' ' || c == '(' || c == ')' || c == '-' || c == '.';
}

std::optional<std::string> words_token(const std::optional<std::string>& words)
{
    if (!words)
        return std::nullopt;
    return name_field(*words);
}

std::optional<std::string> split_token(std::string_view s, std::int32_t rank)
{
    if (rank == money_rank) {
        const auto split = ro_split_money(s);
        if (!split)
            return std::nullopt;
        const RoCurrency& currency = ro_currency_table()[split->row];
        return words_token(
            ro_quantity_words(s.substr(0, split->number_length), currency.singular, currency.plural, currency.form));
    }
    if (rank == measure_rank) {
        const auto split = ro_split_measure(s);
        if (!split)
            return std::nullopt;
        const RoMeasureUnit& unit = ro_measure_units()[split->row];
        return words_token(
            ro_quantity_words(s.substr(0, split->number_length), unit.singular, unit.plural, unit.gender));
    }
    return std::nullopt;
}

std::optional<std::string> time_token(std::string_view s, unsigned k)
{
    if (ro_meridiem_reading_count(s).first)
        return words_token(ro_meridiem_reading(s, k));
    if (std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == ':'; })) {
        const Words readings = ro_time_readings(s);
        if (k < readings.size())
            return name_field(readings[k]);
    }
    return std::nullopt;
}

std::optional<std::string> token_text(std::string_view s, std::int32_t rank)
{
    const std::int32_t reading_class = rank / class_rank_step;
    const auto k = static_cast<unsigned>(rank % class_rank_step);
    if (all_ascii_digits(s)) {
        if (reading_class == class_telephone)
            if (auto text = words_token(ro_telephone_words(s)))
                return text;
        if (reading_class == class_cardinal) {
            const RoReadings readings = ro_number_readings(s);
            if (!readings.empty())
                if (auto text = name_field(readings.front().words))
                    return text;
        }
    }
    if (reading_class == class_time)
        if (auto text = time_token(s, k))
            return text;
    if (auto text = split_token(s, rank))
        return text;
    auto readings = ro_analyse_span(s, true);
    if (k < readings.size())
        return std::move(readings[k].text);
    return std::nullopt;
}

// A version or section number is read group by group, in whatever form its
// word stands ("capitolul 3.2.1" is "capitolul trei punct doi punct unu"),
// where it was read as a date.
constexpr auto section_words = std::to_array<std::u32string_view>({U"art.", U"cap.", U"alin.", U"§"});
constexpr auto section_stems = std::to_array<std::u32string_view>(
    {U"versiun", U"ediți", U"capitol", U"secțiun", U"articol", U"alineat", U"paragraf"});
// Its own readers read a "v" written against the number ("V2.0").
const SectionNumberWords section_numbers{section_words, section_stems, {}, U"punct", {}, true};

std::optional<CodePoints> section_numbers_read(std::span<const char32_t> chars)
{
    return rewrite_section_numbers(chars, section_numbers);
}

LanguageDescription describe_ro()
{
    LanguageDescription ro("ro", {4, 0}, basic_verbalize_token);
    ro.taggers.push_back(std::make_unique<RoTagger>());
    ro.preprocess = section_numbers_read;
    ro.span_matcher = std::make_unique<SpanMatcher>(ro_punctuation_set(), punctuation_weight);
    return ro;
}

} // namespace

void RoTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::size_t n = chars.size();
    const auto word = word_end_from(chars, pos);
    if (!word)
        return;
    const std::size_t word_end = *word;
    if (is_plain_word({chars.data() + pos, word_end - pos})) {
        out.push_back({std::string(), static_cast<std::uint32_t>(word_end), as_written_weight,
                       class_as_written * class_rank_step});
        return;
    }
    const bool white_start = is_span_white(chars[pos]);
    if (white_start && chars[pos] != ' ')
        return;
    if (white_start && stop_early_) {
        // A telephone number has its "0" after at most two of " (".
        std::size_t zero = pos;
        while (zero < n && zero - pos < 3 && (chars[zero] == ' ' || chars[zero] == '('))
            ++zero;
        if (zero == n || chars[zero] != '0' || zero - pos > 2)
            return;
    }
    DigitGroups groups;
    const bool digit_span = is_ascii_digit(chars[pos]);
    bool colon_open = digit_span;
    bool colon_seen = false;
    bool letters_after_colon = false;
    bool spaced = false;
    bool lettered = false;
    bool marks_only = true;
    auto span = call_scratch<RoSpanText>();
    std::string& buffer = span->text;
    BareSpan bare(chars[pos]);
    RoUnspacedSpan unspaced;
    RoWebAddressRun web;
    for (std::size_t e = pos + 1; e <= n; ++e) {
        const char32_t c = chars[e - 1];
        if (white_start && !is_telephone_char(c))
            break;
        if (digit_span && is_letter_any_script(c) && buffer.ends_with(' ')) {
            const std::size_t last = buffer.find_last_not_of(' ');
            const std::size_t space = buffer.rfind(' ', last);
            const std::string_view word =
                std::string_view(buffer).substr(space == std::string::npos ? 0 : space + 1, last - (space == std::string::npos ? 0 : space + 1) + 1);
            if (ro_is_letter_word(word) && !lets_a_word_follow(word))
                break;
        }
        if (digit_span && colon_open) {
            if (!colon_seen && c == ':')
                colon_seen = true;
            else if (!colon_seen && !(is_ascii_digit(c) || c == ' ' || c == ',' || c == '.' || c == 0xA0))
                colon_open = false;
            else if (colon_seen && is_letter_any_script(c))
                letters_after_colon = true;
            if (colon_seen && letters_after_colon && is_span_white(c))
                break;
        }
        spaced = spaced || is_span_white(c);
        lettered = lettered || is_letter_any_script(c) || is_numeric_any_script(c);
        if ((spaced || !lettered) && e - pos > ro_longest_spaced_span)
            break;
        marks_only = marks_only && char_set_contains(ro_punctuation_set(), c);
        if (marks_only && buffer.size() + 1 > longest_mark_span)
            break;
        // No reader reads a span that holds one of ",;!?" before whitespace.
        if (stop_early_ && is_span_white(c) && e - 1 > pos && is_clause_end(chars[e - 2]))
            break;
        if (digit_span && stop_early_) {
            groups.add(c);
            if (groups.unreadable())
                break;
        }
        append_utf8(buffer, c);
        bare.add(c);
        unspaced.add(c);
        web.add(c);
        if (e < n && (is_letter_any_script(chars[e]) || is_numeric_any_script(chars[e])))
            continue;
        Proposals proposals(out, e);
        if (stop_early_ && (bare.written_only() || unspaced.read_as_a_web_address_only())) {
            if (web.reads())
                proposals.add(electronic_weight, class_electronic, 0);
            proposals.add(as_written_weight, class_as_written, proposals.made());
        } else {
            classify(buffer, proposals);
        }
    }
}

namespace {

// Whether the word is a feminine or neuter plural, before which two is
// "două" ("două case", "două trenuri"): a plural in -e or -uri, or one of the
// feminine plurals in -i (masculine plurals end in -i: "doi băieți").
bool takes_feminine_two(std::u32string_view word)
{
    static constexpr std::u32string_view feminine_i[] = {
        U"femei", U"cărți", U"flori", U"nopți", U"luni", U"săptămâni", U"mâini", U"păsări", U"țări", U"uși",
        U"străzi", U"mări", U"lecții", U"ediții", U"camere", U"pisici", U"vaci", U"limbi", U"întrebări", U"cărţi"};
    if (word.size() < 3)
        return false;
    if (std::find(std::begin(feminine_i), std::end(feminine_i), word) != std::end(feminine_i))
        return true;
    return word.back() == U'e' || word.ends_with(U"uri");
}

std::u32string_view word_after(std::span<const char32_t> chars, std::size_t end)
{
    if (end + 1 >= chars.size() || chars[end] != U' ')
        return {};
    std::size_t e = end + 1;
    while (e < chars.size() && is_letter_any_script(chars[e]))
        ++e;
    return {chars.data() + end + 1, e - end - 1};
}

} // namespace

void RoTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const auto span = chars.subspan(start, candidate.end - start);
    if (candidate.rank / class_rank_step == class_as_written) {
        candidate.text = name_field(to_code_points(ro_fix_comma_below(to_utf8(span)))).value_or(std::string());
        return;
    }
    candidate.text = token_text(to_utf8(span), candidate.rank).value_or(std::string());
    // Two before a feminine or neuter plural.
    constexpr std::string_view two = "\"doi\"";
    if (span.size() == 1 && span[0] == U'2' && takes_feminine_two(word_after(chars, candidate.end)))
        if (const std::size_t at = candidate.text.find(two); at != std::string::npos)
            candidate.text.replace(at, two.size(), "\"două\"");
}

const Language& ro_language() { return built_language<describe_ro>(); }

const Tagger& ro_tagger() { return first_tagger(ro_language()); }

} // namespace tavro::normaliser::ro
