// The gated delta net's operations in a decode step: the convolution and the
// recurrence, each updating its state where it lies in the cache, and the
// recurrence's inputs made from the convolution in one operation. ggml's
// operations write new states beside their output, which a decode step would
// then copy back (the recurrent state is about 786 KB a layer and slot), and
// the convolution's input is first joined to the state on one thread; here
// each state row is read and written once, on every thread.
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

// The recurrence's inputs of n sequences in one operation over every thread,
// where ggml's would be thirteen graph nodes over a few rows each: from the
// convolution c (F32 [3W, n], contiguous, W = H S) and the rows' gate and
// write logits a and b (F32 [H, n], contiguous rows), with the layer's F32
// [H] dt_bias and A_log and the slots' active flags (F32 [n]),
//   q, k = the first and second W of silu(c), each head of S divided by
//          sqrt(its sum of squares + 1e-6),
//   v    = the third W of silu(c),
//   g    = -softplus(a + dt_bias) * exp(A_log) * active,
//   beta = sigmoid(b) * active,
// one after another as F32 [W n] q, k, v, then [H n] g, beta; the views of
// zezuz3_recurrence_inputs give each the shape the recurrence takes. Null
// when the operands do not fit.
ggml_tensor* zezuz3_recurrence_inputs_step(ggml_context* ctx, ggml_tensor* c, ggml_tensor* a, ggml_tensor* b,
                                           ggml_tensor* dt_bias, ggml_tensor* A_log, ggml_tensor* active, int64_t S);

// One input of the operation above as the recurrence takes it: q, k, v
// (which 0, 1, 2) F32 [S, H, 1, n], g and beta (3, 4) F32 [1, H, 1, n].
ggml_tensor* zezuz3_recurrence_input(ggml_context* ctx, ggml_tensor* inputs, int which, int64_t S, int64_t H,
                                     int64_t n);

}  // namespace tavro::zezuz
