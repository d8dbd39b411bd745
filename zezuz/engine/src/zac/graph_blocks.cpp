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

}  // namespace

ggml_tensor* zac_tensor(const ZacModel& model, const std::string& name) {
  const auto found = model.tensors.find(name);
  if (found != model.tensors.end()) return found->second;
  diagnose("zac: missing tensor '%s'\n", name.c_str());
  return nullptr;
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

  ggml_tensor* a = zac_layer_norm(*b.model, ctx, x, &b.model->ln_eps, w[0], w[1]);
  ggml_tensor* qkv = q8_mul_mat(ctx, w[2], a);
  // Rope and the cache writes read the thirds of qkv and their permutations
  // where they lie, and flash attention reads q that way too: no copies, which
  // are nodes and so synchronisations of the threads. Only the matrix-product
  // attention needs its operands contiguous.
  const size_t element = ggml_element_size(qkv);
  auto part = [&](int64_t third) {
    return ggml_view_3d(ctx, qkv, head, heads, steps, head * element, qkv->nb[1],
                        static_cast<size_t>(third * width) * element);
  };
  ggml_tensor* q = rope(ctx, part(0), positions, static_cast<int32_t>(head));
  ggml_tensor* k = rope(ctx, part(1), positions, static_cast<int32_t>(head));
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
    const bool flash = b.model->flash_attn;
    if (!flash) q = ggml_cont(ctx, q);
    if (!flash) return explicit_attention(ctx, q, k, v, mask, scale, width);
    ggml_tensor* attention = ggml_flash_attn_ext(ctx, q, k, v, mask, scale, 0.0f, 0.0f);
    ggml_flash_attn_ext_set_prec(attention, GGML_PREC_F32);
    return ggml_reshape_2d(ctx, attention, width, steps);
  };
  // On the CPU a streaming step reads only each query's window of the ring caches.
  ggml_tensor* o = b.stream && cache_rows && !b.model->on_gpu
                       ? zac_windowed_attention(ctx, q, k, v, positions, params.context, scale)
                       : nullptr;
  if (!o) o = masked_attention();
  ggml_tensor* attended = q8_mul_mat(ctx, w[3], o);
  // Each residual sum is one operation.
  x = zac_residual(*b.model, ctx, x, attended, w[4], ZacResidualPart::scaled);
  ggml_tensor* n2 = zac_layer_norm(*b.model, ctx, x, &b.model->ln_eps, w[5], w[6]);
  ggml_tensor* hidden = zac_gelu(*b.model, ctx, q8_mul_mat(ctx, w[7], n2));
  ggml_tensor* f = q8_mul_mat(ctx, w[8], hidden);
  return zac_residual(*b.model, ctx, x, f, w[9], ZacResidualPart::scaled);
}

ggml_tensor* zac_convnext_block(ZacGraphBuilder& b, ggml_tensor* x, const std::string& prefix) {
  std::vector<ggml_tensor*> w;
  if (!x || !weights(*b.model, prefix,
                     {".dw.weight", ".dw.bias", ".norm.weight", ".norm.bias", ".pw1.weight", ".pw1.bias", ".pw2.weight",
                      ".pw2.bias"},
                     w)) {
    return nullptr;
  }
  ggml_context* ctx = b.ctx;
  const int64_t channels = x->ne[0], steps = x->ne[1], taps = w[0]->ne[1];
  ggml_tensor* xp = zac_stream_pad(b, x, taps - 1);
  // The depthwise convolution as one sliding sum per channel over the padded
  // steps (tap by tap, in order), not a product and a sum per tap: two
  // operations where there were a dozen, each a synchronisation of the threads.
  ggml_tensor* rows = ggml_cont(ctx, ggml_transpose(ctx, xp));      // [taps - 1 + T, C]
  ggml_tensor* kernel = ggml_cont(ctx, ggml_transpose(ctx, w[0]));  // [taps, C]
  ggml_tensor* y = ggml_ssm_conv(ctx, ggml_reshape_3d(ctx, rows, taps - 1 + steps, channels, 1), kernel);
  y = ggml_reshape_2d(ctx, y, channels, steps);
  y = ggml_add(ctx, y, w[1]);
  ggml_tensor* z = zac_layer_norm(*b.model, ctx, y, &b.model->convnext_eps, w[2], w[3]);
  z = ggml_add(ctx, q8_mul_mat(ctx, w[4], z), w[5]);
  z = zac_gelu(*b.model, ctx, z);
  ggml_tensor* projected = q8_mul_mat(ctx, w[6], z);
  return zac_residual(*b.model, ctx, x, projected, w[7], ZacResidualPart::shifted);
}

ggml_tensor* zac_stream_pad(ZacGraphBuilder& b, ggml_tensor* x, int64_t n) {
  if (n == 0) return x;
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
