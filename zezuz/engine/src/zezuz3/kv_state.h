// The decode state's caches: per slot, the keys and values of the attention
// layers and the recurrent and convolution states of the gated delta net
// layers, with the allocator that prefill graphs share.
#pragma once

#include "zezuz3/model.h"

#include <ggml-alloc.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tavro::zezuz {

struct Zezuz3GraphExtras;

struct Zezuz3BatchFeatures {
  int32_t probe_max_text = 0;  // longest text span the alignment probe may read; 0 for none
};

// One prepared decode graph for slots 0 ... batch - 1, allocated for its
// lifetime, whose attention reads the first span cache rows of each slot.
struct DecodeGraph {
  int32_t batch = 0;
  int32_t span = 0;
  ggml_context* ctx = nullptr;
  ggml_cgraph* graph = nullptr;
  ggml_gallocr_t alloc = nullptr;
  std::vector<ggml_tensor*> id_inputs;
  ggml_tensor* positions = nullptr;
  ggml_tensor* cache_rows = nullptr;
  ggml_tensor* decode_mask = nullptr;
  ggml_tensor* active = nullptr;
  ggml_tensor* logits = nullptr;  // F32 [audio_vocab, C, batch]
  std::vector<ggml_tensor*> steer_inputs;
  std::shared_ptr<Zezuz3GraphExtras> extras;  // null for a plain graph
};

// The decode graphs of one feature key and span, one per batch size, ascending.
struct FeatureGraphs {
  int32_t key = 0;
  int32_t span = 0;
  std::vector<DecodeGraph> graphs;
};

struct KvState {
  const Zezuz3Model* model = nullptr;
  int32_t n_slots = 0;
  int32_t slot_capacity = 0;  // positions per slot; each slot owns slot_capacity + 1 cache rows
  int32_t columns = 0;
  int32_t n_codebooks = 0;
  int32_t audio_vocab = 0;
  ggml_context* cache_ctx = nullptr;
  ggml_backend_buffer_t cache_buffer = nullptr;
  std::vector<ggml_tensor*> key_caches;  // attention layers: [max(D, 64), S (cap + 1), Hk]
  std::vector<ggml_tensor*> value_caches;
  std::vector<ggml_tensor*> recurrent_states;  // gated delta net layers: F32 [Dg, Dg, G, S]
  std::vector<ggml_tensor*> conv_states;       // gated delta net layers: F32 [K - 1, 3 G Dg, S]
  std::vector<DecodeGraph> graphs;             // plain, over the first span: one per batch size, ascending
  std::vector<FeatureGraphs> feature_graphs;   // with extras or longer spans, built on first use
  ggml_gallocr_t prefill_alloc = nullptr;
  std::vector<int32_t> step_ids;  // column c of slot s at c * S + s
  std::vector<int32_t> step_positions;
  std::vector<int32_t> step_rows;
  std::vector<ggml_fp16_t> step_mask;  // one row of span entries per slot
  std::vector<float> step_active;
  std::vector<float> logits;  // per slot, its last computed row's C x V logits
  std::vector<int32_t> steer_sources;
  std::vector<float> steer_deltas;
  int32_t probe_max_text = 0;
  std::vector<float> probe_values;  // per slot, its last probe result: probe_max_text values
};

// Sizes and allocates a state of n_slots slots holding capacity positions each
// (rounded up to a multiple of 256), every cache zero. False after a line on
// standard error, with the state reset.
bool kv_state_init(KvState& state, const Zezuz3Model& model, int32_t n_slots, int32_t capacity,
                   const std::vector<int32_t>& sources, const Zezuz3BatchFeatures& features);

// Frees everything the state holds and puts every member back to its default.
void kv_state_reset(KvState& state);
void kv_state_free(KvState& state);

// Frees the graphs' allocators and contexts and empties the list.
void kv_graph_cache_clear(std::vector<DecodeGraph>& graphs);

// Every power of two below n, ascending, then n.
std::vector<int32_t> decode_batch_sizes(int32_t n);

// The cache rows per slot that a decode step's attention reads when its
// furthest row is at position - 1: the next multiple of 256, within the
// capacity. Attention over the whole capacity would cost every step as much
// as the last one; rows past a slot's position are masked and add nothing,
// so the span leaves every result the same.
int32_t decode_span(const KvState& state, int32_t rows);

// The slot's entry of logits: the last row it computed, n_codebooks x audio_vocab values.
const float* kv_state_slot_logits(const KvState& state, int32_t slot);

// out[i] = uncond[i] + scale (cond[i] - uncond[i]): speaker guidance of two slots' logits.
void guidance_mix(const float* cond, const float* uncond, size_t n, float* out, float scale);

// Zeroes one slot's cache rows (its spare row included) and states; false when ggml aborted.
bool kv_state_clear_slot(KvState& state, int32_t slot);

}  // namespace tavro::zezuz
