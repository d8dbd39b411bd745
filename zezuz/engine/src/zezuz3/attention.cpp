#include "zezuz3/attention.h"

#include <cmath>

namespace tavro::zezuz {
namespace {

ggml_tensor* permuted(ggml_context* ctx, ggml_tensor* t, int a, int b, int c, int d) {
  return ggml_cont(ctx, ggml_permute(ctx, t, a, b, c, d));
}

// Rotates adjacent pairs of each head's values by their position.
ggml_tensor* rotate(const Zezuz3GraphBuilder& b, ggml_tensor* x) {
  const Zezuz3Model& m = *b.model;
  return ggml_rope_ext(b.ctx, x, b.positions, nullptr, static_cast<int>(m.head_dim), 0,
                       static_cast<int>(m.context_length), m.rope_freq_base, 1.0f, 0.0f, 1.0f, 32.0f, 1.0f);
}

}  // namespace

ggml_tensor* zezuz3_build_attention(Zezuz3GraphBuilder& b, ggml_tensor* u, const Zezuz3Layer& layer, int i) {
  const Zezuz3Model& m = *b.model;
  ggml_context* ctx = b.ctx;
  const int64_t D = m.head_dim, H = m.head_count, Hk = m.head_count_kv, T = u->ne[1];
  const std::string p = "blk." + std::to_string(i) + ".";

  ggml_tensor* gate = ggml_sigmoid(ctx, zezuz3_linear(b, layer.attn_gate, u, p + "attn_gate"));
  ggml_tensor* q = ggml_reshape_3d(ctx, zezuz3_linear(b, layer.attn_q, u, p + "attn_q"), D, H, T);
  ggml_tensor* k = ggml_reshape_3d(ctx, zezuz3_linear(b, layer.attn_k, u, p + "attn_k"), D, Hk, T);
  ggml_tensor* v = ggml_reshape_3d(ctx, zezuz3_linear(b, layer.attn_v, u, p + "attn_v"), D, Hk, T);
  q = ggml_mul(ctx, ggml_rms_norm(ctx, q, m.qk_norm_epsilon), ggml_reshape_3d(ctx, layer.attn_temp, 1, H, 1));
  k = ggml_rms_norm(ctx, k, m.qk_norm_epsilon);
  q = rotate(b, q);
  k = rotate(b, k);

  const float scale = 1.0f / std::sqrt(static_cast<float>(D));
  ggml_tensor* kq = ggml_mul_mat(ctx, permuted(ctx, k, 0, 2, 1, 3), permuted(ctx, q, 0, 2, 1, 3));
  ggml_mul_mat_set_prec(kq, GGML_PREC_F32);
  ggml_tensor* probabilities = ggml_soft_max_ext(ctx, kq, b.first_mask, scale, 0.0f);
  ggml_tensor* weighted = ggml_mul_mat(ctx, permuted(ctx, v, 1, 2, 0, 3), probabilities);
  ggml_mul_mat_set_prec(weighted, GGML_PREC_F32);
  ggml_tensor* o = permuted(ctx, weighted, 0, 2, 1, 3);

  ggml_tensor* y = ggml_mul(ctx, o, ggml_reshape_3d(ctx, gate, 1, H, T));
  return zezuz3_linear(b, layer.attn_output, ggml_reshape_2d(ctx, y, H * D, T), p + "attn_output");
}

}  // namespace tavro::zezuz
