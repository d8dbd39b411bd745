#include "lang/bg/bg_language.h"

#include "built_once.h"
#include "lang/bg/century.h"
#include "lang/bg/datetime.h"
#include "lang/bg/decimal.h"
#include "lang/bg/electronic.h"
#include "lang/bg/graph_utils.h"
#include "lang/bg/lexical.h"
#include "lang/bg/measure.h"
#include "lang/bg/money.h"
#include "lang/bg/numeric.h"
#include "lang/bg/ordinal.h"
#include "lang/common/last_code_point.h"
#include "lang/common/letters.h"
#include "lang/common/mark_run.h"
#include "lang/common/numbers.h"
#include "lang/common/number_signs.h"
#include "lang/common/rewrites_in_turn.h"
#include "lang/common/scores_ranges.h"
#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

namespace tavro::normaliser::bg {
namespace {

// The span's characters as UTF-8, lent to one propose or render at a time.
struct BgSpanBuffer {
    std::string text;
    void clear() { text.clear(); }
};

// The whole-span conditions the readers' gates ask, kept as the span grows.
struct SpanState {
    char32_t first = 0;
    char32_t last = 0;
    std::size_t length = 0;
    std::size_t cyrillic_letters = 0;
    bool has_digit = false;
    bool has_colon = false;
    bool has_space = false;
    bool cardinal_chars = true; // every other character a number sign
    bool ordinal_chars = true;  // every other character an ordinal ending's
    bool money_mark = false;    // some character a currency's
    bool time_chars = true;     // every character may be part of a time
    bool date_chars = true;     // every character may be part of a date
    bool date_separators = false;
    bool odd_sign = false;      // a character other than a digit, space, ",", ".", ":" or U+00A0
    bool lexical_prefix = true; // some lexical key begins with the span
    std::size_t group_separators = 0; // spaces, "-" and "." of digit groups
    bool closing_bracket = false;
    bool has_address_mark = false; // "." or "@"
    bool has_at = false;
    BgWebAddressRun web;
    bool fraction_chars = true; // every other character a fraction's
    bool decimal_chars = true;  // every other character a decimal's
    bool has_fraction_sign = false; // a fraction character, or "/"
    bool has_vulgar = false;
    bool has_point = false;
    bool digits_and_spaces = true; // every character a digit or " "
    // The word before the span says a year may follow ("през", "от"): two
    // or three digits with it (one or two after "през", "в", "във") and
    // "г." are a year, without it grams.
    bool year_cue = false;
    bool short_year_cue = false;
    // The span ends in a full stop the sentence goes on after ("5 г.
    // захар", "2 кг., после"): a unit's abbreviation may take it.
    bool inner_stop = false;
    // The span ends right before the full stop that ends the text.
    bool before_final_stop = false;

    void add(char32_t c)
    {
        static constexpr std::u32string_view time_signs = U" -.:ACEGMPSTUacmptuч\u2013\u2014";
        static constexpr std::u32string_view date_signs = U" ,-./\u2013\u2014\u00A0";
        static constexpr std::u32string_view date_marks = U" -./ABгопс\u2013\u2014";
        if (length++ == 0) {
            first = c;
            date_chars = c == U'A' || is_ascii_digit(c);
            date_separators = c == U'A';
        } else {
            date_chars = date_chars && (is_ascii_digit(c) || date_signs.find(c) != std::u32string_view::npos ||
                                        bg_is_date_character(c));
        }
        last = c;
        digits_and_spaces = digits_and_spaces && (is_ascii_digit(c) || c == U' ');
        date_separators = date_separators || date_marks.find(c) != std::u32string_view::npos;
        if (is_cyrillic(c))
            ++cyrillic_letters;
        if (is_ascii_digit(c)) {
            has_digit = true;
            return;
        }
        const bool vulgar = is_vulgar_fraction(c);
        has_vulgar = has_vulgar || vulgar;
        has_fraction_sign = has_fraction_sign || c == U'/';
        has_point = has_point || c == U'.' || c == U',';
        fraction_chars = fraction_chars && (vulgar || c == U' ' || c == U'-' || c == U'/' || c == U'\u2212');
        decimal_chars = decimal_chars && (c == U' ' || c == U',' || c == U'-' || c == U'.' || c == U'\u2212' || c == U'\u00A0');
        group_separators += c == U' ' || c == U'-' || c == U'.' ? 1 : 0;
        closing_bracket = closing_bracket || c == U')';
        has_address_mark = has_address_mark || c == U'.' || c == U'@';
        has_at = has_at || c == U'@';
        time_chars = time_chars && time_signs.find(c) != std::u32string_view::npos;
        odd_sign = odd_sign || (c != U' ' && c != U',' && c != U'.' && c != U':' && c != U'\u00A0');
        has_colon = has_colon || c == U':';
        has_space = has_space || is_span_white(c);
        static constexpr std::u32string_view cardinal_signs = U" ,-.:~\u00A0±\u2013\u2014\u2212";
        static constexpr std::u32string_view ordinal_signs = U" '-.sавгдеимнортя";
        static constexpr std::u32string_view money_marks = U"$,.ABCEGHIJKMPRTUV¢£¥ЈМРвелрсщ₦₩₪₫€₱₴₹₺₽֏৳฿";
        cardinal_chars = cardinal_chars && cardinal_signs.find(c) != std::u32string_view::npos;
        ordinal_chars = ordinal_chars && ordinal_signs.find(c) != std::u32string_view::npos;
        money_mark = money_mark || money_marks.find(c) != std::u32string_view::npos;
    }

    static bool is_cyrillic(char32_t c)
    {
        return (c >= 0x410 && c <= 0x44F) || c == 0x400 || c == 0x40C || c == 0x450 || c == 0x45C;
    }
};

bool is_space_word(std::string_view text)
{
    static constexpr std::array<std::string_view, 50> words{
        "No.",   "No",    "no.",    "no",     "№",     "ном.",  "Номер",      "номер",   "§",    "©",    "Глава",
        "глава", "Част",  "част",   "Том",    "том",   "Симеон", "Борис",     "Петър",   "Иван", "Калоян",
        "Самуил", "Александър", "Николай", "Хенри", "Луи", "Елизабет", "I", "II", "III", "IV", "V", "VI", "VII",
        "VIII",  "IX",    "X",      "XI",     "XII",   "XIII",  "XIV",        "XV",      "XVI",  "XVII", "XVIII",
        "XIX",   "XX",    "XXI",    "XXII"};
    return std::find(words.begin(), words.end(), text) != words.end() || bg_is_abbreviation_head(text);
}

// A number with a full stop before the noun it orders ("5. глава"), and the
// noun's gender.
struct OrderedNoun {
    std::string_view word;
    BgGender gender;
};
constexpr std::array<OrderedNoun, 30> ordered_nouns{{
    {"глава", BgGender::feminine},     {"част", BgGender::feminine},       {"страница", BgGender::feminine},
    {"година", BgGender::feminine},    {"точка", BgGender::feminine},      {"задача", BgGender::feminine},
    {"стая", BgGender::feminine},      {"книга", BgGender::feminine},      {"серия", BgGender::feminine},
    {"улица", BgGender::feminine},     {"седмица", BgGender::feminine},    {"позиция", BgGender::feminine},
    {"том", BgGender::masculine},      {"клас", BgGender::masculine},      {"ред", BgGender::masculine},
    {"етаж", BgGender::masculine},     {"век", BgGender::masculine},       {"урок", BgGender::masculine},
    {"раздел", BgGender::masculine},   {"член", BgGender::masculine},      {"курс", BgGender::masculine},
    {"параграф", BgGender::masculine}, {"брой", BgGender::masculine},      {"кръг", BgGender::masculine},
    {"място", BgGender::neuter},       {"издание", BgGender::neuter},      {"число", BgGender::neuter},
    {"поколение", BgGender::neuter},   {"упражнение", BgGender::neuter},   {"действие", BgGender::neuter},
}};

// "5. глава" (its full stop set apart or not): the ordinal in the noun's
// gender, then the noun.
std::optional<std::string> ordered_noun_words(std::string_view span)
{
    const std::size_t digits = span.find_first_not_of("0123456789");
    if (digits == 0 || digits > 3 || digits == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = span.substr(digits);
    if (rest.starts_with(" "))
        rest.remove_prefix(1);
    if (!rest.starts_with(". "))
        return std::nullopt;
    const std::string_view noun = rest.substr(2);
    for (const OrderedNoun& row : ordered_nouns)
        if (row.word == noun)
            if (auto words = bg_ordinal_words(span.substr(0, digits), row.gender))
                return *words + " " + std::string(noun);
    return std::nullopt;
}

// The first letters after which a long Cyrillic word may still be a title,
// a ruler's name or a century.
bool may_be_title(char32_t c)
{
    static constexpr std::u32string_view letters = U"ГгЧчТтСБПИКАНХЛЕIVXM C";
    return letters.find(c) != std::u32string_view::npos;
}

std::int64_t lightest(const std::vector<SpanCandidate>& out, std::size_t from)
{
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = from; i < out.size(); ++i)
        least = std::min(least, out[i].weight);
    return least;
}

void plain_word(std::uint32_t end, std::vector<SpanCandidate>& out)
{
    out.push_back({std::string(), end, bg_plain_word_weight, bg_kind::plain_word});
}

// The readers for the span that ends at end, cheapest kinds first; each
// stage runs only while nothing lighter than its bound was found.
// Whether the span is a number of one to three digits, or a range of such,
// and "г." or "г": grams or a year.
bool short_number_and_g(std::string_view span)
{
    if (span.ends_with('.'))
        span.remove_suffix(1);
    if (!span.ends_with("г"))
        return false;
    span.remove_suffix(std::string_view("г").size());
    if (span.ends_with(' '))
        span.remove_suffix(1);
    std::size_t digits = 0;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < span.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(span, i, length);
        i += length;
        if (is_ascii_digit(c)) {
            longest = std::max(longest, ++digits);
        } else if ((c == U'-' || c == U'\u2013') && digits > 0) {
            digits = 0;
        } else {
            return false;
        }
    }
    return digits > 0 && longest <= 3;
}

// The word before pos, if any, lowered: one of the words after which a
// number and "г." are a year.
void find_year_cue(std::span<const char32_t> chars, std::size_t pos, SpanState& state)
{
    std::size_t end = pos;
    while (end > 0 && is_span_white(chars[end - 1]))
        --end;
    std::size_t start = end;
    while (start > 0 && is_letter_any_script(chars[start - 1]))
        --start;
    if (start == end || end == pos)
        return;
    const auto is_word = [&](std::u32string_view cue) {
        if (end - start != cue.size())
            return false;
        for (std::size_t i = 0; i < cue.size(); ++i) {
            const char32_t c = chars[start + i];
            if ((c >= U'А' && c <= U'Я' ? c + 0x20 : c) != cue[i])
                return false;
        }
        return true;
    };
    static constexpr std::array<std::u32string_view, 3> short_cues = {U"през", U"в", U"във"};
    static constexpr std::array<std::u32string_view, 11> cues = {
        U"от", U"до", U"около", U"след", U"преди", U"края", U"началото", U"средата", U"между", U"година", U"годината"};
    state.short_year_cue = std::any_of(short_cues.begin(), short_cues.end(), is_word);
    state.year_cue = state.short_year_cue || std::any_of(cues.begin(), cues.end(), is_word);
}

// Whether the sentence goes on after the full stop before at: a small
// letter after a blank, or a comma or semicolon.
bool sentence_goes_on(std::span<const char32_t> chars, std::size_t at)
{
    if (at >= chars.size())
        return false;
    if (chars[at] == U',' || chars[at] == U';')
        return true;
    if (at + 1 >= chars.size() || chars[at] != U' ')
        return false;
    const char32_t next = chars[at + 1];
    return (next >= U'а' && next <= U'я') || (next >= U'a' && next <= U'z');
}

void run_readers(const std::string& span, const SpanState& state, std::uint32_t end, std::vector<SpanCandidate>& out)
{
    const std::size_t from = out.size();
    const bool digit_first = is_ascii_digit(state.first);
    // No numbered-reference prefix begins with a digit.
    if (state.lexical_prefix || (!digit_first && bg_starts_numbered(span)))
        bg_add_readings(bg_lexical_readers(span), 1.01, bg_kind::lexical, end, out);
    if (!state.has_digit && may_be_title(state.first))
        bg_add_readings(bg_roman_readers(span, state.before_final_stop), 1.02, bg_kind::roman, end, out);
    // Every date has a mark, a dash, a month or a year word besides its digits and spaces.
    if (state.has_digit && !state.has_colon && state.date_separators && state.date_chars && !state.digits_and_spaces &&
        state.length <= bg_longest_date())
        bg_add_readings(bg_date_readers(span), 1.03, bg_kind::date, end, out);
    // "5 г. захар", "200 г. брашно": grams, where "през 200 г." is a year.
    if (out.size() > from && short_number_and_g(span)) {
        const std::size_t digits = static_cast<std::size_t>(std::count_if(span.begin(), span.end(), [](char c) { return c >= '0' && c <= '9'; }));
        if (!(digits == 3 ? state.year_cue : state.short_year_cue))
            out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                                     [](const SpanCandidate& c) { return c.rank == bg_kind::date; }),
                      out.end());
    }
    if (lightest(out, from) < 1050000)
        return;
    if (state.has_digit && state.time_chars && digit_first && state.has_colon && state.length <= bg_longest_time()) {
        bg_time_readers(span, end, out);
        // "10:30 ч. започва": the hour's abbreviation takes its stop.
        if (state.inner_stop && std::string_view(span).ends_with("ч."))
            bg_time_readers(std::string_view(span).substr(0, span.size() - 1), end, out);
    }
    const bool ascii_alnum = state.first < 0x80 && std::isalnum(static_cast<int>(state.first)) != 0;
    // Led by a digit, only an address with "@" or an IPv4 address (three
    // points) reads.
    const bool address_shape = !digit_first || state.has_at || state.group_separators <= 3;
    if (ascii_alnum && address_shape &&
        (state.has_address_mark || span.starts_with("http://") || span.starts_with("https://")))
    {
        constexpr double electronic_offset = 1.05;
        // A long web address's words are found when it is chosen, not at
        // every end of it.
        if (!state.web.follows())
            bg_add_readings(bg_electronic_reader(span, state.has_at), electronic_offset, bg_kind::electronic, end, out);
        else if (state.web.reads())
            out.push_back(
                {std::string(), end, weight_from_cost(bg_web_address_cost + electronic_offset), bg_kind::electronic});
    }
    if (lightest(out, from) < 1060000)
        return;
    // A number led by a digit has exactly four groups, or three led by a
    // zero; "+" and "(" allow others.
    const bool phone_groups = digit_first ? state.group_separators == 3 ||
                                                (state.group_separators == 2 && state.first == U'0')
                                          : (state.first == U'+' || state.first == U'(') &&
                                                (state.group_separators > 2 ||
                                                 (state.group_separators > 0 && state.closing_bracket));
    if (state.has_digit && !state.has_colon && phone_groups)
        bg_add_readings(bg_telephone_reader(span), 1.06, bg_kind::telephone, end, out);
    if (lightest(out, from) < 1080000)
        return;
    if (state.has_digit && !state.has_colon && state.length <= bg_longest_money &&
        bg_money_gate(state.first, state.last, state.money_mark))
        bg_money_readers(span, end, out);
    if (state.has_digit && !state.has_colon &&
        (state.last == U'"' || state.last == U'%' || state.last == U'‰' || bg_is_unit_end(state.last)))
        bg_measure_reader(span, end, out);
    // A unit's abbreviation with a full stop inside the sentence ("2 кг.
    // ябълки") takes the stop.
    if (state.inner_stop && state.has_digit && !state.has_colon && span.size() > 1 &&
        bg_is_unit_end(last_code_point(std::string_view(span).substr(0, span.size() - 1))))
        bg_measure_reader(std::string_view(span).substr(0, span.size() - 1), end, out);
    const bool number_first = bg_is_number_start(state.first);
    if (!state.has_colon && state.fraction_chars && (state.has_vulgar || (state.has_digit && state.has_fraction_sign)) &&
        (number_first || is_vulgar_fraction(state.first)))
        bg_add_readings(bg_fraction_readers(span), 1.09, bg_kind::fraction, end, out);
    if (lightest(out, from) < 1100000)
        return;
    if (state.has_digit && !state.has_colon && state.decimal_chars && state.has_point && number_first &&
        state.length <= bg_longest_decimal)
        if (auto words = bg_decimal_words(span))
            out.push_back({bg_words_token(*words), end, 1100000, bg_kind::decimal});
    if (lightest(out, from) < 2110000)
        return;
    if (state.has_digit && !state.has_colon && bg_ordinal_gate(state.first, state.last, state.ordinal_chars))
        bg_add_readings(bg_ordinal_readers(span), 1.11, bg_kind::ordinal, end, out);
    if (digit_first && state.has_space) {
        if (auto words = ordered_noun_words(span))
            bg_add_readings({{std::move(*words), 0.0}}, 1.01, bg_kind::ordinal, end, out);
        bg_add_readings(bg_century_in_figures_readers(span, state.before_final_stop), 1.01, bg_kind::ordinal, end, out);
    }
    if (lightest(out, from) < 2120000)
        return;
    if (state.has_digit && state.length <= bg_longest_cardinal &&
        bg_cardinal_gate(span, state.first, state.cardinal_chars))
        bg_add_readings(bg_cardinal_readers(span, end, out), 1.12, bg_kind::cardinal, end, out);
    if (!state.has_space && lightest(out, from) >= bg_plain_word_weight)
        plain_word(end, out);
}

// A long Cyrillic word: plain words end before each boundary up to the
// first whitespace or the end of the text.
void long_word(std::span<const char32_t> chars, std::size_t from, std::vector<SpanCandidate>& out)
{
    for (std::size_t at = from; at < chars.size(); ++at) {
        if (is_span_white(chars[at])) {
            plain_word(static_cast<std::uint32_t>(at), out);
            return;
        }
        if (bg_is_boundary(chars[at]))
            plain_word(static_cast<std::uint32_t>(at), out);
    }
    plain_word(static_cast<std::uint32_t>(chars.size()), out);
}

// The marks of which no reader reads a run longer than longest_mark_run
// in a span led by anything but an ASCII letter or digit: the span
// matcher's, and the ASCII signs with a spoken name that it leaves to the
// readers but Bulgarian sets apart as boundaries ("#", "$", "%", "+", "/",
// "=", "@", "^", "_", "|", "~"). The readers of such spans (the table words,
// numbered references, money, telephone numbers, fractions) hold one or
// two of them in a row.
const CharSet& run_marks()
{
    static const BuiltOnce<CharSet> marks([] {
        CharSet set = default_span_matcher().members();
        for (char32_t c = 0x21; c < 0x80; ++c)
            if (bg_is_boundary(c))
                set.bitmap[c / 64] |= std::uint64_t{1} << (c % 64);
        return set;
    });
    return marks.get();
}

// Past a run of marks no reader holds, a span (without whitespace: one with
// it is shorter than such a run) is only a plain word, offered before each
// boundary from which a reading could start, up to the first whitespace.
// A span led by an ASCII letter or digit is not bounded: an e-mail address
// spells a run of dashes of any length before its "@".
void plain_words_past_run(MarkRun& marks, std::span<const char32_t> chars, std::size_t from,
                          std::vector<SpanCandidate>& out)
{
    for (std::size_t at = from; at < chars.size(); ++at) {
        if (!bg_is_boundary(chars[at]) || !marks.worth_ending(chars, at))
            continue;
        plain_word(static_cast<std::uint32_t>(at), out);
        if (is_span_white(chars[at]))
            return;
    }
    plain_word(static_cast<std::uint32_t>(chars.size()), out);
}

std::string utf8_of(std::span<const char32_t> chars)
{
    std::string text;
    for (char32_t c : chars)
        append_utf8(text, c);
    return text;
}

// The word after a number's span, past one space: the letters up to the
// next boundary, or empty.
std::string word_after(std::span<const char32_t> chars, std::size_t end)
{
    std::string word;
    if (end >= chars.size() || !is_span_white(chars[end]))
        return word;
    for (std::size_t at = end + 1; at < chars.size() && !bg_is_boundary(chars[at]); ++at) {
        if (!bg_is_letter(chars[at]))
            return {};
        append_utf8(word, chars[at]);
    }
    return word;
}

// Whether a written number is digits and the signs of a plain number or a
// range of them.
bool plain_number_or_range(std::span<const char32_t> written)
{
    static constexpr std::u32string_view signs = U" \u00A0-~\u2013\u2014\u2212";
    return std::all_of(written.begin(), written.end(), [](char32_t c) {
        return is_ascii_digit(c) || signs.find(c) != std::u32string_view::npos;
    });
}

// The words of a cardinal with its "one" and "two" in the gender of the noun
// after it; none where they stay.
std::optional<std::string> agreed_cardinal(std::span<const char32_t> chars, std::size_t end, std::string_view words)
{
    const std::string noun = word_after(chars, end);
    if (noun.empty())
        return std::nullopt;
    const std::optional<BgGender> gender = bg_counted_noun_gender(noun, words == "едно");
    if (!gender || *gender == BgGender::neuter)
        return std::nullopt;
    std::string agreed = bg_number_words_in_gender(words, *gender);
    if (agreed == words)
        return std::nullopt;
    return agreed;
}

// A range proposed with its words in the gender of the noun after it:
// "две до три" before "дни" is "два до три".
void agree_ranges(std::span<const char32_t> chars, std::size_t start, std::size_t from, std::vector<SpanCandidate>& out)
{
    constexpr std::string_view head = "name: \"";
    for (std::size_t i = from; i < out.size(); ++i) {
        SpanCandidate& candidate = out[i];
        const std::string_view text = candidate.text;
        if (candidate.rank != bg_kind::cardinal || !text.starts_with(head) || !text.ends_with('"') ||
            text.find("до") == std::string_view::npos ||
            !plain_number_or_range(chars.subspan(start, candidate.end - start)))
            continue;
        const std::string words = nbsp_to_space(text.substr(head.size(), text.size() - head.size() - 1));
        if (const auto agreed = agreed_cardinal(chars, candidate.end, words))
            candidate.text = bg_words_token(*agreed);
    }
}

// A version's or section's number after its word ("на версия 1.2.10",
// "раздел 3.2"), or of three groups whose last is no year, is read group by
// group, never as a date.
constexpr auto section_stems =
    std::to_array<std::u32string_view>({U"верси", U"раздел", U"подраздел", U"глав", U"параграф"});
// Each group whole, neuter as counting is ("едно точка две").
std::optional<std::string> section_group_words(std::string_view digits)
{
    return bg_number_words(digits, BgGender::neuter);
}
const SectionNumberWords section_numbers{{},   section_stems, {}, U"точка", {}, false, section_group_words,
                                         false, true};

// "Спечелиха с 3-0": two numbers after a word of results are a score, "три
// на нула", never a range or a ratio; "в." after a century's ordinal is
// "век" before either.
std::optional<CodePoints> join_scores(std::span<const char32_t> chars)
{
    static constexpr std::array<std::u32string_view, 10> score_words = {
        U"мач", U"резултат", U"спечел", U"загуб", U"побед", U"завърш", U"равен", U"игра", U"финал", U"бият"};
    static constexpr std::array<std::u32string_view, 4> time_words_before = {U"в", U"от", U"до", U"след"};
    static constexpr std::array<std::u32string_view, 2> time_words_after = {U"часа", U"ч"};
    static const ScoreAndRangeWords words{score_words, {}, time_words_before, time_words_after, U" на ", U"", {}, {},
                                          {},          {}, true, {},           true};
    // "от 9:00 - 17:00" is "от 9:00 до 17:00", a range of hours.
    static constexpr std::array<RangeOpener, 2> clock_openers = {{{U"от", U" до "}, {U"между", U" и "}}};
    static const ClockRangeWords clock_words{clock_openers, U"", U" до "};
    return rewrite_in_turn(
        chars, [](std::span<const char32_t> text) { return rewrite_section_numbers(text, section_numbers); },
        bg_centuries_after_ordinals,
        [](std::span<const char32_t> text) { return join_clock_ranges(text, clock_words); },
        [](std::span<const char32_t> text) { return join_scores_and_ranges(text, words); });
}

LanguageDescription describe_bg()
{
    LanguageDescription bg("bg", {4, 0}, bg_verbalize_token);
    bg.taggers.push_back(std::make_unique<BgTagger>());
    bg.span_matcher = std::make_unique<BgPunctuation>();
    bg.preprocess = join_scores;
    return bg;
}

} // namespace

void BgTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size() || (pos > 0 && !bg_is_boundary(chars[pos - 1])))
        return;
    auto buffer = call_scratch<BgSpanBuffer>();
    std::string& span = buffer->text;
    SpanState state;
    if (is_ascii_digit(chars[pos]))
        find_year_cue(chars, pos, state);
    // The run of marks ahead is kept for every start inside it.
    auto ahead = text_scratch<MarkRunAhead>(pos);
    MarkRun marks(run_marks(), {}, &*ahead);
    const bool bounded = !(chars[pos] < 0x80 && std::isalnum(static_cast<int>(chars[pos])) != 0);
    for (std::size_t end = pos; end < chars.size();) {
        const char32_t c = chars[end++];
        if (!marks.take(c) && bounded) {
            plain_words_past_run(marks, chars, end, out);
            return;
        }
        const bool first_space = is_span_white(c) && !state.has_space;
        const std::size_t before_space = span.size();
        append_utf8(span, c);
        state.add(c);
        state.web.add(c, span);
        state.lexical_prefix = state.lexical_prefix && bg_is_lexical_prefix(span);
        if (first_space && !bg_is_money_start(state.first) && state.first != U'(' && state.first != U'+' &&
            (c != U' ' || !is_space_word(std::string_view(span).substr(0, before_space))))
            return;
        if (state.has_space && state.length > bg_longest_spaced_span)
            return;
        // A digit-led span with a colon and other signs is no time any more.
        if (state.has_space && is_ascii_digit(state.first) && state.has_colon && state.odd_sign && !state.time_chars)
            return;
        if (!state.has_space && SpanState::is_cyrillic(state.first) && state.cyrillic_letters > 4 &&
            !may_be_title(state.first) && !bg_is_money_start(state.first) && !state.lexical_prefix) {
            long_word(chars, end, out);
            return;
        }
        if (end == chars.size() || bg_is_boundary(chars[end])) {
            const std::size_t from = out.size();
            state.inner_stop = c == U'.' && sentence_goes_on(chars, end);
            state.before_final_stop = end + 1 == chars.size() && chars[end] == U'.';
            run_readers(span, state, static_cast<std::uint32_t>(end), out);
            agree_ranges(chars, pos, from, out);
            // The full stop of a unit, currency, year or era that ends the
            // text ("лв.", "г.", "пр.н.е.", a century's "XX в.") ends its
            // sentence too: the stop is left to the sentence, after the span
            // that ends before it. A word's abbreviation ("ул.", "т.е.")
            // keeps it.
            if (end == chars.size() && state.length >= 2 && c == U'.' && is_letter_any_script(chars[end - 2]))
                out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                                         [](const SpanCandidate& candidate) {
                                             return candidate.rank != bg_kind::lexical &&
                                                    candidate.rank != bg_kind::plain_word;
                                         }),
                          out.end());
        }
    }
}

void BgTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const auto written = chars.subspan(start, candidate.end - start);
    if (candidate.rank == bg_kind::plain_word) {
        candidate.text = name_field(written).value_or(std::string());
        return;
    }
    auto buffer = call_scratch<BgSpanBuffer>();
    buffer->text = utf8_of(written);
    std::optional<std::string> words;
    if (candidate.rank == bg_kind::cardinal) {
        words = bg_cardinal_render(buffer->text);
        if (words && plain_number_or_range(written))
            if (auto agreed = agreed_cardinal(chars, candidate.end, *words))
                words = std::move(agreed);
    }
    else if (candidate.rank == bg_kind::money)
        words = bg_money_render(buffer->text);
    else if (candidate.rank == bg_kind::measure) {
        words = bg_measure_render(buffer->text);
        // The full stop a unit's abbreviation took.
        if (!words && buffer->text.ends_with('.'))
            words = bg_measure_render(std::string_view(buffer->text).substr(0, buffer->text.size() - 1));
    }
    else if (candidate.rank == bg_kind::time)
        words = bg_time_render(buffer->text, candidate.weight);
    else if (candidate.rank == bg_kind::electronic) {
        // A long web address's one reading.
        const BgReadings readings = bg_electronic_reader(buffer->text);
        if (!readings.empty())
            words = readings.front().text;
    }
    if (words)
        candidate.text = bg_words_token(*words);
}

void BgPunctuation::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos < chars.size() && bg_is_boundary(chars[pos]) && !is_span_white(chars[pos]))
        out.push_back({std::string(), static_cast<std::uint32_t>(pos + 1), 1100000, 0});
}

void BgPunctuation::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (candidate.text.empty())
        candidate.text = name_field(chars.subspan(start, 1)).value_or(std::string());
}

std::optional<std::string> bg_verbalize_token(const FieldList& fields)
{
    if (auto word = verbalize_plain_word(fields))
        return word;
    if (fields.size() != 1 || fields[0].key != field_key::date || fields[0].kind != TokenField::Kind::nested)
        return std::nullopt;
    const FieldList& date = fields[0].children;
    static constexpr std::array<std::string_view, 3> keys{field_key::day, field_key::month, field_key::year};
    if (date.size() != keys.size())
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto value = date[i].key == keys[i] ? field_string_value(date[i]) : std::nullopt;
        if (!value)
            return std::nullopt;
        if (i > 0)
            out += ' ';
        out += *value;
    }
    return nbsp_to_space(out);
}

const BgTagger& bg_tagger() { return first_tagger<BgTagger>(bg_language()); }

const Language& bg_language() { return built_language<describe_bg>(); }

} // namespace tavro::normaliser::bg
