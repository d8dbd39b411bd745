// The alignment probe and window heads inside a decode graph's attention
// layers. Masks are built from positions with steps, so a key is in or out
// by its position alone: 1e30 below the softmax's reach for those out.
#include "zezuz3/graph_extras.h"

#include <algorithm>
#include <cmath>

namespace tavro::zezuz {
namespace {

// Finite on purpose: with an infinite factor, a visible key would come out as infinity minus
// infinity, not as 0. At 1e30 the mask gives exactly 0 or -1e30.
constexpr float kFar = 1e30f;

// The permuted tensor is a view with reordered strides; the copy gives the reshapes and products
// after it a contiguous layout.
ggml_tensor* contiguous(ggml_context* ctx, ggml_tensor* t, int a, int b, int c, int d) {
  return ggml_cont(ctx, ggml_permute(ctx, t, a, b, c, d));
}

ggml_tensor* f32_product(ggml_context* ctx, ggml_tensor* a, ggml_tensor* b) {
  ggml_tensor* product = ggml_mul_mat(ctx, a, b);
  ggml_mul_mat_set_prec(product, GGML_PREC_F32);
  return product;
}

// [x > 0] as 1 or 0.
ggml_tensor* positive(ggml_context* ctx, ggml_tensor* x) { return ggml_step(ctx, x); }

// 0 where visible is 1, far below where it is 0.
ggml_tensor* additive_mask(ggml_context* ctx, ggml_tensor* visible) {
  return ggml_scale_bias(ctx, visible, kFar, -kFar);
}

// Per slot, the head-weighted distributions of the probed rows.
ggml_tensor* probe_layer(Zezuz3GraphBuilder& b, size_t x, ggml_tensor* q4, ggml_tensor* key_cache) {
  const Zezuz3Model& m = *b.model;
  ggml_context* ctx = b.ctx;
  const Zezuz3GraphExtras& e = *b.extras;
  const int64_t Dp = key_cache->ne[0], P = e.probe_count, S = b.n_slots, H = m.head_count, Hk = m.head_count_kv;
  // The index picks P cache rows per slot for each key head, so the result is P * S rows deep
  // before the reshape splits it; the permute then puts heads before slots to line up with q4.
  ggml_tensor* kr = ggml_get_rows(ctx, key_cache, e.probe_row_index);
  kr = contiguous(ctx, ggml_reshape_4d(ctx, kr, Dp, P, S, Hk), 0, 1, 3, 2);
  // When Hk is smaller than H, the product repeats each key head over a group of H / Hk query
  // heads.
  ggml_tensor* sc = f32_product(ctx, kr, q4);  // [P, 1, H, S]
  ggml_tensor* pos = ggml_repeat(ctx, e.probe_positions, sc);
  // The half turns the strict step into an inclusive test on whole positions. With upper 5,
  // position 5 gives 0.5 and stays, position 6 gives -0.5 and drops out; the lower bound works the
  // same way.
  ggml_tensor* below_upper = positive(ctx, ggml_scale_bias(ctx, ggml_sub(ctx, pos, e.probe_upper[x]), -1.0f, 0.5f));
  ggml_tensor* above_lower = positive(ctx, ggml_scale_bias(ctx, ggml_sub(ctx, pos, e.probe_lower[x]), 1.0f, 0.5f));
  ggml_tensor* mask = additive_mask(ctx, ggml_mul(ctx, below_upper, above_lower));
  const float scale = 1.0f / std::sqrt(static_cast<float>(m.head_dim));
  // If no position lies within the bounds, every score sinks to about -1e30 alike and the softmax
  // spreads evenly over the P keys. The scale uses head_dim because Dp may be wider.
  ggml_tensor* p = ggml_soft_max_ext(ctx, sc, mask, scale, 0.0f);
  // Heads move to the first axis so that the next product sums over them, weighting each head's
  // distribution.
  p = contiguous(ctx, ggml_reshape_3d(ctx, p, P, H, S), 1, 0, 2, 3);  // [H, P, S]
  ggml_tensor* r = f32_product(ctx, p, e.probe_head_weights[x]);      // [P, 1, S]
  return ggml_reshape_2d(ctx, r, P, S);
}

// The window rows' attention with the span's keys cut to each head's sub-window.
ggml_tensor* windowed(Zezuz3GraphBuilder& b, size_t x, ggml_tensor* q4, ggml_tensor* key_cache,
                      ggml_tensor* value_cache) {
  const Zezuz3Model& m = *b.model;
  ggml_context* ctx = b.ctx;
  const Zezuz3GraphExtras& e = *b.extras;
  const int64_t Dp = key_cache->ne[0], W = e.window_count, S = b.n_slots, H = m.head_count, Hk = m.head_count_kv;
  const int64_t cap = b.slot_capacity, D = m.head_dim;
  // All heads of a slot are flattened into one row, so a single row index selects a whole slot's
  // queries.
  ggml_tensor* qw = ggml_get_rows(ctx, ggml_reshape_2d(ctx, q4, Dp * H, S), e.window_rows);
  qw = ggml_reshape_4d(ctx, qw, Dp, 1, H, W);
  ggml_tensor* kw = ggml_reshape_4d(ctx, ggml_get_rows(ctx, key_cache, e.window_key_rows), Dp, cap, W, Hk);
  kw = contiguous(ctx, kw, 0, 1, 3, 2);
  ggml_tensor* vw = ggml_reshape_4d(ctx, ggml_get_rows(ctx, value_cache, e.window_key_rows), Dp, cap, W, Hk);
  vw = contiguous(ctx, vw, 1, 0, 3, 2);        // [cap, Dp, Hk, W]
  ggml_tensor* sw = f32_product(ctx, kw, qw);  // [cap, 1, H, W]
  ggml_tensor* kp = ggml_repeat(ctx, e.window_key_positions, sw);
  ggml_tensor* r1 = ggml_sub(ctx, kp, e.window_start);
  // Half-open, unlike the other bounds: start 10 and length 4 cover positions 10 to 13, since
  // position 14 gives r1 = 4 and -0.5 in the second step.
  ggml_tensor* in_span =
      ggml_mul(ctx, positive(ctx, ggml_scale_bias(ctx, r1, 1.0f, 0.5f)),
               positive(ctx, ggml_scale_bias(ctx, ggml_sub(ctx, r1, e.window_length), -1.0f, -0.5f)));
  ggml_tensor* in_head =
      ggml_mul(ctx, positive(ctx, ggml_scale_bias(ctx, ggml_sub(ctx, r1, e.window_lower[x]), 1.0f, 0.5f)),
               positive(ctx, ggml_scale_bias(ctx, ggml_sub(ctx, r1, e.window_upper[x]), -1.0f, 0.5f)));
  ggml_tensor* seen = positive(ctx, ggml_scale_bias(ctx, ggml_sub(ctx, kp, e.window_limit), -1.0f, 0.5f));
  // Outside the span, or inside the head's sub-window.
  ggml_tensor* allowed =
      ggml_scale_bias(ctx, ggml_mul(ctx, in_span, ggml_scale_bias(ctx, in_head, -1.0f, 1.0f)), -1.0f, 1.0f);
  // With start 10, length 4 and sub-window [1, 2], keys 11 and 12 stay, 10 and 13 are cut, and
  // keys outside the span stay as long as they are not past window_limit.
  ggml_tensor* mask = additive_mask(ctx, ggml_mul(ctx, seen, allowed));
  ggml_tensor* pw = ggml_soft_max_ext(ctx, sw, mask, 1.0f / std::sqrt(static_cast<float>(D)), 0.0f);
  ggml_tensor* ow = ggml_reshape_3d(ctx, f32_product(ctx, vw, pw), Dp, H, W);
  // Cache rows may be wider than a head; only the first D values go on, so that the shape matches
  // the rows of o they are mixed with.
  if (Dp > D) ow = ggml_cont(ctx, ggml_view_3d(ctx, ow, D, H, W, ow->nb[1], ow->nb[2], 0));
  return ow;
}

}  // namespace

ggml_tensor* zezuz3_probe_attention(Zezuz3GraphBuilder& b, int32_t layer, ggml_tensor* o, ggml_tensor* q4,
                                    ggml_tensor* key_cache, ggml_tensor* value_cache) {
  if (!b.decode || !b.extras || b.extras->probe_count <= 0) return o;
  const Zezuz3GraphExtras& e = *b.extras;
  // The layer's place in probe_layers, not its number, indexes the bounds, head weights and mixes,
  // so those lists must keep the same order.
  const auto at = std::find(e.probe_layers.begin(), e.probe_layers.end(), layer);
  if (at == e.probe_layers.end()) return o;
  const size_t x = static_cast<size_t>(at - e.probe_layers.begin());
  ggml_context* ctx = b.ctx;
  ggml_tensor* r = probe_layer(b, x, q4, key_cache);
  // Each probed layer adds its share to one sum, which zezuz3_finish_probe publishes; it must
  // therefore run after the last layer.
  b.probe_accumulator = b.probe_accumulator ? ggml_add(ctx, b.probe_accumulator, r) : r;
  if (e.window_count <= 0) return o;

  const int64_t D = o->ne[0], H = o->ne[1], S = o->ne[2], W = e.window_count;
  ggml_tensor* ow = windowed(b, x, q4, key_cache, value_cache);
  ggml_tensor* flat = ggml_reshape_2d(ctx, o, D * H, S);
  ggml_tensor* old = ggml_reshape_3d(ctx, ggml_get_rows(ctx, flat, e.window_rows), D, H, W);
  ggml_tensor* g = e.window_mix[x];
  // A mix of 0 keeps the plain attention and 1 takes the windowed one: old 4, windowed 8 and g
  // 0.25 give 3 + 2 = 5.
  ggml_tensor* mixed = ggml_add(ctx, ggml_mul(ctx, old, ggml_scale_bias(ctx, g, -1.0f, 1.0f)), ggml_mul(ctx, ow, g));
  // Only the window slots are overwritten. The result has to be built on this tensor, as it is
  // what ties the write into the graph.
  ggml_tensor* set = ggml_set_rows(ctx, flat, ggml_reshape_2d(ctx, mixed, D * H, W), e.window_rows);
  return ggml_reshape_3d(ctx, set, D, H, S);
}

void zezuz3_finish_probe(Zezuz3GraphBuilder& b) {
  if (!b.extras || !b.probe_accumulator) return;
  b.extras->probe_output = ggml_cont(b.ctx, b.probe_accumulator);
  // Marked as an output so that the graph allocator does not reuse its memory before the result is
  // read.
  ggml_set_output(b.extras->probe_output);
  b.extra_outputs.push_back(b.extras->probe_output);
}

}  // namespace tavro::zezuz
