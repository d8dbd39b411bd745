/*
 * Proposes "name" fields for plain words and for bracketed pronunciations such as "[HH AH0 L
 * OW1]", which may run over several words. pt_is_markup decides whether the text inside the
 * brackets is a pronunciation, either as letter codes or as phonemes with stress marks and
 * separators. propose first finds how many words a bracket reaches over, then takes each candidate
 * end as markup, as a word or as neither.
 */
#include "built_once.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/pt/taggers/taggers.h"
#include "shared_tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pt {
namespace {

constexpr std::size_t most_markup_words = 64;
// Added to the weight of words that hold no digit or money sign; words that do keep weight_
// unchanged.
constexpr std::int64_t plain_word_adjustment = -100;
constexpr std::u32string_view money_signs = U"#$%£¥₩€";

const WordTable& phoneme_inventory()
{
    return built_once<WordTable, build_ipa_segment_table>();
}

bool is_stress(char32_t c)
{
    return c == '\'' || c == 0x02C8 || c == 0x02CC;
}

// "HH AH0 L OW1": pieces of letters followed by digits.
bool letter_codes(Chars t)
{
    // Digits are optional, so a single ASCII word such as "abc" passes too. A double or trailing
    // space leaves a piece with no letters and fails.
    std::size_t i = 0;
    while (i <= t.size()) {
        std::size_t letters = 0;
        while (i < t.size() && is_ascii_letter(t[i])) {
            ++i;
            ++letters;
        }
        while (i < t.size() && is_ascii_digit(t[i]))
            ++i;
        if (letters == 0)
            return false;
        if (i == t.size())
            return true;
        if (t[i] != ' ')
            return false;
        ++i;
    }
    return false;
}

} // namespace

bool pt_is_markup(Chars t, const SpanMatcher& matcher)
{
    if (t.empty())
        return false;
    if (letter_codes(t))
        return true;
    // marks[i] holds the set of states reachable after the first i characters. They are bits
    // because one prefix can be read in several ways, and 0 means no reading gets there.
    enum Mark : std::uint8_t { start = 1, after_stress = 2, after_phoneme = 4, after_separator = 8 };
    std::vector<std::uint8_t> marks(t.size() + 1, 0);
    marks[0] = start;
    const WordTable& inventory = phoneme_inventory();
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::uint8_t m = marks[i];
        if (m == 0)
            continue;
        const char32_t ch = t[i];
        if ((m & (after_phoneme | after_separator)) && (ch == ' ' || char_set_contains(matcher.members(), ch)))
            marks[i + 1] |= after_separator;
        if ((m & (start | after_separator)) && is_stress(ch))
            marks[i + 1] |= after_stress;
        // A stress mark behind a phoneme keeps the state, so it may end the text; one before a
        // phoneme must still be followed by one.
        if ((m & after_phoneme) && is_stress(ch))
            marks[i + 1] |= after_phoneme;
        // A phoneme may begin from any reachable state, and all lengths the inventory offers here
        // are followed, not just the longest.
        PrefixWalk walk = word_table_prefix_walk(inventory, t, i);
        while (const auto match = word_table_prefix_next(walk))
            marks[i + match->consumed] |= after_phoneme;
    }
    return (marks[t.size()] & (after_phoneme | after_separator)) != 0;
}

void PtWordTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t c = chars[pos];
    if (is_span_white(c))
        return;
    std::size_t spans = 1;
    if (c == '[') {
        std::size_t at = pos;
        // The span reaches to the first word that holds "]". With none in the first 64 words,
        // spans stays 1.
        for (std::size_t k = 1; k <= most_markup_words && at < chars.size(); ++k) {
            const std::size_t end = pt_word_end(chars, at);
            if (std::find(chars.begin() + static_cast<std::ptrdiff_t>(at), chars.begin() + static_cast<std::ptrdiff_t>(end),
                          U']') != chars.begin() + static_cast<std::ptrdiff_t>(end)) {
                spans = k;
                break;
            }
            at = pt_skip_space(chars, end);
        }
    }
    for (std::size_t end : pt_word_ends(chars, pos, spans)) {
        const Chars s = chars.subspan(pos, end - pos);
        if (c == '[' && s.size() >= 3 && s.back() == ']' && pt_is_markup(s.subspan(1, s.size() - 2), matcher_)) {
            if (auto field = name_field(s))
                out.push_back({std::move(*field), static_cast<std::uint32_t>(end), weight_, 0});
            continue;
        }
        // Markup alone may contain whitespace, so other spans of several words end here.
        if (std::any_of(s.begin(), s.end(), is_span_white))
            continue;
        const bool number_like = std::any_of(s.begin(), s.end(), [](char32_t x) {
            return is_ascii_digit(x) || money_signs.find(x) != std::u32string_view::npos;
        });
        // A word with a digit or money sign is not proposed if it also holds a character of the
        // matcher's set.
        if (number_like &&
            std::any_of(s.begin(), s.end(), [&](char32_t x) { return char_set_contains(matcher_.members(), x); }))
            continue;
        if (auto field = name_field(s))
            out.push_back({std::move(*field), static_cast<std::uint32_t>(end),
                           weight_ + (number_like ? 0 : plain_word_adjustment), 0});
    }
}

} // namespace tavro::normaliser::pt
