// The causal history pad's join of the steps before a piece and the piece's
// own as an operation of ours on the CPU: ggml's concat of two-dimensional
// tensors runs on one thread while the others wait.
#pragma once

#include "zac/model.h"

namespace tavro::zezuz {

// ggml_concat(ctx, first, second, 1) for first [C, n] and second [C, T]:
// [C, n + T]. Ours, its steps shared out among the threads, for float32
// operands with contiguous steps on the CPU; ggml's elsewhere.
ggml_tensor* zac_join_steps(const ZacModel& model, ggml_context* ctx, ggml_tensor* first, ggml_tensor* second);

}  // namespace tavro::zezuz
