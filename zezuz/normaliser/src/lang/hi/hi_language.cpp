#include "lang/hi/hi_language.h"

#include "lang/common/number_signs.h"
#include "lang/common/scores_ranges.h"
#include "lang/common/span_white.h"
#include "lang/hi/hindi.h"
#include "make_language.h"
#include "tables/derived_char_sets.h"
#include "tag/fields.h"
#include "lang/common/mark_run.h"
#include "lang/common/word_start.h"
#include "text_scratch.h"

#include <algorithm>

namespace tavro::normaliser::hi {
namespace {

// The most whitespace characters any reading holds ("~ 2 3 / 4",
// "₹100 - ₹200", "INR  5 लाख"); a telephone number holds up to five words
// before it and five after it.
constexpr std::size_t most_spaces = 4;
constexpr std::size_t most_telephone_spaces = 12;
// An address holds up to five words before its address word and five after.
constexpr std::size_t most_address_spaces = 12;

constexpr std::u32string_view numeric_lead =
    U"0123456789०१२३४५६७८९ +,-./\u2013~§©±¼½¾\u2150\u2151\u2152\u2153\u2154\u2155\u2156\u2157\u2158\u2159"
    U"\u215A\u215B\u215C\u215D\u215E\u2248\u2212";
constexpr std::u32string_view measure_lead = U"0123456789०१२३४५६७८९\t\n\r \u00A0*-.Xx~±\u2013\u2014\u2248\u2212";
constexpr std::u32string_view measure_start = U"±\u2248\u2212-.~+";
constexpr std::u32string_view money_lead = U"0123456789०१२३४५६७८९ ,-.\u2013\u2014";
constexpr std::u32string_view magnitude_marks = U"BKMbkm";
constexpr std::u32string_view date_lead = U"0123456789०१२३४५६७८९ ',-./\u2013s";

// A fixed set of characters, one table look-up a character.
class FixedSet {
public:
    explicit FixedSet(std::u32string_view members) : set_(char_set_of(std::span(members.data(), members.size()))) {}
    bool contains(char32_t c) const { return char_set_contains(set_, c); }

private:
    CharSet set_;
};

const FixedSet numeric_lead_set(numeric_lead);
const FixedSet measure_lead_set(measure_lead);
const FixedSet measure_start_set(measure_start);
const FixedSet money_lead_set(money_lead);
const FixedSet magnitude_mark_set(magnitude_marks);
const FixedSet date_lead_set(date_lead);
const FixedSet money_start_signs(U"-~\u2248\u00B1\u2212");
const FixedSet electronic_mark_seen(U"@./\\");
const FixedSet telephone_marks(U"()+-.");

bool is_devanagari_letter(char32_t c)
{
    return (c >= 0x0900 && c <= 0x0903) || (c >= 0x0905 && c <= 0x0939) || (c >= 0x093E && c <= 0x094D);
}

// The part of a span after its leading characters of one set.
std::u32string_view after_lead(std::u32string_view span, const FixedSet& lead)
{
    std::size_t k = 0;
    while (k < span.size() && lead.contains(span[k]))
        ++k;
    return span.substr(k);
}

// Whether a span of capitals and full stops may still grow into dotted
// capitals ("U.S.A.", "U. S. A.").
bool dotted_capitals_shape(std::u32string_view span)
{
    for (char32_t c : span)
        if (!(c >= U'A' && c <= U'Z') && c != U'.' && c != U' ')
            return false;
    return !span.empty() && span[0] >= U'A' && span[0] <= U'Z';
}

bool money_may_follow(std::u32string_view span)
{
    const std::u32string_view body = hi_amount_sign_prefix(span).rest;
    if (body.empty() || !hi_is_digit(body[0])) {
        if (hi_money_prefix_viable(body))
            return true;
        // A key, then an amount: the amount's characters.
        for (const char32_t c : body)
            if (!(hi_is_digit(c) || money_lead_set.contains(c) || magnitude_mark_set.contains(c) || c == U'/' ||
                  (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || is_devanagari_letter(c) || c >= 0x20A0 ||
                  c == U'$' || c == U'£' || c == U'¥' || c == U'¢'))
                return false;
        return hi_money_has_currency(body);
    }
    std::u32string_view rest = after_lead(body, money_lead_set);
    if (hi_money_prefix_viable(rest))
        return true;
    if (rest.empty() || !magnitude_mark_set.contains(rest[0]))
        return false;
    rest.remove_prefix(1);
    if (!rest.empty() && rest[0] == U' ')
        rest.remove_prefix(1);
    return hi_money_prefix_viable(rest);
}

bool starts_date_in_digits(char32_t c)
{
    return hi_is_digit(c) || c == U'\'';
}

bool ends_date(std::u32string_view span, bool starts_with_date_word)
{
    const char32_t last = span.back();
    return !hi_all_digits(span) && (starts_date_in_digits(span.front()) || starts_with_date_word) &&
           (hi_is_digit(last) || hi_word_end_chars().contains(last));
}

bool ends_money(std::u32string_view span)
{
    const std::u32string_view body = hi_amount_sign_prefix(span).rest;
    if (hi_money_has_currency(body))
        return true;
    for (const HindiPair& rate : hi_per_unit_suffixes()) {
        if (body.ends_with(rate.key) && hi_money_has_currency(body.substr(0, body.size() - rate.key.size())))
            return true;
    }
    return false;
}

constexpr std::u32string_view electronic_start = U"()+-/\\\u2013";
constexpr std::u32string_view electronic_marks = U".-_/$\\()+\u2013#?&=%:@";
const FixedSet electronic_start_set(electronic_start);
const FixedSet electronic_mark_set(electronic_marks);

bool in_electronic_address(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0x0966 && c <= 0x096F) || (c >= 0x2080 && c <= 0x2089) || electronic_mark_set.contains(c);
}

bool starts_electronic(char32_t c)
{
    return in_electronic_address(c) && (!electronic_mark_set.contains(c) || electronic_start_set.contains(c));
}

bool windows_path_start(std::u32string_view span)
{
    return span[0] == U'\\' || (span.size() >= 3 && span[1] == U':' && span[2] == U'\\');
}

constexpr std::u32string_view roman_letters = U"CDILMVX";
// Signs that end a plain word where they are no punctuation.
constexpr std::u32string_view word_signs =
    U"$€₩£¥₹₨₦৳֏₽₫₺₪₴₱฿¢#%‰°℃℉\u03A9\u2126²³±©§®™½¼¾⅓⅔⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞⅐⅑⅒";
const FixedSet roman_letter_set(roman_letters);
const FixedSet word_sign_set(word_signs);

bool roman_word_char(char32_t c)
{
    return roman_letter_set.contains(c) || (c >= 0x0900 && c <= 0x097F && !hi_is_digit(c));
}

bool starts_number(char32_t c)
{
    return hi_is_digit(c) || c == U'(' || c == U'+';
}

// Enough digits for a telephone number, after a digit or a cue word.
bool ends_telephone(std::u32string_view span, std::size_t digits, bool run_of_four, bool after_cue_word)
{
    const bool enough = run_of_four || digits >= 10 || (span[0] == U'+' && digits >= 6);
    return enough && (starts_number(span[0]) || after_cue_word);
}

// Where the last cue words of the text begin: a span that starts before
// one may read on to it.
struct HindiTextAnalysis {
    bool analysed = false;
    std::optional<std::size_t> number_context;
    // For each position, where the first address word from there on ends
    // (none: npos).
    std::vector<std::size_t> address_end_from;
    std::optional<std::size_t> roman;
    // For each position, where a plain word from there must end at the
    // latest (whitespace, a sign, a second mark with "%"), and the Devanagari
    // letters before it.
    std::vector<std::size_t> word_stop;
    std::vector<std::uint32_t> letters_before;
    void clear() { analysed = false; }
};

// Which readers a growing span may still reach.
struct SpanState {
    bool whitelist = false;
    bool numeric = false;
    bool date = false;
    bool time = false;
    bool measure = false;
    bool measure_open = false; // a number that may still end with a unit
    bool money = false;
    bool telephone = false;
    bool serial = false;
    bool electronic = false;
    bool electronic_mark = false; // "@", ".", "/", "\\" or a subscript digit seen
    bool roman = false;
    bool roman_context = false; // a Roman letter lies ahead
    bool number_marks = false;
    bool digits_and_spaces = true; // nothing else so far
    bool digit_seen = false;
    bool dimension_mark = false; // "*", "x" or "X"
    // Where the lead characters of a reading end: its unit, ending or word
    // starts there.
    std::size_t numeric_lead_end = 0;
    std::size_t measure_lead_end = 1;
    std::size_t date_lead_end = 0;
    // Walks over the word tables, from the lead's end (or the start).
    HindiTrie::Walk date_words;
    HindiTrie::Walk cue_words;
    HindiTrie::Walk units;
    HindiTrie::Walk ordinal_endings;
    bool number_context = false; // a cue word of a telephone number lies ahead
    bool address_context = false; // an address word lies ahead
    bool address_in_reach = false; // and ends within the longest span
    std::size_t first_address_end = 0; // where the first one ahead ends
    bool word_open = false;
    std::size_t mark_run = 0;
    bool percent_seen = false;
    std::size_t digits = 0;
    std::size_t digit_run = 0;
    bool longest_run_reached = false;
    bool spaced = false;
    std::size_t spaces = 0;
    std::int64_t devanagari_letters = 0;
    HindiAddressCuts address_cuts{false};

    bool any_reader() const { return whitelist || numeric || date || time || measure || money || telephone || serial || electronic || roman; }
    void close_readers() { whitelist = numeric = date = time = measure = money = telephone = serial = electronic = roman = false; }
};

struct Scan {
    std::span<const char32_t> chars;
    std::size_t pos;
    const CharSet& boundaries;

    bool is_boundary(char32_t c) const { return is_span_white(c) || char_set_contains(boundaries, c); }
    std::u32string_view span(std::size_t end) const { return {chars.data() + pos, end - pos}; }
};

void grow(SpanState& state, std::u32string_view span, char32_t c, bool punctuation)
{
    const std::size_t length = span.size();
    if (is_span_white(c)) {
        state.spaced = true;
        state.word_open = false;
        if (++state.spaces > most_spaces)
            state.numeric = state.date = state.money = state.roman = false;
        if (state.spaces > (state.address_context ? most_address_spaces : most_spaces))
            state.measure = false;
        if (state.spaces > most_telephone_spaces)
            state.telephone = false;
        state.time = false;
        state.serial = false; // a code is one word
        // Only a Windows or backslash path holds spaces.
        state.electronic = state.electronic && c == U' ' && windows_path_start(span);
    }
    state.number_marks = state.number_marks || hi_is_digit(c) || c == U'-' || c == U'/' || c == U'^';
    // Two separators in a row leave an empty piece: no code.
    if ((c == U'-' || c == U'/') && length > 1 && (span[length - 2] == U'-' || span[length - 2] == U'/'))
        state.serial = false;
    // Every electronic form holds one of these.
    state.electronic_mark = state.electronic_mark || electronic_mark_seen.contains(c) || (c >= 0x2080 && c <= 0x2089);
    state.digits_and_spaces = state.digits_and_spaces && (hi_is_digit(c) || is_span_white(c));
    state.dimension_mark = state.dimension_mark || c == U'*' || c == U'x' || c == U'X';
    // A number or a measure starts with its digits (or a fraction sign),
    // after one sign and the whitespace behind it.
    const bool fraction_sign = is_vulgar_fraction(c);
    if (!state.digit_seen && length > 1 && !hi_is_digit(c) && !is_span_white(c) && !fraction_sign)
        state.numeric = state.measure_open = false;
    state.digit_seen = state.digit_seen || hi_is_digit(c) || fraction_sign;
    // Digit groups apart by spaces: no reading holds a second space there
    // (a date "15 08", a telephone number with its extension), unless a
    // telephone number's cue word follows.
    if (state.digits_and_spaces && state.spaces >= 2) {
        state.numeric = state.date = state.money = false;
        state.measure = state.measure && state.address_context;
        state.telephone = state.telephone && state.number_context;
    }
    const auto extend = [&](std::size_t& lead_end, const FixedSet& lead) {
        if (lead_end == length - 1 && lead.contains(c))
            lead_end = length;
    };
    extend(state.numeric_lead_end, numeric_lead_set);
    extend(state.date_lead_end, date_lead_set);
    if (length > 1)
        extend(state.measure_lead_end, measure_lead_set);
    if (length > longest_reading) {
        state.close_readers();
    } else {
        if (state.whitelist)
            state.whitelist = hi_whitelist_prefix(span) || dotted_capitals_shape(span);
        state.time = state.time && (hi_is_digit(c) || c == U':');
        if (state.date) {
            if (!starts_date_in_digits(span[0])) {
                hi_date_start_trie().step(state.date_words, c);
                state.date = state.date_words.on_path || state.date_words.passed_word;
            } else if (length > state.date_lead_end) {
                hi_date_context_trie().step(state.date_words, c);
                state.date = state.date_words.on_path || state.date_words.passed_word;
            }
        }
        if (state.numeric && length > state.numeric_lead_end) {
            hi_ordinal_suffix_trie().step(state.ordinal_endings, c);
            state.numeric = state.ordinal_endings.on_path;
        }
        if (state.measure_open && length > state.measure_lead_end) {
            hi_unit_trie().step(state.units, c);
            state.measure_open = state.units.on_path;
        }
        // Past its number, a measure span is read only as an address.
        state.measure = state.measure && (state.measure_open || state.address_in_reach);
        if (state.money)
            state.money = money_may_follow(span);
        state.roman = state.roman && (roman_word_char(c) || c == U' ' || c == U'-');
        state.electronic = state.electronic && (in_electronic_address(c) || (c == U' ' && windows_path_start(span)));
        if (!starts_number(span[0]))
            hi_number_context_trie().step(state.cue_words, c);
        if (state.telephone) {
            if (starts_number(span[0]))
                state.telephone = state.number_context || hi_is_digit(c) || is_span_white(c) || telephone_marks.contains(c);
            else
                state.telephone = state.number_context || state.cue_words.on_path || state.cue_words.passed_word;
        }
    }
    if (hi_is_digit(c)) {
        ++state.digits;
        state.longest_run_reached = state.longest_run_reached || ++state.digit_run >= 4;
    } else {
        state.digit_run = 0;
    }
    if (state.word_open) {
        // A sign closes a plain word, as does a run of marks holding "%".
        const bool sign = word_sign_set.contains(c);
        if (sign && !punctuation) {
            state.word_open = false;
        } else if (punctuation) {
            ++state.mark_run;
            state.percent_seen = state.percent_seen || c == U'%';
            state.word_open = !(state.percent_seen && state.mark_run >= 2);
        } else {
            state.mark_run = 0;
            state.percent_seen = false;
        }
        if (is_devanagari_letter(c))
            ++state.devanagari_letters;
    }
}

// Further ends of a plain word longer than any reading. A shorter plain word
// matters only where a reading that crosses the word's end starts close to
// it (no reading spans more than longest_reading characters, no run of
// marks more than longest_mark_run): earlier ends are offered by no path
// more cheaply than by the end nearer the reading.
void propose_long_word(const Scan& scan, const SpanState& state, std::size_t from, ReadingSink& sink)
{
    const auto analysis = PerThreadSlot<Exclusive<HindiTextAnalysis>>::get().borrow();
    const std::size_t stop = analysis->word_stop[from];
    const std::size_t n = scan.chars.size();
    const std::size_t nearest = longest_reading + longest_mark_run + 2;
    const std::size_t first = stop > from + nearest ? stop - nearest : from + 1;
    for (std::size_t e = std::max(first, from + 1); e <= stop; ++e) {
        if ((e < n && !scan.is_boundary(scan.chars[e])) || char_set_contains(scan.boundaries, scan.chars[e - 1]))
            continue;
        // A plain word holds no whitespace, so no quote in it can end its value.
        const std::u32string_view span = scan.span(e);
        const std::int64_t letters =
            state.devanagari_letters + (analysis->letters_before[e] - analysis->letters_before[from]);
        sink.emit(e, plain_word_weight - 100 * letters, rank_plain_word,
                  [&] { return *quoted_field("name", to_text(span)); });
    }
}

void read_span(const Scan& scan, SpanState& state, std::size_t end, ReadingSink& sink)
{
    const std::u32string_view span = scan.span(end);
    const char32_t last = span.back();
    if (state.whitelist)
        hi_read_whitelist(span, end, sink);
    if (state.numeric && (hi_is_digit(last) || hi_fraction_ordinal_end_chars().contains(last)))
        hi_read_numeric(span, end, sink);
    if (state.date && ends_date(span, state.date_words.passed_word))
        hi_read_date(span, end, sink);
    if (state.time && span.find(U':') != std::u32string_view::npos)
        hi_read_time(span, end, sink);
    // The first address word or place name ahead ends inside the span: the
    // span holds one.
    const HindiMeasureWalk measure{state.address_context && state.first_address_end <= end, &state.address_cuts};
    if (state.measure && ((state.measure_open && (state.dimension_mark || hi_ends_with_unit(span))) || measure.holds_address_key))
        hi_read_measure(span, end, sink, &measure);
    if (state.money && !hi_all_digits(span) && ends_money(span))
        hi_read_money(span, end, sink);
    if (state.roman && span.find_first_of(roman_letters) != std::u32string_view::npos)
        hi_read_roman(span, end, sink);
    if (state.electronic && state.electronic_mark && !hi_all_digits(span))
        hi_read_electronic(span, end, sink);
    if (state.serial && state.number_marks && !hi_all_digits(span))
        hi_read_serial(span, end, sink);
    // Digit groups read as a telephone number only up to the first space
    // (an extension) or with a cue word after them.
    if (state.telephone && !(state.digits_and_spaces && state.spaces >= 2) && ends_telephone(span, state.digits, state.longest_run_reached, state.cue_words.passed_word))
        hi_read_telephone(span, end, sink);
    if (state.word_open && !char_set_contains(scan.boundaries, last) && quotable(span))
        sink.emit(end, plain_word_weight - 100 * state.devanagari_letters, rank_plain_word,
                  [&] { return *quoted_field("name", to_text(span)); });
}

SpanState start_state(char32_t c, bool punctuation)
{
    SpanState state;
    const bool digit = hi_is_digit(c);
    state.whitelist = hi_whitelist_prefix(std::u32string_view(&c, 1)) || (c >= U'A' && c <= U'Z');
    state.numeric = digit || numeric_lead_set.contains(c);
    state.date = true;
    state.time = digit;
    state.measure_open = digit || measure_start_set.contains(c);
    state.measure = true;
    state.money = digit || money_start_signs.contains(c) || hi_money_key_start(c);
    state.telephone = true;
    state.serial = true;
    state.electronic = starts_electronic(c);
    state.word_open = !punctuation;
    return state;
}

void run_reader(std::int32_t rank, std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    switch (rank) {
    case rank_whitelist:
        hi_read_whitelist(span, end, sink);
        break;
    case rank_cardinal:
    case rank_decimal:
    case rank_fraction:
    case rank_ordinal:
        hi_read_numeric(span, end, sink);
        break;
    case rank_date:
        hi_read_date(span, end, sink);
        break;
    case rank_telephone:
        hi_read_telephone(span, end, sink);
        break;
    case rank_roman:
        hi_read_roman(span, end, sink);
        break;
    case rank_electronic:
        hi_read_electronic(span, end, sink);
        break;
    case rank_serial:
        hi_read_serial(span, end, sink);
        break;
    case rank_time:
        hi_read_time(span, end, sink);
        break;
    case rank_measure:
        hi_read_measure(span, end, sink);
        break;
    case rank_money:
        hi_read_money(span, end, sink);
        break;
    default:
        break;
    }
}

// Beginnings of the words of a match's result: a pair of numbers near one
// is a score ("2-2 से ड्रॉ", "3-1 से हराया"), read as its two numbers and
// never as a date.
constexpr auto score_words = std::to_array<std::u32string_view>(
    {U"जीत", U"जीते", U"हार", U"हरा", U"ड्रॉ", U"ड्रा", U"बराबर", U"स्कोर", U"मैच", U"मुकाबल", U"गोल", U"फाइनल",
     U"फ़ाइनल", U"मात", U"शिकस्त", U"पराजित", U"नतीज", U"परिणाम"});
constexpr auto time_words_after = std::to_array<std::u32string_view>({U"बजे"});
// A pair before what it counts, or after a noun of counted things, is a
// range ("2-3 दिन", "अध्याय 4-6"), never a date.
constexpr auto range_words = std::to_array<std::u32string_view>({U"लगभग", U"करीब", U"क़रीब"});
constexpr auto counted_before = std::to_array<std::u32string_view>(
    {U"पृष्ठ", U"पेज", U"पन्न", U"अध्याय", U"पंक्ति", U"पंक्तियाँ", U"श्लोक", U"पद", U"खंड", U"भाग"});

std::optional<CodePoints> join_scores_and_ranges(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, range_words, {}, time_words_after, U" ", U" से ", U"", U"",
                                          U"",         U"",          true, counted_before};
    // "10:00-18:00" is "10:00 से 18:00", a range of hours.
    static const ClockRangeWords clock_words{{}, U"", U" से "};
    const std::optional<CodePoints> clocks = join_clock_ranges(chars, clock_words);
    std::optional<CodePoints> joined =
        tavro::normaliser::join_scores_and_ranges(clocks ? std::span<const char32_t>(*clocks) : chars, words);
    return joined ? joined : clocks;
}

LanguageDescription describe_hi()
{
    LanguageDescription hi("hi", {0, 0}, hi_verbalize_token);
    hi.preprocess = join_scores_and_ranges;
    auto matcher = std::make_unique<HindiSpanMatcher>();
    hi.taggers.push_back(std::make_unique<HindiTagger>(matcher->matcher()));
    hi.span_matcher = std::move(matcher);
    hi.postprocess = hi_postprocess;
    return hi;
}

struct PercentAhead : KeptRun {};

// The first "%" at or after pos, or the text's end: kept, so that the
// starts and ends inside one long run find it at once, where each walked
// the run again.
std::size_t percent_ahead(std::span<const char32_t> chars, std::size_t pos)
{
    return kept_run_end<PercentAhead>(chars, pos, [&](std::size_t at) { return chars[at] != U'%'; });
}

} // namespace

void HindiTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::size_t n = chars.size();
    if (pos >= n)
        return;
    const Scan scan{chars, pos, boundaries_.members()};
    if (pos > 0 && !scan.is_boundary(chars[pos - 1]))
        return;
    const char32_t c0 = chars[pos];
    bool devanagari_start = c0 >= 0x0900 && c0 <= 0x097F && !hi_is_digit(c0);
    SpanState state = start_state(c0, char_set_contains(scan.boundaries, c0));
    {
        auto analysis = text_scratch<HindiTextAnalysis>(pos);
        if (!analysis->analysed) {
            const std::u32string_view text(chars.data(), n);
            analysis->number_context = hi_number_context_trie().find_last(text);
            analysis->address_end_from.assign(n + 1, std::u32string_view::npos);
            // A sentence with a clock time ("सेक्टर 5 में 10:30 बजे") holds no
            // address to read its numbers as.
            bool clock = false;
            for (std::size_t at = 1; at + 1 < n && !clock; ++at)
                clock = text[at] == U':' && hi_is_digit(text[at - 1]) && hi_is_digit(text[at + 1]);
            for (std::size_t at = clock ? 0 : n; at-- > 0;) {
                const auto length = hi_address_trie().shortest_key_prefix(text.substr(at));
                analysis->address_end_from[at] = std::min(analysis->address_end_from[at + 1],
                                                          length ? at + *length : std::u32string_view::npos);
            }
            analysis->word_stop.assign(n + 1, n);
            analysis->letters_before.assign(n + 1, 0);
            for (std::size_t at = 0; at < n; ++at)
                analysis->letters_before[at + 1] = analysis->letters_before[at] + (is_devanagari_letter(chars[at]) ? 1 : 0);
            for (std::size_t at = n; at-- > 0;) {
                const char32_t c = chars[at];
                const bool mark = char_set_contains(boundaries_.members(), c);
                const bool stops = is_span_white(c) || (word_sign_set.contains(c) && !mark) ||
                                   (c == U'%' && mark && at > 0 && char_set_contains(boundaries_.members(), chars[at - 1]));
                analysis->word_stop[at] = stops ? at : analysis->word_stop[at + 1];
            }
            // A numeral begins a word: "°C" holds none.
            analysis->roman.reset();
            for (std::size_t at = n; at-- > 0;)
                if (roman_letter_set.contains(text[at]) && (at == 0 || text[at - 1] == U' ' || text[at - 1] == U'-')) {
                    analysis->roman = at;
                    break;
                }
            analysis->analysed = true;
        }
        state.number_context = analysis->number_context && *analysis->number_context >= pos;
        state.first_address_end = analysis->address_end_from[pos];
        state.address_context = state.first_address_end != std::u32string_view::npos;
        state.address_in_reach = state.first_address_end <= pos + std::max(longest_reading, longest_spaced_span);
        state.roman_context = analysis->roman && *analysis->roman >= pos;
    }
    devanagari_start = devanagari_start && !state.address_in_reach && !state.roman_context;
    state.roman = state.roman_context && roman_word_char(c0);
    state.measure = state.measure_open || state.address_in_reach;
    const ReadingModeScope proposing(true, std::nullopt, 0);
    ReadingSink sink = ReadingSink::collect(out);
    for (std::size_t e = pos + 1; e <= n; ++e) {
        if (e - pos > longest_reading && !state.any_reader() && state.word_open) {
            propose_long_word(scan, state, e - 1, sink);
            break;
        }
        const char32_t c = chars[e - 1];
        // A Devanagari word goes on over whitespace only as a date or after
        // a telephone number's cue word.
        if (is_span_white(c) && devanagari_start && !(state.date && state.date_words.passed_word) &&
            !state.cue_words.passed_word)
            break;
        if (state.spaced && e - pos > longest_spaced_span)
            break;
        grow(state, scan.span(e), c, char_set_contains(scan.boundaries, c));
        if (!state.any_reader() && !state.word_open)
            break;
        if (e < n && !scan.is_boundary(chars[e]))
            continue;
        read_span(scan, state, e, sink);
    }
}

void HindiTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::u32string_view span(chars.data() + start, candidate.end - start);
    if (candidate.rank == rank_plain_word) {
        candidate.text = quoted_field("name", to_text(span)).value_or("");
        return;
    }
    const ReadingModeScope rendering(false, std::nullopt, 0);
    render_by_rerun(candidate, [&](ReadingSink& sink) { run_reader(candidate.rank, span, candidate.end, sink); });
}

void HindiSpanMatcher::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // Asked at every position, so that the text's first empties what an
    // earlier text kept.
    const std::size_t percent = percent_ahead(chars, pos);
    const std::size_t first = out.size();
    if (pos < chars.size() && chars[pos] != U'<') {
        // Spans past a "%" are left out below: the scan stops there.
        std::size_t stop = pos;
        while (stop < chars.size() && char_set_contains(matcher_.members(), chars[stop]) && chars[stop] != U'%')
            ++stop;
        if (stop < chars.size() && chars[stop] == U'%' && stop == pos)
            ++stop;
        scan_special_span(matcher_, chars.first(stop), pos, {}, out);
        return;
    }
    scan_special_span(matcher_, chars, pos, {}, out);
    // A run of marks holding "%" is no span of its own: "50%." keeps "%" alone.
    const auto added = out.begin() + static_cast<std::ptrdiff_t>(first);
    std::stable_sort(added, out.end(), [](const SpanCandidate& a, const SpanCandidate& b) { return a.end < b.end; });
    out.erase(std::remove_if(added, out.end(),
                             [&](const SpanCandidate& candidate) {
                                 const bool markup = chars[candidate.end - 1] == U'>';
                                 return candidate.end - pos >= 2 && !markup && percent < candidate.end;
                             }),
              out.end());
}

void HindiSpanMatcher::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    matcher_.render(chars, start, candidate);
}

bool HindiSpanMatcher::repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const
{
    // A "%" from start on removes spans at start that pos still offers. The
    // first one after start is kept for every end (asked past start, which
    // may be the text's first position, where the record is emptied):
    // walking from start to pos, a long run of marks cost its square.
    if (pos >= chars.size() || start >= pos || chars[start] == U'%' || percent_ahead(chars, start + 1) <= pos)
        return false;
    return matcher_.repeats_offers(chars, start, pos);
}

const Language& hi_language() { return built_language<describe_hi>(); }

const Tagger& hi_tagger() { return first_tagger(hi_language()); }

} // namespace tavro::normaliser::hi
