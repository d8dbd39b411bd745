// A weighted sum of a few entries per row, spread over every thread.
// ggml's outer product gives it, but shares out only whole output rows: in a
// decode step there is one, so one thread sums while the others wait, and
// the residual mixtures sum up to 33 entries of the full width in every layer.
#pragma once

#include <ggml.h>

namespace tavro::zezuz {

// [E, T]: for each row t, the sum over j of values[., j, t] * weights[0, j, t],
// equal bit for bit to ggml_out_prod(ctx, values, weights) reshaped to [E, T]
// (values F32 [E, n, T] with contiguous rows, weights F32 [1, n, T]); other
// operands go to ggml's product itself.
ggml_tensor* zezuz3_weighted_sum(ggml_context* ctx, ggml_tensor* values, ggml_tensor* weights);

}  // namespace tavro::zezuz
