// The decoder's residual sums x + a v and x + (a + v), v one row that every
// step of a takes (as ggml's broadcast does), as one operation of ours on
// the CPU: ggml's takes two, and every node of a step is a synchronisation
// of the threads.
#pragma once

#include "zac/model.h"

namespace tavro::zezuz {

enum class ZacResidualPart {
  scaled,   // x + a v: a layer's output times its learned scale
  shifted,  // x + (a + v): a projection plus its bias
};

// ggml_add(ctx, x, ggml_mul(ctx, a, v)) or ggml_add(ctx, x, ggml_add(ctx, a, v))
// with the same roundings: ours for contiguous float32 x and a of one shape
// and a float32 v of their row length on the CPU, ggml's two elsewhere.
ggml_tensor* zac_residual(const ZacModel& model, ggml_context* ctx, ggml_tensor* x, ggml_tensor* a, ggml_tensor* v,
                          ZacResidualPart part);

}  // namespace tavro::zezuz
