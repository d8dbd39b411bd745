// The convolutional decoder's blocks and the single-block builders used to
// compare blocks with a reference decoder in reference mode.
#include "zac/graph_blocks.h"
#include "diagnostics.h"

#include <cmath>
#include <cstdio>

namespace tavro::zezuz {
namespace {

// sin^2(u) by the single-precision sine and cosine polynomials: only the
// parity of the quadrant matters, since the result is squared.
float sine_squared(float u) {
  // Measures u in quarter turns (a factor of 2/π), so that the nearest whole number q names the
  // quadrant and r is the remainder, at most about π/4 in size.
  const float scaled = u * 0.63661975f;
  float q = scaled;
  // Adding and taking away 2^23 rounds to the nearest whole number, because floats of that size
  // have no fraction bits; larger inputs are whole already. The two operations must stay separate:
  // a build that reassociates floating point would cancel them.
  if (std::fabs(scaled) < 8388608.0f) {
    const float shift = std::copysign(8388608.0f, scaled);
    q = (scaled + shift) - shift;
  }
  // π/2 is subtracted in three parts. The first has so few significant bits that its product with
  // a moderate q is exact, which keeps the digits of r that one rounded constant would lose.
  const float r = u - q * 1.5703125f - q * 0.00048375130f - q * 7.5497901e-8f;
  const float r2 = r * r;
  // Comparing with zero also catches negative odd quadrants, where % gives -1. For u = 2, scaled
  // is 1.273, q is 1 and r is 0.4292; the cosine branch gives 0.9093, which squares to 0.8268 =
  // sin^2(2).
  const bool odd = static_cast<int64_t>(q) % 2 != 0;
  float s = 0;
  if (odd) {
    s = 1.0f - 0.5f * r2 + r2 * r2 * (0.041666646f + r2 * (-0.0013887316f + r2 * 2.4433157e-5f));
  } else {
    s = r + r * r2 * (-0.16666655f + r2 * (0.0083321612f - r2 * 0.00019515296f));
  }
  return s * s;
}

}  // namespace

// Computes x + inv_alpha * sin^2(alpha * x), with one alpha and one inv_alpha per channel, all
// read as raw float32. Threads share the work by whole rows, so no two of them write the same
// output.
void zac_snake_kernel(ggml_tensor* dst, const ggml_tensor* x, const ggml_tensor* alpha, const ggml_tensor* inv_alpha,
                      int ith, int nth, void*) {
  const int64_t channels = x->ne[0];
  const int64_t rows = ggml_nrows(x);
  const auto* a = static_cast<const float*>(alpha->data);
  const auto* ia = static_cast<const float*>(inv_alpha->data);
  // Multiplying before dividing makes neighbouring shares meet exactly: 10 rows over 4 threads
  // give 0-2, 2-5, 5-7 and 7-10, ends excluded.
  for (int64_t row = rows * ith / nth; row < rows * (ith + 1) / nth; ++row) {
    const auto* in = reinterpret_cast<const float*>(static_cast<const char*>(x->data) + row * x->nb[1]);
    auto* out = reinterpret_cast<float*>(static_cast<char*>(dst->data) + row * dst->nb[1]);
    for (int64_t tile = 0; tile < channels; tile += 256) {
      const int64_t end = std::min<int64_t>(tile + 256, channels);
      for (int64_t c = tile; c < end; ++c) out[c] = ia[c] * sine_squared(a[c] * in[c]) + in[c];
    }
  }
}

ggml_tensor* zac_snake(ZacGraphBuilder& b, ggml_tensor* x, const std::string& name) {
  ggml_tensor* alpha = zac_tensor(*b.model, name + ".alpha");
  // The second lookup is skipped when the first fails, so a missing pair prints one line, not two.
  ggml_tensor* inv_alpha = alpha ? zac_tensor(*b.model, name + ".inv_alpha") : nullptr;
  if (!x || !inv_alpha) return nullptr;
  const int64_t channels = alpha->ne[0];
  if (b.model->on_gpu) {
    // The shape [C, 1] lets one value per channel broadcast over all steps of x.
    ggml_tensor* a = ggml_reshape_2d(b.ctx, alpha, channels, 1);
    ggml_tensor* ia = ggml_reshape_2d(b.ctx, inv_alpha, channels, 1);
    return ggml_add(b.ctx, x, ggml_mul(b.ctx, ggml_sqr(b.ctx, ggml_sin(b.ctx, ggml_mul(b.ctx, x, a))), ia));
  }
  // The kernel walks raw floats row by row with nb[1], so any other type or a layout with gaps has
  // to be refused here.
  if (!ggml_is_contiguous(x) || x->type != GGML_TYPE_F32) return nullptr;
  return ggml_map_custom3(b.ctx, x, alpha, inv_alpha, zac_snake_kernel, GGML_N_TASKS_MAX, nullptr);
}

ggml_tensor* zac_causal_conv(ZacGraphBuilder& b, ggml_tensor* weight, ggml_tensor* bias, ggml_tensor* x,
                             int32_t dilation, int32_t stride) {
  if (!weight || !bias || !x) return nullptr;
  ggml_context* ctx = b.ctx;
  const int64_t in_channels = weight->ne[0], out_channels = weight->ne[1], taps = weight->ne[2];
  if (b.reference_mode) x = zac_bf16_round(ctx, x);
  ggml_tensor* y = nullptr;
  // A single tap needs neither padding nor im2col: the convolution is a plain matrix product over
  // the channels.
  if (taps == 1 && stride == 1) {
    ggml_tensor* matrix = ggml_cast(ctx, ggml_reshape_2d(ctx, weight, in_channels, out_channels), GGML_TYPE_BF16);
    y = ggml_mul_mat(ctx, matrix, x);
    ggml_mul_mat_set_prec(y, GGML_PREC_F32);
  } else {
    ggml_tensor* permuted = ggml_cont(ctx, ggml_permute(ctx, weight, 1, 2, 0, 3));  // [K, IC, OC]
    ggml_tensor* matrix = ggml_cast(ctx, ggml_reshape_2d(ctx, permuted, taps * in_channels, out_channels),
                                    GGML_TYPE_BF16);
    // All padding goes in front, so no output sees a later step than its own stride group. With 7
    // taps, dilation 3 and stride 1 the pad is 18, and 50 steps give 50 outputs; with 4 taps and
    // stride 2 it is 2, and 10 steps give 5.
    const int pad = static_cast<int>(dilation * (taps - 1) + 1 - stride);
    // The fused convolution is not in this ggml build: implicit_conv takes the im2col path too.
    ggml_tensor* xt = ggml_cont(ctx, ggml_transpose(ctx, ggml_pad_ext(ctx, x, 0, 0, pad, 0, 0, 0, 0, 0)));
    // Each column holds the taps of one input channel after another, the same order as the
    // flattened kernel in matrix, so one matrix product does the convolution.
    ggml_tensor* cols = ggml_im2col(ctx, permuted, xt, stride, 0, 0, 0, dilation, 0, false, GGML_TYPE_F32);
    y = ggml_mul_mat(ctx, matrix, ggml_reshape_2d(ctx, cols, taps * in_channels, cols->ne[1]));
    ggml_mul_mat_set_prec(y, GGML_PREC_F32);
  }
  if (b.reference_mode) y = zac_bf16_round(ctx, y);
  y = ggml_add(ctx, y, ggml_reshape_2d(ctx, bias, out_channels, 1));
  return b.reference_mode ? zac_bf16_round(ctx, y) : y;
}

ggml_tensor* zac_causal_conv_taps(ZacGraphBuilder& b, ggml_tensor* weight, ggml_tensor* bias, ggml_tensor* x,
                                  int32_t dilation, ggml_tensor* residual) {
  if (!weight || !bias || !x) return nullptr;
  const int64_t in_channels = weight->ne[0], out_channels = weight->ne[1], taps = weight->ne[2];
  if (x->ne[0] != in_channels) {
    diagnose("zac: x->ne[0] == IC\n");
    return nullptr;
  }
  ggml_context* ctx = b.ctx;
  // This path pads with zeros and registers no stream history, so the graph has to hold the whole
  // sequence.
  if (b.reference_mode) {
    ggml_tensor* y = zac_causal_conv(b, weight, bias, x, dilation, 1);
    return residual && y ? ggml_add(ctx, y, residual) : y;
  }
  const int64_t steps = x->ne[1];
  ggml_tensor* xp = zac_stream_pad(b, x, dilation * (taps - 1));
  ggml_tensor* sum = nullptr;
  for (int64_t i = 0; i < taps; ++i) {
    ggml_tensor* tap = ggml_view_2d(ctx, weight, in_channels, out_channels, weight->nb[1], i * weight->nb[2]);
    // Tap i reads the padded steps from i * dilation on. With 7 taps and dilation 3, tap 0 sees
    // the step 18 back and tap 6 the current one.
    ggml_tensor* window = ggml_view_2d(ctx, xp, in_channels, steps, xp->nb[1], i * dilation * xp->nb[1]);
    ggml_tensor* product = ggml_mul_mat(ctx, tap, window);
    // Needs b.graph to be set, unlike the reference path above.
    ggml_build_forward_expand(b.graph, product);
    sum = sum ? ggml_add(ctx, sum, product) : product;
  }
  sum = ggml_add(ctx, sum, ggml_reshape_2d(ctx, bias, out_channels, 1));
  return residual ? ggml_add(ctx, sum, residual) : sum;
}

}  // namespace tavro::zezuz
