#include "zac/gelu.h"

#include "exp_in_range.h"

#include <algorithm>
#include <cmath>

namespace tavro::zezuz {
namespace {

// Every product-sum below is an explicit fma and the file is compiled without
// contraction, so the vectorised loop and its scalar remainder round alike.

// GELU(x) = x Φ(x). With z = |x| / √2 (at most 9, where erfc leaves float
// range) and t = 1 / (1 + z / 2), erfc(z) = t exp(-z² + f(t)), f a degree-10
// fit in t - 0.5909 over z in [0, 9]; Φ(x) is ½ erfc(z) below 0 and
// 1 - ½ erfc(z) above, so neither side loses digits to a cancellation.
inline float gelu_one(float x) {
  constexpr float kInvSqrt2 = 0.70710678f;
  const float z = std::min(std::fabs(x) * kInvSqrt2, 9.0f);
  const float t = 1.0f / std::fma(0.5f, z, 1.0f);
  const float u = t - 0.590909090f;
  float f = -1.449314580e-01f;
  f = std::fma(f, u, 1.372198230e-01f);
  f = std::fma(f, u, 1.523688820e-01f);
  f = std::fma(f, u, -2.372440769e-01f);
  f = std::fma(f, u, -6.546871178e-02f);
  f = std::fma(f, u, 2.926531831e-01f);
  f = std::fma(f, u, -2.355847483e-02f);
  f = std::fma(f, u, -4.082855679e-01f);
  f = std::fma(f, u, 8.142199865e-02f);
  f = std::fma(f, u, 1.370041022e+00f);
  f = std::fma(f, u, -5.482211063e-01f);
  const float half_erfc = 0.5f * t * exp_in_range(std::fma(-z, z, f));
  return x * (x < 0.0f ? half_erfc : 1.0f - half_erfc);
}

void gelu_kernel(ggml_tensor* dst, const ggml_tensor* a, int ith, int nth, void* /*userdata*/) {
  const int64_t n = ggml_nelements(a);
  // Whole vectors per thread, so that every thread's loop runs the same way.
  const int64_t share = ((n + nth - 1) / nth + 7) & ~int64_t{7};
  const int64_t first = std::min(n, share * ith), end = std::min(n, first + share);
  zac_gelu_values(static_cast<const float*>(a->data) + first, static_cast<float*>(dst->data) + first, end - first);
}

}  // namespace

void zac_gelu_values(const float* x, float* y, int64_t n) {
  for (int64_t i = 0; i < n; ++i) y[i] = gelu_one(x[i]);
}

ggml_tensor* zac_gelu(const ZacModel& model, ggml_context* ctx, ggml_tensor* x) {
  if (!model.on_gpu && x->type == GGML_TYPE_F32 && ggml_is_contiguous(x)) {
    return ggml_map_custom1(ctx, x, gelu_kernel, GGML_N_TASKS_MAX, nullptr);
  }
  return ggml_gelu_erf(ctx, x);
}

}  // namespace tavro::zezuz
