/*
 * Adds one layer's mixture-of-experts feed-forward to the ggml graph; nothing is computed until
 * that graph runs. The input u takes two paths: normalised and through the router, to pick k
 * experts for each of the T rows, and projected down to the latent width, through the chosen
 * experts. The paths meet in the softmax mix, whose result is projected back up. One index tensor,
 * selected, steers the expert products and the gathering of logits alike, so the order of experts
 * agrees throughout.
 */
#include "zezuz3/moe_ffn.h"

#include "q8_products.h"
#include "zezuz3/graph_extras.h"
#include "zezuz3/rms_norm.h"
#include "zezuz3/softmax_mix.h"

namespace tavro::zezuz {

ggml_tensor* zezuz3_build_moe_ffn(Zezuz3GraphBuilder& b, ggml_tensor* u, const Zezuz3Layer& layer, int i) {
  ggml_context* ctx = b.ctx;
  const std::string index = std::to_string(i), p = "blk." + index + ".";
  const int64_t X = layer.ffn_up_exps->ne[2], Lt = layer.ffn_up_exps->ne[0], T = u->ne[1];
  const int k = layer.n_expert_used;

  ggml_tensor* xr = zezuz3_rms_norm(ctx, u, layer.router_norm, b.model->layer_norm_rms_epsilon);
  ggml_tensor* r = zezuz3_linear(b, layer.router, xr, p + "router");
  if (layer.router_mask) r = ggml_add(ctx, r, layer.router_mask);
  if (b.capture) zezuz3_tap(b, "router_logits_" + index, r);

  // The bias steers which experts are chosen, never how much each counts.
  ggml_tensor* bias = layer.router_bias;
  if (ggml_tensor* accent = accent_router_bias(b, i)) bias = ggml_add(ctx, accent, bias);
  // A larger bias makes an expert less likely: with k = 1, logits 2.0 and 1.5 and biases 1.0 and
  // 0.0, the scores 1.0 and 1.5 select the second expert.
  ggml_tensor* scores = ggml_sub(ctx, r, bias);
  if (layer.router_mask) scores = ggml_add(ctx, scores, layer.router_mask);
  ggml_tensor* selected = ggml_top_k(ctx, scores, k);
  // Gathers from r, not from scores. The reshape gives each token X rows of width one, which the
  // top-k indices can address.
  ggml_tensor* chosen_logits = ggml_get_rows(ctx, ggml_reshape_3d(ctx, r, 1, X, T), selected);

  ggml_tensor* z = zezuz3_linear(b, layer.ffn_latent_down, u, p + "ffn_latent_down");
  if (b.moe_capture) zezuz3_tap(b, "moe_in_" + index, z);
  // The middle dimension of 1 offers the same latent input to all k chosen experts.
  z = ggml_reshape_3d(ctx, z, Lt, 1, T);
  // The CPU kernels of the indexed product accumulate in F32 whatever the weight type.
  const auto with_accent = [&](ggml_tensor* product, ggml_tensor* input, const char* name) {
    ggml_tensor* term = accent_expert_term(b, input, selected, p + name);
    return term ? ggml_add(ctx, product, term) : product;
  };
  ggml_tensor* up = with_accent(q8_mul_mat_id(ctx, layer.ffn_up_exps, z, selected), z, "ffn_up_exps");
  ggml_tensor* gate = with_accent(q8_mul_mat_id(ctx, layer.ffn_gate_exps, z, selected), z, "ffn_gate_exps");
  ggml_tensor* h = zezuz3_swiglu(ctx, gate, up);
  if (b.moe_capture) {
    zezuz3_tap(b, "moe_y_" + index, h);
    zezuz3_tap(b, "moe_sel_" + index, selected);
  }
  ggml_tensor* down = with_accent(q8_mul_mat_id(ctx, layer.ffn_down_exps, h, selected), h, "ffn_down_exps");

  // The chosen experts' outputs weighted by the softmax of their router logits.
  ggml_tensor* sum = zezuz3_softmax_mix(ctx, down, chosen_logits);
  return zezuz3_linear(b, layer.ffn_latent_up, sum, p + "ffn_latent_up");
}

}  // namespace tavro::zezuz
