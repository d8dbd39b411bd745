// The decode step: one new row for every slot that takes part, reading the
// earlier rows from the caches and states instead of recomputing them.
#pragma once

#include "models.h"
#include "zezuz3/kv_state.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tavro::zezuz {

// One sequence being decoded; the caller owns it.
struct SequenceState {
  int32_t slot = 0;
  bool active = true;
  bool done = false;
  int32_t position = 0;               // rows already cached: the position of the row to compute
  std::vector<int32_t> token_row;     // the codes, then the text id
  std::vector<float> steering_delta;  // empty, or sources x E values, source-major
  int32_t accent = -1;
  float accent_strength = 0.0f;
  // Generation: frames sampled so far, the end frame and the countdown once
  // end of audio was seen (-1 before), and the prompt's silence rows.
  int32_t step = 0;
  int32_t end_frame = -1;
  int32_t countdown = -1;
  int32_t delay = 0;
  // The alignment probe: (layer, head) pairs, the text span of the slot's
  // rows, and window heads (layer, head, window start, window end).
  std::vector<std::array<int32_t, 2>> probe_heads;
  int32_t probe_text_start = -1;
  int32_t probe_text_length = 0;
  std::vector<std::array<int32_t, 4>> window_heads;
  int32_t probe_peak = -1;
  float probe_centroid = 0.0f;
};

// Fills record with a decode graph for slots 0 ... batch - 1, allocated;
// key 0 for a plain graph, else the extras of that feature key; its attention
// reads the first span cache rows of each slot.
bool zezuz3_build_decode_graph(const KvState& state, int32_t batch, DecodeGraph& record, int32_t key, int32_t span);

// Computes one row for every sequence that is given, active and not done;
// their slots' logits entries then hold that row's logits and their positions
// advance. A sequence list where none takes part computes nothing.
ModelResult zezuz3_decode_step(KvState& state, const std::vector<SequenceState*>& sequences);

}  // namespace tavro::zezuz
