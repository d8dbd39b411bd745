#include "zezuz3/soft_cap.h"

#include "exp_in_range.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavro::zezuz {
namespace {

// Threads share out pieces of this many values.
constexpr int64_t kPiece = 256;

// tanh(x): below 1/8 in magnitude its odd series to the ninth power (the
// next term is under 1e-11 of the value), above it (1 - e^-2a) / (1 + e^-2a)
// of the magnitude a, whose cancellation there costs at most a few units in
// the last place; past 40, where tanh is 1 in single precision, as at 40.
float tanh_of(float x) {
  const float a = std::min(std::fabs(x), 40.0f), a2 = a * a;
  float series = 62.0f / 2835;
  series = std::fma(series, a2, -17.0f / 315);
  series = std::fma(series, a2, 2.0f / 15);
  series = std::fma(series, a2, -1.0f / 3);
  series = std::fma(series, a2, 1.0f) * a;
  const float e = exp_in_range(-2.0f * a);
  const float t = a < 0.125f ? series : (1.0f - e) / (1.0f + e);
  return std::copysign(t, x);
}

void soft_cap_kernel(ggml_tensor* dst, const ggml_tensor* x, int ith, int nth, void* userdata) {
  const float cap = *static_cast<const float*>(userdata), inverse = 1.0f / cap;
  const auto* in = static_cast<const float*>(x->data);
  auto* out = static_cast<float*>(dst->data);
  const int64_t n = ggml_nelements(x), pieces = (n + kPiece - 1) / kPiece;
  const int64_t first = std::min(n, pieces * ith / nth * kPiece), last = std::min(n, pieces * (ith + 1) / nth * kPiece);
  for (int64_t i = first; i < last; ++i) out[i] = tanh_of(in[i] * inverse) * cap;
}

}  // namespace

ggml_tensor* zezuz3_soft_cap(ggml_context* ctx, ggml_tensor* x, const float* cap) {
  if (x->type != GGML_TYPE_F32 || !ggml_is_contiguous(x)) {
    return ggml_scale(ctx, ggml_tanh(ctx, ggml_scale(ctx, x, 1.0f / *cap)), *cap);
  }
  return ggml_map_custom1(ctx, x, soft_cap_kernel, GGML_N_TASKS_MAX, const_cast<float*>(cap));
}

}  // namespace tavro::zezuz
