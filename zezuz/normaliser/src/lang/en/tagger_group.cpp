#include "lang/en/tagger_group.h"

#include "lang/en/tagging_state.h"

#include <algorithm>

namespace tavro::normaliser::en {
namespace {

bool is_ascii_digit(char32_t c)
{
    return c >= '0' && c <= '9';
}

bool ends_word(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 0xA0;
}

void compute_digit_ahead(std::span<const char32_t> chars, std::vector<std::uint8_t>& flags)
{
    const std::size_t n = chars.size();
    flags.assign(n + 1, 0);
    for (std::size_t i = n; i-- > 0;)
        flags[i] = is_ascii_digit(chars[i]) ? 1 : ends_word(chars[i]) ? 0 : flags[i + 1];
}

} // namespace

void EnglishTaggerGroup::propose(std::span<const char32_t> chars, std::size_t pos,
                                 std::vector<SpanCandidate>& out) const
{
    if (pos > 0 && !en_is_boundary(chars, pos - 1))
        return;
    TaggingState& state = tagging_state();
    if (pos == 0) {
        state.log.clear();
        compute_digit_ahead(chars, state.digit_ahead);
    }
    const bool digit_ahead = pos < state.digit_ahead.size() && state.digit_ahead[pos] != 0;
    for (std::size_t index = 0; index < members_.size(); ++index) {
        const GroupMember& m = members_[index];
        if (m.needs_digit && !digit_ahead)
            continue;
        const std::size_t first = out.size();
        {
            const TaggingModeScope propose_mode(true, std::nullopt, 0);
            m.tagger->propose(chars, pos, out);
        }
        const auto rank_offset = static_cast<std::int32_t>(index) * rank_per_member;
        const auto dropped = std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                                            [&](const SpanCandidate& c) {
                                                return c.end > chars.size() ||
                                                       (c.end != chars.size() && !en_is_boundary(chars, c.end));
                                            });
        out.erase(dropped, out.end());
        for (std::size_t i = first; i < out.size(); ++i)
            out[i].rank += rank_offset;
    }
}

void EnglishTaggerGroup::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const std::size_t index = static_cast<std::size_t>(candidate.rank / rank_per_member);
    const GroupMember& m = member(index);
    const auto rank_offset = static_cast<std::int32_t>(index) * rank_per_member;
    candidate.rank -= rank_offset;
    m.tagger->render(chars, start, candidate);
    candidate.rank += rank_offset;
}

} // namespace tavro::normaliser::en
