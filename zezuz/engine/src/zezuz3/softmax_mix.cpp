#include "zezuz3/softmax_mix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavro::zezuz {
namespace {

// Threads share out pieces of this many values of every row.
constexpr int64_t kPiece = 128;
// The most entries a row's weights hold (on the stack of a worker thread).
constexpr int64_t kMostEntries = 128;

const float* at(const ggml_tensor* t, int64_t i1, int64_t i2) {
  return reinterpret_cast<const float*>(static_cast<const char*>(t->data) + i1 * t->nb[1] + i2 * t->nb[2]);
}

// Row t's weights as ggml's softmax forms them: exponentials of the logits
// less their largest, summed in double precision, times the sum's inverse.
void softmax_weights(const ggml_tensor* logits, int64_t t, int64_t n, float* w) {
  float largest = -INFINITY;
  for (int64_t j = 0; j < n; ++j) largest = std::max(largest, *at(logits, j, t));
  double sum = 0;
  for (int64_t j = 0; j < n; ++j) {
    w[j] = std::exp(*at(logits, j, t) - largest);
    sum += w[j];
  }
  const auto inverse = static_cast<float>(1.0 / sum);
  for (int64_t j = 0; j < n; ++j) w[j] *= inverse;
}

// Each output value starts at zero and takes the entries' products in entry
// order, each with one rounding (a fused multiply-add), as ggml's outer
// product adds them.
void softmax_mix_kernel(ggml_tensor* dst, int ith, int nth, void*) {
  const ggml_tensor* values = dst->src[0];
  const ggml_tensor* logits = dst->src[1];
  const int64_t E = values->ne[0], n = values->ne[1], T = values->ne[2];
  const int64_t pieces_per_row = (E + kPiece - 1) / kPiece, pieces = pieces_per_row * T;
  float w[kMostEntries];
  int64_t weighted_row = -1;
  for (int64_t piece = pieces * ith / nth, last = pieces * (ith + 1) / nth; piece < last; ++piece) {
    const int64_t t = piece / pieces_per_row, first = piece % pieces_per_row * kPiece;
    const int64_t width = std::min(kPiece, E - first);
    if (t != weighted_row) {
      softmax_weights(logits, t, n, w);
      weighted_row = t;
    }
    float sum[kPiece] = {};
    for (int64_t j = 0; j < n; ++j) {
      const float* v = at(values, j, t) + first;
      for (int64_t i = 0; i < width; ++i) sum[i] = std::fma(v[i], w[j], sum[i]);
    }
    std::copy(sum, sum + width, reinterpret_cast<float*>(static_cast<char*>(dst->data) + t * dst->nb[1]) + first);
  }
}

}  // namespace

ggml_tensor* zezuz3_softmax_mix(ggml_context* ctx, ggml_tensor* values, ggml_tensor* logits) {
  const int64_t E = values->ne[0], n = values->ne[1], T = values->ne[2];
  const bool fits = values->type == GGML_TYPE_F32 && values->nb[0] == sizeof(float) && values->ne[3] == 1 &&
                    logits->type == GGML_TYPE_F32 && logits->ne[0] == 1 && logits->ne[1] == n && logits->ne[2] == T &&
                    logits->ne[3] == 1 && n <= kMostEntries;
  if (!fits) {
    ggml_tensor* w = ggml_soft_max(ctx, ggml_reshape_2d(ctx, ggml_cont(ctx, logits), n, T));
    return ggml_reshape_2d(ctx, ggml_out_prod(ctx, values, ggml_reshape_3d(ctx, w, 1, n, T)), E, T);
  }
  ggml_tensor* sources[] = {values, logits};
  return ggml_custom_4d(ctx, GGML_TYPE_F32, E, T, 1, 1, sources, 2, softmax_mix_kernel, GGML_N_TASKS_MAX, nullptr);
}

}  // namespace tavro::zezuz
