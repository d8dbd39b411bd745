#pragma once
// What the Spanish readers keep per thread for the text being tagged: the
// time, date and money readers keep every reading they propose, so that the
// one the lattice chooses is written without reading the text again, and
// the decimal readings of a position are found once for the three readers
// that ask for them. All of it belongs to the thread's current text: the
// tagger group begins a new text at position 0 (es_begin_text), and a
// record kept for an earlier text is emptied on its first use after that.

#include "per_thread.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace tavro::normaliser::es {

// Counts the texts begun on this thread.
void es_begin_text();
std::uint64_t es_current_text();

template <class Record>
struct EsTextRecord {
    std::uint64_t text = 0;
    Record record;
};

// The thread's record of the current text, lent to one user at a time (a
// second borrow is a fault); emptied through clear() when the text changed.
template <class Record>
typename Exclusive<EsTextRecord<Record>>::Lease es_text_record()
{
    auto lease = PerThreadSlot<Exclusive<EsTextRecord<Record>>>::get().borrow();
    if (lease->text != es_current_text()) {
        lease->record.clear();
        lease->text = es_current_text();
    }
    return lease;
}

// The readings one reader proposed in the current text, under the key the
// lattice hands back with the chosen one: start, end, weight and rank.
template <class Reading>
class EsReadingList {
public:
    void clear()
    {
        readings_.clear();
        first_.clear();
    }

    void keep(std::size_t start, std::size_t end, std::int64_t weight, std::int32_t rank, const Reading& reading)
    {
        first_.emplace(Key{start, end, weight, rank}, readings_.size());
        readings_.push_back(reading);
    }

    // The first reading kept under the key, as a run again would report it
    // first; null when there is none. Found by its key, where a walk over
    // every reading of a long text at each chosen one took time in the
    // square of their number.
    const Reading* find(std::size_t start, std::size_t end, std::int64_t weight, std::int32_t rank) const
    {
        const auto found = first_.find(Key{start, end, weight, rank});
        return found == first_.end() ? nullptr : &readings_[found->second];
    }

    std::size_t size() const { return readings_.size(); }

private:
    using Key = std::tuple<std::size_t, std::size_t, std::int64_t, std::int32_t>;
    std::vector<Reading> readings_;
    std::map<Key, std::size_t> first_; // a key's first reading in readings_
};

} // namespace tavro::normaliser::es
