// The mean-square norm of rows of the model's width, optionally times a
// weight, as one operation. ggml's sums each row's squares one after another
// in double precision, a chain of additions that keeps a thread about two
// microseconds on a row of 1,536 values while a decode step's other threads
// wait; here four partial sums run side by side.
#pragma once

#include <ggml.h>

namespace tavro::zezuz {

// x / sqrt(mean(x^2) + eps) per row, times weight (F32 [ne0], or null), as
// ggml_rms_norm and ggml_mul give it up to the order of the double-precision
// sum of squares (x F32 with contiguous rows). Other operands go to ggml's
// operations themselves.
ggml_tensor* zezuz3_rms_norm(ggml_context* ctx, ggml_tensor* x, ggml_tensor* weight, float eps);

}  // namespace tavro::zezuz
