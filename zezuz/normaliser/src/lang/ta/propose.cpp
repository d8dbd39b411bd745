// The proposal frame of the Tamil tagger: from a start position it grows
// spans one character at a time, keeps the span's facts, stops where no
// reading can follow, and runs the span rules at every end before a
// boundary.

#include "lang/ta/ta_language.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/number_signs.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/ta/tables.h"
#include "lang/ta/tagger.h"
#include "lang/ta/text.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "lang/common/spaces.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::ta {
namespace {

// A span that holds white space ends here: no reading spans more.
constexpr std::size_t longest_spaced_span = 64;
// A word longer than this is read whole, from its start only.
constexpr std::size_t longest_inner_word = 64;

using WordIndex = std::unordered_map<char32_t, std::vector<std::u32string>>;

// Holding the words as code points lets them be compared directly with the character array, with
// no encoding at each position.
WordIndex index_code_points(const PrefixIndex& index)
{
    WordIndex out;
    for (const auto& [c, words] : index)
        for (const std::string& word : words)
            out[c].push_back(code_point_string(word));
    return out;
}

const WordIndex& start_keywords()
{
    static const BuiltOnce<WordIndex> index([] { return index_code_points(ta_prefix_index()); });
    return index.get();
}

// Consulted by grow for the word after a leading number, while start_keywords serves
// ta_may_start_span.
const WordIndex& after_number_words()
{
    static const BuiltOnce<WordIndex> index([] { return index_code_points(ta_prefix_index_with_units()); });
    return index.get();
}

// at must lie inside chars. Only the listed letters are compared, so the word in the text may run
// on past them. The size test has to come before std::equal, which would otherwise read beyond the
// end.
bool listed_word_at(const WordIndex& index, std::span<const char32_t> chars, std::size_t at)
{
    const auto it = index.find(chars[at]);
    if (it == index.end())
        return false;
    for (const std::u32string& word : it->second)
        if (at + word.size() <= chars.size() &&
            std::equal(word.begin(), word.end(), chars.begin() + static_cast<std::ptrdiff_t>(at)))
            return true;
    return false;
}

bool is_symbol_char(char32_t c)
{
    return std::u32string_view(U"#%&-./@^").find(c) != std::u32string_view::npos;
}

// The range covers the subscript digits ₀ to ₉.
bool is_address_sign(char32_t c)
{
    return c == U'.' || c == U'/' || c == U'@' || c == U'\\' || (c >= 0x2080 && c <= 0x2089);
}

// Offers the readings of a span after "~" or "±" once more at the sign,
// 2,000,000 cheaper, behind the sign's word.
class ApproximateOffer final : public Offer {
public:
    ApproximateOffer(Offer& outer, std::string_view word) : outer_(outer), word_(word) {}
    void deferred(std::size_t end, std::int64_t weight, std::int32_t cls) override
    {
        // Relies on the numeric order of the class constants: whatever lies between cardinal and
        // money is passed on, the rest is dropped.
        if (cls >= cardinal && cls <= money)
            outer_.deferred(end, weight - 2'000'000, cls);
    }
    void final(std::size_t end, std::int64_t weight, std::int32_t cls,
               const std::function<std::string()>& text) override
    {
        if (cls < cardinal || cls > money)
            return;
        // The sign's word fills the token that is already open; the joining text closes it and
        // opens a second one for the reading itself.
        outer_.final(end, weight - 2'000'000, cls,
                     [&] { return ta_name_text(word_) + " } tokens { " + text(); });
    }

private:
    // Both members are borrowed, so this object must not outlive the outer offer or the word's
    // storage. walk passes string literals for the word.
    Offer& outer_;
    std::string_view word_;
};

// Runs the rules on spans that start at pos, or only on the one ending at wanted_end if that is
// given. The facts are built up character by character, so the order of the updates and tests in
// the loop matters. Each return gives up all longer spans as well.
void grow(std::span<const char32_t> chars, std::size_t pos, Offer& offer, std::optional<std::size_t> wanted_end)
{
    const std::size_t n = chars.size();
    const char32_t c0 = chars[pos];
    SpanFacts span;
    span.first = c0;
    span.starts_with_digit = is_digit(c0);
    span.may_open_number = is_digit(c0) || c0 == U'-' || is_vulgar_fraction(c0);
    {
        // A minus is looked through to the character behind it; a minus at the very end of chars
        // has none and opens no currency.
        const char32_t lead = c0 == U'-' && pos + 1 < n ? chars[pos + 1] : c0;
        span.opens_with_currency = !(c0 == U'-' && pos + 1 >= n) && ta_currency_key_chars().first.contains(lead);
    }
    const bool word_start = pos == 0 || is_span_white(chars[pos - 1]);
    std::string text;
    for (std::size_t end = pos + 1; end <= n; ++end) {
        const char32_t c = chars[end - 1];
        append_utf8(text, c);
        span.end = end;
        span.last = c;
        const bool space = is_span_white(c);
        const bool tamil = in_tamil_block(c) && !is_digit(c);
        // These facts freeze at the first white space. white_space is raised only further down, so
        // the space that ends the word still enters this block and is kept out by the test on
        // space.
        if (span.starts_with_digit && span.white_space == 0) {
            if (is_digit(c))
                ++span.first_word_digits;
            if (!space) {
                if (!is_digit(c) && std::u32string_view(U"'-./s\u2013").find(c) == std::u32string_view::npos &&
                    !in_tamil_block(c))
                    span.first_word_numeric_like = false;
                if (!is_digit(c))
                    span.first_word_all_digits = false;
            }
        }
        if (span.starts_with_digit && span.white_space > 0 && is_digit(c))
            span.no_digit_after_space = false;
        span.white_space += space ? 1 : 0;
        span.digits += is_digit(c) ? 1 : 0;
        span.vulgar_fraction = span.vulgar_fraction || is_vulgar_fraction(c);
        span.address_sign = span.address_sign || is_address_sign(c);
        span.symbol = span.symbol || is_symbol_char(c);
        span.letter = span.letter || is_ascii_letter(c) || tamil;
        span.roman_capital = span.roman_capital || std::u32string_view(U"IVXLCDM").find(c) != std::u32string_view::npos;
        span.tamil_block = span.tamil_block || in_tamil_block(c);
        span.word_sign = span.word_sign || c == U'#' || c == U'%' || c == U'&' || c == U'@';
        span.slash = span.slash || c == U'/' || c == U'\\';
        span.subscript = span.subscript || (c >= 0x2080 && c <= 0x2089);
        span.plain_latin = span.plain_latin && (is_ascii_letter(c) || is_digit(c) || c == U' ' || c == U'.' || c == U':');
        span.no_tamil_letter = span.no_tamil_letter && !tamil;

        const std::size_t length = end - pos;
        // White space never leaves a growing span, so once this limit is passed every longer span
        // would fail it too.
        if (span.white_space > 0 && length > longest_spaced_span)
            return;
        if (span.starts_with_digit && span.white_space > 0) {
            // Applies at the first Tamil letter after the single space. With fewer than four
            // digits in the first word, the span goes on only if a listed word starts there; the
            // lookup reads ahead in chars, past the current end. A digit among the abbreviation
            // keys switches this stop off.
            if (span.first_word_digits < 4 && span.white_space == 1 && tamil && is_span_white(chars[end - 2]) &&
                !ta_abbreviations_have_digit_key() && !listed_word_at(after_number_words(), chars, end - 1))
                return;
            // Beyond five white spaces, only an all-digit first word with no digit after it may go
            // on.
            if (span.white_space > 5 && !(span.first_word_all_digits && span.no_digit_after_space))
                return;
            // The first two facts no longer change after the space, and the other two can only
            // turn false, so no longer span could pass again.
            if (!(span.first_word_numeric_like || span.first_word_all_digits || span.plain_latin ||
                  span.no_tamil_letter))
                return;
        }
        // Only the rules are skipped here; the facts already include this character.
        if (end < n && !ta_is_boundary(chars[end]))
            continue;
        // Starts inside a long word give up after 64 characters. Without that limit, a long word
        // full of signs would be walked to its end from each of them, and the cost would grow with
        // the square of its length.
        if (span.white_space == 0 && length > longest_inner_word) {
            // A long word is read whole, from its start, at its end only.
            if (!word_start)
                return;
            if (end < n && !is_span_white(chars[end]))
                continue;
        }
        // Earlier ends are passed over after their characters have been counted, so the rules see
        // the same facts as in a run without wanted_end.
        if (wanted_end && end != *wanted_end) {
            if (end > *wanted_end)
                return;
            continue;
        }
        span.text = text;
        ta_named_span_rules(span, offer);
        // A sign such as "½" is not counted in digits, so it needs its own test to reach the
        // number rules.
        if (span.digits == 0 && !span.vulgar_fraction) {
            ta_identifier_rules(span, false, offer);
        } else {
            ta_number_rules(span, offer);
            ta_fraction_rule(span, offer);
            ta_measure_money_rules(span, offer);
            ta_date_time_ordinal_rules(span, offer);
            ta_identifier_rules(span, true, offer);
        }
    }
}

// The approximation sign applies once: a sign after a sign is read as
// written, so a run of signs costs linear time.
void walk(std::span<const char32_t> chars, std::size_t pos, Offer& offer, std::optional<std::size_t> wanted_end,
          bool after_sign = false)
{
    const std::size_t n = chars.size();
    if (pos >= n)
        return;
    // A span opens only at the start of the text or right after a boundary, so no reading begins
    // between two letters of a word.
    if (pos > 0 && !ta_is_boundary(chars[pos - 1]))
        return;
    if (!ta_may_start_span(chars, pos))
        return;
    const char32_t c0 = chars[pos];
    // The text behind the sign gets its readings through the wrapper, and grow below still offers
    // the sign as written. Ends are positions in chars, not lengths, so wanted_end passes on
    // unchanged.
    if (!after_sign && (c0 == U'~' || c0 == U'±')) {
        std::size_t s = pos + 1;
        if (s < n && chars[s] == U' ')
            ++s;
        if (s < n) {
            ApproximateOffer approximate(offer, c0 == U'~' ? "தோராயமாக" : "பிளஸ்\u00A0அல்லது\u00A0மைனஸ்");
            walk(chars, s, approximate, wanted_end, true);
        }
    }
    grow(chars, pos, offer, wanted_end);
}

} // namespace

// Letters and digits are never a boundary, even if the white space or punctuation test accepts
// them.
bool ta_is_boundary(char32_t c)
{
    const bool alphanumeric = c < 0x80 ? is_ascii_letter(c) || (c >= U'0' && c <= U'9') : is_alphabetic(c) || is_numeric(c);
    return (is_span_white(c) || c == U'±' || ta_is_punctuation(c)) && !alphanumeric;
}

bool ta_may_start_span(std::span<const char32_t> chars, std::size_t pos)
{
    const char32_t c = chars[pos];
    if (is_digit(c) || !in_tamil_block(c))
        return true;
    // A Tamil word may open a span if a digit or one of these signs stands anywhere before the
    // next white space, as in "அ-5". The full stop is not among them, so a plain word does not
    // qualify just by ending a sentence.
    for (std::size_t i = pos; i < chars.size() && !is_span_white(chars[i]); ++i)
        if (is_digit(chars[i]) || std::u32string_view(U"#%&-/@^").find(chars[i]) != std::u32string_view::npos)
            return true;
    return listed_word_at(start_keywords(), chars, pos);
}

void ta_propose_at(std::span<const char32_t> chars, std::size_t pos, Offer& offer,
                   std::optional<std::size_t> wanted_end)
{
    walk(chars, pos, offer, wanted_end);
}

std::string ta_name_text(std::string_view words) { return "name: \"" + no_break_spaces(words) + '"'; }

} // namespace tavro::normaliser::ta
