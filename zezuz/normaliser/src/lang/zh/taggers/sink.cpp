/*
 * Collects the readings of one start position and keeps the best for each end. A shared end index
 * tells at once whether an end already has a candidate, and date and time records that win their
 * end also go to the render cache. The destructor clears the index slots, so the next position can
 * use the same index.
 */
#include "lang/zh/taggers/sink.h"

#include <algorithm>

namespace tavro::normaliser::zh {

ZhCandidateSink::ZhCandidateSink(std::span<const char32_t> text, std::size_t start, std::vector<SpanCandidate>& out,
                                 ZhEndIndex& ends, ZhRenderCache& cache)
    : text_(text), start_(start), out_(&out), first_(out.size()), ends_(&ends), cache_(&cache)
{
    // An end may equal the text's length, hence one slot more. The index only grows, and new slots
    // start at 0, which stands for no candidate.
    if (ends_->slot_of_end.size() < text.size() + 1)
        ends_->slot_of_end.resize(text.size() + 1, 0);
}

ZhCandidateSink::ZhCandidateSink(std::span<const char32_t> text, std::size_t start, ReadingSink& render)
    : text_(text), start_(start), render_(&render)
{
}

bool ZhCandidateSink::merge(std::size_t end, std::int64_t weight, std::int32_t rank)
{
    std::uint32_t& slot = ends_->slot_of_end[end];
    if (slot == 0) {
        out_->push_back({std::string(), static_cast<std::uint32_t>(end), weight, rank});
        slot = static_cast<std::uint32_t>(out_->size() - first_);
        return true;
    }
    // Slots count from 1 within this position: with first_ at 40, slot 3 is out[42].
    SpanCandidate& kept = (*out_)[first_ + slot - 1];
    // Weight decides first and rank breaks ties. A reading equal in both is refused, so the one
    // emitted first stays.
    if (std::pair(weight, rank) < std::pair(kept.weight, kept.rank)) {
        kept.weight = weight;
        kept.rank = rank;
        return true;
    }
    return false;
}

void ZhCandidateSink::emit_record(std::size_t end, std::int64_t offset, const ZhRenderRecord& record)
{
    const std::int64_t weight = base_ + offset;
    if (out_ != nullptr) {
        if (merge(end, weight, rank_))
            cache_->add({static_cast<std::uint32_t>(start_), static_cast<std::uint32_t>(end), weight, rank_, record});
        return;
    }
    render_->emit(end, weight, rank_, [&] {
        std::string text;
        zh_write_date_time_token(record, text_, text);
        return text;
    });
}

const ZhRenderCacheEntry* ZhRenderCache::find(std::uint32_t start, std::uint32_t end, std::int64_t weight,
                                              std::int32_t rank) const
{
    // Without the order of starts a binary search would miss entries, so the scan then covers the
    // whole cache.
    auto at = entries.begin();
    if (by_start)
        at = std::lower_bound(entries.begin(), entries.end(), start,
                              [](const ZhRenderCacheEntry& e, std::uint32_t s) { return e.start < s; });
    for (; at != entries.end() && (!by_start || at->start == start); ++at)
        if (at->start == start && at->end == end && at->weight == weight && at->rank == rank)
            return &*at;
    return nullptr;
}

ZhCandidateSink::~ZhCandidateSink()
{
    if (ends_ == nullptr)
        return;
    // Finds the used slots through the candidates, so these must still be in out when the sink
    // goes.
    for (std::size_t i = first_; i < out_->size(); ++i)
        ends_->slot_of_end[(*out_)[i].end] = 0;
}

} // namespace tavro::normaliser::zh
