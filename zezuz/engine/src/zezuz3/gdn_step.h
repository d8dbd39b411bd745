// The gated delta net's two operations in a decode step, each updating its
// state where it lies in the cache. ggml's operations write new states
// beside their output, which a decode step would then copy back (the
// recurrent state is about 786 KB a layer and slot), and the convolution's
// input is first joined to the state on one thread; here each state row is
// read and written once, on every thread.
#pragma once

#include <ggml.h>

namespace tavro::zezuz {

// The output [S, H, n] of ggml_gated_delta_net(ctx, q, k, v, g, beta, state, 1)
// for one token of each of n sequences, equal to it bit for bit, with the new
// states written over state itself (F32 [S, S, H, n], contiguous). q, k and v
// are F32 [S, H, 1, n] with contiguous rows, g and beta contiguous F32
// [1, H, 1, n]. Null when the operands do not fit the kernel (other shapes,
// or a machine without the instructions ggml's kernel uses): the caller
// then uses ggml's operation.
ggml_tensor* zezuz3_recurrent_step_in_place(ggml_context* ctx, ggml_tensor* q, ggml_tensor* k, ggml_tensor* v,
                                            ggml_tensor* g, ggml_tensor* beta, ggml_tensor* state);

// The convolution [C, n] of one new input x (F32 [C, n], contiguous rows) of
// each of n sequences after its state (F32 [3, C, n], contiguous: the last
// three inputs of each channel), as ggml_ssm_conv of the two joined computes
// it with the F32 weights [4, C]; the states then move on by the new input
// where active (F32 [n]) is 1 and stay where it is 0, as the blend
// state * (1 - active) + moved * active leaves them. Null when the operands
// do not fit (another kernel width, or no kernel on this machine).
ggml_tensor* zezuz3_conv_step_in_place(ggml_context* ctx, ggml_tensor* x, ggml_tensor* state, ggml_tensor* weights,
                                       ggml_tensor* active);

}  // namespace tavro::zezuz
