#pragma once
// Scratch a tagger keeps per thread for the text it is tagging: lent for one
// call, and emptied when a call comes for position 0, where every new text
// starts. Records with clear() keep their storage from text to text.

#include "per_thread.h"

#include <cstddef>

namespace tavro::normaliser {

template <class Record>
typename Exclusive<Record>::Lease text_scratch(std::size_t pos)
{
    auto lease = PerThreadSlot<Exclusive<Record>>::get().borrow();
    if (pos == 0) {
        if constexpr (requires(Record& r) { r.clear(); })
            lease->clear();
        else
            *lease = Record{};
    }
    return lease;
}

} // namespace tavro::normaliser
