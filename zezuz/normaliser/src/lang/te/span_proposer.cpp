// The span proposer: from one start it walks every end, keeps one gate per
// group of class readers (set from the start, narrowed code point by code
// point), calls the readers whose gates are open at each word end, and
// stops once no reader can read any longer span. Plain-word names follow.

#include "lang/te/span_proposer.h"

#include "lang/common/code_points.h"
#include "lang/common/number_signs.h"
#include "lang/common/span_white.h"
#include "lang/te/date.h"
#include "lang/te/measure.h"
#include "lang/te/money.h"
#include "lang/te/numeric.h"
#include "lang/te/roman.h"
#include "lang/te/serial.h"
#include "lang/te/telephone.h"
#include "lang/te/telugu.h"
#include "lang/te/whitelist.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::te {
namespace {

// Collects in one list the candidate spans that start at a given position. propose_spans encodes
// the text from there as UTF-8 and hands it to Walk, which grows the span by one code point at a
// time. Gates opened from the start close as the span grows and do not reopen, and at word ends
// the readers behind open gates add their candidates. word_names and a whole-token entry then add
// plain names at high weights, so each start outside whitespace yields something. Word bounds and
// the text buffer live in scratch storage shared between calls.
constexpr std::int64_t plain_word_weight = 100000000;
constexpr std::int64_t whole_token_weight = 200000000;
// Taken off once for each all-Telugu word in a name: two such words give 100000000 - 200 =
// 99999800.
constexpr std::int64_t telugu_word_discount = 100;

// The text of every span from one start, kept per thread so that its
// storage serves every start.
struct SpanText {
    std::string bytes;
    void clear() { bytes.clear(); }
};

bool is_telugu_block(char32_t c)
{
    return c >= 0x0C00 && c <= 0x0C7F;
}

// The month form listed under the first code point of text that text begins
// with, or that text is a beginning of.
bool month_form_fits(std::string_view text, bool prefix_of_form)
{
    const std::vector<const TePair*>* forms = te_index_bucket(te_month_name_index(), first_code_point(text));
    if (forms == nullptr)
        return false;
    // A growing span needs the second test: "ఆ" alone is a beginning of "ఆగస్టు" and must not shut
    // the gate yet. Once the form is complete, the first test lets what follows pass.
    for (const TePair* form : *forms)
        if (text.starts_with(form->written) || (prefix_of_form && std::string_view(form->written).starts_with(text)))
            return true;
    return false;
}

// What may follow the leading digits of a date ("15 ఆగస్టు", "1990s",
// "500 క్రీ.పూ.").
bool date_tail_fits(std::string_view tail)
{
    if (tail.empty() || tail.starts_with('\'') || tail.starts_with('-') || tail.starts_with('.') ||
        tail.starts_with('/') || tail.starts_with("\u2013") || tail.starts_with('s'))
        return true;
    if (month_form_fits(tail, true))
        return true;
    static constexpr std::array<std::string_view, 13> words{
        "క్రీ.శ.", "క్రీ.శ", "క్రీశ", "క్రీ.పూ.", "క్రీ.పూ", "క్రీపూ", "CE", "BCE", "BC", "AD", "ల", "లలో", "ల దశాబ్దం",
    };
    // Tested both ways, so that "B" keeps the gate open on the way to "BCE", and "BCE" keeps it
    // open for what comes after.
    return std::ranges::any_of(words, [&](std::string_view word) { return tail.starts_with(word) || word.starts_with(tail); });
}

// The longest quantity word or "వ" that begins text, in bytes (0: none).
std::size_t longest_scale_word_at(std::string_view text)
{
    std::size_t longest = text.starts_with(te_ordinal_suffix) ? te_ordinal_suffix.size() : 0;
    for (const std::string_view word : te_scale_words())
        if (text.starts_with(word))
            longest = std::max(longest, word.size());
    return longest;
}

bool prefix_of_scale_word(std::string_view tail)
{
    if (std::string_view(te_ordinal_suffix).starts_with(tail))
        return true;
    return std::ranges::any_of(te_scale_words(), [&](std::string_view word) { return word.starts_with(tail); });
}

// The state of dotted capitals ("U.S.A.", "U. S. A"): the whitelist reads
// them whatever their length.
class Initials {
public:
    // "U.S.A." goes from capital to stop, after_stop, stop and so on; "US" dies at the S, because
    // a full stop has to follow the U. dead has no way out, so one wrong character settles it.
    void step(char32_t c)
    {
        switch (state_) {
        case State::capital:
        case State::capital_after_space:
            state_ = c >= U'A' && c <= U'Z' ? State::stop : State::dead;
            break;
        case State::stop:
            state_ = c == U'.' ? State::after_stop : State::dead;
            break;
        case State::after_stop:
            state_ = c == U' ' ? State::capital_after_space : c >= U'A' && c <= U'Z' ? State::stop : State::dead;
            break;
        case State::dead:
            break;
        }
    }
    bool alive() const { return state_ != State::dead; }

private:
    enum class State : std::uint8_t { capital, stop, after_stop, capital_after_space, dead };
    State state_ = State::capital;
};

// One walk serves one start and runs once, since nothing resets its state. It holds references and
// views, so the text, the punctuation set and the output list must outlive it. The default values
// of the members are set before the constructor body, so what open_gates stores there stays.
class Walk {
public:
    Walk(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t pos, std::string_view rest,
         std::vector<SpanCandidate>& out)
        : punctuation_(punctuation), chars_(chars), pos_(pos), rest_(rest), out_(out), c0_(chars[pos])
    {
        open_gates();
    }

    void run()
    {
        const bool word_start = pos_ == 0 || is_span_white(chars_[pos_ - 1]);
        std::size_t bytes = 0;
        bool whitespace = false;
        for (std::size_t e = pos_ + 1; e <= pos_ + rest_length_; ++e) {
            const char32_t c = chars_[e - 1];
            const std::size_t offset = bytes;
            bytes += utf8_length(c);
            whitespace = whitespace || is_span_white(c);
            step(c, offset, bytes, e);
            const std::size_t length = e - pos_;
            // Past the limit the walk goes on only for a word read from its own start with no
            // whitespace in it.
            if (length > longest_read_span && (whitespace || !word_start))
                return;
            // whitelist_prefix_ is not a gate, so it is checked apart: a listed form may still end
            // further on after the gates have shut.
            if (all_closed() && bytes > whitelist_prefix_)
                return;
            if (!at_boundary(e))
                continue;
            // Above the limit, punctuation inside the word no longer counts as an end; it must be
            // whitespace or the end of the text.
            if (length > longest_read_span && !(e == chars_.size() || is_span_white(chars_[e])))
                continue;
            call_readers(rest_.substr(0, bytes), static_cast<std::uint32_t>(e), c);
        }
    }

private:
    // In "12km" the position after 12 is no end, because a letter follows. The size test comes
    // first so that chars_[e] is not read past the end.
    bool at_boundary(std::size_t e) const
    {
        if (e == chars_.size() || is_span_white(chars_[e]))
            return true;
        return char_set_contains(punctuation_, chars_[e]) && !te_is_letter_or_digit(chars_[e]);
    }

    void open_gates()
    {
        rest_length_ = 0;
        for (std::size_t i = 0; i < rest_.size(); ++i)
            rest_length_ += !is_continuation_byte(rest_[i]);
        const bool digit = te_is_digit(c0_);
        const bool sign = c0_ == U'~' || c0_ == U'±';
        numeric_ = digit || is_vulgar_fraction(c0_) || c0_ == U'-' || sign || c0_ == 0x2212;
        date_ = digit || c0_ == U'\'' || month_form_fits(rest_, false);
        date_digit_led_ = digit;
        time_ = digit;
        // The first character is not enough: the scan of the rest must succeed as well, or every
        // number would open this gate.
        money_ = (digit || te_index_bucket(te_currency_by_first_char(), c0_) != nullptr) && te_currency_word_scan(rest_);
        const bool keyword = keyword_at_start();
        phone_shape_ = digit || c0_ == U'+' || c0_ == U'(';
        phone_keyword_ = digit || keyword;
        // A span that starts with digits leaves the keyword question open until the first
        // character after them; for other starts keyword_at_start has just answered it.
        phone_keyword_decided_ = !digit;
        if (digit || c0_ == U'-' || sign || c0_ == 0x2212 || (c0_ >= 0xBC && c0_ <= 0xBE)) {
            const UnitScan scan = te_measure_unit_scan(rest_);
            measure_ = scan.found;
            unit_end_ = scan.end;
        }
        whitelist_prefix_ = te_longest_whitelist_prefix(rest_);
        whitelist_forced_ = (c0_ >= U'A' && c0_ <= U'Z') || contains(U"§©®¶™&", c0_);
        composite_ = c0_ == U'§' || c0_ == U'©' || digit;
        approximate_numeric_ = sign;
        if (sign) {
            // The scan runs on the text after the sign, so its end has to be moved on by the bytes
            // skipped: "~" is one byte, "±" two, and a space one more. For "~ 5 km" the prefix is
            // 2, and a scan end of 4 becomes 6.
            std::size_t prefix = c0_ == U'~' ? 1 : 2;
            if (rest_.size() > prefix && rest_[prefix] == ' ')
                ++prefix;
            const UnitScan scan = te_measure_unit_scan(rest_.substr(prefix));
            approximate_measure_ = scan.found;
            approximate_unit_end_ = scan.end + prefix;
            approximate_money_ = te_currency_word_scan(rest_.substr(prefix));
        }
        electronic_ = true;
        serial_ = true;
        roman_ = rest_.find_first_of("CDILMVX") != std::string_view::npos ||
                 std::ranges::any_of(te_roman_context_words, [&](std::string_view word) { return rest_.starts_with(word); });
    }

    bool keyword_at_start() const
    {
        for (const std::string_view keyword : te_phone_keywords_for(rest_))
            if (rest_.size() > keyword.size() && rest_.starts_with(keyword) && rest_[keyword.size()] == ' ')
                return true;
        return false;
    }

    // Has to list each gate that call_readers depends on; one left out here would let run stop
    // while its reader could still read a longer span.
    bool all_closed() const
    {
        return !numeric_ && !date_ && !time_ && !serial_ && !(phone_shape_ || phone_keyword_) && !money_ &&
               !measure_ && !electronic_ && !roman_ && !composite_ && !approximate_measure_ && !approximate_money_ &&
               !approximate_numeric_ && !whitelist_forced_;
    }

    // Feeds one code point to the gates. A gate is tested before it is updated, so a shut one
    // stays shut, and the has_ flags only go from false to true. That is what lets run stop for
    // good once all are closed.
    void step(char32_t c, std::size_t offset, std::size_t bytes, std::size_t e)
    {
        const bool first = e == pos_ + 1;
        const bool digit = te_is_digit(c);
        has_digit_ = has_digit_ || digit || is_vulgar_fraction(c);
        has_non_digit_ = has_non_digit_ || !digit;
        has_colon_ = has_colon_ || c == U':';
        step_numeric(c, offset, bytes, first);
        if (date_)
            step_date(c, bytes);
        if (time_)
            time_ = is_ascii_letter(c) || digit || contains(U" -.:\u2013", c);
        if (money_)
            money_ = te_money_char_test(c);
        if (measure_)
            measure_ = te_measure_char_test(c) && bytes <= unit_end_;
        step_telephone(c, bytes);
        if (composite_)
            composite_ = digit || contains(U" -:§©\u2013\u2014", c);
        if (approximate_numeric_ && !first)
            step_approximate_numeric(c, bytes);
        if (approximate_measure_)
            approximate_measure_ = te_measure_char_test(c) && bytes <= approximate_unit_end_;
        if (approximate_money_)
            approximate_money_ = te_money_char_test(c);
        step_electronic(c);
        step_serial(c);
        if (roman_)
            roman_ = contains(U"CDILMVX -", c) || is_telugu_block(c);
        initials_.step(c);
        // Past the longest abbreviation only dotted capitals are left to the
        // whitelist.
        if (whitelist_forced_ && bytes > te_longest_whitelist_key() && !initials_.alive())
            whitelist_forced_ = false;
    }

    // In "12వ" the digits pass, then "వ" at byte 2 is three bytes long, so numeric_end_ becomes 5
    // and a span past byte 5 shuts the gate. A character that begins no quantity word shuts it at
    // once. The word is looked up once, where the number stops.
    void step_numeric(char32_t c, std::size_t offset, std::size_t bytes, bool first)
    {
        if (!numeric_)
            return;
        if (in_number_) {
            if (te_is_digit(c) || is_vulgar_fraction(c) || contains(U" ,./", c) || (first && c == U'-'))
                return;
            in_number_ = false;
            const std::size_t word = longest_scale_word_at(rest_.substr(offset));
            if (word == 0) {
                numeric_ = false;
                return;
            }
            numeric_end_ = offset + word;
        }
        numeric_ = bytes <= numeric_end_;
    }

    void step_date(char32_t c, std::size_t bytes)
    {
        if (!(te_is_digit(c) || contains(U" ',-./\u2013", c) || is_ascii_letter(c) || is_telugu_block(c))) {
            date_ = false;
            return;
        }
        if (!date_digit_led_)
            return;
        if (leading_digits_ && te_is_digit(c)) {
            date_tail_start_ = bytes;
            return;
        }
        if (leading_digits_) {
            leading_digits_ = false;
            // A space right after the digits is left out of the tail: in "15 ఆగస్టు" the tail
            // starts at byte 3, is empty at the space, which fits, and is then matched as the
            // month form grows.
            if (c == U' ')
                date_tail_start_ = bytes;
        }
        date_ = date_tail_fits(rest_.substr(date_tail_start_, bytes - date_tail_start_));
    }

    void step_telephone(char32_t c, std::size_t bytes)
    {
        if (phone_shape_)
            phone_shape_ = te_is_digit(c) || contains(U" ()+-.", c);
        // phone_keyword_ is settled at the first character after the digits. If it stays open,
        // nothing in step shuts it later, so the walk goes on to its length limit or the end of
        // rest_.
        if (!phone_keyword_ || phone_keyword_decided_)
            return;
        if (te_is_digit(c))
            return;
        phone_keyword_decided_ = true;
        phone_keyword_ = c == U' ' && keyword_follows(rest_.substr(bytes));
    }

    // The words after the span's digits: a keyword among the first six
    // before any word that is not plain.
    static bool keyword_follows(std::string_view text)
    {
        for (int words = 0; words < 6; ++words) {
            const std::size_t space = text.find(' ');
            const std::string_view word = text.substr(0, space);
            for (const std::string_view keyword : te_phone_keywords_for(word))
                if (word.starts_with(keyword))
                    return true;
            if (!te_is_plain_word(word) || space == std::string_view::npos)
                return false;
            text.remove_prefix(space + 1);
        }
        return false;
    }

    void step_approximate_numeric(char32_t c, std::size_t bytes)
    {
        // The phases are an optional space, an optional hyphen, the number and then a quantity
        // word. A character that a phase does not take falls through to the next: in "~-5" the
        // hyphen passes from phase 0 to 1, and the 5 is taken in phase 2.
        switch (approximate_phase_) {
        case 0:
            approximate_phase_ = 1;
            if (c == U' ')
                return;
            [[fallthrough]];
        case 1:
            approximate_phase_ = 2;
            if (c == U'-')
                return;
            [[fallthrough]];
        case 2:
            if (te_is_digit(c) || is_vulgar_fraction(c) || contains(U" ,./", c))
                return;
            approximate_phase_ = 3;
            approximate_tail_ = bytes - utf8_length(c);
            [[fallthrough]];
        default:
            approximate_numeric_ = prefix_of_scale_word(rest_.substr(approximate_tail_, bytes - approximate_tail_));
        }
    }

    void step_electronic(char32_t c)
    {
        if (!electronic_)
            return;
        const bool allowed = is_ascii_letter(c) || te_is_digit(c) || (c >= 0x2080 && c <= 0x2089) ||
                             contains(U".-_/$\\()+\u2013#?&=%:@ ", c);
        // Only paths that start with a backslash or a drive hold spaces.
        const bool path_led = rest_.starts_with('\\') ||
                              (rest_.size() > 2 && is_ascii_letter(c0_) && rest_[1] == ':' && rest_[2] == '\\');
        electronic_ = allowed && (c != U' ' || path_led);
        // Subscript digits count both as separators and as anchors, so "H₂O" reaches the reader
        // without a dot or slash.
        electronic_separator_ = electronic_separator_ || contains(U"./@\\", c) || (c >= 0x2080 && c <= 0x2089);
        // Every address holds a letter, a digit, "@", "/" or a backslash.
        electronic_anchor_ = electronic_anchor_ || is_ascii_letter(c) || te_is_digit(c) ||
                             (c >= 0x2080 && c <= 0x2089) || contains(U"@/\\", c);
    }

    void step_serial(char32_t c)
    {
        if (!serial_)
            return;
        if (is_span_white(c)) {
            serial_ = false;
            return;
        }
        const bool letter = is_ascii_letter(c) || te_is_telugu_letter(c);
        const bool digit = te_is_digit(c);
        // These are the marks the serial reader's three paths depend on: a full stop for a
        // version, a caret for a power, and a hyphen, slash or change between letters and digits
        // for a cut. A plain word has none of them and is not sent.
        if (contains(U"-./^", c) || (letter && previous_digit_) || (digit && previous_letter_))
            serial_mixed_ = true;
        // Every code holds a digit, a letter or one of "#%&@".
        serial_speakable_ = serial_speakable_ || letter || digit || contains(U"#%&@", c);
        previous_letter_ = letter;
        previous_digit_ = digit;
    }

    void call(ClassTagger tagger, std::string_view span, std::uint32_t end)
    {
        ReadingSink sink = ReadingSink::collect(out_);
        tagger(span, end, sink);
    }

    // Several readers may be called for one span, and their candidates stand side by side. c is
    // the span's last character; some conditions use it to pass over ends that such a reading does
    // not have.
    void call_readers(std::string_view span, std::uint32_t end, char32_t c)
    {
        if ((c0_ == U'~' || c0_ == U'±') && (approximate_measure_ || approximate_money_ || approximate_numeric_))
            call(te_approximate_tagger, span, end);
        if (whitelist_forced_ || (span.size() <= whitelist_prefix_ && te_is_whitelist_key(span)))
            call(te_whitelist_tagger, span, end);
        if (composite_)
            call(te_composite_tagger, span, end);
        // The last character must be a digit, a fraction, "వ" (U+0C35) or the last one of a
        // quantity word, so "12," is not sent.
        if (has_digit_ && numeric_ &&
            (te_is_digit(c) || is_vulgar_fraction(c) || c == 0x0C35 || te_scale_word_endings().contains(c)))
            call(te_numeric_tagger, span, end);
        // Bare digits such as "1990" are not sent to the date reader, and a colon rules it out.
        if (has_digit_ && date_ && has_non_digit_ && !has_colon_)
            call(te_date_tagger, span, end);
        // Without a colon, the span has to end in an ASCII letter or a full stop, as in "5 p.m."
        if (has_digit_ && time_ && (has_colon_ || is_ascii_letter(c) || c == U'.'))
            call(te_time_tagger, span, end);
        if (has_digit_ && money_)
            call(te_money_tagger, span, end);
        if (has_digit_ && (phone_shape_ || phone_keyword_) && (te_is_digit(c) || te_is_phone_keyword_ending(c)))
            call(te_telephone_tagger, span, end);
        if (measure_)
            call(te_measure_tagger, span, end);
        if (electronic_ && electronic_separator_ && electronic_anchor_)
            call(te_electronic_tagger, span, end);
        if (serial_ && serial_mixed_ && serial_speakable_)
            call(te_serial_tagger, span, end);
        if (roman_)
            call(te_roman_tagger, span, end);
    }

    const CharSet& punctuation_;
    std::span<const char32_t> chars_;
    std::size_t pos_;
    std::string_view rest_;
    std::size_t rest_length_ = 0;
    std::vector<SpanCandidate>& out_;
    char32_t c0_;

    bool has_digit_ = false;
    bool has_non_digit_ = false;
    bool has_colon_ = false;

    bool numeric_ = false;
    bool in_number_ = true;
    std::size_t numeric_end_ = 0;
    bool date_ = false;
    bool date_digit_led_ = false;
    bool leading_digits_ = true;
    std::size_t date_tail_start_ = 0;
    bool time_ = false;
    bool money_ = false;
    bool phone_shape_ = false;
    bool phone_keyword_ = false;
    bool phone_keyword_decided_ = false;
    bool measure_ = false;
    std::size_t unit_end_ = 0;
    std::size_t whitelist_prefix_ = 0;
    bool whitelist_forced_ = false;
    Initials initials_;
    bool composite_ = false;
    bool approximate_numeric_ = false;
    int approximate_phase_ = 0;
    std::size_t approximate_tail_ = 0;
    bool approximate_measure_ = false;
    std::size_t approximate_unit_end_ = 0;
    bool approximate_money_ = false;
    bool electronic_ = false;
    bool electronic_separator_ = false;
    bool electronic_anchor_ = false;
    bool serial_ = false;
    bool serial_mixed_ = false;
    bool serial_speakable_ = false;
    bool previous_letter_ = false;
    bool previous_digit_ = false;
    bool roman_ = false;
};

// word_names stops at one of these unless the punctuation set holds it, so no name reaches past
// the sign and the whole-token entry is what still covers it.
bool is_unnamed_sign(char32_t c)
{
    return contains(U"$¢£¥§©®±¼½¾\u058F\u09F3\u0E3F‰₦₨₩₪₫€₱₴₵₸₹₺₼₽₾™", c) || (c >= 0x2150 && c <= 0x215E);
}

// Names that end at punctuation, slightly cheaper for Telugu words.
void word_names(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t pos,
                std::vector<SpanCandidate>& out)
{
    std::int64_t words = 0;
    bool in_word = false;
    bool all_telugu = true;
    bool seen_word = false;
    const std::size_t last = std::min(chars.size(), pos + longest_read_span);
    for (std::size_t e = pos + 1; e <= last; ++e) {
        const char32_t c = chars[e - 1];
        if (is_span_white(c))
            return;
        if (char_set_contains(punctuation, c)) {
            if (in_word && all_telugu)
                ++words;
            in_word = false;
            all_telugu = true;
            if (!seen_word)
                continue;
        } else {
            if (is_unnamed_sign(c))
                return;
            in_word = true;
            seen_word = true;
            // The joiner characters U+200C and U+200D occur inside Telugu words and so do not
            // spoil the discount; Telugu digits do.
            all_telugu = all_telugu && ((is_telugu_block(c) && !te_is_digit(c)) || c == 0x200C || c == 0x200D);
        }
        if (e == chars.size() || is_span_white(chars[e]) ||
            (char_set_contains(punctuation, chars[e]) && !te_is_letter_or_digit(chars[e]))) {
            // The word still open is added here. With a hyphen in the punctuation set, "అది-ఇది"
            // gives 99999900 at the end of the first word and 99999800 at the end of the second.
            const std::int64_t count = words + (in_word && all_telugu ? 1 : 0);
            out.push_back({{}, static_cast<std::uint32_t>(e), plain_word_weight - telugu_word_discount * count,
                           class_plain_word});
        }
    }
}

// The word (run without whitespace) around a position: every start in it
// asks for it, so it is found once per word of a text.
struct WordBounds {
    const char32_t* text = nullptr;
    std::size_t start = 0;
    std::size_t end = 0;
    void clear() { *this = WordBounds{}; }
};

// On whitespace the end is the position itself and the start goes back over the word before it;
// propose_spans therefore tests for whitespace before it adds the whole token.
std::pair<std::size_t, std::size_t> word_around(std::span<const char32_t> chars, std::size_t pos)
{
    auto bounds = text_scratch<WordBounds>(pos);
    // Fresh bounds have an end of 0, so they lead to a scan. After that, a position between start
    // and end of the same text is answered without one.
    if (bounds->text != chars.data() || pos < bounds->start || pos >= bounds->end) {
        std::size_t start = pos;
        while (start > 0 && !is_span_white(chars[start - 1]))
            --start;
        std::size_t end = pos;
        while (end < chars.size() && !is_span_white(chars[end]))
            ++end;
        *bounds = {chars.data(), start, end};
    }
    return {bounds->start, bounds->end};
}

} // namespace

void propose_spans(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t pos,
                   std::vector<SpanCandidate>& out)
{
    const auto [word_start, word_end] = word_around(chars, pos);
    // Spans with whitespace end at the longest read span; a longer word is
    // read whole, from its start only.
    const bool long_word = word_end - word_start > longest_read_span;
    // From inside a long word the readers are skipped; the plain names and the whole token below
    // are still added.
    if (!long_word || pos == word_start) {
        auto text = call_scratch<SpanText>();
        // Taking the larger end gives a long word its full text even when it runs past the limit.
        const std::size_t end = std::max(std::min(chars.size(), pos + longest_read_span), word_end);
        for (std::size_t i = pos; i < end; ++i)
            append_utf8(text->bytes, chars[i]);
        Walk walk(punctuation, chars, pos, text->bytes, out);
        walk.run();
    }
    word_names(punctuation, chars, pos, out);
    // The whole token up to the next whitespace.
    if (!is_span_white(chars[pos]))
        out.push_back({{}, static_cast<std::uint32_t>(word_end), whole_token_weight, class_plain_word});
}

} // namespace tavro::normaliser::te
