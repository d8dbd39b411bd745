#pragma once
// Lazy rendering of the French taggers: a chosen candidate gets its text by
// running its tagger's recognition again, with text this time, into a list
// kept per thread, and taking the reading with the candidate's end, weight
// and rank.

#include "language.h"

#include <functional>
#include <vector>

namespace tavro::normaliser::fr {

using RenderedReadings = std::vector<SpanCandidate>;

// Borrows the thread's list (a nested borrow is a fault), lets rerun fill
// it and moves the text of the first matching reading into the candidate,
// which keeps its empty text when none matches.
void fr_render_through_list(SpanCandidate& candidate, const std::function<void(RenderedReadings&)>& rerun);

} // namespace tavro::normaliser::fr
