/*
 * Reads the text from one start position as a token of some kind, growing a span character by
 * character and reporting candidates at boundaries. or_scan holds the loop: SpanFlags sums up the
 * span, span_candidates uses those flags to pick the readers worth calling, and a Reporter passes
 * their results to the sink. The known words and their prefixes let the scan give up early.
 * OdiaTagger uses the same scan for both its jobs, propose for all ends and render for the text of
 * one candidate, so both runs must meet the readings in the same order.
 */
#include "lang/or/tagger.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/common/mark_run.h"
#include "lang/or/datetime.h"
#include "lang/or/electronic.h"
#include "lang/or/fractions.h"
#include "lang/or/graph_utils.h"
#include "lang/or/lexical.h"
#include "lang/or/measure_money.h"
#include "lang/or/or_language.h"
#include "lang/or/number_kinds.h"
#include "lang/or/walk_bounds.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tavro::normaliser::odia {
namespace {

// A span that holds a space is no reading past this many characters; nor
// is a span without one that starts inside a word, and a longer span from
// a word's start is read only where the word ends.
constexpr std::size_t longest_span = 64;
constexpr std::size_t most_cardinal_digits = 13;

// Further words that may follow a space inside a reading. or_scan stops at a letter word that is
// neither known nor the start of a known one, so a reader that accepts a new word needs it listed
// here or in one of the tables.
constexpr std::array<std::string_view, 18> fixed_known_words{
    "ଦଶକ", "ର", "to", "c", "ct", "UTC", "GMT", "IST", "EST", "PST", "CST", "ଶତାବ୍ଦୀ", "ଶତାବ୍ଦୀର", "Century",
    "I",   "V", "X",  "L"};
constexpr std::array<std::string_view, 7> scale_words{"କୋଟି", "ଲକ୍ଷ", "ହଜାର", "ମିଲିଅନ୍", "ମିଲିୟନ", "ବିଲିଅନ୍", "ବିଲିୟନ"};
constexpr std::array<std::string_view, 11> era_words{"BC", "B.C.", "BCE", "B.C.E.", "ଖ୍ରୀ.ପୂ.", "ଖ୍ରୀଷ୍ଟପୂର୍ବ",
                                                     "AD", "A.D.", "CE",  "C.E.",   "ଖ୍ରୀଷ୍ଟାବ୍ଦ"};

// Gathers the words first and then cuts their prefixes, at code point boundaries only, because
// or_scan compares after whole characters. UTC gives U and UT; the full word is not added as its
// own prefix.
OdiaKnownWords build_known_words()
{
    OdiaKnownWords known;
    const auto add = [&](std::string_view word) {
        if (!word.empty())
            known.words.emplace(word);
    };
    for (const OrUnitRow& row : or_unit_rows())
        add(row.written);
    for (const OrCurrencyRow& row : or_currency_rows())
        add(row.symbol);
    for (const std::string_view month : or_month_names())
        add(month);
    for (const auto& list : {std::span<const std::string_view>(scale_words), std::span<const std::string_view>(era_words),
                             or_lexical_words(), std::span<const std::string_view>(fixed_known_words)})
        for (const std::string_view word : list)
            add(word);
    for (const std::string& word : known.words)
        for (std::size_t i = 1; i < word.size(); ++i)
            if (!is_continuation_byte(word[i]))
                known.prefixes.insert(word.substr(0, i));
    return known;
}

// Covers ¼ to ¾, ⅒ to ⅕, ⅛, ⅝ and ⅞. In a span with no digit, one of these is what opens the
// fraction and measure readers.
bool is_fraction_char(char32_t c)
{
    return (c >= 0x00BC && c <= 0x00BE) || (c >= 0x2152 && c <= 0x2155) || c == 0x215B || c == 0x215D ||
           c == 0x215E;
}

// A span without an ASCII letter reaches the money reader only through one of these, so a new
// symbol in the currency table may need a case here.
bool is_currency_char(char32_t c)
{
    switch (c) {
    case U'$':
    case 0x00A2:
    case 0x00A3:
    case 0x00A5:
    case 0x058F:
    case 0x09F3:
    case 0x0E3F:
    case 0x20A6:
    case 0x20A9:
    case 0x20AA:
    case 0x20AB:
    case 0x20AC:
    case 0x20B1:
    case 0x20B4:
    case 0x20B9:
    case 0x20BA:
    case 0x20BD:
        return true;
    default:
        return false;
    }
}

// A no-break space ends a span like a tab or line break; a plain space does not, since readings
// such as an amount and its unit may hold one.
bool ends_line(char32_t c)
{
    return c == U'\t' || c == U'\n' || c == U'\r' || c == 0x00A0;
}

bool is_whitespace(char32_t c)
{
    return ends_line(c) || c == U' ';
}

// What the span holds so far.
struct SpanFlags {
    bool has_digit = false;
    bool all_digits = true;
    bool has_fraction = false;
    bool has_space = false;
    bool has_colon = false;
    bool has_hyphen = false;
    bool has_slash = false;
    bool has_comma_or_period = false;
    bool has_special = false;
    bool has_letter = false;
    bool has_currency = false;
    bool only_marks = true; // every character punctuation
    std::uint64_t value = 0;
    std::size_t digits = 0;
    bool leading_zero = false;
    std::size_t length = 0;

    void add(char32_t c)
    {
        ++length;
        const bool digit = or_is_digit(c);
        has_digit = has_digit || digit;
        // Tested before all_digits is updated, so value and digits cover only an unbroken run from
        // the start: 12a3 leaves 12 and 2.
        if (all_digits && digit) {
            const auto d = static_cast<std::uint64_t>(or_digit_of(c));
            if (digits == 0)
                leading_zero = d == 0;
            // Long digit runs reach the largest value and stay there instead of wrapping round.
            // Such spans are past thirteen digits, so their value is not used.
            value = value > (std::numeric_limits<std::uint64_t>::max() - d) / 10 ? std::numeric_limits<std::uint64_t>::max()
                                                                                 : value * 10 + d;
            ++digits;
        }
        all_digits = all_digits && digit;
        has_fraction = has_fraction || is_fraction_char(c);
        has_space = has_space || c == U' ';
        has_colon = has_colon || c == U':';
        has_hyphen = has_hyphen || c == U'-';
        has_slash = has_slash || c == U'/';
        has_comma_or_period = has_comma_or_period || c == U',' || c == U'.';
        has_special = has_special || c == U'.' || c == U'@' || c == U'^' || c == 0x00B2 || c == 0x00B3;
        has_letter = has_letter || is_ascii_letter(c);
        has_currency = has_currency || is_currency_char(c);
        only_marks = only_marks && or_is_punctuation(c);
    }
};

// Whether a word start: only punctuation stands between it and the
// whitespace (or text start) before it.
bool starts_word(std::span<const char32_t> chars, std::size_t start)
{
    std::size_t i = start;
    // The look back is bounded: after 65 marks without whitespace the answer is no, unless the
    // text starts there.
    for (std::size_t seen = 0; i > 0 && seen <= longest_span; --i, ++seen) {
        if (is_whitespace(chars[i - 1]))
            return true;
        if (!or_is_punctuation(chars[i - 1]))
            return false;
    }
    return i == 0;
}

// Turns readings into candidates at one span end. Of readings with one
// weight and code only the first is reported: the lattice keeps the first
// of equal candidates, and rendering again finds the first.
class Reporter {
public:
    Reporter(ReadingSink& sink, std::span<const char32_t> chars, std::size_t start, std::size_t end)
        : sink_(sink), chars_(chars), start_(start), end_(end)
    {
    }

    void words(std::int64_t weight, std::int32_t code, std::string_view text)
    {
        if (!quotable(text))
            return;
        // A reading holding ଶହେ gives two candidates, the ଏକ ଶହ variant first and under its own
        // code, so each of them is checked for repeats by itself.
        if (const auto variant = or_hundred_variant_code(text, code))
            if (first(weight, *variant))
                or_emit_words(sink_, end_, weight, *variant, text, true);
        if (first(weight, code))
            or_emit_words(sink_, end_, weight, code, text, false);
    }
    void all_words(std::int64_t weight, std::int32_t code, const OrReadings& readings)
    {
        for (const std::string& reading : readings)
            words(weight, code, reading);
    }
    // A candidate whose text or_materialize writes.
    void deferred(std::int64_t weight, std::int32_t code)
    {
        if (!first(weight, code))
            return;
        const auto span = chars_.subspan(start_, end_ - start_);
        sink_.emit(end_, weight, code, [span, weight, code] { return or_materialize(span, weight, code); });
    }
    void token(std::int64_t weight, std::int32_t code, std::string text)
    {
        if (!first(weight, code))
            return;
        // The writer moves the parameter out through a reference, so it must run at most once and
        // before this call ends.
        sink_.emit(end_, weight, code, [&text] { return std::move(text); });
    }

private:
    // Whether nothing of this weight and code was reported at this end;
    // notes it.
    bool first(std::int64_t weight, std::int32_t code)
    {
        const std::pair<std::int64_t, std::int32_t> key{weight, code};
        if (std::find(reported_.begin(), reported_.end(), key) != reported_.end())
            return false;
        reported_.push_back(key);
        return true;
    }

    ReadingSink& sink_;
    std::span<const char32_t> chars_;
    std::size_t start_;
    std::size_t end_;
    std::vector<std::pair<std::int64_t, std::int32_t>> reported_;
};

// Returns true when the span is a sign and a plain integer and has been dealt with in full;
// span_candidates then tries nothing else. -05, -1,000 and -2.5 give false and go on to the other
// readers.
bool signed_cardinal(std::string_view span, Reporter& report)
{
    std::int32_t sign_code = 0;
    std::size_t sign = 0;
    if (span.starts_with('-')) {
        sign = 1;
        sign_code = or_kind::cardinal - 1;
    } else if (span.starts_with("\u2212")) {
        sign = 3;
        sign_code = or_kind::cardinal - 1;
    } else if (span.starts_with('~')) {
        sign = 1;
        sign_code = or_kind::cardinal + 1;
    } else if (span.starts_with("±")) {
        sign = 2;
        sign_code = or_kind::cardinal + 1;
    } else {
        return false;
    }
    const auto digits = or_digit_values(span.substr(sign));
    if (!digits || digits->empty() || digits->size() > most_cardinal_digits ||
        (digits->size() >= 2 && (*digits)[0] == 0))
        return false;
    std::uint64_t value = 0;
    for (const int d : *digits)
        value = value * 10 + static_cast<std::uint64_t>(d);
    // or_write_number_words uses ଶହେ when the last three digits are 100, so -1100 also gets its ଏକ
    // ଶହ variant, here under 10999; ~1100 gets it under 11001.
    if (value >= 100 && value % 1000 == 100)
        report.deferred(or_weight::signed_cardinal, sign_code);
    report.deferred(or_weight::signed_cardinal, or_kind::cardinal);
    report.deferred(or_weight::verbatim, or_kind::verbatim);
    return true;
}

void date_candidates(std::string_view span, bool with_ranges, Reporter& report)
{
    for (const OrDateReading& reading : or_date_readings(span, with_ranges)) {
        if (!reading.structured) {
            report.words(or_weight::date + reading.adjustment, or_kind::date, reading.text);
            continue;
        }
        // Structured readings share one weight and code, so of several for a span only the first
        // is reported.
        report.token(or_weight::date, or_kind::date,
                     "date { year: \"" + reading.year + "\" month: \"" + reading.month + "\" day: \"" + reading.day +
                         "\" }");
    }
}

bool may_be_measure(std::string_view span)
{
    return or_ends_some_unit(last_code_point(span)) || span.find_first_of("xX") != std::string_view::npos ||
           span.find("×") != std::string_view::npos;
}

void measure_and_fraction(std::string_view span, const SpanFlags& flags, Reporter& report)
{
    if (may_be_measure(span))
        report.all_words(or_weight::reading, or_kind::measure,
                         or_measure_candidate_readings(span, flags.length <= longest_span));
    if (flags.has_fraction || flags.has_slash)
        report.all_words(or_weight::reading, or_kind::fraction, or_fraction_readings(span));
}

void number_kinds(std::string_view span, const SpanFlags& flags, Reporter& report)
{
    if (or_may_be_ordinal(span))
        report.all_words(or_weight::reading, or_kind::ordinal, or_ordinal_readings(span));
    if (or_may_be_decimal(span))
        if (const auto decimal = or_decimal_words(span))
            report.words(or_weight::reading, or_kind::decimal, *decimal);
    if (const auto telephone = or_telephone_words(span))
        report.words(or_weight::reading, or_kind::telephone, *telephone);
    if (!flags.has_colon)
        for (const OrNumberReading& reading : or_number_kind_readings(span, flags.length <= longest_span))
            report.words(or_weight::cardinal + reading.adjustment, or_kind::cardinal, reading.text);
}

// Every reading of one span, in the order the kinds are tried.
void span_candidates(std::string_view span, const SpanFlags& flags, Reporter& report)
{
    // Plain digits are settled here and skip the other readers. 007 is read digit by digit, 1100
    // has a variant and a plain cardinal, and fourteen digits with no leading zero are left as
    // written.
    if (flags.all_digits) {
        if (flags.digits >= 2 && flags.leading_zero) {
            report.deferred(or_weight::digit_by_digit, or_kind::cardinal);
        } else if (flags.digits <= most_cardinal_digits) {
            if (flags.value >= 100 && flags.value % 1000 == 100)
                report.deferred(or_weight::cardinal, or_kind::cardinal + 1);
            report.deferred(or_weight::cardinal, or_kind::cardinal);
        }
        report.deferred(or_weight::verbatim, or_kind::verbatim);
        return;
    }
    if (!flags.has_space) {
        if (signed_cardinal(span, report))
            return;
        if (or_abbreviation_word(span))
            report.deferred(or_weight::abbreviation, or_kind::abbreviation);
    }
    if (flags.has_space || flags.has_hyphen)
        if (const auto roman = or_roman_readings(span))
            report.words(or_weight::roman, or_kind::roman, *roman);
    // Ranges and dimensions are read up to the longest span: a longer span
    // is read once, at the end of its word, and each of its splits would
    // read it all again.
    const bool with_ranges = flags.length <= longest_span;
    if (flags.has_digit) {
        // A colon decides between time and date, so a span with one is not tried as a date.
        if (flags.has_colon) {
            if (or_is_time_span(span, with_ranges))
                report.deferred(or_weight::time, or_kind::time);
        } else {
            date_candidates(span, with_ranges, report);
        }
        if (flags.has_letter || flags.has_currency)
            report.all_words(or_weight::money, or_kind::money, or_money_candidate_readings(span, with_ranges));
        number_kinds(span, flags, report);
        measure_and_fraction(span, flags, report);
    } else if (flags.has_fraction) {
        measure_and_fraction(span, flags, report);
    }
    if (flags.has_space)
        return;
    if (flags.has_special || span.starts_with("http://") || span.starts_with("https://") ||
        (flags.has_letter && flags.has_digit))
        report.all_words(or_weight::electronic, or_kind::electronic, or_electronic_readings(span));
    // or_materialize puts the span between quotes unchanged, so one that cannot be quoted gets no
    // candidate.
    if (quotable(span))
        report.deferred(or_weight::verbatim, or_kind::verbatim);
}

// The span's UTF-8 text, lent to one scan at a time.
struct SpanText {
    std::string text;
    void clear() { text.clear(); }
};

// Asked at the first space when no digit or fraction came before it. XV passes as a numeral, a
// sign such as $ because it is no letter, and a listed word by its entry; another word ends the
// scan. An empty head passes before its first character is asked for.
bool first_word_passes(std::string_view head, const OdiaKnownWords& known)
{
    bool roman_letters = true;
    for (const char c : head)
        roman_letters = roman_letters && (c == 'I' || c == 'L' || c == 'V' || c == 'X');
    return roman_letters || !is_alphabetic(first_code_point(head)) || known.words.contains(head);
}

} // namespace

const OdiaKnownWords& or_known_words()
{
    return built_once<OdiaKnownWords, build_known_words>();
}

void or_scan(std::span<const char32_t> chars, std::size_t start, ReadingSink& sink,
             std::optional<std::size_t> wanted_end)
{
    const std::size_t n = chars.size();
    // A start inside a word gives nothing; only the text start or a place after a boundary
    // character is tried.
    if (start >= n || (start > 0 && !or_is_boundary_char(chars[start - 1])))
        return;
    const OdiaKnownWords& known = or_known_words();
    auto buffer = call_scratch<SpanText>();
    std::string& span = buffer->text;
    SpanFlags flags;
    MarkRun marks(default_span_matcher().members());
    std::optional<bool> word_start; // asked once a span grows long
    std::size_t next_word = 0;      // byte offset of the word after the last space
    bool pending = false;
    for (std::size_t end = start + 1; end <= n; ++end) {
        // In a rerun the scan still walks up from start, so it obeys the same stops as the first
        // run, and then ends past the wanted span.
        if (wanted_end && end > *wanted_end)
            return;
        const char32_t c = chars[end - 1];
        if (ends_line(c) || !marks.take(c))
            return;
        // The byte length without c. It cuts the space off the first word and shows below whether
        // c opens a new word.
        const std::size_t before = span.size();
        append_utf8(span, c);
        // Taken before c is added, so at a space it tells whether this is at least the second one.
        const bool had_space = flags.has_space;
        flags.add(c);
        if (flags.length > longest_span) {
            if (flags.has_space)
                return;
            if (!word_start)
                word_start = starts_word(chars, start);
            if (!*word_start)
                return;
        }
        if (c == U' ') {
            if (!flags.has_digit && !flags.has_fraction && !had_space &&
                !first_word_passes(std::string_view(span).substr(0, before), known))
                return;
            // Without a digit or a fraction before its second space a span
            // is read by nothing (a roman numeral and its word take one
            // space, an amount after its currency one), nor is any longer
            // one, but a telephone number's.
            if (had_space && !flags.has_digit && !flags.has_fraction && span.front() != '+' && span.front() != '(')
                return;
            next_word = span.size();
            pending = true;
        } else if (pending && next_word == before && or_is_digit(c) &&
                   !or_digit_word_may_follow(std::string_view(span).substr(0, before))) {
            // A digit right after a space: or_digit_word_may_follow judges the text up to and with
            // that space, and a no ends the scan.
            return;
        } else if (pending) {
            const std::string_view word = std::string_view(span).substr(next_word);
            const char32_t first = first_code_point(word);
            // After 10 and a space, U and UT pass as prefixes and UTC as a known word; a letter
            // that starts no listed word ends the scan. Once a known word is met the check is over
            // until the next space, even if more letters follow.
            if (is_ascii_letter(first) || (first >= 0x80 && is_alphabetic(first) && !or_is_digit(first))) {
                if (known.words.contains(word))
                    pending = false;
                else if (!known.prefixes.contains(word))
                    return;
            } else {
                pending = false;
            }
        }
        // A span may end only at the text end or before a boundary character, while its flags grow
        // with each character.
        if (end < n && !or_is_boundary_char(chars[end]))
            continue;
        if (wanted_end && end != *wanted_end)
            continue;
        // Past the longest span, only where the word ends.
        if (flags.length > longest_span && end < n && !is_whitespace(chars[end]))
            continue;
        // Marks alone are read by the span matcher one by one, which costs less.
        if (flags.only_marks && flags.length > 1)
            continue;
        Reporter report(sink, chars, start, end);
        span_candidates(span, flags, report);
        if (sink.done())
            return;
    }
}

void OdiaTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    ReadingSink sink = ReadingSink::collect(out);
    or_scan(chars, pos, sink, std::nullopt);
}

void OdiaTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::size_t end = candidate.end;
    // The rerun takes the same start and the candidate's own end. It finds the same reading only
    // while or_scan depends on nothing but the text, the start and the tables, so no state may
    // carry over between calls.
    render_by_rerun(candidate, [&](ReadingSink& sink) { or_scan(chars, start, sink, end); });
}

} // namespace tavro::normaliser::odia
