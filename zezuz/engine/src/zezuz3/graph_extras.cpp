/*
 * Adds accents to a forward graph as low-rank corrections, up x (mask * (down x input)), and
 * creates the input tensors that the accents and the decode probe read. zezuz3_new_extras_inputs
 * has to run before the term functions, because they return null as long as the masks do not
 * exist. The host-side values follow once the graph is allocated: accent_fill_inputs turns one
 * (accent, strength) pair per row into whole-tensor writes. The accent inputs hang on the
 * builder's extras, which both halves share.
 */
#include "zezuz3/graph_extras.h"
#include "diagnostics.h"

#include "zezuz3/prompt.h"

#include <ggml-backend.h>

#include <cmath>
#include <cstdio>

namespace tavro::zezuz {
namespace {

ggml_tensor* new_input(ggml_context* ctx, ggml_type type, int64_t a, int64_t b = 1, int64_t c = 1, int64_t d = 1,
                       const std::string& name = {}) {
  ggml_tensor* t = ggml_new_tensor_4d(ctx, type, a, b, c, d);
  if (!name.empty()) ggml_set_name(t, name.c_str());
  ggml_set_input(t);
  return t;
}

bool some_segment_uses_an_accent(const Zezuz3GraphBuilder& b) {
  for (const Zezuz3Segment& s : zezuz3_segments(b)) {
    if (s.prompt && zezuz3_accent_in_use(*b.model, s.prompt->accent, s.prompt->accent_strength)) return true;
  }
  return false;
}

// All accents sit side by side in the low-rank dimension, so one pair of matrices serves a batch
// with mixed accents and the mask picks a block for each row. The expert mask has an extra
// dimension of 1, which broadcasts over the experts selected for a row.
void new_accent_inputs(Zezuz3GraphBuilder& b) {
  const AccentAdapterSet& set = *b.model->accent_adapters;
  Zezuz3GraphExtras& x = *b.extras;
  const int64_t T = b.n_tokens, A = set.accents;
  if (set.rank > 0) x.accent_mask = new_input(b.ctx, GGML_TYPE_F32, A * set.rank, T, 1, 1, "accent.mask");
  if (set.expert_rank > 0) {
    x.accent_expert_mask = new_input(b.ctx, GGML_TYPE_F32, A * set.expert_rank, 1, T, 1, "accent.emask");
  }
  for (const auto& [layer, biases] : set.router_bias) {
    // A layer outside the model, or one without a router bias of its own, gets no input, and
    // accent_router_bias then returns null for it.
    if (layer < 0 || static_cast<size_t>(layer) >= b.model->layers.size()) continue;
    const ggml_tensor* bias = b.model->layers[layer].router_bias;
    if (!bias) continue;
    x.accent_router_bias[layer] =
        new_input(b.ctx, GGML_TYPE_F32, bias->ne[0], T, 1, 1, "accent.router_bias." + std::to_string(layer));
  }
}

// The per-layer vectors grow by push_back in the order of probe_layers, so entry l belongs to
// probe_layers[l]. They must be empty on entry, or that pairing breaks.
void new_probe_inputs(Zezuz3GraphBuilder& b) {
  const Zezuz3Model& m = *b.model;
  Zezuz3GraphExtras& x = *b.extras;
  const int64_t P = x.probe_count, W = x.window_count, S = b.n_slots, H = m.head_count, Hk = m.head_count_kv;
  const int64_t cap = b.slot_capacity;
  x.probe_row_index = new_input(b.ctx, GGML_TYPE_I32, P * S, Hk);
  x.probe_positions = new_input(b.ctx, GGML_TYPE_F32, P);
  for (size_t l = 0; l < x.probe_layers.size(); ++l) {
    x.probe_head_weights.push_back(new_input(b.ctx, GGML_TYPE_F32, H, 1, S));
    x.probe_lower.push_back(new_input(b.ctx, GGML_TYPE_F32, 1, 1, H, S));
    x.probe_upper.push_back(new_input(b.ctx, GGML_TYPE_F32, 1, 1, H, S));
  }
  // Without window rows the window tensors stay null and their vectors empty.
  if (W == 0) return;
  x.window_rows = new_input(b.ctx, GGML_TYPE_I32, W);
  x.window_key_rows = new_input(b.ctx, GGML_TYPE_I32, cap * W, Hk);
  x.window_key_positions = new_input(b.ctx, GGML_TYPE_F32, cap);
  x.window_limit = new_input(b.ctx, GGML_TYPE_F32, 1, 1, 1, W);
  x.window_start = new_input(b.ctx, GGML_TYPE_F32, 1, 1, 1, W);
  x.window_length = new_input(b.ctx, GGML_TYPE_F32, 1, 1, 1, W);
  for (size_t l = 0; l < x.probe_layers.size(); ++l) {
    x.window_mix.push_back(new_input(b.ctx, GGML_TYPE_F32, 1, H, W));
    x.window_lower.push_back(new_input(b.ctx, GGML_TYPE_F32, 1, 1, H, W));
    x.window_upper.push_back(new_input(b.ctx, GGML_TYPE_F32, 1, 1, H, W));
  }
}

template <typename T>
void write_whole(std::vector<Zezuz3InputWrite>& writes, ggml_tensor* t, const std::vector<T>& values) {
  // A tensor gets its buffer when the graph is allocated, so a call before that would drop the
  // write. The values must cover the whole tensor.
  if (!t || !t->buffer) return;  // no node reads it
  writes.push_back({t, std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T))});
}

ggml_tensor* f32_product(ggml_context* ctx, ggml_tensor* a, ggml_tensor* b) {
  ggml_tensor* product = ggml_mul_mat(ctx, a, b);
  ggml_mul_mat_set_prec(product, GGML_PREC_F32);
  return product;
}

// Null unless accents are on and the set holds both halves of the pair under this name. The
// pointer leads into the set's map, so the set must stay unchanged while it is used.
const AccentAdapterPair* accent_pair(const Zezuz3GraphBuilder& b, const std::string& name) {
  if (!b.extras || !b.extras->accent_on || !b.model->accent_adapters) return nullptr;
  const auto& pairs = b.model->accent_adapters->pairs;
  const auto it = pairs.find(name);
  return it == pairs.end() || !it->second.down || !it->second.up ? nullptr : &it->second;
}

}  // namespace

void accent_adapter_set_free(AccentAdapterSet& set) {
  if (set.buffer) ggml_backend_buffer_free(set.buffer);
  if (set.ctx) ggml_free(set.ctx);
  // The reset to an empty set makes a second call harmless and leaves no pointers to freed
  // tensors.
  set = AccentAdapterSet{};
}

bool zezuz3_accent_available(const Zezuz3Model& m, int32_t accent, float strength) {
  // A negative accent means none, so it is available whatever its strength.
  if (accent < 0) return true;
  if (m.accent_adapters && accent < m.accent_adapters->accents && std::isfinite(strength)) return true;
  diagnose("zezuz3: accent adapter %d is not loaded (or its strength is not finite)\n", accent);
  return false;
}

bool zezuz3_accent_in_use(const Zezuz3Model& m, int32_t accent, float strength) {
  // A negative strength counts as in use; it subtracts the correction.
  return accent >= 0 && strength != 0.0f && m.accent_adapters && accent < m.accent_adapters->accents;
}

void zezuz3_new_extras_inputs(Zezuz3GraphBuilder& b) {
  // Only a pass outside decode mode switches accents on by itself, from its segments. A decode
  // graph must arrive with extras already set, otherwise it gets no accent nodes.
  if (!b.decode && !b.extras && some_segment_uses_an_accent(b)) {
    b.extras = std::make_shared<Zezuz3GraphExtras>();
    b.extras->accent_on = true;
  }
  if (!b.extras) return;
  if (b.extras->accent_on && b.model->accent_adapters) new_accent_inputs(b);
  if (b.decode && b.extras->probe_count > 0) new_probe_inputs(b);
}

void accent_fill_inputs(const AccentAdapterSet& set, const Zezuz3GraphExtras& x, int32_t n_rows,
                        const std::vector<std::pair<int32_t, float>>& pairs, std::vector<Zezuz3InputWrite>& writes) {
  const size_t T = static_cast<size_t>(n_rows), A = static_cast<size_t>(set.accents);
  // Row t owns A x rank floats and accent a owns rank of them. With A = 3, rank = 4, row 2 and
  // accent 1 at strength 0.5, the fill starts at 2 * 12 + 1 * 4 = 28 and sets floats 28 to 31 to
  // 0.5.
  const auto fill_mask = [&](ggml_tensor* input, size_t rank) {
    std::vector<float> mask(A * rank * T, 0.0f);
    for (size_t t = 0; t < T && t < pairs.size(); ++t) {
      const auto [a, s] = pairs[t];
      // A row without a valid accent keeps its zeros, which cancel the whole correction for that
      // row, as they do for rows past the end of pairs.
      if (a < 0 || static_cast<size_t>(a) >= A) continue;
      std::fill_n(mask.begin() + t * A * rank + a * rank, rank, s);
    }
    write_whole(writes, input, mask);
  };
  if (x.accent_mask) fill_mask(x.accent_mask, static_cast<size_t>(set.rank));
  if (x.accent_expert_mask) fill_mask(x.accent_expert_mask, static_cast<size_t>(set.expert_rank));
  for (const auto& [layer, input] : x.accent_router_bias) {
    const size_t X = static_cast<size_t>(input->ne[0]);
    // at() throws for an unknown layer, so set must be the one the graph's inputs were created
    // from.
    const auto& per_accent = set.router_bias.at(layer);
    std::vector<float> bias(X * T, 0.0f);
    for (size_t t = 0; t < T && t < pairs.size(); ++t) {
      const auto [a, s] = pairs[t];
      // An accent may have no bias for this layer, and its empty list leaves the row at zero.
      if (a < 0 || static_cast<size_t>(a) >= per_accent.size() || per_accent[a].size() != X) continue;
      for (size_t e = 0; e < X; ++e) bias[t * X + e] = s * per_accent[a][e];
    }
    write_whole(writes, input, bias);
  }
}

ggml_tensor* accent_linear_term(Zezuz3GraphBuilder& b, ggml_tensor* x, const std::string& name) {
  const AccentAdapterPair* pair = accent_pair(b, name);
  if (!pair || !b.extras->accent_mask) return nullptr;
  // Masking between the two products removes the other accents' parts and applies the strength
  // once, so the term grows linearly with it.
  ggml_tensor* low = ggml_mul(b.ctx, f32_product(b.ctx, pair->down, x), b.extras->accent_mask);
  return f32_product(b.ctx, pair->up, low);
}

ggml_tensor* accent_expert_term(Zezuz3GraphBuilder& b, ggml_tensor* input, ggml_tensor* selected,
                                const std::string& name) {
  const AccentAdapterPair* pair = accent_pair(b, name);
  if (!pair || !b.extras->accent_expert_mask) return nullptr;
  // Both products take the same selected ids, so an expert's down result meets the up matrix of
  // that same expert.
  ggml_tensor* low = ggml_mul(b.ctx, ggml_mul_mat_id(b.ctx, pair->down, input, selected), b.extras->accent_expert_mask);
  return ggml_mul_mat_id(b.ctx, pair->up, low, selected);
}

ggml_tensor* accent_router_bias(Zezuz3GraphBuilder& b, int32_t layer) {
  if (!b.extras || !b.extras->accent_on) return nullptr;
  const auto it = b.extras->accent_router_bias.find(layer);
  return it == b.extras->accent_router_bias.end() ? nullptr : it->second;
}

}  // namespace tavro::zezuz
