#include "zezuz3/rms_norm.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tavro::zezuz {
namespace {

// Partial sums of squares side by side: enough to cover the latency of a
// double-precision addition.
constexpr int kLanes = 4;

double sum_of_squares(const float* x, int64_t n) {
  double lanes[kLanes] = {};
  int64_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    for (int l = 0; l < kLanes; ++l) lanes[l] += static_cast<double>(x[i + l] * x[i + l]);
  }
  double sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
  for (; i < n; ++i) sum += static_cast<double>(x[i] * x[i]);
  return sum;
}

// Sources x and, optionally, the weight; eps travels as userdata's bits, so
// that no memory has to outlive the graph for it. Each thread takes an even
// share of the rows; each value is scaled, then weighted, as ggml rounds them.
void rms_norm_kernel(ggml_tensor* dst, int ith, int nth, void* userdata) {
  const ggml_tensor* x = dst->src[0];
  const float* weight = dst->src[1] ? static_cast<const float*>(dst->src[1]->data) : nullptr;
  float eps;
  const auto eps_bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(userdata));
  std::memcpy(&eps, &eps_bits, sizeof(eps));
  const int64_t n = x->ne[0], rows = ggml_nrows(x);
  for (int64_t row = rows * ith / nth, last = rows * (ith + 1) / nth; row < last; ++row) {
    const int64_t i1 = row % x->ne[1], i2 = row / x->ne[1] % x->ne[2], i3 = row / (x->ne[1] * x->ne[2]);
    const auto* in = reinterpret_cast<const float*>(static_cast<const char*>(x->data) + i1 * x->nb[1] + i2 * x->nb[2] +
                                                    i3 * x->nb[3]);
    auto* out =
        reinterpret_cast<float*>(static_cast<char*>(dst->data) + i1 * dst->nb[1] + i2 * dst->nb[2] + i3 * dst->nb[3]);
    const auto mean = static_cast<float>(sum_of_squares(in, n) / static_cast<double>(n));
    const float scale = 1.0f / std::sqrt(mean + eps);
    if (weight) {
      for (int64_t i = 0; i < n; ++i) out[i] = in[i] * scale * weight[i];
    } else {
      for (int64_t i = 0; i < n; ++i) out[i] = in[i] * scale;
    }
  }
}

}  // namespace

ggml_tensor* zezuz3_rms_norm(ggml_context* ctx, ggml_tensor* x, ggml_tensor* weight, float eps) {
  const bool fits =
      x->type == GGML_TYPE_F32 && x->nb[0] == sizeof(float) && eps >= 0.0f &&
      (!weight || (weight->type == GGML_TYPE_F32 && ggml_is_contiguous(weight) && ggml_nelements(weight) == x->ne[0]));
  if (!fits) {
    ggml_tensor* normed = ggml_rms_norm(ctx, x, eps);
    return weight ? ggml_mul(ctx, normed, weight) : normed;
  }
  uint32_t eps_bits;
  std::memcpy(&eps_bits, &eps, sizeof(eps_bits));
  ggml_tensor* sources[] = {x, weight};
  return ggml_custom_4d(ctx, GGML_TYPE_F32, x->ne[0], x->ne[1], x->ne[2], x->ne[3], sources, weight ? 2 : 1,
                        rms_norm_kernel, GGML_N_TASKS_MAX, reinterpret_cast<void*>(static_cast<uintptr_t>(eps_bits)));
}

}  // namespace tavro::zezuz
