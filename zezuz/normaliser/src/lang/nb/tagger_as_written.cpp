// The readings of last resort: a bracketed span of phonemes or code words,
// and any span no reader read, both spoken as written, so that the lattice
// still finds a path through ordinary words, names and codes.

#include "built_once.h"
#include "lang/common/span_matcher.h"
#include "lang/nb/span.h"
#include "shared_tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <limits>

namespace tavro::normaliser::nb {
namespace {

const WordTable& phoneme_inventory()
{
    return built_once<WordTable, build_ipa_segment_table>();
}

bool is_stress_mark(char32_t c)
{
    return c == U'\u02C8' || c == U'\u02CC' || c == '\'';
}

// Words of ASCII letters, each followed by any digits.
bool code_words(std::span<const char32_t> inner)
{
    std::size_t i = 0;
    while (true) {
        const std::size_t start = i;
        while (i < inner.size() && is_ascii_letter(inner[i]))
            ++i;
        if (i == start)
            return false;
        while (i < inner.size() && inner[i] >= '0' && inner[i] <= '9')
            ++i;
        if (i == inner.size())
            return true;
        if (inner[i] != ' ')
            return false;
        ++i;
    }
}

// How a position of the inner text was reached.
enum Reached : std::uint8_t {
    at_start = 1,
    stress_at_start = 2,
    after_phoneme = 4,
    after_break = 8,        // a space or punctuation after a phoneme
    stress_after_break = 16,
};

bool phonemes(std::span<const char32_t> inner, const CharSet& punctuation)
{
    std::vector<std::uint8_t> reached(inner.size() + 1, 0);
    reached[0] = at_start;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const std::uint8_t here = reached[i];
        if (here == 0)
            continue;
        PrefixWalk walk = word_table_prefix_walk(phoneme_inventory(), inner, i);
        while (const auto match = word_table_prefix_next(walk))
            reached[i + match->consumed] |= after_phoneme;
        const char32_t c = inner[i];
        if (is_stress_mark(c)) {
            std::uint8_t carried = 0;
            carried |= (here & at_start) ? stress_at_start : 0;
            carried |= (here & after_phoneme) ? after_phoneme : 0;
            carried |= (here & after_break) ? stress_after_break : 0;
            reached[i + 1] |= carried;
        }
        if ((c == ' ' || char_set_contains(punctuation, c)) && (here & (after_phoneme | after_break)))
            reached[i + 1] |= after_break;
    }
    return (reached.back() & (after_phoneme | after_break)) != 0;
}

bool bracketed_span(const Span& span)
{
    const std::string_view text = span.text;
    if (text.size() < 3 || text.front() != '[' || text.back() != ']')
        return false;
    const CodePoints chars = to_code_points(text.substr(1, text.size() - 2));
    return code_words(chars) || phonemes(chars, span.punctuation);
}

} // namespace

bool may_read_bracketed(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos + 1 >= chars.size())
        return false;
    const char32_t first = chars[pos + 1];
    if (is_ascii_letter(first) || is_stress_mark(first))
        return true;
    PrefixWalk walk = word_table_prefix_walk(phoneme_inventory(), chars, pos + 1);
    return word_table_prefix_next(walk).has_value();
}

void as_written_readings(Span& span)
{
    // Only a span holding a space can hold a quote followed by one.
    if (span.min < unread_weight || (!span.features.no_whitespace && !quotable(span.text)))
        return;
    if (bracketed_span(span)) {
        span.push_bare(unread_weight, rank::as_written);
        return;
    }
    const SpanFeatures& f = span.features;
    if (span.min < plain_word_weight || !f.no_whitespace)
        return;
    if (f.no_punctuation || f.no_digit_or_sign)
        span.push_bare(f.no_digit_or_sign ? plain_word_weight : unread_weight, rank::as_written);
    else if (span.whole_stretch && span.min == std::numeric_limits<std::int64_t>::max())
        span.push_bare(unread_stretch_weight, rank::as_written);
}

} // namespace tavro::normaliser::nb
