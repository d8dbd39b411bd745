/*
 * Starting from one position, this grows a span character by character and, wherever the next
 * character allows an end, decides how the text so far may be read. The first character selects
 * one of three scans, which differ in when they give up. Recognized kinds that are cheap to test
 * become candidates with a weight and a rank but no text; what is left goes to fi_read_span, which
 * supplies its own text. Rendering comes later and reads the same characters again, guided by the
 * rank alone, so evaluate and render_text must agree on what each rank accepts.
 */
#include "lang/fi/tagger.h"

#include "built_once.h"
#include "lang/common/numbers.h"
#include "lang/common/span_white.h"
#include "lang/fi/abbreviations.h"
#include "lang/fi/chars.h"
#include "lang/fi/clock.h"
#include "lang/fi/fractions.h"
#include "lang/fi/measure.h"
#include "lang/fi/number_words.h"
#include "lang/fi/span_reader.h"
#include "lang/fi/tables.h"
#include "lang/fi/text_parts.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <stdexcept>
#include <unordered_set>

namespace tavro::normaliser::fi {
namespace {

using TextSet = std::unordered_set<std::string>;

// "+", "<", "=", ">", "^", "`", "|" and "~" are symbols in Unicode, not punctuation, so they are
// listed here instead of being left to the punctuation ranges.
constexpr std::u32string_view span_punctuation = U"!#%&'()*+,-./:;<=>?@^_`{|}~\"[]";
constexpr std::u32string_view operators_after_digits = U"*+-/:=^\u2013\u2014\u00D7\u00F7";

// Cuts fall on character boundaries, so a multibyte letter is never split. Prefixes of longer_than
// bytes or fewer are left out: "kg" adds "k" and "kg", but with longer_than 1 only "kg".
void add_prefixes(TextSet& set, std::string_view word, std::size_t longer_than = 0)
{
    for (std::size_t at = 0, length = 0; at < word.size(); at += length) {
        decode_at(word, at, length);
        if (at + length > longer_than)
            set.emplace(word.substr(0, at + length));
    }
}

// Holds prefixes as well as whole words because scan_digit_led asks after each character of a
// word: with whole words alone, the scan would stop at the first letter of a longer one.
TextSet build_context_prefixes()
{
    TextSet set;
    for (const FiMonth& month : fi_months())
        for (const std::string* word : {&month.stem, &month.nominative, &month.partitive})
            add_prefixes(set, *word);
    for (const auto* pairs : {&fi_era_suffixes(), &fi_time_suffixes(), &fi_quantity_suffixes()})
        for (const FiPair& pair : *pairs)
            add_prefixes(set, pair.written);
    for (const std::string& word : fi_ordinal_context_words())
        add_prefixes(set, word);
    for (std::string_view word : fi_kilogram_words)
        add_prefixes(set, word);
    for (const FiUnit& unit : fi_unit_rows())
        add_prefixes(set, unit.symbol);
    for (const FiCurrency& currency : fi_currency_rows())
        add_prefixes(set, currency.symbol);
    return set;
}

// Joins each currency symbol to each per-unit suffix. Prefixes no longer than the symbol are
// skipped, since build_context_prefixes already adds them.
TextSet build_rate_prefixes()
{
    TextSet set;
    for (const FiCurrency& currency : fi_currency_rows())
        for (const FiPair& rate : fi_per_unit_suffixes())
            add_prefixes(set, currency.symbol + rate.written, currency.symbol.size());
    return set;
}

bool is_context_prefix(const std::string& word)
{
    // Function statics, so the tables are walked once and later calls only do two hash lookups.
    static const BuiltOnce<TextSet> context(build_context_prefixes);
    static const BuiltOnce<TextSet> rates(build_rate_prefixes);
    static const TextSet& context_words = context.get();
    static const TextSet& rate_words = rates.get();
    return context_words.contains(word) || rate_words.contains(word);
}

// Tells whether pos continues a word or number: in "abc12", position 3 does, because "c" stands
// before it. Position 0 is answered first, as it has no character before it.
bool inside_word(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos == 0)
        return false;
    const char32_t before = chars[pos - 1];
    return fi_is_letter(before) || is_ascii_digit(before) || (before >= 0x80 && is_numeric(before));
}

// Here end is one past the span's last character. In "12:30" a span from 0 may end after "12",
// where ":" follows, and at the end of the text, but not after "12:", where "3" follows.
bool ends_span_here(std::span<const char32_t> chars, std::size_t end)
{
    static const CharRanges& punctuation = unicode_punctuation_ranges();
    if (end == chars.size())
        return true;
    const char32_t next = chars[end];
    return is_span_white(next) || span_punctuation.find(next) != std::u32string_view::npos ||
           in_ranges(punctuation, next);
}

bool starts_with_currency(std::string_view word)
{
    // The index narrows the rows by first character, then the whole symbol is compared. The word
    // may go on after the symbol, and must not be empty; a letter-led span has at least its first
    // letter by then.
    for (std::uint32_t row : fi_currencies_starting_with(first_code_point(word)))
        if (word.starts_with(fi_currency_rows()[row].symbol))
            return true;
    return false;
}

bool is_name_word(std::string_view word)
{
    if (fi_contains(fi_regnal_names(), word) || fi_contains(fi_chapter_words(), word))
        return true;
    // One final period is dropped for the numeral test only, so "XX." matches "XX"; the two word
    // lists above see the word as written.
    const std::string_view numeral = word.ends_with('.') ? word.substr(0, word.size() - 1) : word;
    for (const FiNumeral& n : fi_century_numerals())
        if (n.written == numeral)
            return true;
    return false;
}

// Whether the text splits at ":" into two or three parts of a clock time.
bool is_clock(std::string_view t)
{
    const std::vector<std::string_view> parts = split_all(t, ':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    const auto hour = fi_small_value(parts[0]);
    // A two-digit hour must be below 24, so "24:00" is no clock time and is tried as a ratio next.
    if (!hour || (parts[0].size() == 2 && *hour >= 24))
        return false;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        const auto minute = fi_small_value(parts[k]);
        // Minutes and seconds need exactly two digits, up to 59: "12:5" and "12:75" both fail.
        if (!minute || parts[k].size() != 2 || *minute > 59)
            return false;
    }
    return true;
}

// evaluate uses the two penalties for the weight, render_text the two wordings.
struct Ratio {
    SpelledNumber left;
    SpelledNumber right;
};

// The text must hold a ":". Without one, npos would make both sides the whole text. Only the first
// colon cuts; later ones stay in the right side, and either side failing to spell means no ratio.
std::optional<Ratio> read_ratio(std::string_view s)
{
    const std::size_t at = s.find(':');
    const auto left = fi_spell_cardinal(s.substr(0, at));
    const auto right = fi_spell_cardinal(s.substr(at + 1));
    if (!left || !right)
        return std::nullopt;
    return Ratio{*left, *right};
}

// The flags the evaluation of a span reads, kept while it grows.
struct SpanFlags {
    bool all_letters = true;
    bool colon = false;
    // A lone "-" or U+2212 also keeps this true, so evaluate checks separately that something
    // follows the sign.
    bool signed_digits = true;
    bool digits_and_colons = true;        // every character so far
    bool digits_and_colons_before = true; // every character but the last
    bool marks_only = true;               // no letter, digit or white space
    char32_t last = 0;

    void add(char32_t c, bool first)
    {
        all_letters = all_letters && fi_is_letter(c);
        marks_only = marks_only && !fi_is_letter(c) && !is_ascii_digit(c) && !is_span_white(c);
        colon = colon || c == ':';
        signed_digits = signed_digits && (is_ascii_digit(c) || (first && (c == '-' || c == 0x2212)));
        // Must be saved before the next line updates digits_and_colons, or it would include the
        // last character too.
        digits_and_colons_before = digits_and_colons;
        digits_and_colons = digits_and_colons && (is_ascii_digit(c) || c == ':');
        last = c;
    }
    // Lets a period stand only at the very end: "12:30." has the shape, "12.30:00" has not.
    bool clock_shape() const { return digits_and_colons_before && (is_ascii_digit(last) || last == ':' || last == '.'); }
};

// Serves one start position. text_ is the UTF-8 form of the characters from pos_ up to end_, and
// flags_ sums up the same characters; accept changes all three together. The candidates are
// appended to the caller's vector.
class SpanProposer {
public:
    SpanProposer(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out)
        : chars_(chars), pos_(pos), out_(out)
    {
    }

    void run()
    {
        const char32_t f = chars_[pos_];
        if (fi_is_letter(f))
            scan_letter_led();
        else if (is_ascii_digit(f))
            scan_digit_led();
        else
            scan_other();
    }

private:
    // Adds the character at end_ and evaluates the span where it may end.
    // False when the span may grow no longer.
    bool accept()
    {
        const char32_t c = chars_[end_];
        flags_.add(c, end_ == pos_);
        append_utf8(text_, c);
        spaced_ = spaced_ || is_span_white(c);
        ++end_;
        // The length counts the character just added, so the one that reaches the limit is still
        // evaluated. A span of 100 characters that takes in its first white space is already past
        // the shorter limit and stops there.
        const std::size_t length = end_ - pos_;
        return length < (spaced_ ? fi_longest_spaced_span : fi_longest_span);
    }

    void evaluate_if_ending()
    {
        if (ends_span_here(chars_, end_))
            evaluate();
    }

    // Before the first space anything but other white space is taken. After it, the first word
    // decides: a letter ends the scan unless that word was a name word and no digit has come, or
    // it was a currency word and a digit has.
    void scan_letter_led()
    {
        bool name_word = false, currency_word = false, digit = false, marked = false, first_space = true;
        while (end_ < chars_.size()) {
            const char32_t c = chars_[end_];
            if (c == ' ') {
                if (first_space) {
                    // Done before the space is added, while text_ is exactly the first word.
                    name_word = is_name_word(text_);
                    currency_word = starts_with_currency(text_);
                    digit = text_.find_first_of("0123456789") != std::string::npos;
                    first_space = false;
                } else if (marked || !digit) {
                    return;
                }
                marked = false;
            } else if (is_span_white(c)) {
                return;
            } else if (!first_space) {
                if (digit && !currency_word) {
                    if (fi_is_letter(c) || operators_after_digits.find(c) != std::u32string_view::npos)
                        return;
                } else if (is_ascii_digit(c)) {
                    digit = true;
                } else if (fi_is_letter(c) && !digit) {
                    // A later space ends a span whose latest word is marked, so a name word
                    // followed by "XII" and a space stops at that space.
                    marked = true;
                    if (!name_word)
                        return;
                }
            }
            const bool more = accept();
            if (c != ' ')
                evaluate_if_ending();
            if (!more)
                return;
        }
    }

    // Without a dash, the span may hold one word, and a word set off by white space must stay the
    // beginning of a known context or rate word. A dash lifts both limits. Letters resuming
    // without white space count as the same word: "5kg/m" has one, "5 kg x" would have two.
    void scan_digit_led()
    {
        bool dash = false, whitespace_since_run = false, in_letters = false;
        bool only_digits = true; // digits, whitespace, "," and "." so far
        std::size_t pieces = 1;  // apart by whitespace
        int words = 0;
        std::size_t last_word = 0;         // byte offset of the last word's first letter
        bool last_word_after_space = false; // it follows whitespace, and nothing but it has come since
        while (end_ < chars_.size()) {
            const char32_t c = chars_[end_];
            const bool letter = fi_is_letter(c);
            if (letter && !in_letters) {
                if (words == 0 || whitespace_since_run) {
                    if (++words >= 2 && !dash)
                        return;
                    last_word_after_space = end_ > pos_ && is_span_white(chars_[end_ - 1]);
                    // Taken before accept appends the letter, so the offset points at it.
                    last_word = text_.size();
                }
                whitespace_since_run = false;
            }
            in_letters = letter;
            dash = dash || c == '-' || c == 0x2013 || c == 0x2014;
            if (is_span_white(c)) {
                // Only the first of several white spaces counts. In "1 2 3 4 5 6 7" the space
                // after "6" would make the count 7, so the scan ends before the seventh piece.
                if (only_digits && !is_span_white(chars_[end_ - 1]) && ++pieces > fi_most_digit_pieces)
                    return;
                whitespace_since_run = true;
                last_word_after_space = false;
            }
            only_digits = only_digits && (is_ascii_digit(c) || is_span_white(c) || c == ',' || c == '.');
            const bool more = accept();
            if (!is_span_white(c)) {
                // Runs after accept so that text_ includes the new character, and before
                // evaluation so that a rejected word yields no candidate.
                if (!dash && last_word_after_space && !is_context_prefix(text_.substr(last_word)))
                    return;
                evaluate_if_ending();
            }
            if (!more)
                return;
        }
    }

    // For spans led by a sign, symbol or other mark. Only the length limit ends the growth, and
    // ends after white space are evaluated too.
    void scan_other()
    {
        while (end_ < chars_.size()) {
            const bool more = accept();
            evaluate_if_ending();
            if (!more)
                return;
        }
    }

    // The empty text tells render that the words are still to be written, and the rank tells it
    // how. end_ is an index into the whole text, not a length.
    void propose_bare(std::int64_t weight, std::int32_t rank)
    {
        out_.push_back({std::string(), static_cast<std::uint32_t>(end_), weight, rank});
    }

    void evaluate();

    std::span<const char32_t> chars_;
    std::size_t pos_;
    std::vector<SpanCandidate>& out_;
    std::size_t end_ = pos_;
    std::string text_;
    SpanFlags flags_;
    bool spaced_ = false;
};

// The tests run in order and the first that applies returns, so a span gets either one bare
// candidate or the readings of fi_read_span. Moving a test changes which kind wins.
void SpanProposer::evaluate()
{
    const std::string_view s = text_;
    const std::string_view t = s.ends_with('.') ? s.substr(0, s.size() - 1) : s;
    const char32_t f = chars_[pos_];
    if (flags_.marks_only && fi_marks_read_as_written_only(f, s.size())) {
        propose_bare(weight_from_cost(score::plain), static_cast<std::int32_t>(order::plain));
        return;
    }
    // "12:30" becomes a clock time; "3:75" fails on its minutes and is tried as a ratio; if that
    // fails too, the span stays a plain word.
    if (flags_.colon && flags_.clock_shape()) {
        if (is_clock(t)) {
            propose_bare((t == "0:00" || t == "00:00") ? fi_midnight_weight : fi_clock_weight,
                         static_cast<std::int32_t>(order::clock));
        } else if (const auto ratio = read_ratio(s)) {
            propose_bare(weight_from_cost(ratio->left.penalty + score::ratio + ratio->right.penalty),
                         static_cast<std::int32_t>(order::ratio));
        } else {
            propose_bare(fi_plain_word_weight, static_cast<std::int32_t>(order::plain));
        }
        return;
    }
    if ((is_ascii_digit(f) || f == '-' || f == 0x2212) && fi_parse_measure(s)) {
        propose_bare(fi_measure_weight, static_cast<std::int32_t>(order::measure));
        return;
    }
    if (flags_.all_letters) {
        const bool known = fi_whitelist_lookup(s).has_value();
        propose_bare(known ? fi_whitelist_weight : fi_plain_word_weight,
                     static_cast<std::int32_t>(known ? order::abbreviation : order::plain));
        return;
    }
    const std::string_view d = fi_strip_sign(s).rest;
    if (flags_.signed_digits && !d.empty()) {
        // A run refused as an integer but led by 0, such as a long code, can still keep the
        // cardinal rank, because render_text falls back to single digits.
        if (const auto parsed = fi_parse_grouped_integer(d))
            propose_bare(weight_from_cost(parsed->penalty + score::cardinal), static_cast<std::int32_t>(order::cardinal));
        else if (d.size() >= 2 && d.starts_with('0'))
            propose_bare(fi_zero_led_weight, static_cast<std::int32_t>(order::cardinal));
        else
            propose_bare(fi_plain_word_weight, static_cast<std::int32_t>(order::plain));
        return;
    }
    for (FiReading& reading : fi_read_span(s, true))
        out_.push_back({std::move(reading.text), static_cast<std::uint32_t>(end_), weight_from_cost(reading.score),
                        static_cast<std::int32_t>(reading.order)});
}

// evaluate has already accepted the same characters, so a failure here means the two disagree,
// hence a logic_error.
[[noreturn]] void refused(const char* kind)
{
    throw std::logic_error(std::string("recognized ") + kind + " was not read again");
}

std::string name_or_refuse(std::string_view words, const char* kind)
{
    auto field = fi_name_field(words);
    if (!field)
        refused(kind);
    return std::move(*field);
}

// The candidate keeps no parsed values, so each case parses again. Whatever evaluate accepts under
// a rank must be readable in its case here, or rendering throws.
std::string render_text(std::string_view s, std::int32_t rank)
{
    switch (rank) {
    case static_cast<std::int32_t>(order::plain):
        return name_or_refuse(s, "plain word");
    case static_cast<std::int32_t>(order::abbreviation): {
        const auto words = fi_whitelist_lookup(s);
        if (!words)
            refused("whitelist word");
        return name_or_refuse(*words, "whitelist word");
    }
    case static_cast<std::int32_t>(order::clock): {
        const auto words = fi_spell_time_expression(s);
        if (!words)
            refused("clock");
        return name_or_refuse(*words, "clock");
    }
    case static_cast<std::int32_t>(order::ratio): {
        const auto ratio = read_ratio(s);
        if (!ratio)
            refused("ratio");
        return name_or_refuse(ratio->left.words + " kaksoispiste " + ratio->right.words, "ratio");
    }
    case static_cast<std::int32_t>(order::measure): {
        const auto measure = fi_parse_measure(s);
        // A missing measure leaves number empty as well, so one check covers both before measure
        // is dereferenced.
        const auto number = measure ? fi_spell_cardinal(measure->digits) : std::nullopt;
        if (!number)
            refused("measure");
        const FiUnit& unit = fi_unit_rows()[measure->unit];
        const std::string sign = measure->negative ? std::string(fi_minus_words) : std::string();
        // The digits are compared as text: exactly "1" takes the singular, anything else the
        // partitive.
        return name_or_refuse(sign + number->words + " " + (measure->digits == "1" ? unit.singular : unit.partitive),
                              "measure");
    }
    // Takes the cardinal rank and any other rank without a case. A number that cannot be spelled
    // whole is spelled digit by digit.
    default: {
        const Unsigned u = fi_strip_sign(s);
        std::optional<std::string> words;
        if (const auto cardinal = fi_spell_cardinal(u.rest))
            words = cardinal->words;
        else if (!u.rest.empty())
            words = fi_spell_digits(u.rest);
        if (!words)
            refused("numeric span");
        return name_or_refuse((u.negative ? std::string(fi_minus_words) : std::string()) + *words, "numeric span");
    }
    }
}

} // namespace

void FiTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // The bounds test comes first because the last test reads chars[pos]. Nothing is proposed from
    // the middle of a word or from white space.
    if (pos >= chars.size() || inside_word(chars, pos) || is_span_white(chars[pos]))
        return;
    SpanProposer(chars, pos, out).run();
}

void FiTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // Text already supplied by fi_read_span is kept, so rendering a candidate twice does no harm.
    if (!candidate.text.empty())
        return;
    // start must be the position given to propose. An end at or before it would make the unsigned
    // length below zero or wrap it round.
    if (start >= chars.size() || candidate.end > chars.size() || candidate.end <= start)
        throw std::logic_error("a Finnish candidate lies outside its text");
    candidate.text = render_text(to_utf8(chars.subspan(start, candidate.end - start)), candidate.rank);
}

} // namespace tavro::normaliser::fi
