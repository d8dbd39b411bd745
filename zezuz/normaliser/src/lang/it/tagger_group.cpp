/*
 * Runs the eight Italian readers as one tagger and keeps track, through the rank, of which reader
 * made a candidate. ItReader sends both proposing and rendering through one read method;
 * ItDigitCut wraps a reader and adds 100,000 to the rank of readings that split a digit run, and
 * member_of takes that mark off again. ItTaggerGroup prepares the per-thread tables at position 0,
 * so a text has to be proposed from its start before later positions rely on them.
 */
#include "lang/it/tagger_group.h"

#include "lang/common/span_white.h"
#include "lang/it/currency.h"
#include "lang/it/taggers/decimal_readings.h"
#include "lang/it/taggers/taggers.h"
#include "per_thread.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::it {
namespace {

// The member of a rank: ((rank mod 100,000) + 1) div 1,000, so that a
// sub-reading of -1 goes back to its own member.
std::optional<std::size_t> member_of(const SpanCandidate& candidate)
{
    // Rank 2,999 is sub-reading -1 of member 3: adding 1 gives 3,000 and so 3, where plain
    // division would give 2. With the cut mark, 102,999 gives the same member.
    const std::int32_t index = ((candidate.rank % it_digit_cut_rank) + 1) / rank_per_member;
    if (index < 0 || static_cast<std::size_t>(index) >= it_member_count)
        throw std::logic_error("a chosen Italian candidate's rank names no reader");
    return static_cast<std::size_t>(index);
}

constexpr TaggerGroupRules italian_rules{.member_of = member_of};

bool in_number_run(char32_t c)
{
    return is_ascii_digit(c) || is_span_white(c) || c == ',' || c == '.';
}

struct NumberRuns {
    std::vector<std::uint32_t> ends; // one entry more than the text has characters
};

} // namespace

void it_refill_number_runs(std::span<const char32_t> chars)
{
    auto lease = PerThreadSlot<Exclusive<NumberRuns>>::get().borrow();
    // The extra last entry lets the backward pass read ends[i + 1] at the final character. For
    // "1,5 km" the entries are 4, 4, 4, 4, 4, 5, 6.
    lease->ends.assign(chars.size() + 1, static_cast<std::uint32_t>(chars.size()));
    for (std::size_t i = chars.size(); i-- > 0;)
        lease->ends[i] = in_number_run(chars[i]) ? lease->ends[i + 1] : static_cast<std::uint32_t>(i);
}

std::size_t it_number_run_end(std::span<const char32_t> chars, std::size_t i)
{
    {
        // The table is matched to the text by length alone, so it must be refilled for each new
        // text. With another length the run is walked directly, after the lease has ended with
        // this block.
        auto lease = PerThreadSlot<Exclusive<NumberRuns>>::get().borrow();
        if (lease->ends.size() == chars.size() + 1 && i <= chars.size())
            return lease->ends[i];
    }
    while (i < chars.size() && in_number_run(chars[i]))
        ++i;
    return i;
}

void ItReader::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    ReadingSink sink = ReadingSink::collect(out);
    read(chars, pos, sink);
}

void ItReader::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // The reading is found again by running read a second time, so read must report the same
    // readings for the same text and start.
    render_by_rerun(candidate, [&](ReadingSink& sink) { read(chars, start, sink); });
}

bool it_cuts_digits(std::span<const char32_t> chars, std::size_t end)
{
    return end > 0 && end < chars.size() && is_ascii_digit(chars[end - 1]) && is_ascii_digit(chars[end]);
}

void ItDigitCut::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // Earlier readers may have left candidates in out; only those added by the inner reader are
    // marked.
    const std::size_t first = out.size();
    inner_.propose(chars, pos, out);
    for (std::size_t i = first; i < out.size(); ++i)
        if (out[i].end > pos && it_cuts_digits(chars, out[i].end))
            out[i].rank += it_digit_cut_rank;
}

void ItDigitCut::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // Sub-readings lie in -1..998; anything far above carries the cut mark.
    const bool cut = candidate.rank >= it_digit_cut_rank - rank_per_member;
    // A cut sub-reading of -1 has rank 99,999, which is why the limit lies below 100,000. The mark
    // comes off so that the inner reader sees the rank it gave itself, and goes back on
    // afterwards.
    if (cut)
        candidate.rank -= it_digit_cut_rank;
    inner_.render(chars, start, candidate);
    if (cut)
        candidate.rank += it_digit_cut_rank;
}

ItTaggerGroup::ItTaggerGroup(const std::array<const Tagger*, it_member_count>& members)
    : TaggerGroup(
          {
              {members[0], false, nullptr},
              {members[1], false, nullptr},
              {members[2], false, nullptr},
              {members[3], false, nullptr},
              {members[4], false, nullptr},
              {members[5], false, nullptr},
              {members[6], false, nullptr},
              {members[7], false, nullptr},
          },
          italian_rules)
{
}

void ItTaggerGroup::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos == 0) {
        it_refill_currency_starts(chars);
        it_refill_number_runs(chars);
        it_reset_decimal_cache(chars.size());
        it_word_begin_text();
    }
    if (pos >= chars.size() || is_span_white(chars[pos]))
        return;
    TaggerGroup::propose(chars, pos, out);
}

} // namespace tavro::normaliser::it
