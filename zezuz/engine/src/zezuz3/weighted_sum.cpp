#include "zezuz3/weighted_sum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavro::zezuz {
namespace {

// Threads share out pieces of this many values of every row.
constexpr int64_t kPiece = 64;

const float* at(const ggml_tensor* t, int64_t i1, int64_t i2) {
  return reinterpret_cast<const float*>(static_cast<const char*>(t->data) + i1 * t->nb[1] + i2 * t->nb[2]);
}

// ggml's outer product starts each output value at zero and adds the entries'
// products in entry order, each with one rounding (a fused multiply-add);
// std::fma rounds the same way, so the sums agree bit for bit.
void weighted_sum_kernel(ggml_tensor* dst, int ith, int nth, void*) {
  const ggml_tensor* values = dst->src[0];
  const ggml_tensor* weights = dst->src[1];
  const int64_t E = values->ne[0], n = values->ne[1], T = values->ne[2];
  const int64_t pieces_per_row = (E + kPiece - 1) / kPiece, pieces = pieces_per_row * T;
  for (int64_t piece = pieces * ith / nth, last = pieces * (ith + 1) / nth; piece < last; ++piece) {
    const int64_t t = piece / pieces_per_row, first = piece % pieces_per_row * kPiece;
    const int64_t width = std::min(kPiece, E - first);
    float sum[kPiece] = {};
    for (int64_t j = 0; j < n; ++j) {
      const float w = *at(weights, j, t);
      const float* v = at(values, j, t) + first;
      for (int64_t i = 0; i < width; ++i) sum[i] = std::fma(v[i], w, sum[i]);
    }
    std::copy(sum, sum + width, reinterpret_cast<float*>(static_cast<char*>(dst->data) + t * dst->nb[1]) + first);
  }
}

}  // namespace

ggml_tensor* zezuz3_weighted_sum(ggml_context* ctx, ggml_tensor* values, ggml_tensor* weights) {
  const int64_t E = values->ne[0], n = values->ne[1], T = values->ne[2];
  const bool fits = values->type == GGML_TYPE_F32 && values->nb[0] == sizeof(float) && values->ne[3] == 1 &&
                    weights->type == GGML_TYPE_F32 && weights->ne[0] == 1 && weights->ne[1] == n &&
                    weights->ne[2] == T && weights->ne[3] == 1;
  if (!fits) return ggml_reshape_2d(ctx, ggml_out_prod(ctx, values, weights), E, T);
  ggml_tensor* sources[] = {values, weights};
  return ggml_custom_4d(ctx, GGML_TYPE_F32, E, T, 1, 1, sources, 2, weighted_sum_kernel,
                        GGML_N_TASKS_MAX, nullptr);
}

}  // namespace tavro::zezuz
