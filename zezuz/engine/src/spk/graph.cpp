/*
 * Builds the ggml nodes for the layers and blocks of the speaker network; nothing is computed
 * here. A block runs residual convolution units over a [time, frequency, channel] map, flattens
 * the result to one vector per time step, and passes it through positional convolution, attention
 * and a mixture of experts before adding it to the running stream. Weights are found by name
 * through the builder, whose ok flag remembers a missing one. Most helpers accept a null input and
 * return null, so a failure travels through nested calls until the block returns an empty result.
 */
#include "spk/graph.h"

#include <cmath>

namespace tavro::zezuz {
namespace {

// Number of query steps attended to at once; it bounds a score tensor to T x 512 per head where
// the full one would be T x T.
constexpr int64_t kAttentionChunk = 512;

// [C] as [1, 1, C, 1], to broadcast over a feature map's channels.
ggml_tensor* per_channel(ggml_context* ctx, ggml_tensor* v) { return ggml_reshape_4d(ctx, v, 1, 1, v->ne[0], 1); }

// 0.5 x (1 + tanh(0.7978846 (x + 0.044715 x^3))).
ggml_tensor* gelu_tanh(ggml_context* ctx, ggml_tensor* x) {
  ggml_tensor* t = ggml_mul(ctx, ggml_mul(ctx, x, x), x);
  t = ggml_add(ctx, x, ggml_scale(ctx, t, 0.044715f));
  t = ggml_tanh(ctx, ggml_scale(ctx, t, 0.7978846f));
  t = ggml_mul(ctx, ggml_scale_bias(ctx, t, 1.0f, 1.0f), x);
  return ggml_scale(ctx, t, 0.5f);
}

// Sum over taps i of w[i, c] h[c, t + i - K / 2], h zero outside the sequence.
}  // namespace

ggml_tensor* spk_positional_conv(SpkGraphBuilder& b, ggml_tensor* h, const std::string& p) {
  const int32_t taps = b.encoder->pos_kernel;
  ggml_context* ctx = b.ctx;
  ggml_tensor* w = b.weight(p + "pos.dw.weight");
  ggml_tensor* bias = b.weight(p + "pos.dw.bias");
  ggml_tensor* scale = b.weight(p + "pos.bn.scale");
  ggml_tensor* shift = b.weight(p + "pos.bn.shift");
  if (!w || !bias || !scale || !shift) return nullptr;
  // One depthwise sliding sum over the zero-padded steps, channel by channel:
  // the same sum as one shifted product per tap, in one operation.
  const int64_t width = h->ne[0];
  const int64_t steps = h->ne[1];
  // Half the kernel on each side keeps the output as long as the input: 113 taps pad 56 + 56
  // steps. The reshape below counts on taps - 1 added steps, so the kernel length must be odd.
  ggml_tensor* padded = ggml_pad_ext(ctx, h, 0, 0, taps / 2, taps / 2, 0, 0, 0, 0);  // [width, T' + K - 1]
  ggml_tensor* rows = ggml_cont(ctx, ggml_transpose(ctx, padded));                   // [T' + K - 1, width]
  // ggml_ssm_conv wants time first and returns [width, steps], so its result is already back in
  // the layout of h.
  ggml_tensor* q = ggml_ssm_conv(ctx, ggml_reshape_3d(ctx, rows, steps + taps - 1, width, 1), w);
  q = ggml_reshape_2d(ctx, q, width, steps);
  q = ggml_add(ctx, ggml_mul(ctx, ggml_add(ctx, q, bias), scale), shift);
  return spk_linear(b, ggml_gelu_erf(ctx, q), p + "pos.pw");
}

namespace {

// [d, T, H] from [d H, T].
ggml_tensor* per_head(ggml_context* ctx, ggml_tensor* x, int64_t d, int64_t heads) {
  // Splits each step's vector into heads, then swaps heads and time so that matrix products run
  // separately for each head.
  return ggml_cont(ctx, ggml_permute(ctx, ggml_reshape_3d(ctx, x, d, heads, x->ne[1]), 0, 2, 1, 3));
}

}  // namespace

// Self-attention over all steps, followed by the residual sum and then the layer norm. The width
// of h must be a multiple of the head count.
ggml_tensor* spk_attention(SpkGraphBuilder& b, ggml_tensor* h, const std::string& p) {
  ggml_context* ctx = b.ctx;
  const int64_t heads = b.encoder->n_heads;
  const int64_t d = h->ne[0] / heads;
  const int64_t steps = h->ne[1];
  ggml_tensor* q = spk_linear(b, h, p + "attn.q");
  ggml_tensor* k = spk_linear(b, h, p + "attn.k");
  ggml_tensor* v = spk_linear(b, h, p + "attn.v");
  if (!q || !k || !v) return nullptr;
  // Scaling the queries once is the same as dividing every score by the square root of d, because
  // the scores are linear in q.
  q = ggml_scale(ctx, q, 1.0f / std::sqrt(static_cast<float>(d)));
  ggml_tensor* qh = per_head(ctx, q, d, heads);                                                 // [d, T, H]
  ggml_tensor* kh = per_head(ctx, k, d, heads);                                                 // [d, T, H]
  // ggml_mul_mat sums over the first dimension of both operands, so the values need time first to
  // be averaged over the keys.
  ggml_tensor* vt = ggml_cont(ctx, ggml_permute(ctx, per_head(ctx, v, d, heads), 1, 0, 2, 3));  // [T, d, H]
  ggml_tensor* joined = nullptr;
  // Chunks split the queries only; each query still sees all T keys, so its softmax does not
  // depend on the split. 1200 steps are handled as 512, 512 and 176.
  for (int64_t start = 0; start < steps; start += kAttentionChunk) {
    const int64_t n = std::min(kAttentionChunk, steps - start);
    ggml_tensor* chunk =
        n == steps
            ? qh
            : ggml_cont(ctx, ggml_view_3d(ctx, qh, d, n, heads, qh->nb[1], qh->nb[2], size_t(start) * qh->nb[1]));
    ggml_tensor* scores = ggml_soft_max(ctx, ggml_mul_mat(ctx, kh, chunk));  // [T, n, H]
    ggml_tensor* o = ggml_mul_mat(ctx, vt, scores);                          // [d, n, H]
    // Puts the heads of a step next to each other again, so that chunks can be joined along time.
    o = ggml_reshape_2d(ctx, ggml_cont(ctx, ggml_permute(ctx, o, 0, 2, 1, 3)), d * heads, n);
    joined = joined ? ggml_concat(ctx, joined, o, 1) : o;
  }
  ggml_tensor* projected = spk_linear(b, joined, p + "attn.o");
  return projected ? spk_layer_norm(b, ggml_add(ctx, h, projected), p + "ln1") : nullptr;
}

// Evaluates all experts at every step and blends them with softmax gate weights, with no selection
// of a few. A null h1 is accepted, so spk_block can pass the attention's result straight in.
ggml_tensor* spk_mixture(SpkGraphBuilder& b, ggml_tensor* h1, const std::string& p) {
  ggml_context* ctx = b.ctx;
  ggml_tensor* gate = b.weight(p + "moe.gate.weight");
  ggml_tensor* experts = b.weight(p + "moe.experts.weight");
  if (!h1 || !gate || !experts) return nullptr;
  const int64_t width = h1->ne[0];
  const int64_t steps = h1->ne[1];
  ggml_tensor* g = ggml_soft_max(ctx, ggml_mul_mat(ctx, gate, h1));  // [E, T]
  ggml_tensor* u = gelu_tanh(ctx, ggml_mul_mat(ctx, experts, h1));   // [width E, T]
  ggml_tensor* mix = nullptr;
  for (int64_t i = 0; i < g->ne[0]; ++i) {
    // One matrix produces the outputs of all experts side by side: expert i owns values i * width
    // up to (i + 1) * width of each step. The view keeps u's row stride to skip the others, and
    // ggml_cont packs it.
    ggml_tensor* rows = ggml_cont(ctx, ggml_view_2d(ctx, u, width, steps, u->nb[1], size_t(i * width) * u->nb[0]));
    // One gate value per step, shaped [1, T] so that it broadcasts over the expert's width.
    ggml_tensor* weight = ggml_cont(ctx, ggml_view_2d(ctx, g, 1, steps, g->nb[1], size_t(i) * g->nb[0]));
    ggml_tensor* term = ggml_mul(ctx, rows, weight);
    mix = mix ? ggml_add(ctx, mix, term) : term;
  }
  // The activation is applied a second time, to the blended sum, before the output projection.
  ggml_tensor* out = spk_linear(b, gelu_tanh(ctx, mix), p + "ffn_out");
  return out ? spk_layer_norm(b, ggml_add(ctx, h1, out), p + "ln2") : nullptr;
}

ggml_tensor* SpkGraphBuilder::weight(const std::string& name) {
  ggml_tensor* t = spk_encoder_tensor(*encoder, name);
  // Never set back to true, so one check at the end catches any missing weight. Optional weights
  // are therefore looked up in the tensor map first and not through this method.
  if (!t) ok = false;
  return t;
}

// Makes one vector of C x F values per time step, with the channel index running fastest.
// spk_unflatten relies on this order.
ggml_tensor* spk_flatten(ggml_context* ctx, ggml_tensor* map) {
  ggml_tensor* t = ggml_cont(ctx, ggml_permute(ctx, map, 2, 1, 0, 3));  // [C, F, T]
  return ggml_reshape_2d(ctx, t, t->ne[0] * t->ne[1], t->ne[2]);
}

// The inverse of spk_flatten: swapping the first and third dimensions twice restores the map.
// channels * rows must equal the sequence's width.
ggml_tensor* spk_unflatten(ggml_context* ctx, ggml_tensor* sequence, int64_t channels, int64_t rows) {
  ggml_tensor* t = ggml_reshape_3d(ctx, sequence, channels, rows, sequence->ne[1]);
  return ggml_cont(ctx, ggml_permute(ctx, t, 2, 1, 0, 3));
}

ggml_tensor* spk_linear(SpkGraphBuilder& b, ggml_tensor* x, const std::string& prefix) {
  ggml_tensor* bias = b.weight(prefix + ".bias");
  ggml_tensor* w = b.weight(prefix + ".weight");
  if (!x || !bias || !w) return nullptr;
  return ggml_add(b.ctx, ggml_mul_mat(b.ctx, w, x), bias);
}

ggml_tensor* spk_layer_norm(SpkGraphBuilder& b, ggml_tensor* x, const std::string& prefix) {
  ggml_tensor* w = b.weight(prefix + ".weight");
  ggml_tensor* bias = b.weight(prefix + ".bias");
  if (!x || !w || !bias) return nullptr;
  return ggml_add(b.ctx, ggml_mul(b.ctx, ggml_norm(b.ctx, x, b.encoder->ln_eps), w), bias);
}

// Uses a stored scale and shift per channel, so the result does not depend on statistics of the
// current input.
ggml_tensor* spk_batch_norm(SpkGraphBuilder& b, ggml_tensor* map, const std::string& prefix) {
  ggml_tensor* scale = b.weight(prefix + ".scale");
  ggml_tensor* shift = b.weight(prefix + ".shift");
  if (!map || !scale || !shift) return nullptr;
  return ggml_add(b.ctx, ggml_mul(b.ctx, map, per_channel(b.ctx, scale)), per_channel(b.ctx, shift));
}

// Time is the map's first dimension, so t_stride is passed where ggml expects the horizontal
// stride. The padding is the same on both axes.
ggml_tensor* spk_conv(SpkGraphBuilder& b, ggml_tensor* map, const std::string& prefix, int t_stride, int f_stride,
                      bool bias, int padding) {
  ggml_tensor* w = b.weight(prefix + ".weight");
  ggml_tensor* add = bias ? b.weight(prefix + ".bias") : nullptr;
  if (!map || !w || (bias && !add)) return nullptr;
  ggml_tensor* y = ggml_conv_2d_direct(b.ctx, w, map, t_stride, f_stride, padding, padding, 1, 1);
  return bias ? ggml_add(b.ctx, y, per_channel(b.ctx, add)) : y;
}

// G = C_in / O groups, each mapping its O input channels to m = C_out / G
// outputs: kernel i holds, for every output channel, the taps applied to
// member i of its group, so the convolution is O depthwise ones.
ggml_tensor* spk_grouped_conv(SpkGraphBuilder& b, ggml_tensor* map, const std::string& prefix, int t_stride,
                              int f_stride) {
  if (!map) return nullptr;
  const int32_t kernels = spk_count_kernels(b.encoder->tensors, prefix);
  ggml_tensor* first = b.weight(prefix + ".w0");
  // Has to come before the division below: a missing .w0 also means a kernel count of 0.
  if (!first) return nullptr;
  ggml_context* ctx = b.ctx;
  const int64_t T = map->ne[0];
  const int64_t F = map->ne[1];
  const int64_t c_out = first->ne[3];
  // With 64 input channels, 4 kernels and 128 output channels there are 16 groups of 4 members,
  // each making 8 outputs.
  const int64_t groups = map->ne[2] / kernels;
  const int64_t outputs = c_out / groups;
  ggml_tensor* members = ggml_reshape_4d(ctx, map, T, F, kernels, groups);
  ggml_tensor* sum = nullptr;
  for (int32_t i = 0; i < kernels; ++i) {
    ggml_tensor* plane = map;
    // With one member and one output per group this is a plain depthwise convolution, and the map
    // can be used as it is.
    if (kernels > 1 || outputs > 1) {
      // Picks member i of every group, then repeats it once per output of the group, so that
      // channel c of the plane lines up with output channel c of the kernel.
      plane = ggml_view_4d(ctx, members, T, F, 1, groups, members->nb[1], members->nb[2], members->nb[3],
                           size_t(i) * members->nb[2]);
      plane = ggml_repeat(ctx, plane, ggml_new_tensor_4d(ctx, GGML_TYPE_F32, T, F, outputs, groups));
      plane = ggml_reshape_3d(ctx, plane, T, F, c_out);
    }
    ggml_tensor* kernel = i == 0 ? first : b.weight(prefix + ".w" + std::to_string(i));
    if (!kernel) return nullptr;
    ggml_tensor* y = ggml_conv_2d_dw_direct(ctx, kernel, plane, t_stride, f_stride, 1, 1, 1, 1);
    sum = sum ? ggml_add(ctx, sum, y) : y;
  }
  return sum;
}

// Returns the block's result both as a map and as a stream, holding the same values; an empty
// result means failure. The incoming stream keeps its full time length even when the block strides
// in time.
SpkBlockOutput spk_block(SpkGraphBuilder& b, ggml_tensor* map, ggml_tensor* stream, const MectBlockSpec& shape,
                         const std::string& p) {
  ggml_context* ctx = b.ctx;
  const int64_t steps = map->ne[0];
  ggml_tensor* x = map;
  for (int32_t k = 0; k < shape.n_units && x; ++k) {
    const std::string u = p + "cnn." + std::to_string(k) + ".";
    // Only the first unit strides. Its shortcut below takes the same strides, since both branches
    // must have equal shapes to be added.
    const int ts = k == 0 ? shape.t_stride : 1;
    const int fs = k == 0 ? shape.f_stride : 1;
    ggml_tensor* y = spk_grouped_conv(b, x, u + "conv1", ts, fs);
    y = spk_batch_norm(b, spk_conv(b, y, u + "pw1", 1, 1, true, 0), u + "bn1");
    y = y ? ggml_relu(ctx, y) : nullptr;
    y = spk_grouped_conv(b, y, u + "conv2", 1, 1);
    y = spk_batch_norm(b, spk_conv(b, y, u + "pw2", 1, 1, true, 0), u + "bn2");
    y = y ? ggml_relu(ctx, y) : nullptr;
    ggml_tensor* r = x;
    // The model file decides whether a unit has a projected shortcut; without one, x is added
    // unchanged and must already match y. Testing the map keeps an absent shortcut from clearing
    // ok.
    if (b.encoder->tensors.count(u + "sc.weight")) {
      r = spk_batch_norm(b, spk_conv(b, x, u + "sc", ts, fs, false, 0), u + "sc.bn");
    }
    x = y && r ? ggml_add(ctx, y, r) : nullptr;
  }
  if (x && b.encoder->tensors.count(p + "reduce.weight")) {
    x = spk_batch_norm(b, spk_conv(b, x, p + "reduce", 1, 1, true, 0), p + "reduce.bn");
  }
  if (!x) return {};
  // Kept to turn the final stream back into a map; taken after the optional reduction, which may
  // change the channel count.
  const int64_t rows = x->ne[1];
  const int64_t channels = x->ne[2];
  ggml_tensor* r = spk_flatten(ctx, x);  // [2560, T']
  ggml_tensor* h = spk_layer_norm(b, spk_linear(b, r, p + "rproj"), p + "rproj.ln");
  if (!h) return {};
  ggml_tensor* q = spk_positional_conv(b, h, p);
  if (!q) return {};
  h = ggml_add(ctx, h, q);
  ggml_tensor* h2 = spk_mixture(b, spk_attention(b, h, p), p);
  ggml_tensor* projected = h2 ? spk_linear(b, h2, p + "eproj") : nullptr;
  if (!projected) return {};
  // Residual around the whole sequence part: the flattened convolution output r is added back to
  // the projection.
  ggml_tensor* i = ggml_add(ctx, projected, r);
  if (shape.t_stride > 1) {
    const int64_t width = i->ne[0];
    const int64_t reduced = i->ne[1];
    // Repeats each reduced step in place along a new middle dimension, so two steps a, b become a,
    // a, b, b and not a, b, a, b.
    ggml_tensor* repeated = ggml_repeat(ctx, ggml_reshape_3d(ctx, i, width, 1, reduced),
                                        ggml_new_tensor_3d(ctx, GGML_TYPE_F32, width, shape.t_stride, reduced));
    repeated = ggml_reshape_2d(ctx, repeated, width, shape.t_stride * reduced);
    // Cuts the surplus of an odd length: 99 steps reduced to 50 come back as 100, and the view
    // keeps the first 99.
    i = ggml_view_2d(ctx, repeated, width, steps, repeated->nb[1], 0);
  }
  // Adds to the stream and does not replace it, so each block contributes a correction to what
  // earlier blocks produced.
  ggml_tensor* next = ggml_add(ctx, i, stream);
  return {spk_unflatten(ctx, next, channels, rows), next};
}

}  // namespace tavro::zezuz
