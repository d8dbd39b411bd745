// The decoder's layer norm with its weight and bias as one operation of ours
// on the CPU: ggml's takes three (normalise, scale, shift), and every node of
// a step is a synchronisation of the threads.
#pragma once

#include "zac/model.h"

namespace tavro::zezuz {

// (x - mean) / sqrt(variance + eps) * weight + bias over each row of x, the
// mean and variance summed in double precision. One operation for a
// contiguous float32 x with float32 weight and bias of its row length on the
// CPU; ggml's three elsewhere. eps must outlive the graph (a model's field).
ggml_tensor* zac_layer_norm(const ZacModel& model, ggml_context* ctx, ggml_tensor* x, const float* eps,
                            ggml_tensor* weight, ggml_tensor* bias);

}  // namespace tavro::zezuz
