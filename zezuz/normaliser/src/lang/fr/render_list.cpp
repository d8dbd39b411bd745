#include "lang/fr/render_list.h"

#include "per_thread.h"

namespace tavro::normaliser::fr {

void fr_render_through_list(SpanCandidate& candidate, const std::function<void(RenderedReadings&)>& rerun)
{
    auto lease = PerThreadSlot<Exclusive<RenderedReadings>>::get().borrow();
    RenderedReadings& list = *lease;
    list.clear();
    rerun(list);
    for (SpanCandidate& reading : list) {
        if (reading.end == candidate.end && reading.weight == candidate.weight && reading.rank == candidate.rank) {
            candidate.text = std::move(reading.text);
            break;
        }
    }
    list.clear();
}

} // namespace tavro::normaliser::fr
