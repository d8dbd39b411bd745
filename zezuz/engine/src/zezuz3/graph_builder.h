// The context of one backbone forward graph: its configuration, the inputs
// the layers create, and the common matrix product and debug copies.
#pragma once

#include "zezuz3/model.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavro::zezuz {

struct Zezuz3Prompt;
struct Zezuz3GraphExtras;

// One sequence of a batch.
struct Zezuz3Segment {
  int32_t batch_offset = 0;
  int32_t n_tokens = 0;
  int32_t slot = 0;
  int32_t start = 0;
  const Zezuz3Prompt* prompt = nullptr;
};

struct Zezuz3GraphBuilder {
  const Zezuz3Model* model = nullptr;
  ggml_context* ctx = nullptr;
  int32_t n_tokens = 0;
  std::vector<ggml_tensor*> id_inputs;  // I32 [T]: the codes of each codebook, then the text ids
  ggml_tensor* positions = nullptr;     // I32 [T]
  bool capture = false;
  bool moe_capture = false;
  bool decode = false;
  std::vector<std::pair<std::string, ggml_tensor*>> taps;
  std::vector<ggml_tensor*> zero_inputs;  // set to zero before computing
  // State write-backs (source, destination) that run after the output.
  std::vector<std::pair<ggml_tensor*, ggml_tensor*>> state_copies;
  // The decode state's per-layer tensors; all null for a cache-free pass.
  const std::vector<ggml_tensor*>* key_caches = nullptr;
  const std::vector<ggml_tensor*>* value_caches = nullptr;
  const std::vector<ggml_tensor*>* recurrent_states = nullptr;
  const std::vector<ggml_tensor*>* conv_states = nullptr;
  int32_t n_slots = 1;
  int32_t slot_capacity = 0;
  int32_t attention_span = 0;          // decode: the cache rows of each slot that attention reads
  ggml_tensor* cache_rows = nullptr;   // I32 [T]: where each row's keys and values go
  ggml_tensor* active = nullptr;       // decode: F32 [n_slots], 1 for a slot that advances
  ggml_tensor* decode_mask = nullptr;  // decode: F16 [attention_span, 1, 1, n_slots]
  // decode: active and 1 - active over a whole convolution state per slot,
  // F32 [(K - 1) 3W, n_slots], made once for every recurrent layer's blend.
  ggml_tensor* active_states = nullptr;
  ggml_tensor* frozen_states = nullptr;
  ggml_tensor* negated_active = nullptr;   // decode: -active as F32 [1, n_slots]
  std::vector<int32_t> steer_indices;      // AttnRes bank indices that take a steering delta (decode)
  std::vector<ggml_tensor*> steer_inputs;  // F32 [E, T] per index, same order
  int32_t default_slot = 0;
  int32_t default_start = 0;
  ggml_tensor* first_mask = nullptr;
  ggml_cgraph* graph = nullptr;
  const Zezuz3Prompt* default_prompt = nullptr;
  std::vector<Zezuz3Segment> segments;  // empty: one default segment
  std::vector<ggml_tensor*> masks;      // F16 [start + n, n], one per segment
  // Conditioning rows: keep F32 [1, T] is 0 where row_index (I32 [T]) picks a
  // row of the replacement table, whose row 0 is zero_row F32 [E, 1].
  ggml_tensor* keep = nullptr;
  ggml_tensor* row_index = nullptr;
  ggml_tensor* zero_row = nullptr;
  std::vector<ggml_tensor*> speaker_inputs;    // F32 [speaker length, 1] per segment with its speaker row
  std::vector<ggml_tensor*> condition_inputs;  // I32 [conditions] per segment with condition rows
  std::vector<int32_t> speaker_table_rows;     // per segment, -1 for none
  std::vector<int32_t> condition_table_rows;
  std::shared_ptr<Zezuz3GraphExtras> extras;  // accents and the probe; null for none
  ggml_tensor* probe_accumulator = nullptr;
  std::vector<ggml_tensor*> extra_outputs;  // computed besides the logits
  // Batch rows whose logits are wanted, in the order the logits come out;
  // empty (or while capturing) every row. The output head is the largest
  // product of a row, and prefill reads only the last row of a prompt.
  std::vector<int32_t> logit_rows;
};

// The segments of the batch, the default one when the list is empty.
std::vector<Zezuz3Segment> zezuz3_segments(const Zezuz3GraphBuilder& builder);

// Creates the position input (and the cache-row input when there are caches),
// and with masks one causal mask per segment; in decode mode the decode mask,
// the active flags and the steering inputs instead of the masks.
void zezuz3_new_position_inputs(Zezuz3GraphBuilder& builder, bool masks);

// One whole-tensor write of an input.
struct Zezuz3InputWrite {
  ggml_tensor* tensor;
  std::string bytes;
};

// The writes that fill every input of an allocated graph (rows: T rows of the
// codes and the text id as floats): ids, positions (segment row r at start + r),
// masks (position j sees keys 0 ... j), zero inputs and conditioning rows.
// Inputs that no node reads were never allocated and are left out.
std::vector<Zezuz3InputWrite> zezuz3_graph_input_writes(const Zezuz3GraphBuilder& builder, const float* rows);

// Applies the writes under the abort guard; false when ggml aborted.
bool zezuz3_write_inputs(const std::vector<Zezuz3InputWrite>& writes);

// weight x at F32 precision; name (the weight's without ".weight") is for adapters.
ggml_tensor* zezuz3_linear(Zezuz3GraphBuilder& builder, ggml_tensor* weight, ggml_tensor* x, const std::string& name);

// up * silu(gate), as one node where ggml's gated unit takes the operands.
ggml_tensor* zezuz3_swiglu(ggml_context* ctx, ggml_tensor* gate, ggml_tensor* up);

// A named output copy of t for diagnostics.
ggml_tensor* zezuz3_tap(Zezuz3GraphBuilder& builder, const std::string& name, ggml_tensor* t);

}  // namespace tavro::zezuz
