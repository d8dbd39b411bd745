#include "lang/uk/uk_language.h"

#include "built_once.h"
#include "lang/common/address_limits.h"
#include "lang/common/holds_at.h"
#include "lang/common/letters.h"
#include "lang/common/mark_run.h"
#include "lang/common/reading_sink.h"
#include "lang/common/rewrites_in_turn.h"
#include "lang/common/section_numbers.h"
#include "lang/common/scores_ranges.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/common/verbalizers.h"
#include "lang/common/word_start.h"
#include "lang/uk/analyser.h"
#include "lang/uk/counted_nouns.h"
#include "lang/uk/long_number_run.h"
#include "lang/uk/mixed_run.h"
#include "lang/uk/web_address_run.h"
#include "lang/uk/number_words.h"
#include "lang/uk/readers.h"
#include "lang/uk/time_words.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace tavro::normaliser::uk {
namespace {

// The apostrophes a Ukrainian word holds. A code of letters and digits
// reads a run of them as letters however long it is, so in a word with a
// digit a run of them is no run of marks. Without a digit no reading holds
// a longer run of them than of any other mark.
constexpr std::u32string_view word_apostrophes = U"'ʼ’";

struct MarksAhead : MarkRunAhead {};
struct MarksAheadInDigitWord : MarkRunAhead {};

struct NoDigitRun : KeptRun {};

// The first ASCII digit at or after pos, or the text's end: kept, so that
// the starts before it find it at once, where each walked its word to the
// end to tell whether the word holds a digit.
std::size_t ascii_digit_ahead(std::span<const char32_t> chars, std::size_t pos)
{
    return kept_run_end<NoDigitRun>(chars, pos, [&](std::size_t at) { return chars[at] < '0' || chars[at] > '9'; });
}

// Words that may follow a number in one span, and every leading part of
// them.
struct NumberFollowers {
    std::unordered_set<std::string> words;
    std::unordered_set<std::string> leading_parts;
};

const NumberFollowers& number_followers()
{
    static const BuiltOnce<NumberFollowers> followers([] {
        NumberFollowers out;
        const auto add = [&out](const std::string& word) {
            out.words.insert(word);
            const CodePoints chars = to_code_points(word);
            std::string part;
            for (char32_t c : chars) {
                append_utf8(part, c);
                out.leading_parts.insert(part);
            }
        };
        for (const TsvRow& row : uk_number_follower_rows())
            add(row[0]);
        for (const CountedNoun& unit : uk_units())
            for (const std::string& symbol : unit.symbols)
                add(symbol);
        // "у 19 столітті".
        add("столітті");
        for (const CountedNoun& currency : uk_currencies())
            for (const std::string& symbol : currency.symbols)
                add(symbol);
        return out;
    });
    return followers.get();
}

// Whether the last word of a digit-led span can still continue a number.
bool may_follow_number(std::string_view word)
{
    const NumberFollowers& followers = number_followers();
    if (followers.leading_parts.contains(std::string(word)))
        return true;
    const CodePoints chars = to_code_points(word);
    std::string part;
    for (std::size_t k = 0; k + 1 < chars.size(); ++k) {
        append_utf8(part, chars[k]);
        if (followers.words.contains(part))
            return true;
    }
    return false;
}

const std::unordered_set<std::string>& special_words()
{
    static const BuiltOnce<std::unordered_set<std::string>> words([] {
        std::unordered_set<std::string> out;
        for (const TsvRow& row : uk_whitelist_rows()) {
            bool letters = true;
            for (char32_t c : to_code_points(row[0]))
                letters = letters && is_letter_any_script(c);
            if (letters)
                out.insert(row[0]);
        }
        for (std::string_view word : {"тощо", "проф", "пан", "пані"})
            out.emplace(word);
        for (const TsvRow& row : uk_roman_lookalike_rows())
            out.insert(row[0]);
        return out;
    });
    return words.get();
}

bool plain_integer(std::string_view text)
{
    return is_ascii_digits(text) && text.size() < 16 && !(text.size() > 1 && text.front() == '0');
}

bool clock_time(std::string_view text, std::int32_t& rank)
{
    if (!uk_clock_words(text))
        return false;
    const auto colons = std::count(text.begin(), text.end(), ':');
    rank = colons == 2 ? 7 : text.ends_with(":00") ? 8 : 9;
    return true;
}

// How a word that starts a span limits the scan: to the end of the word,
// to the end of the text, or a plain word proposed alone.
enum class Reach { word, text, plain_word };

Reach reach_of(std::span<const char32_t> word)
{
    if (word.empty() || word[0] < 0x80 || !is_letter_any_script(word[0]))
        return Reach::text;
    std::string text;
    bool letters = true;
    for (char32_t c : word) {
        append_utf8(text, c);
        letters = letters && is_letter_any_script(c);
    }
    if (uk_find_row(uk_span_lead_word_rows(), text) != nullptr || !letters)
        return Reach::text;
    if (text == "тощо" || text == "проф" || text == "пан" || text == "пані")
        return Reach::word;
    return Reach::plain_word;
}

// No reader reads a span without a letter or a digit but "&", "%", "°" or
// "‰", led by "~" or "±" too.
constexpr std::size_t longest_markless_reading = 2;

// The most colons a clock time holds ("12:30:45"); a pair of numbers holds
// one.
constexpr std::size_t most_clock_colons = 2;

// Digits and colons: past most_clock_colons only as written, so that a long
// run of them is not walked at every end.
void propose_colon_pair(std::string_view text, std::size_t colons, std::uint32_t end, std::vector<SpanCandidate>& out)
{
    std::int32_t k = 0;
    std::int32_t rank = 0;
    if (colons > most_clock_colons) {
        out.push_back({std::string(), end, uk_as_written_weight, uk_as_written_kind});
        return;
    }
    if (clock_time(text, rank)) {
        out.push_back({std::string(), end, (rank + 105) * 10000LL, uk_clock_kind});
        k = 1;
    }
    const std::size_t colon = text.find(':');
    if (plain_integer(text.substr(0, colon)) && plain_integer(text.substr(colon + 1))) {
        out.push_back({std::string(), end, 1300000, uk_integer_kind + k});
        ++k;
    }
    out.push_back({std::string(), end, uk_as_written_weight, uk_as_written_kind + k});
}

// An integer and a currency or a unit after one space.
bool propose_counted(std::string_view text, std::uint32_t end, std::vector<SpanCandidate>& out)
{
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos || !plain_integer(text.substr(0, space)))
        return false;
    const std::string_view rest = text.substr(space + 1);
    // No sign holds a space.
    if (rest.find(' ') != std::string_view::npos)
        return false;
    if (const CountedNoun* currency = uk_currency_by_symbol(rest)) {
        out.push_back({std::string(), end, (currency->rank + 105) * 10000LL, uk_money_kind});
        return true;
    }
    if (uk_unit_by_symbol(rest) != nullptr) {
        out.push_back({std::string(), end, 1160000, uk_measure_kind});
        return true;
    }
    return false;
}

// The readings in the analyser's order; those without words are none, but
// keep their place.
void propose_readings(const std::vector<SpanReading>& readings, bool worded, std::uint32_t end,
                      std::vector<SpanCandidate>& out)
{
    for (std::size_t i = 0; i < readings.size(); ++i)
        if (!worded || !readings[i].text.empty())
            out.push_back({std::string(), end, readings[i].weight * 10000LL,
                           readings[i].group * 1000 + static_cast<std::int32_t>(i)});
}

std::optional<std::string> counted_words(std::string_view text, bool currency, bool genitive = false)
{
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view number = text.substr(0, space);
    const std::string_view symbol = text.substr(space + 1);
    const CountedNoun* noun = currency ? uk_currency_by_symbol(symbol) : uk_unit_by_symbol(symbol);
    if (noun == nullptr)
        return std::nullopt;
    // "до 100 км" is "до ста кілометрів": the number in the genitive, the
    // noun in its form after five, the genitive plural.
    if (genitive && number != "1")
        if (const auto words =
                uk_cardinal_words(number, noun->feminine ? Gender::feminine : Gender::masculine, Case::genitive))
            return *words + " " + uk_noun_form(*noun, "5");
    if (currency)
        return uk_money_words(number, *noun);
    const auto words = uk_cardinal_words(number, noun->feminine ? Gender::feminine : Gender::masculine);
    if (!words)
        return std::nullopt;
    return *words + " " + uk_noun_form(*noun, number);
}

// Prepositions after which a number is in the genitive ("до ста", "від
// п'яти", "близько двадцяти").
bool genitive_preposition(std::u32string_view word)
{
    static constexpr std::array<std::u32string_view, 18> words{
        U"до",    U"До",    U"від",    U"Від",    U"близько", U"Близько", U"для",  U"Для",  U"без",
        U"Без",   U"після", U"Після",  U"більше", U"Більше",  U"менше",   U"Менше", U"біля", U"Біля"};
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Words after which a date's day is in the genitive: the prepositions of
// the genitive, and "напередодні" ("напередодні 8 березня" is "напередодні
// восьмого березня").
bool date_in_genitive_after(std::u32string_view word)
{
    return uk_clock_case_after(word) == ClockCase::genitive || word == U"напередодні" || word == U"Напередодні";
}

// The word one space before start, or empty.
std::u32string_view word_before(std::span<const char32_t> chars, std::size_t start)
{
    if (start < 2 || !is_span_white(chars[start - 1]))
        return {};
    std::size_t from = start - 1;
    while (from > 0 && is_letter_any_script(chars[from - 1]))
        --from;
    return {chars.data() + from, start - 1 - from};
}

// Whether " до ", a day and a month's name follow end ("від 5 до 10
// червня").
bool day_range_follows(std::span<const char32_t> chars, std::size_t end)
{
    // "до" or "по" joins the days ("з 1 по 15 серпня").
    static constexpr std::u32string_view to = U" до ";
    if (chars.size() - end < to.size() + 3 ||
        (!std::equal(to.begin(), to.end(), chars.begin() + static_cast<std::ptrdiff_t>(end)) &&
         !holds_at(chars, end, U" по ")))
        return false;
    std::size_t at = end + to.size();
    const std::size_t digits_from = at;
    while (at < chars.size() && at - digits_from < 3 && chars[at] >= U'0' && chars[at] <= U'9')
        ++at;
    if (at == digits_from || at - digits_from > 2 || at >= chars.size() || chars[at] != U' ')
        return false;
    std::string month;
    for (++at; at < chars.size() && is_letter_any_script(chars[at]); ++at)
        append_utf8(month, chars[at]);
    return std::any_of(uk_month_rows().begin(), uk_month_rows().end(),
                       [&](const TsvRow& row) { return row[0] == month; });
}

// The spoken text of a reading the tagger reads itself, if the kind is one
// of those and the span still passes its test.
std::optional<std::string> direct_reading(std::string_view text, std::int32_t kind)
{
    std::int32_t rank = 0;
    switch (kind) {
    case uk_clock_kind:
        return clock_time(text, rank) ? uk_clock_words(text) : std::nullopt;
    case uk_money_kind:
        return counted_words(text, true);
    case uk_measure_kind:
        return counted_words(text, false);
    case uk_integer_kind:
        if (plain_integer(text))
            if (auto reading = uk_cardinal_reading(text))
                return std::move(reading->text);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<std::string> reading_token_text(const std::string& reading)
{
    const std::size_t cut = reading.find(uk_reading_separator);
    if (cut == std::string::npos)
        return name_field(reading);
    const auto sign = name_field(std::string_view(reading).substr(0, cut));
    const auto rest = name_field(std::string_view(reading).substr(cut + 1));
    if (!sign || !rest)
        return std::nullopt;
    const std::array<std::string, 2> items{*sign, *rest};
    return join_tokens(items);
}

bool sign_led(std::span<const char32_t> chars, std::size_t pos)
{
    return chars[pos] == U'~' || chars[pos] == U'±';
}

// What the analyser gives a span (without whitespace) that no class reads:
// the span as written, and led by "~" or "±" its rest as written too.
void propose_written(bool sign_led, std::size_t end, std::vector<SpanCandidate>& out)
{
    constexpr std::int64_t rest_weight = uk_as_written_weight - uk_sign_rest_lighter * 10000LL;
    constexpr std::int32_t rest_kind = uk_as_written_kind + uk_sign_rest_groups_up * 1000 + 1;
    out.push_back({std::string(), static_cast<std::uint32_t>(end), uk_as_written_weight, uk_as_written_kind});
    if (sign_led)
        out.push_back({std::string(), static_cast<std::uint32_t>(end), rest_weight, rest_kind});
}

// What the readers but the electronic one give a span past the longest
// address: as written alone without a digit, else as the mixed run reads
// it, if it does.
std::optional<std::vector<SpanReading>> past_address_readings(MixedRun& mixed, bool digit, std::string_view text,
                                                              bool sign_led)
{
    if (digit)
        return mixed.readings(text);
    std::vector<SpanReading> written{{std::string(), uk_analysed_as_written_weight, analysed::as_written}};
    if (sign_led)
        written.push_back({std::string(), uk_analysed_as_written_weight - uk_sign_rest_lighter,
                           analysed::as_written + uk_sign_rest_groups_up});
    return written;
}

// Past a run of marks no reading holds, a span (without whitespace: one
// with it would have ended already) is read by no class.
void propose_written_past_run(MarkRun& marks, std::span<const char32_t> chars, std::size_t pos, std::size_t from,
                              std::size_t limit, std::vector<SpanCandidate>& out)
{
    const std::size_t n = chars.size();
    for (std::size_t e = from; e <= limit && !is_span_white(chars[e - 1]); ++e) {
        if (e < n && (is_letter_any_script(chars[e]) || is_numeric_any_script(chars[e])))
            continue;
        if (!marks.worth_ending(chars, e))
            continue;
        propose_written(sign_led(chars, pos), e, out);
    }
}

// Whether a web address's prefix opens the span at pos, after "~" or "±"
// and a space too: the path of such an address is as long as it likes.
bool web_address_led(std::span<const char32_t> chars, std::size_t pos)
{
    std::size_t from = pos + (sign_led(chars, pos) ? 1 : 0);
    from += from < chars.size() && chars[from] == U' ' ? 1 : 0;
    const std::string head = to_utf8(chars.subspan(from, std::min<std::size_t>(chars.size() - from, 8)));
    return std::ranges::any_of(uk_url_prefix_rows(),
                               [&](const TsvRow& prefix) { return !prefix.empty() && head.starts_with(prefix[0]); });
}

// The word of a tokens { name } item, or empty.
std::string_view name_of(const FieldList& item)
{
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].children.size() != 1 ||
        item[0].children[0].key != "name")
        return {};
    return item[0].children[0].value;
}

// "з 9:00-18:00": a clock range says "від" itself, so the "з" or "від"
// written before it is not said twice.
std::optional<std::string> uk_verbalize_sentence(const Language& language, const TokenItems& items)
{
    static constexpr std::array<std::string_view, 4> from_words{"з", "З", "від", "Від"};
    constexpr std::string_view range_start = "від\u00A0";
    std::optional<TokenItems> kept;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const std::string_view word = name_of(items[i]);
        if (std::find(from_words.begin(), from_words.end(), word) == from_words.end() ||
            !name_of(items[i + 1]).starts_with(range_start))
            continue;
        if (!kept)
            kept = TokenItems(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i));
        FieldList range = items[i + 1];
        if (word == "З" || word == "Від")
            range[0].children[0].value.replace(0, std::string_view("в").size(), "В");
        kept->push_back(std::move(range));
        for (std::size_t k = i + 2; k < items.size(); ++k)
            kept->push_back(items[k]);
        return uk_verbalize_sentence(language, *kept);
    }
    return verbalize_sentence_shared(language, items);
}

// "Гра закінчилася 3-2": two numbers after a word of results are a score,
// written with a colon, which reads "три до двох", never a range.
std::optional<CodePoints> join_scores(std::span<const char32_t> chars)
{
    static constexpr std::array<std::u32string_view, 13> score_words = {
        U"рахун", U"виграл", U"виграв",  U"програл",  U"програв", U"перемог", U"матч",
        U"нічи",  U"зіграл", U"закінчил", U"завершил", U"фінал",   U"поразк"};
    static constexpr std::array<std::u32string_view, 6> time_words_before = {U"о", U"об", U"до", U"з", U"від",
                                                                             U"після"};
    static constexpr std::array<std::u32string_view, 1> time_words_after = {U"годин"};
    static const ScoreAndRangeWords words{score_words, {}, time_words_before, time_words_after, U":", U"", {}, {}};
    return join_scores_and_ranges(chars, words);
}

// A version's or section's number after its word ("на версію 1.2.10",
// "розділ 3.2"), or of three groups whose last is no year, is read group by
// group, never as a date.
constexpr auto section_stems =
    std::to_array<std::u32string_view>({U"версі", U"розділ", U"підрозділ", U"глав", U"пункт", U"параграф"});
// Each group whole, masculine as counting is ("один крапка два").
std::optional<std::string> section_group_words(std::string_view digits) { return uk_cardinal_words(digits); }
const SectionNumberWords section_numbers{{},   section_stems, {}, U"крапка", {}, false, section_group_words,
                                         false, true};

std::optional<CodePoints> prepare_numbers(std::span<const char32_t> chars)
{
    return rewrite_in_turn(
        chars, [](std::span<const char32_t> text) { return rewrite_section_numbers(text, section_numbers); },
        join_scores);
}

LanguageDescription describe_uk()
{
    LanguageDescription uk("uk", {2, 0}, basic_verbalize_token);
    uk.taggers.push_back(std::make_unique<UkTagger>());
    uk.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(uk_span_matcher_weight));
    uk.verbalize_sentence = uk_verbalize_sentence;
    uk.preprocess = prepare_numbers;
    return uk;
}

} // namespace

void UkTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::size_t n = chars.size();
    // Asked at every position, so that the text's first empties what an
    // earlier text kept.
    const std::size_t digit_ahead = ascii_digit_ahead(chars, pos);
    const auto word = word_end_from(chars, pos);
    if (!word)
        return;
    const std::size_t word_end = *word;
    std::size_t limit = n;
    switch (reach_of(chars.subspan(pos, word_end - pos))) {
    case Reach::plain_word:
        out.push_back({std::string(), static_cast<std::uint32_t>(word_end), uk_as_written_weight, uk_as_written_kind});
        return;
    case Reach::word:
        limit = word_end;
        break;
    case Reach::text:
        break;
    }
    const bool digit_led = chars[pos] >= '0' && chars[pos] <= '9';
    const bool letter_led = is_letter_any_script(chars[pos]);
    const bool roman_led = std::u32string_view(U"IVXLCDM").find(chars[pos]) != std::u32string_view::npos;
    std::size_t whitespace = 0;
    std::string text;
    std::size_t last_space = std::string::npos; // byte offset after the last whitespace
    bool spaced = false;
    bool letters_only = true;
    bool digits_and_colons = true;
    std::size_t colons = 0;
    bool digit = false;
    bool alnum = false; // a letter or a digit of any script
    bool digits_and_spaces = true;
    std::size_t spaces = 0;
    LongNumberRun long_run;
    bool long_number = true;
    MixedRun mixed;
    UkWebAddressRun web;
    // A proposal keeps a reading's weight and place, not its words.
    // Past a run of marks a span holds no whitespace (a spaced span is
    // shorter than such a run), so it stays inside the word at pos.
    // The run of marks ahead of an end is found once for every start inside
    // it; the starts whose word holds a digit keep a record of their own, as
    // their apostrophes are no marks.
    const bool digit_word = digit_ahead < word_end;
    auto ahead = text_scratch<MarksAhead>(pos);
    auto ahead_in_digit_word = text_scratch<MarksAheadInDigitWord>(pos);
    MarkRun marks(default_span_matcher().members(), digit_word ? word_apostrophes : std::u32string_view(),
                  digit_word ? static_cast<MarkRunAhead*>(&*ahead_in_digit_word) : &*ahead);
    const ReadingModeScope only_proposing(true, std::nullopt, 0);
    // Past the longest address a span without a digit is read by no class
    // but as written, and one with more runs of digits than any reader reads
    // but a code's, a version's or a run of digits and marks by a code at
    // most, bar a web address's path.
    const bool address_bounded = !web_address_led(chars, pos);
    for (std::size_t e = pos + 1; e <= limit; ++e) {
        const char32_t added = chars[e - 1];
        // Past such a run a span is only as written.
        if (!marks.take(added)) {
            propose_written_past_run(marks, chars, pos, e, limit, out);
            break;
        }
        // No reading holds a comma before a space: every number, list and
        // code a class reads refuses one, and no table sign holds one. So
        // nothing at this end or beyond reads.
        if (added == ' ' && e - pos >= 2 && chars[e - 2] == ',')
            break;
        spaced = spaced || is_span_white(added);
        whitespace += is_span_white(added) ? 1 : 0;
        if ((spaced && e - pos > uk_longest_spaced_span) || (letter_led && whitespace > uk_most_spaces_after_letter))
            break;
        append_utf8(text, added);
        long_number = long_number && long_run.add(added, text);
        mixed.add(added, text);
        if (!address_bounded)
            web.add(added, text);
        if (is_span_white(added))
            last_space = text.size();
        letters_only = letters_only && is_letter_any_script(added);
        digits_and_colons = digits_and_colons && ((added >= '0' && added <= '9') || added == ':');
        colons += added == ':' ? 1 : 0;
        digit = digit || (added >= '0' && added <= '9');
        alnum = alnum || is_letter_any_script(added) || is_numeric_any_script(added);
        spaces += added == ' ' ? 1 : 0;
        digits_and_spaces = digits_and_spaces && ((added >= '0' && added <= '9') || added == ' ');
        if (digit_led && spaced && !is_span_white(added)) {
            const std::string_view last_word = std::string_view(text).substr(last_space);
            std::size_t length = 0;
            if (is_letter_any_script(decode_at(last_word, 0, length)) && !may_follow_number(last_word))
                break;
        }
        if (e < n && (is_letter_any_script(chars[e]) || is_numeric_any_script(chars[e])))
            continue;
        // An abbreviation's full stop ending the text ("грн.", "коп.",
        // "тис.", a century's "XIX ст.") ends its sentence too: the stop is
        // left to the sentence, after the span that ends before it.
        if (e == n && (digit || (roman_led && spaced)) && e - pos >= 2 && added == U'.' &&
            is_letter_any_script(chars[e - 2]))
            continue;
        // Before a comma or semicolon the full stop is the abbreviation's
        // ("5 грн., а", "у XX ст.; потім"): the span leaves it to no one.
        if ((digit || (roman_led && spaced)) && e + 1 < n && chars[e] == U'.' &&
            (chars[e + 1] == U',' || chars[e + 1] == U';') && is_letter_any_script(added))
            continue;
        const auto end = static_cast<std::uint32_t>(e);
        if (letters_only && !special_words().contains(text)) {
            out.push_back({std::string(), end, uk_as_written_weight, uk_as_written_kind});
            continue;
        }
        if (!letters_only) {
            if (plain_integer(text)) {
                out.push_back({std::string(), end, 1200000, uk_integer_kind});
                out.push_back({std::string(), end, uk_as_written_weight, uk_as_written_kind + 1});
                continue;
            }
            if (colons > 0 && digits_and_colons) {
                propose_colon_pair(text, colons, end, out);
                continue;
            }
            if (propose_counted(text, end, out))
                continue;
        }
        // Without a digit only the whitelist and the Roman numerals read
        // across a space, and none of their texts holds more than three
        // but a century's with its era.
        if ((!digit && spaces > (roman_led ? uk_most_spaces_after_roman : uk_most_spaces_without_digits)) ||
            uk_unread_digit_groups(digits_and_spaces, spaces))
            continue;
        const bool past_addresses = address_bounded && e - pos > longest_mail_address;
        // A web address's reading is followed as it grows; the other readers
        // read such a span as they read one that no prefix leads.
        const bool past_web = !address_bounded && !spaced && web.follows() && e - pos > longest_mail_address;
        if (!alnum && !spaced && e - pos > longest_markless_reading)
            propose_written(sign_led(chars, pos), end, out);
        else if (!digit && past_addresses)
            propose_written(sign_led(chars, pos), end, out);
        else if (long_number && digit && e - pos > uk_longest_bounded_number_run)
            propose_readings(long_run.readings(text), false, end, out);
        else if (auto readings = past_addresses || past_web ? past_address_readings(mixed, digit, text, sign_led(chars, pos)) : std::nullopt) {
            if (past_web)
                web.insert_readings(*readings, text);
            propose_readings(*readings, false, end, out);
        } else
            propose_readings(uk_analyse_with_prefix(text), true, end, out);
    }
}

void UkTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const std::int32_t kind = candidate.rank;
    const auto span = chars.subspan(start, candidate.end - start);
    if (kind >= uk_as_written_kind && kind < uk_as_written_kind + 1000) {
        if (auto field = name_field(span))
            candidate.text = std::move(*field);
        return;
    }
    const ReadingModeScope writing(false, std::nullopt, 0);
    const std::string text = to_utf8(span);
    // "о 12:30" is "о дванадцятій тридцять", "до 22:00" "до двадцять другої".
    if (kind == uk_clock_kind)
        if (const auto clock_case = uk_clock_case_after(word_before(chars, start)))
            if (const auto words = uk_clock_words_in_case(text, *clock_case)) {
                if (auto field = name_field(*words))
                    candidate.text = std::move(*field);
                return;
            }
    // "від 5 до 10 червня": the first day of a range of days is a day too.
    if (kind == uk_integer_kind && plain_integer(text) && text.size() <= 2 &&
        uk_clock_case_after(word_before(chars, start)) == ClockCase::genitive && day_range_follows(chars, candidate.end))
        if (const auto day = uk_ordinal_words(text, 3); day && text != "0" && std::stoi(text) <= 31) {
            if (auto field = name_field(*day))
                candidate.text = std::move(*field);
            return;
        }
    // "у 5 класі", "з 3 поверху": a number before a noun of a place in an
    // order in the locative or genitive singular is its ordinal.
    if (kind == uk_integer_kind && plain_integer(text))
        if (const auto ordinal = uk_ordinal_before_noun(text, chars, candidate.end)) {
            if (auto field = name_field(*ordinal))
                candidate.text = std::move(*field);
            return;
        }
    // "до 100 км", "від 5 грн", "для 3 людей": after a preposition of the
    // genitive the number and what it counts are in the genitive.
    if (genitive_preposition(word_before(chars, start))) {
        std::optional<std::string> words;
        if (kind == uk_money_kind || kind == uk_measure_kind)
            words = counted_words(text, kind == uk_money_kind, true);
        else if (kind == uk_integer_kind && plain_integer(text))
            words = text == "1" ? std::optional<std::string>("одного")
                                : uk_cardinal_words(text, Gender::masculine, Case::genitive);
        if (words) {
            if (auto field = name_field(*words))
                candidate.text = std::move(*field);
            return;
        }
    }
    if (auto words = direct_reading(text, kind)) {
        // "дві книги", "одна сестра": the number agrees with what it counts.
        if (kind == uk_integer_kind)
            if (auto agreed = uk_counted_words(text, *words, chars, candidate.end))
                words = std::move(agreed);
        if (auto field = name_field(*words))
            candidate.text = std::move(*field);
        return;
    }
    // "з 3 червня" is "з третього червня", "до 1 вересня" "до першого
    // вересня".
    if (kind != uk_integer_kind && !text.empty() && text[0] >= '0' && text[0] <= '9' &&
        date_in_genitive_after(word_before(chars, start)))
        if (auto date = uk_date_in_genitive(text)) {
            if (auto field = name_field(*date))
                candidate.text = std::move(*field);
            return;
        }
    if (auto century = uk_century_in_case(text, word_before(chars, start))) {
        if (auto field = name_field(*century))
            candidate.text = std::move(*field);
        return;
    }
    const std::vector<SpanReading> readings = uk_analyse_with_prefix(text);
    const auto index = static_cast<std::size_t>(kind % 1000);
    if (kind < 0 || index >= readings.size())
        return;
    if (auto field = reading_token_text(readings[index].text))
        candidate.text = std::move(*field);
}

const Tagger& uk_tagger() { return first_tagger(uk_language()); }

const Language& uk_language() { return built_language<describe_uk>(); }

} // namespace tavro::normaliser::uk
