// The decode step's side of the alignment probe and window heads: which
// layers may be probed, the checks of a request, the feature key that picks
// a graph set, the inputs a step fills and the results it reads; and two
// helpers that reduce a probe distribution and find a prompt's text span.
#pragma once

#include "zezuz3/decode.h"
#include "zezuz3/graph_builder.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tavro::zezuz {

// Attention layers that no layer flag switches off, ascending.
std::vector<int32_t> zezuz3_probe_layers(const Zezuz3Model& model);

// The most attended index (the first of equal maxima) and the weighted mean
// index of count values; (-1, 0) for none.
std::pair<int32_t, float> probe_summary(const float* values, int32_t count);

// In rows of n_codebooks + 1 values: from the first row whose text id is the
// begin id through the first end row after it. False when there is none or a
// control id below the end id lies in between.
bool find_text_span(const Zezuz3Model& model, const int32_t* rows, int32_t n_rows, int32_t* start_out,
                    int32_t* length_out);

bool zezuz3_uses_probe(const SequenceState& sequence);

// A window head's sub-window [lower, upper] inside a span of length L.
std::pair<int32_t, int32_t> zezuz3_window_bounds(int32_t window_start, int32_t window_end, int32_t L);

// The checks of one sequence's probe request; prints the reason when refused.
bool zezuz3_probe_request_valid(const KvState& state, const SequenceState& sequence);

// probe + 2 accent + 4 P, P the window users rounded up to a power of two; 0 for a plain step.
int32_t zezuz3_feature_key(const std::vector<const SequenceState*>& taking_part);

// What a key puts into a decode graph's extras.
void zezuz3_configure_extras(const KvState& state, int32_t key, Zezuz3GraphExtras& extras);

// The writes of a graph's probe and window inputs; table: per batch index,
// the sequence there when it takes part, else null.
void zezuz3_probe_input_writes(const KvState& state, const DecodeGraph& graph,
                               const std::vector<const SequenceState*>& table, std::vector<Zezuz3InputWrite>& writes);

}  // namespace tavro::zezuz
