#pragma once
// The context of one run of a Chinese reader. Proposing, it keeps one
// candidate per end, the lowest (weight, rank) of all readings of all
// readers at the position, and caches the date and time records that made
// a candidate; rendering, it hands every reading to a ReadingSink, which
// builds the text of the first one with the chosen end, weight and rank.

#include "lang/common/reading_sink.h"
#include "lang/zh/records.h"
#include "language.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tavro::normaliser::zh {

struct ZhRenderCacheEntry {
    std::uint32_t start;
    std::uint32_t end;
    std::int64_t weight;
    std::int32_t rank;
    ZhRenderRecord record;
};

// The records of the current text, emptied when a text starts. A walk of
// the text keeps them in the order of their starts, and a render then looks
// among those of its start only, where it looked through every record of
// the text.
struct ZhRenderCache {
    std::vector<ZhRenderCacheEntry> entries;
    bool by_start = true;
    void clear()
    {
        entries.clear();
        by_start = true;
    }
    void add(const ZhRenderCacheEntry& entry)
    {
        by_start = by_start && (entries.empty() || entries.back().start <= entry.start);
        entries.push_back(entry);
    }
    // The first record of start to end with weight and rank, or none.
    const ZhRenderCacheEntry* find(std::uint32_t start, std::uint32_t end, std::int64_t weight, std::int32_t rank) const;
};

// Where each end's candidate stands in the list of one position: by end,
// 0 for none, else its place among the position's candidates + 1. Only the
// slots a position used are emptied after it, so a position costs what it
// proposes, not the length of the text.
struct ZhEndIndex {
    std::vector<std::uint32_t> slot_of_end;
};

class ZhCandidateSink {
public:
    // Proposing into out, whose candidates from out.size() on belong to
    // this position.
    ZhCandidateSink(std::span<const char32_t> text, std::size_t start, std::vector<SpanCandidate>& out,
                    ZhEndIndex& ends, ZhRenderCache& cache);
    // Rendering one reading.
    ZhCandidateSink(std::span<const char32_t> text, std::size_t start, ReadingSink& render);
    ZhCandidateSink(const ZhCandidateSink&) = delete;
    ZhCandidateSink& operator=(const ZhCandidateSink&) = delete;
    // Empties the end index slots this position used, on every exit.
    ~ZhCandidateSink();

    std::span<const char32_t> text() const { return text_; }
    std::size_t start() const { return start_; }

    // Set by the search when it starts a mode.
    void set_mode(std::int64_t base_weight, std::int32_t rank)
    {
        base_ = base_weight;
        rank_ = rank;
    }

    // One reading ending at end, weighing the base plus offset, with rank
    // the mode's rank plus rank_offset; build gives its token text.
    template <class Build>
    void emit(std::size_t end, std::int64_t offset, Build&& build, std::int32_t rank_offset = 0)
    {
        const std::int64_t weight = base_ + offset;
        const std::int32_t rank = rank_ + rank_offset;
        if (out_ != nullptr)
            merge(end, weight, rank);
        else
            render_->emit(end, weight, rank, std::forward<Build>(build));
    }
    // A date or time reading: proposing, its record is cached with the
    // candidate it made or improved.
    void emit_record(std::size_t end, std::int64_t offset, const ZhRenderRecord& record);

private:
    // Whether the reading made or improved a candidate.
    bool merge(std::size_t end, std::int64_t weight, std::int32_t rank);

    std::span<const char32_t> text_;
    std::size_t start_;
    std::vector<SpanCandidate>* out_ = nullptr;
    std::size_t first_ = 0;
    ZhEndIndex* ends_ = nullptr;
    ZhRenderCache* cache_ = nullptr;
    ReadingSink* render_ = nullptr;
    std::int64_t base_ = 0;
    std::int32_t rank_ = 0;
};

} // namespace tavro::normaliser::zh
