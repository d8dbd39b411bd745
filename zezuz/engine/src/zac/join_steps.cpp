/*
 * Builds the graph node that joins two tensors along their second dimension, choosing between
 * ggml's concat and a threaded kernel while the graph is built. The kernel later finds both
 * operands in the node's own sources, so it needs no context.
 */
#include "zac/join_steps.h"

#include <algorithm>
#include <cstring>

namespace tavro::zezuz {
namespace {

// Thread ith copies its share of the joined steps, each from the operand
// that holds it.
void join_kernel(ggml_tensor* dst, int ith, int nth, void*) {
  const ggml_tensor* first = dst->src[0];
  const ggml_tensor* second = dst->src[1];
  const int64_t steps = dst->ne[1], held = first->ne[1];
  const size_t bytes = static_cast<size_t>(dst->ne[0]) * sizeof(float);
  // The shares meet without overlap: 10 steps on 4 threads give 0-1, 2-4, 5-6 and 7-9.
  for (int64_t j = steps * ith / nth; j < steps * (ith + 1) / nth; ++j) {
    const char* from = j < held ? static_cast<const char*>(first->data) + j * first->nb[1]
                                : static_cast<const char*>(second->data) + (j - held) * second->nb[1];
    std::memcpy(static_cast<char*>(dst->data) + j * dst->nb[1], from, bytes);
  }
}

// Floats within a step must be packed for memcpy; the steps may lie apart.
bool fits(const ggml_tensor* t, int64_t channels) {
  return t->type == GGML_TYPE_F32 && t->ne[0] == channels && t->ne[2] == 1 && t->ne[3] == 1 &&
         t->nb[0] == sizeof(float);
}

}  // namespace

ggml_tensor* zac_join_steps(const ZacModel& model, ggml_context* ctx, ggml_tensor* first, ggml_tensor* second) {
  if (model.on_gpu || !fits(first, first->ne[0]) || !fits(second, first->ne[0])) {
    return ggml_concat(ctx, first, second, 1);
  }
  ggml_tensor* sources[] = {first, second};
  return ggml_custom_4d(ctx, GGML_TYPE_F32, first->ne[0], first->ne[1] + second->ne[1], 1, 1, sources, 2, join_kernel,
                        GGML_N_TASKS_MAX, nullptr);
}

}  // namespace tavro::zezuz
