#include "lang/fr/tagger_group.h"

#include <stdexcept>

namespace tavro::normaliser::fr {
namespace {

constexpr std::array<std::size_t, 7> at_digit{0, 1, 2, 3, 4, 5, 6};
constexpr std::array<std::size_t, 3> at_small_l{0, 1, 6};
constexpr std::array<std::size_t, 5> at_minus{0, 2, 3, 5, 6};
constexpr std::array<std::size_t, 2> elsewhere{0, 6};

} // namespace

std::span<const std::size_t> fr_sub_taggers_at(char32_t first)
{
    if (first >= '0' && first <= '9')
        return at_digit;
    if (first == 'l')
        return at_small_l;
    if (first == '-')
        return at_minus;
    return elsewhere;
}

void FrenchTaggerGroup::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size())
        throw std::logic_error("the French tagger was asked past the end of the sentence");
    for (const std::size_t k : fr_sub_taggers_at(chars[pos])) {
        const std::size_t first = out.size();
        members_[k]->propose(chars, pos, out);
        for (std::size_t i = first; i < out.size(); ++i)
            out[i].rank += static_cast<std::int32_t>(k) * fr_rank_per_sub_tagger;
    }
}

void FrenchTaggerGroup::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    std::int32_t k = fr_word_index;
    if (candidate.weight != fr_word_weight) {
        // Floor division: a rank below zero belongs to no numbered band.
        k = candidate.rank >= 0 ? candidate.rank / fr_rank_per_sub_tagger : -1;
        if (k < 0 || k >= static_cast<std::int32_t>(fr_word_index))
            k = fr_word_index;
    }
    const std::int32_t offset = k * fr_rank_per_sub_tagger;
    candidate.rank -= offset;
    members_[static_cast<std::size_t>(k)]->render(chars, start, candidate);
    candidate.rank += offset;
}

} // namespace tavro::normaliser::fr
