/*
 * Supports tagging in two steps: taggers first propose spans and log a payload for each, and the
 * text of a chosen span is made later. The log belongs to the thread, so a record is found only on
 * the thread that proposed it. When no usable record exists, the tagger is run again for that one
 * end.
 */
#include "lang/en/tagging_state.h"

#include "built_once.h"
#include "lang/common/span_matcher.h"
#include "per_thread.h"

#include <stdexcept>

namespace tavro::normaliser::en {
namespace {

SpanMatcher en_boundary_matcher_new()
{
    return span_matcher_new(0);
}

const SpanMatcher& boundary_matcher()
{
    return built_once<SpanMatcher, en_boundary_matcher_new>();
}

} // namespace

TaggingState& tagging_state()
{
    return PerThreadSlot<TaggingState>::get();
}

bool in_propose_mode()
{
    return reading_mode().propose_only;
}

bool wanted_end_allows(std::uint32_t end)
{
    const auto& wanted = reading_mode().wanted_end;
    // With no wanted end set, every end is allowed.
    return !wanted || *wanted == end;
}

void log_span_proposal(std::uint8_t kind, std::uint32_t start, std::uint32_t end, std::int64_t weight,
                       std::uint8_t form, const TagPayload& payload)
{
    // Outside propose mode nothing is logged, so a rerun for text does not add records.
    if (in_propose_mode())
        tagging_state().log.add({weight, start, end, kind, form, payload});
}

const ProposalRecord* find_span_proposal(std::uint8_t kind, std::uint32_t start, std::uint32_t end,
                                         std::int64_t weight)
{
    return tagging_state().log.find(kind, start, end, weight);
}

void rebuild_span_text(const Tagger& tagger, std::uint8_t form, std::span<const char32_t> chars, std::size_t start,
                       SpanCandidate& candidate)
{
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        std::vector<SpanCandidate> readings;
        {
            // The block limits the text mode to the propose call; it is over before the readings
            // are handed on.
            const ReadingModeScope text_mode(false, candidate.end, form);
            tagger.propose(chars, start, readings);
        }
        for (SpanCandidate& c : readings)
            sink.emit(c.end, c.weight, c.rank, [&] { return std::move(c.text); });
    });
}

void render_from_log(const Tagger& tagger, std::uint8_t kind, std::uint16_t own_tag, std::span<const char32_t> chars,
                     std::size_t start, SpanCandidate& candidate,
                     const std::function<std::optional<std::string>(const TagPayload&)>& text_from_payload)
{
    // The weight is part of the key, because readings of the same kind can share a span.
    const ProposalRecord* record =
        find_span_proposal(kind, static_cast<std::uint32_t>(start), candidate.end, candidate.weight);
    if (record != nullptr && record->payload.tag == own_tag) {
        if (auto text = text_from_payload(record->payload))
            candidate.text = std::move(*text);
        // A record of the tagger's own ends the matter: if its payload yields no text, the
        // candidate stays as it is and nothing is rerun.
        return;
    }
    // The logged form narrows the rerun only when the record has some payload; otherwise form 0 is
    // used.
    const std::uint8_t form = record == nullptr || record->payload.tag == no_payload_tag ? 0 : record->form;
    rebuild_span_text(tagger, form, chars, start, candidate);
}

void read_past_sentence()
{
    throw std::out_of_range("English tagger read past the sentence");
}

bool en_is_wide_boundary(char32_t c)
{
    // Adds the no-break space to the set the matcher holds.
    return c == 0xA0 || char_set_contains(boundary_matcher().members(), c);
}

} // namespace tavro::normaliser::en
