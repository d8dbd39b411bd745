/*
 * Owns the memory of a batched decode: per-slot caches on the backend, ready-built decode graphs
 * for several batch sizes, and the host buffers of one step. kv_state_init first empties the
 * state, then checks its arguments, creates the caches, builds the graphs over them and sizes the
 * buffers; on failure it leaves the state empty. Slots share the tensors, each with its own
 * region, so kv_state_clear_slot can zero one slot without touching its neighbours.
 */
#include "zezuz3/kv_state.h"
#include "diagnostics.h"

#include "abort_guard.h"
#include "zezuz3/decode.h"
#include "zezuz3/probe.h"

#include <ggml-backend.h>

#include <algorithm>
#include <cstdio>

namespace tavro::zezuz {
namespace {

constexpr int32_t kMaxSlots = 1024;
constexpr int32_t kCapacityStep = 256;

// On a GPU the caches use F32 only when every tensor of the model is F32; a single other type
// makes them F16.
ggml_type cache_type(const Zezuz3Model& m) {
  if (!m.on_gpu) return GGML_TYPE_F32;
  bool all_f32 = !m.tensors.empty();
  for (const auto& [name, t] : m.tensors) all_f32 = all_f32 && t->type == GGML_TYPE_F32;
  return all_f32 ? GGML_TYPE_F32 : GGML_TYPE_F16;
}

bool create_caches(KvState& s, const Zezuz3Model& m) {
  // The context holds only tensor descriptions (no_alloc is true), two per layer with some to
  // spare; the data comes from the backend buffer allocated below.
  ggml_init_params params{ggml_tensor_overhead() * (2 * size_t{m.block_count} + 8), nullptr, true};
  s.cache_ctx = ggml_init(params);
  if (!s.cache_ctx) return false;
  // Each slot has one row more than its capacity, so slot s begins at row s * (slot_capacity + 1).
  // With a capacity of 256 and two slots there are 514 rows and slot 1 starts at row 257.
  const int64_t S = s.n_slots, rows = S * (int64_t{s.slot_capacity} + 1);
  const int64_t Dp = std::max<int64_t>(m.head_dim, 64), Dg = m.gdn_head_dim, G = m.gdn_head_count;
  s.key_caches.assign(m.block_count, nullptr);
  s.value_caches.assign(m.block_count, nullptr);
  s.recurrent_states.assign(m.block_count, nullptr);
  s.conv_states.assign(m.block_count, nullptr);
  for (uint32_t i = 0; i < m.block_count; ++i) {
    // A layer has either recurrent and convolution states or key and value caches, and the other
    // two entries stay null. kv_state_clear_slot tells the kinds apart by that null.
    if (m.layers[i].recurrent) {
      s.recurrent_states[i] = ggml_new_tensor_4d(s.cache_ctx, GGML_TYPE_F32, Dg, Dg, G, S);
      s.conv_states[i] = ggml_new_tensor_3d(s.cache_ctx, GGML_TYPE_F32, m.gdn_conv_kernel - 1, 3 * G * Dg, S);
    } else {
      s.key_caches[i] = ggml_new_tensor_3d(s.cache_ctx, cache_type(m), Dp, rows, m.head_count_kv);
      s.value_caches[i] = ggml_new_tensor_3d(s.cache_ctx, cache_type(m), Dp, rows, m.head_count_kv);
    }
  }
  s.cache_buffer = ggml_backend_alloc_ctx_tensors(s.cache_ctx, m.backend);
  if (!s.cache_buffer) return false;
  // A new buffer has undefined contents, while recurrent layers carry their state from step to
  // step and so need a defined start.
  ggml_backend_buffer_clear(s.cache_buffer, 0);
  return true;
}

// Arguments of clear_regions packed behind one pointer for run_guarded. The arrays stay the
// caller's and must outlive the call.
struct ClearCall {
  ggml_tensor* const* tensors;
  const size_t* offsets;
  const size_t* sizes;
  size_t count;
};

void clear_regions(void* context) {
  const auto* call = static_cast<const ClearCall*>(context);
  for (size_t i = 0; i < call->count; ++i) {
    ggml_backend_tensor_memset(call->tensors[i], 0, call->offsets[i], call->sizes[i]);
  }
}

}  // namespace

void kv_graph_cache_clear(std::vector<DecodeGraph>& graphs) {
  for (DecodeGraph& g : graphs) {
    if (g.alloc) ggml_gallocr_free(g.alloc);
    if (g.ctx) ggml_free(g.ctx);
  }
  graphs.clear();
}

// Rounds rows up to a multiple of 256, at most the slot capacity: 0 and 256 rows give 256, 257
// rows give 512 if the capacity allows it.
int32_t decode_span(const KvState& s, int32_t rows) {
  return std::min(s.slot_capacity, (std::max(rows, 1) + kCapacityStep - 1) / kCapacityStep * kCapacityStep);
}

// Powers of two below n, then n itself: 6 gives 1, 2, 4, 6 and 4 gives 1, 2, 4. n is never listed
// twice.
std::vector<int32_t> decode_batch_sizes(int32_t n) {
  std::vector<int32_t> sizes;
  for (int32_t b = 1; b < n; b *= 2) sizes.push_back(b);
  sizes.push_back(n);
  return sizes;
}

// Graphs are released before the cache tensors they were built over. The model is only pointed to,
// so it is not freed, and the final assignment allows repeated calls.
void kv_state_reset(KvState& s) {
  kv_graph_cache_clear(s.graphs);
  for (FeatureGraphs& f : s.feature_graphs) kv_graph_cache_clear(f.graphs);
  if (s.prefill_alloc) ggml_gallocr_free(s.prefill_alloc);
  if (s.cache_buffer) ggml_backend_buffer_free(s.cache_buffer);
  if (s.cache_ctx) ggml_free(s.cache_ctx);
  s = KvState{};
}

void kv_state_free(KvState& s) { kv_state_reset(s); }

bool kv_state_init(KvState& s, const Zezuz3Model& m, int32_t n_slots, int32_t capacity,
                   const std::vector<int32_t>& sources, const Zezuz3BatchFeatures& features) {
  kv_state_reset(s);
  if (n_slots < 1 || n_slots > kMaxSlots || capacity < 1 || static_cast<uint32_t>(capacity) > m.context_length) {
    diagnose("zezuz3: invalid batch capacity\n");
    return false;
  }
  // The bank indices run to twice the layer count, inclusive, so 4 layers allow 0 to 8. The strict
  // order also rejects duplicates.
  const int32_t last_bank = 2 * static_cast<int32_t>(m.block_count);
  for (size_t i = 0; i < sources.size(); ++i) {
    if (sources[i] < 0 || sources[i] > last_bank || (i > 0 && sources[i] <= sources[i - 1])) {
      diagnose("zezuz3: steering sources must be ascending Full AttnRes bank indices in 0..%d\n", last_bank);
      return false;
    }
  }
  s.model = &m;
  s.n_slots = n_slots;
  // Capacity is rounded up to a multiple of 256, so 300 becomes 512; the probe limit below is
  // checked against the rounded value.
  s.slot_capacity = (capacity + kCapacityStep - 1) / kCapacityStep * kCapacityStep;
  s.steer_sources = sources;
  s.probe_max_text = features.probe_max_text;
  if (s.probe_max_text < 0 || s.probe_max_text > s.slot_capacity) {
    diagnose("zezuz3: probe text span limit must be within 0..%d\n", s.slot_capacity);
    kv_state_reset(s);
    return false;
  }
  if (s.probe_max_text > 0 && zezuz3_probe_layers(m).empty()) {
    diagnose("zezuz3: the alignment probe needs a global attention layer\n");
    kv_state_reset(s);
    return false;
  }
  s.steer_deltas.assign(static_cast<size_t>(n_slots) * sources.size() * m.embedding_length, 0.0f);
  s.columns = static_cast<int32_t>(m.n_codebooks) + 1;
  s.n_codebooks = static_cast<int32_t>(m.n_codebooks);
  s.audio_vocab = static_cast<int32_t>(m.audio_vocab);
  if (!create_caches(s, m)) {
    kv_state_reset(s);
    return false;
  }
  for (int32_t batch : decode_batch_sizes(n_slots)) {
    // The entry joins the state before it is built, so the reset after a failed build also frees
    // what that graph already holds.
    s.graphs.emplace_back();
    if (!zezuz3_build_decode_graph(s, batch, s.graphs.back(), 0, decode_span(s, 1))) {
      kv_state_reset(s);
      return false;
    }
  }
  s.prefill_alloc = ggml_gallocr_new(m.buffer_type);
  s.step_ids.assign(static_cast<size_t>(s.columns) * n_slots, 0);
  s.step_positions.assign(static_cast<size_t>(n_slots), 0);
  s.step_rows.assign(static_cast<size_t>(n_slots), 0);
  s.step_mask.assign(static_cast<size_t>(n_slots) * s.slot_capacity, ggml_fp32_to_fp16(0.0f));
  s.step_active.assign(static_cast<size_t>(n_slots), 0.0f);
  s.logits.assign(static_cast<size_t>(n_slots) * m.n_codebooks * m.audio_vocab, 0.0f);
  s.probe_values.assign(static_cast<size_t>(n_slots) * s.probe_max_text, 0.0f);
  if (!s.prefill_alloc) {
    kv_state_reset(s);
    return false;
  }
  return true;
}

// The slot is not range-checked, and the pointer holds only until the state is reset.
const float* kv_state_slot_logits(const KvState& s, int32_t slot) {
  return s.logits.data() + static_cast<size_t>(slot) * s.n_codebooks * s.audio_vocab;
}

// Scale 0 gives uncond, 1 gives cond, and more goes beyond it: cond 2, uncond 1 and scale 3 give 1
// + 3 * (2 - 1) = 4. Element i depends on index i alone, so out may be one of the inputs.
void guidance_mix(const float* cond, const float* uncond, size_t n, float* out, float scale) {
  for (size_t i = 0; i < n; ++i) out[i] = uncond[i] + scale * (cond[i] - uncond[i]);
}

bool kv_state_clear_slot(KvState& s, int32_t slot) {
  if (slot < 0 || slot >= s.n_slots) return false;
  std::vector<ggml_tensor*> tensors;
  std::vector<size_t> offsets, sizes;
  const auto region = [&](ggml_tensor* t, size_t offset, size_t size) {
    tensors.push_back(t);
    offsets.push_back(offset);
    sizes.push_back(size);
  };
  for (size_t i = 0; i < s.recurrent_states.size(); ++i) {
    if (ggml_tensor* state = s.recurrent_states[i]) {
      // The slot is the last dimension of both states, so its part is a single contiguous block.
      region(state, slot * state->nb[3], state->nb[3]);
      region(s.conv_states[i], slot * s.conv_states[i]->nb[2], s.conv_states[i]->nb[2]);
      continue;
    }
    for (ggml_tensor* cache : {s.key_caches[i], s.value_caches[i]}) {
      const size_t rows = static_cast<size_t>(s.slot_capacity) + 1;
      // Here the heads are the outer dimension and the slot's rows lie inside each head, so every
      // head needs its own region. The extra row past the capacity is cleared too.
      for (int64_t h = 0; h < cache->ne[2]; ++h)
        region(cache, h * cache->nb[2] + slot * rows * cache->nb[1], rows * cache->nb[1]);
    }
  }
  ClearCall call{tensors.data(), offsets.data(), sizes.data(), tensors.size()};
  return run_guarded(clear_regions, &call);
}

}  // namespace tavro::zezuz
