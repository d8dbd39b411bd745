#include "lang/common/reading_sink.h"

#include "per_thread.h"

#include <stdexcept>

namespace tavro::normaliser {

std::string render_by_rerun(std::uint32_t end, std::int64_t weight, std::int32_t rank,
                            const std::function<void(ReadingSink&)>& rerun)
{
    ReadingSink sink = ReadingSink::render(end, weight, rank);
    rerun(sink);
    if (!sink.done())
        throw std::logic_error("a chosen reading was not read again");
    return sink.take_text();
}

void render_by_rerun(SpanCandidate& candidate, const std::function<void(ReadingSink&)>& rerun)
{
    candidate.text = render_by_rerun(candidate.end, candidate.weight, candidate.rank, rerun);
}

ReadingMode& reading_mode()
{
    return PerThreadSlot<ReadingMode>::get();
}

ReadingModeScope::ReadingModeScope(bool propose_only, std::optional<std::uint32_t> wanted_end, std::uint8_t form)
    : mode_(reading_mode()), saved_(mode_)
{
    mode_ = {propose_only, wanted_end, form};
}

ReadingModeScope::~ReadingModeScope()
{
    mode_ = saved_;
}

} // namespace tavro::normaliser
