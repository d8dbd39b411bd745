/*
 * Runs several taggers as if they were one and keeps track of which of them made each candidate.
 * The constructor turns the first-character gates into bit masks for ASCII. At each position,
 * propose asks the members whose gates are open, drops candidates with a forbidden end and shifts
 * the ranks of the rest into the member's band. Render undoes that shift to find the member again.
 * The digit-ahead flags live in per-thread scratch that is filled at position 0 and read at later
 * positions of the same text.
 */
#include "lang/common/tagger_group.h"

#include "lang/common/reading_sink.h"
#include "text_scratch.h"

#include <algorithm>
#include <stdexcept>

namespace tavro::normaliser {
namespace {

// The digit-ahead flags of the text the thread's groups are tagging.
struct DigitAhead {
    std::vector<std::uint8_t> flags;
    void clear() { flags.clear(); }
};

bool ends_word(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 0xA0;
}

} // namespace

// Walking backwards lets each position copy the answer of the next one, so the whole text takes
// one pass. The extra entry past the end gives the last character something to copy. "a1 b" yields
// 1, 1, 0, 0, 0: the 'a' takes its flag from the '1', and the space stops it from going further
// back.
void compute_digit_ahead(std::span<const char32_t> chars, std::vector<std::uint8_t>& flags)
{
    const std::size_t n = chars.size();
    flags.assign(n + 1, 0);
    for (std::size_t i = n; i-- > 0;)
        flags[i] = (chars[i] >= '0' && chars[i] <= '9') ? 1 : ends_word(chars[i]) ? 0 : flags[i + 1];
}

std::vector<GroupMember> ungated_members(std::span<const Tagger* const> taggers)
{
    std::vector<GroupMember> out;
    for (const Tagger* t : taggers)
        out.push_back({t, false, nullptr});
    return out;
}

TaggerGroup::TaggerGroup(std::vector<GroupMember> members, TaggerGroupRules rules)
    : members_(std::move(members)), rules_(rules)
{
    // Each member owns one bit of a 64-bit mask, so a 65th would have no bit to stand for it.
    if (members_.size() > 64)
        throw std::invalid_argument("a tagger group holds at most 64 members");
    any_needs_digit_ = std::any_of(members_.begin(), members_.end(), [](const GroupMember& m) { return m.needs_digit; });
    // Each gate is asked here once per ASCII character, so it must depend on the character alone.
    // A member without a gate gets its bit in each mask.
    for (char32_t c = 0; c < 128; ++c)
        for (std::size_t i = 0; i < members_.size(); ++i)
            if (members_[i].starts_with == nullptr || members_[i].starts_with(c))
                ascii_members_[c] |= std::uint64_t{1} << i;
}

void TaggerGroup::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (rules_.may_start != nullptr && !rules_.may_start(chars, pos))
        return;
    if (pos == 0 && rules_.on_new_text != nullptr)
        rules_.on_new_text();
    bool digit_here = false;
    if (any_needs_digit_) {
        const auto scratch = text_scratch<DigitAhead>(pos);
        if (pos == 0)
            compute_digit_ahead(chars, scratch->flags);
        digit_here = pos < scratch->flags.size() && scratch->flags[pos] != 0;
    }
    std::optional<ReadingModeScope> restore_mode;
    ReadingMode* mode = nullptr;
    if (rules_.sets_reading_mode) {
        restore_mode.emplace(true, std::nullopt, 0);
        mode = &reading_mode();
    }
    const bool gated_ascii = pos < chars.size() && chars[pos] < 128;
    // For a first character outside ASCII, or a position past the end, every bit is set and the
    // gates are asked directly in the loop.
    const std::uint64_t ascii_members = gated_ascii ? ascii_members_[chars[pos]] : ~std::uint64_t{0};
    for (std::size_t index = 0; index < members_.size(); ++index) {
        const GroupMember& m = members_[index];
        if ((ascii_members & (std::uint64_t{1} << index)) == 0 || (m.needs_digit && !digit_here))
            continue;
        if (m.starts_with != nullptr && !gated_ascii) {
            if (pos >= chars.size())
                throw std::logic_error("a tagger group was asked past the end of the sentence");
            if (!m.starts_with(chars[pos]))
                continue;
        }
        const std::size_t first = out.size();
        // The mode is reset before each member, so that what one member leaves in it does not
        // reach the next.
        if (mode != nullptr)
            *mode = {true, std::nullopt, 0};
        m.tagger->propose(chars, pos, out);
        if (out.size() == first)
            continue;
        // Only the candidates this member has just added are examined; those before first belong
        // to earlier members or to the caller.
        const auto dropped = std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                                            [&](const SpanCandidate& c) {
                                                return c.end > chars.size() ||
                                                       (c.end != chars.size() && rules_.may_end != nullptr &&
                                                        !rules_.may_end(chars, c.end));
                                            });
        out.erase(dropped, out.end());
        // Member 3 giving rank 5 ends up with 3005. Its own ranks must stay within 0 to 999, or
        // render would pick another member from the rank, unless member_of settles it.
        const auto offset = static_cast<std::int32_t>(index) * rank_per_member;
        for (std::size_t i = first; i < out.size(); ++i)
            out[i].rank += offset;
    }
}

void TaggerGroup::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    std::optional<std::size_t> index = rules_.member_of != nullptr ? rules_.member_of(candidate) : std::nullopt;
    if (!index) {
        // Floor division: a rank below zero lies in no member's band.
        if (candidate.rank < 0)
            throw std::logic_error("a chosen candidate's rank lies in no member's band");
        index = static_cast<std::size_t>(candidate.rank / rank_per_member);
    }
    const GroupMember& m = member(*index);
    const auto offset = static_cast<std::int32_t>(*index) * rank_per_member;
    // The member sees the rank it gave itself, and the group's rank is put back after it: 3005
    // becomes 5 for member 3 and then 3005 again.
    candidate.rank -= offset;
    m.tagger->render(chars, start, candidate);
    candidate.rank += offset;
}

} // namespace tavro::normaliser
