#include "zac/layer_norm.h"

#include <cmath>

namespace tavro::zezuz {
namespace {

const float* row_of(const ggml_tensor* t, int64_t r) {
  return reinterpret_cast<const float*>(static_cast<const char*>(t->data) + r * t->nb[1]);
}

// The sum of x[i] - centre (or of its squares) over a row in double
// precision, as four running sums of every fourth term added at the end:
// a single running sum waits on each addition before the next.
template <bool kSquares>
double sum_of(const float* x, int64_t n, double centre) {
  const auto term = [&](int64_t i) {
    const double d = x[i] - centre;
    return kSquares ? d * d : d;
  };
  double sums[4] = {0, 0, 0, 0};
  int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    for (int j = 0; j < 4; ++j) sums[j] += term(i + j);
  }
  for (; i < n; ++i) sums[0] += term(i);
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// Whole rows per thread, so a row's result does not depend on the thread count.
void layer_norm_kernel(ggml_tensor* dst, const ggml_tensor* x, const ggml_tensor* weight, const ggml_tensor* bias,
                       int ith, int nth, void* eps) {
  const int64_t n = x->ne[0], rows = ggml_nrows(x);
  const float epsilon = *static_cast<const float*>(eps);
  const auto* w = static_cast<const float*>(weight->data);
  const auto* b = static_cast<const float*>(bias->data);
  for (int64_t r = ith; r < rows; r += nth) {
    const float* in = row_of(x, r);
    auto* out = const_cast<float*>(row_of(dst, r));
    const double mean = sum_of<false>(in, n, 0.0) / static_cast<double>(n);
    const double squares = sum_of<true>(in, n, mean);
    const float scale = 1.0f / std::sqrt(static_cast<float>(squares / static_cast<double>(n)) + epsilon);
    for (int64_t i = 0; i < n; ++i) out[i] = static_cast<float>(in[i] - mean) * scale * w[i] + b[i];
  }
}

bool fits(const ggml_tensor* x, const ggml_tensor* weight, const ggml_tensor* bias) {
  const auto one_row = [&](const ggml_tensor* t) {
    return t->type == GGML_TYPE_F32 && ggml_is_contiguous(t) && ggml_nelements(t) == x->ne[0];
  };
  return x->type == GGML_TYPE_F32 && ggml_is_contiguous(x) && one_row(weight) && one_row(bias);
}

}  // namespace

ggml_tensor* zac_layer_norm(const ZacModel& model, ggml_context* ctx, ggml_tensor* x, const float* eps,
                            ggml_tensor* weight, ggml_tensor* bias) {
  if (!model.on_gpu && fits(x, weight, bias)) {
    return ggml_map_custom3(ctx, x, weight, bias, layer_norm_kernel, GGML_N_TASKS_MAX, const_cast<float*>(eps));
  }
  return ggml_add(ctx, ggml_mul(ctx, ggml_norm(ctx, x, *eps), weight), bias);
}

}  // namespace tavro::zezuz
