#pragma once
// Scratch a tagger keeps per thread and lends for one call at a time.
// text_scratch belongs to the text being tagged: it is emptied when a call
// comes for position 0, where every new text starts. call_scratch holds
// working lists of one call: it is emptied every time it is lent. Records
// with clear() keep their storage, so that it is reused; a record type
// serves one of the two.

#include "per_thread.h"

#include <cstddef>

namespace tavro::normaliser {

template <class Record>
void empty_scratch(Record& record)
{
    if constexpr (requires(Record& r) { r.clear(); })
        record.clear();
    else
        record = Record{};
}

template <class Record>
typename Exclusive<Record>::Lease text_scratch(std::size_t pos)
{
    auto lease = PerThreadSlot<Exclusive<Record>>::get().borrow();
    if (pos == 0)
        empty_scratch(*lease);
    return lease;
}

template <class Record>
typename Exclusive<Record>::Lease call_scratch()
{
    auto lease = PerThreadSlot<Exclusive<Record>>::get().borrow();
    empty_scratch(*lease);
    return lease;
}

} // namespace tavro::normaliser
