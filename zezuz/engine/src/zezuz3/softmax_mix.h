// A mixture of a few entries per row, weighted by the softmax of their
// logits, as one operation spread over every thread. As ggml's operations it
// is a copy, a softmax and an outer product, three graph nodes, and the outer
// product shares out only whole output rows: in a decode step there is one,
// so one thread sums while the others wait, and the residual mixtures sum up
// to 33 entries of the full width twice in every layer.
#pragma once

#include <ggml.h>

namespace tavro::zezuz {

// [E, T]: for each row t, the sum over j of values[., j, t] * w[j, t], where
// w[., t] is the softmax of logits[0, ., t] (values F32 [E, n, T] with
// contiguous rows, logits F32 [1, n, T], either of them views). The same as
// ggml_out_prod(values, ggml_soft_max(logits)) up to the rounding of the
// softmax's exponentials; other operands, or more than 128 entries, go to
// ggml's operations themselves.
ggml_tensor* zezuz3_softmax_mix(ggml_context* ctx, ggml_tensor* values, ggml_tensor* logits);

}  // namespace tavro::zezuz
