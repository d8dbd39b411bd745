// The logits' soft cap, cap * tanh(x / cap), as one operation over every
// thread. As ggml's scale, tanh and scale it is three graph nodes, and ggml's
// tanh calls the C library's once per value and shares out whole rows: a
// decode step's 10 rows of 4,098 logits kept four threads waiting on three.
#pragma once

#include <ggml.h>

namespace tavro::zezuz {

// *cap * tanh(x * (1 / *cap)) of every value of x (F32, contiguous), with
// tanh within a few units in the last place of the exact one; cap must live
// as long as the graph. Other operands go to ggml's scale, tanh and scale.
ggml_tensor* zezuz3_soft_cap(ggml_context* ctx, ggml_tensor* x, const float* cap);

}  // namespace tavro::zezuz
