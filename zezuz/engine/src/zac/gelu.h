// The decoder's GELU in its exact form, x Φ(x) with Φ the normal
// distribution (½ erfc(−x/√2)), as a vectorised operation of ours: ggml's
// own calls the C library's erff once per value, which cost a twelfth of a
// decode step.
#pragma once

#include "zac/model.h"

#include <cstdint>

namespace tavro::zezuz {

// GELU of x: our operation for a contiguous float32 x on the CPU,
// ggml_gelu_erf for anything else.
ggml_tensor* zac_gelu(const ZacModel& model, ggml_context* ctx, ggml_tensor* x);

// y[i] = GELU(x[i]) for n values, within 2e-7 |x| of the exact value (Φ
// from a fitted erfc, clamped where it leaves float range), the same value
// for the same input wherever it sits in the array.
void zac_gelu_values(const float* x, float* y, int64_t n);

}  // namespace tavro::zezuz
