#include "lang/ar/words.h"

#include "lang/ar/digits.h"
#include "lang/ar/tables.h"
#include "lang/common/word_start.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::ar {
namespace {

constexpr std::int64_t whitelist_weight = 1'010'000;
constexpr std::int64_t word_weight = 100'000'000;
constexpr std::int32_t word_kind = 100;
// Within a word, ends before punctuation are offered only this far from the
// start (the end of the word always): a 10 KB dotted name would otherwise
// offer every later dot from every dot, quadratic in candidates.
constexpr std::size_t longest_inner_word = 64;

} // namespace

void ar_whitelist_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                          std::vector<SpanCandidate>& out)
{
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    PrefixWalk walk = word_table_prefix_walk(ar_abbreviation_table(), chars, start);
    std::size_t last_end = 0;
    while (const auto match = word_table_prefix_next(walk)) {
        const std::size_t end = start + match->consumed;
        if (end == last_end || !is_word_edge(punctuation, chars, end))
            continue;
        last_end = end;
        out.push_back({std::string(), static_cast<std::uint32_t>(end), whitelist_weight + match->entry->weight, 0});
    }
}

void ar_whitelist_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    PrefixWalk walk = word_table_prefix_walk(ar_abbreviation_table(), chars.first(candidate.end), start);
    while (const auto match = word_table_prefix_next(walk))
        if (start + match->consumed == candidate.end) {
            candidate.text = name_field(match->entry->spoken).value_or(std::string());
            return;
        }
}

const ArModule whitelist_module{ar_whitelist_propose, ar_whitelist_render};

void ArWordTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // The word's end is found once for every start inside its run, and
    // asked at every position so that the text's first empties what an
    // earlier text kept. None past the text or at whitespace.
    const std::size_t word_end = word_run_end(chars, pos);
    if (word_end == pos)
        return;
    const CharSet& punctuation = ar_span_matcher().members();
    const std::size_t inner_end = std::min(word_end, pos + longest_inner_word);
    for (std::size_t e = pos + 1; e <= inner_end; ++e)
        if (e == word_end || char_set_contains(punctuation, chars[e]))
            out.push_back({std::string(), static_cast<std::uint32_t>(e), word_weight, word_kind});
    if (word_end > inner_end)
        out.push_back({std::string(), static_cast<std::uint32_t>(word_end), word_weight, word_kind});
}

void ArWordTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    std::u32string word;
    word.reserve(candidate.end - start);
    for (std::size_t i = start; i < candidate.end && i < chars.size(); ++i)
        word.push_back(ar_digit_char(chars, i));
    candidate.text = name_field(std::span<const char32_t>(word)).value_or(std::string());
}

} // namespace tavro::normaliser::ar
