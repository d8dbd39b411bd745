#include "zac/graph_blocks.h"
#include "diagnostics.h"

#include "q8_products.h"
#include "zac/gelu.h"
#include "zac/join_steps.h"
#include "zac/layer_norm.h"
#include "zac/residual.h"
#include "zac/stream.h"
#include "zac/windowed_attention.h"

#include <cmath>
#include <cstdio>

namespace tavro::zezuz {
namespace {

// Rounds to bfloat16 in reference mode only.
ggml_tensor* rounded(const ZacGraphBuilder& b, ggml_tensor* x) {
  return b.reference_mode ? zac_bf16_round(b.ctx, x) : x;
}

// Looks up every weight of a block; false after the first missing one's line.
bool weights(const ZacModel& m, const std::string& prefix, std::initializer_list<const char*> names,
             std::vector<ggml_tensor*>& out) {
  out.clear();
  for (const char* name : names) {
    ggml_tensor* t = zac_tensor(m, prefix + name);
    if (!t) return false;
    out.push_back(t);
  }
  return true;
}

ggml_tensor* rope(ggml_context* ctx, ggml_tensor* x, ggml_tensor* positions, int32_t dims) {
  return ggml_rope_ext(ctx, x, positions, nullptr, dims, 0, 0, 10000.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

// softmax(k q / sqrt(h) + mask) v for q [h, Tq, heads], k and v [h, Tk, heads],
// mask [Tk, Tq]; the result is [D, Tq].
ggml_tensor* explicit_attention(ggml_context* ctx, ggml_tensor* q, ggml_tensor* k, ggml_tensor* v, ggml_tensor* mask,
                                float scale, int64_t width) {
  ggml_tensor* scores = ggml_mul_mat(ctx, k, q);
  ggml_tensor* p = ggml_soft_max_ext(ctx, scores, mask, scale, 0.0f);
  ggml_tensor* vt = ggml_cont(ctx, ggml_permute(ctx, v, 1, 0, 2, 3));
  ggml_tensor* o = ggml_mul_mat(ctx, vt, p);
  o = ggml_cont(ctx, ggml_permute(ctx, o, 0, 2, 1, 3));
  return ggml_reshape_2d(ctx, o, width, q->ne[1]);
}

// Reference attention in chunks of 512 queries, each over the keys its window reaches.
ggml_tensor* chunked_attention(ggml_context* ctx, ggml_tensor* q, ggml_tensor* k, ggml_tensor* v, ggml_tensor* mask,
                               float scale, int64_t width, int32_t context) {
  const int64_t steps = q->ne[1];
  ggml_tensor* joined = nullptr;
  for (int64_t w = 0; w < steps; w += 512) {
    const int64_t e = std::min<int64_t>(w + 512, steps);
    const int64_t s = std::max<int64_t>(0, w - context + 1);
    ggml_tensor* qc = ggml_view_3d(ctx, q, q->ne[0], e - w, q->ne[2], q->nb[1], q->nb[2], w * q->nb[1]);
    ggml_tensor* kc = ggml_view_3d(ctx, k, k->ne[0], e - s, k->ne[2], k->nb[1], k->nb[2], s * k->nb[1]);
    ggml_tensor* vc = ggml_view_3d(ctx, v, v->ne[0], e - s, v->ne[2], v->nb[1], v->nb[2], s * v->nb[1]);
    ggml_tensor* mc = ggml_cont(
        ctx, ggml_view_2d(ctx, mask, e - s, e - w, mask->nb[1], w * mask->nb[1] + s * ggml_element_size(mask)));
    ggml_tensor* o = explicit_attention(ctx, ggml_cont(ctx, qc), ggml_cont(ctx, kc), ggml_cont(ctx, vc), mc, scale,
                                        width);
    joined = joined ? ggml_concat(ctx, joined, o, 1) : o;
  }
  return joined;
}

}  // namespace

ggml_tensor* zac_tensor(const ZacModel& model, const std::string& name) {
  const auto found = model.tensors.find(name);
  if (found != model.tensors.end()) return found->second;
  diagnose("zac: missing tensor '%s'\n", name.c_str());
  return nullptr;
}

ggml_tensor* zac_bf16_round(ggml_context* ctx, ggml_tensor* x) {
  return ggml_cast(ctx, ggml_cast(ctx, x, GGML_TYPE_BF16), GGML_TYPE_F32);
}

ggml_tensor* zac_stage_block(ZacGraphBuilder& b, ggml_tensor* x, const std::string& prefix,
                             const ZacStageParams& params, ggml_tensor* positions, ggml_tensor* cache_rows,
                             ggml_tensor* mask) {
  ggml_tensor* k_cache = nullptr;
  ggml_tensor* v_cache = nullptr;
  if (b.stream) {
    k_cache = b.stream->k_cache[static_cast<size_t>(b.layer)];
    v_cache = b.stream->v_cache[static_cast<size_t>(b.layer)];
  }
  ++b.layer;
  std::vector<ggml_tensor*> w;
  if (!x || !weights(*b.model, prefix,
                     {".norm1.weight", ".norm1.bias", ".qkv.weight", ".wo.weight", ".attn_scale", ".norm2.weight",
                      ".norm2.bias", ".ffn1.weight", ".ffn2.weight", ".ffn_scale"},
                     w)) {
    return nullptr;
  }
  ggml_context* ctx = b.ctx;
  const int64_t width = params.d_model, heads = params.n_head, head = width / heads, steps = x->ne[1];
  const bool names = b.reference_mode && prefix == "stage.0.l0";

  ggml_tensor* a = rounded(b, zac_layer_norm(*b.model, ctx, x, &b.model->ln_eps, w[0], w[1]));
  if (b.extra_round) a = rounded(b, a);
  if (names) ggml_set_name(a, "stage.0.l0.norm1");
  ggml_tensor* qkv = rounded(b, q8_mul_mat(ctx, w[2], a));
  if (names) ggml_set_name(qkv, "stage.0.l0.qkv");
  // Rope and the cache writes read the thirds of qkv and their permutations
  // where they lie, and flash attention reads q that way too: no copies, which
  // are nodes and so synchronisations of the threads. Only the matrix-product
  // attention needs its operands contiguous.
  const size_t element = ggml_element_size(qkv);
  auto part = [&](int64_t third) {
    return ggml_view_3d(ctx, qkv, head, heads, steps, head * element, qkv->nb[1],
                        static_cast<size_t>(third * width) * element);
  };
  ggml_tensor* q = rounded(b, rope(ctx, part(0), positions, static_cast<int32_t>(head)));
  ggml_tensor* k = rounded(b, rope(ctx, part(1), positions, static_cast<int32_t>(head)));
  ggml_tensor* v = part(2);
  k = ggml_permute(ctx, k, 0, 2, 1, 3);
  v = ggml_permute(ctx, v, 0, 2, 1, 3);
  if (b.stream && cache_rows) {
    k = ggml_set_rows(ctx, k_cache, k, cache_rows);
    v = ggml_set_rows(ctx, v_cache, v, cache_rows);
  } else {
    k = ggml_cont(ctx, k);
    v = ggml_cont(ctx, v);
  }
  const float scale = 1.0f / std::sqrt(static_cast<float>(head));
  // ggml's attention over the whole cache under the windowed mask.
  const auto masked_attention = [&]() -> ggml_tensor* {
    q = ggml_permute(ctx, q, 0, 2, 1, 3);
    const bool flash = !b.reference_mode && b.model->flash_attn;
    if (!flash) q = ggml_cont(ctx, q);
    if (b.reference_mode) return rounded(b, chunked_attention(ctx, q, k, v, mask, scale, width, params.context));
    if (!flash) return explicit_attention(ctx, q, k, v, mask, scale, width);
    ggml_tensor* attention = ggml_flash_attn_ext(ctx, q, k, v, mask, scale, 0.0f, 0.0f);
    ggml_flash_attn_ext_set_prec(attention, GGML_PREC_F32);
    return ggml_reshape_2d(ctx, attention, width, steps);
  };
  // On the CPU a streaming step reads only each query's window of the ring caches.
  ggml_tensor* o = b.stream && cache_rows && !b.reference_mode && !b.model->on_gpu
                       ? zac_windowed_attention(ctx, q, k, v, positions, params.context, scale)
                       : nullptr;
  if (!o) o = masked_attention();
  if (names) ggml_set_name(o, "stage.0.l0.sdpa");
  ggml_tensor* attended = rounded(b, q8_mul_mat(ctx, w[3], o));
  // Out of reference mode each residual sum is one operation.
  if (b.reference_mode) {
    x = ggml_add(ctx, x, ggml_mul(ctx, attended, w[4]));
  } else {
    x = zac_residual(*b.model, ctx, x, attended, w[4], ZacResidualPart::scaled);
  }
  ggml_tensor* n2 = rounded(b, zac_layer_norm(*b.model, ctx, x, &b.model->ln_eps, w[5], w[6]));
  ggml_tensor* hidden = rounded(b, zac_gelu(*b.model, ctx, rounded(b, q8_mul_mat(ctx, w[7], n2))));
  ggml_tensor* f = rounded(b, q8_mul_mat(ctx, w[8], hidden));
  if (!b.reference_mode) return zac_residual(*b.model, ctx, x, f, w[9], ZacResidualPart::scaled);
  return ggml_add(ctx, x, ggml_mul(ctx, f, w[9]));
}

ggml_tensor* zac_convnext_block(ZacGraphBuilder& b, ggml_tensor* x, const std::string& prefix) {
  std::vector<ggml_tensor*> w;
  if (!x || !weights(*b.model, prefix,
                     {".dw.weight", ".dw.bias", ".norm.weight", ".norm.bias", ".pw1.weight", ".pw1.bias",
                      ".pw2.weight", ".pw2.bias"},
                     w)) {
    return nullptr;
  }
  ggml_context* ctx = b.ctx;
  const int64_t channels = x->ne[0], steps = x->ne[1], taps = w[0]->ne[1];
  ggml_tensor* input = rounded(b, x);
  ggml_tensor* xp = zac_stream_pad(b, input, taps - 1);
  // The depthwise convolution as one sliding sum per channel over the padded
  // steps (tap by tap, in order), not a product and a sum per tap: two
  // operations where there were a dozen, each a synchronisation of the threads.
  ggml_tensor* rows = ggml_cont(ctx, ggml_transpose(ctx, xp));          // [taps - 1 + T, C]
  ggml_tensor* kernel = ggml_cont(ctx, ggml_transpose(ctx, w[0]));      // [taps, C]
  ggml_tensor* y = ggml_ssm_conv(ctx, ggml_reshape_3d(ctx, rows, taps - 1 + steps, channels, 1), kernel);
  y = rounded(b, ggml_reshape_2d(ctx, y, channels, steps));
  y = rounded(b, ggml_add(ctx, y, w[1]));
  ggml_tensor* z = rounded(b, zac_layer_norm(*b.model, ctx, y, &b.model->convnext_eps, w[2], w[3]));
  z = rounded(b, ggml_add(ctx, q8_mul_mat(ctx, w[4], z), w[5]));
  z = rounded(b, zac_gelu(*b.model, ctx, z));
  ggml_tensor* projected = q8_mul_mat(ctx, w[6], z);
  if (!b.reference_mode) return zac_residual(*b.model, ctx, x, projected, w[7], ZacResidualPart::shifted);
  z = rounded(b, ggml_add(ctx, projected, w[7]));
  ggml_tensor* sum = ggml_add(ctx, x, z);
  return b.extra_round ? rounded(b, sum) : sum;
}

ggml_tensor* zac_stream_pad(ZacGraphBuilder& b, ggml_tensor* x, int64_t n) {
  if (n == 0) return x;
  if (b.reference_mode) return ggml_pad_ext(b.ctx, x, 0, 0, static_cast<int>(n), 0, 0, 0, 0, 0);
  ggml_tensor* hist = ggml_new_tensor_2d(b.ctx, GGML_TYPE_F32, x->ne[0], n);
  ggml_set_input(hist);
  ggml_tensor* xp = zac_join_steps(*b.model, b.ctx, hist, x);
  const int64_t start = int64_t{b.frames} * b.time_scale;
  ggml_tensor* next =
      ggml_cont(b.ctx, ggml_view_2d(b.ctx, xp, x->ne[0], n, xp->nb[1], static_cast<size_t>(start) * xp->nb[1]));
  ggml_set_output(next);
  b.hist_in.push_back(hist);
  b.hist_out.push_back(next);
  return xp;
}

}  // namespace tavro::zezuz
