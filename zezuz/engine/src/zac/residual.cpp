/*
 * Computes a residual sum in one pass over the rows, on the CPU threads, where ggml would run two
 * operations. zac_residual picks the way while the graph is built: when fits accepts the tensors
 * it records residual_kernel as a custom operation, and otherwise it records the equivalent pair
 * of ggml nodes.
 */
#include "zac/residual.h"

namespace tavro::zezuz {
namespace {

const float* row_of(const ggml_tensor* t, int64_t r) {
  return reinterpret_cast<const float*>(static_cast<const char*>(t->data) + r * t->nb[1]);
}

// Thread ith takes its share of the steps; each value is rounded where
// ggml's two operations round it (the file is built without contraction).
template <ZacResidualPart kPart>
void residual_kernel(ggml_tensor* dst, const ggml_tensor* x, const ggml_tensor* a, const ggml_tensor* v, int ith,
                     int nth, void*) {
  const int64_t n = x->ne[0], rows = x->ne[1];
  const auto* row = static_cast<const float*>(v->data);
  // The shares meet without gap or overlap: 10 rows on 4 threads give 0-2, 2-5, 5-7 and 7-10, ends
  // excluded.
  for (int64_t r = rows * ith / nth; r < rows * (ith + 1) / nth; ++r) {
    const float* in = row_of(x, r);
    const float* part = row_of(a, r);
    auto* out = const_cast<float*>(row_of(dst, r));
    for (int64_t i = 0; i < n; ++i) {
      const float term = kPart == ZacResidualPart::scaled ? part[i] * row[i] : part[i] + row[i];
      out[i] = in[i] + term;
    }
  }
}

// The kernel walks plain floats along two dimensions only, hence the contiguity tests and the 1s
// in ne[2] and ne[3]. v is judged by its element count, so its own shape does not matter.
bool fits(const ggml_tensor* x, const ggml_tensor* a, const ggml_tensor* v) {
  return x->type == GGML_TYPE_F32 && a->type == GGML_TYPE_F32 && v->type == GGML_TYPE_F32 && ggml_is_contiguous(x) &&
         ggml_is_contiguous(a) && ggml_is_contiguous(v) && ggml_are_same_shape(x, a) && x->ne[2] == 1 &&
         x->ne[3] == 1 && ggml_nelements(v) == x->ne[0];
}

}  // namespace

ggml_tensor* zac_residual(const ZacModel& model, ggml_context* ctx, ggml_tensor* x, ggml_tensor* a, ggml_tensor* v,
                          ZacResidualPart part) {
  // The kernel reads tensor data through host pointers, so a GPU model takes the ggml nodes.
  if (model.on_gpu || !fits(x, a, v)) {
    ggml_tensor* term = part == ZacResidualPart::scaled ? ggml_mul(ctx, a, v) : ggml_add(ctx, a, v);
    return ggml_add(ctx, x, term);
  }
  return ggml_map_custom3(ctx, x, a, v,
                          part == ZacResidualPart::scaled ? residual_kernel<ZacResidualPart::scaled>
                                                          : residual_kernel<ZacResidualPart::shifted>,
                          GGML_N_TASKS_MAX, nullptr);
}

}  // namespace tavro::zezuz
