// Products of 8-bit (Q8_0) weight matrices with several columns at once.
// ggml's CPU product takes one weight row and one column per call, so every
// loaded block and every scale conversion serves a single pair; the blocked
// kernel here keeps a tile of weight rows and columns in registers instead.
// It adds the same integer partial sums in the same order as ggml does, so
// its results equal ggml_mul_mat's bit for bit.
#pragma once

#include <ggml.h>

namespace tavro::zezuz {

// weight x, as ggml_mul_mat(ctx, weight, x) at F32 precision computes it on the
// CPU. Through the blocked kernel when the weight is a plain Q8_0 matrix in
// host memory and x holds at least two F32 columns of its width; otherwise
// ggml_mul_mat itself.
ggml_tensor* q8_mul_mat(ggml_context* ctx, ggml_tensor* weight, ggml_tensor* x);

// ggml_mul_mat_id(ctx, weights, x, choices) the same way: weights [K, N, X]
// of X experts, x [K, 1 or k, T], choices I32 [k, T]; through the blocked
// kernel for a plain Q8_0 table in host memory and at least two rows.
ggml_tensor* q8_mul_mat_id(ggml_context* ctx, ggml_tensor* weights, ggml_tensor* x, ggml_tensor* choices);

}  // namespace tavro::zezuz
