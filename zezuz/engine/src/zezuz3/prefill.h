// Prefill: the prompt rows of one slot, or of two slots in shared graphs, run
// through the forward pass in chunks of 256 rows, filling the slot's caches
// and states and giving the logits of the last row.
#pragma once

#include "models.h"
#include "zezuz3/kv_state.h"
#include "zezuz3/prompt.h"

namespace tavro::zezuz {

// rows: n_rows rows of the codes and the text id as floats; logits_out: the
// last row's n_codebooks x audio_vocab logits. The slot is cleared first.
ModelResult zezuz3_prefill(KvState& state, int32_t slot, const float* rows, int32_t n_rows,
                           const Zezuz3Prompt& conditioning, float* logits_out);

// Rows start ... start + n - 1 of a slot whose earlier rows are cached.
ModelResult zezuz3_prefill_chunk(KvState& state, int32_t slot, const float* rows, int32_t n, int32_t start,
                                 const Zezuz3Prompt& conditioning, float* logits_out);

// Two prompts into two slots, chunk by chunk in shared graphs.
ModelResult zezuz3_prefill_pair(KvState& state, int32_t slot_a, const float* rows_a, int32_t n_a,
                                const Zezuz3Prompt& conditioning_a, float* logits_a, int32_t slot_b,
                                const float* rows_b, int32_t n_b, const Zezuz3Prompt& conditioning_b, float* logits_b);

}  // namespace tavro::zezuz
