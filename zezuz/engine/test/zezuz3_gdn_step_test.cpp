// The gated delta net's in-place decode operations against ggml's own, bit for bit.
#include "cpu_graph_pair.h"
#include "zezuz3/gdn_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace tavro::zezuz {
namespace {

// A case with more than one sequence also covers freezing, because the graph builder then holds
// the last sequence still and the test checks its state separately.
struct StepCase {
  const char* name;
  int64_t width, heads, sequences;
  int threads;
};

// Draws advance the caller's generator, so the order of calls decides which values each tensor
// gets. A call added or moved changes the data of every tensor filled after it, though runs stay
// repeatable.
std::vector<float> normal_values(size_t n, std::mt19937& random) {
  std::normal_distribution<float> normal(0.0f, 1.0f);
  std::vector<float> values(n);
  for (float& v : values) v = normal(random);
  return values;
}

// One token per sequence through ours (in place on `state`) and through
// ggml's operation (on `copy`, the same values) in one graph. The last
// sequence of several is frozen as a decode step freezes a slot: no decay
// (a gate of -0) and no write (beta 0).
struct Steps : testing::CpuGraphPair {
  ggml_tensor* state = nullptr;
  std::vector<float> initial_state;
  // Stays false when our operation declined the shapes, since the graph is then not run at all.
  bool computed = false;

  explicit Steps(const StepCase& c) {
    const int64_t S = c.width, H = c.heads, n = c.sequences;
    // Seven matches the tensors made in this context below: q, k, v, g, beta, state and copy.
    // Change the count when adding one.
    ggml_context* h = hold(7);
    ggml_tensor* q = ggml_new_tensor_4d(h, GGML_TYPE_F32, S, H, 1, n);
    ggml_tensor* k = ggml_new_tensor_4d(h, GGML_TYPE_F32, S, H, 1, n);
    ggml_tensor* v = ggml_new_tensor_4d(h, GGML_TYPE_F32, S, H, 1, n);
    ggml_tensor* g = ggml_new_tensor_4d(h, GGML_TYPE_F32, 1, H, 1, n);
    ggml_tensor* beta = ggml_new_tensor_4d(h, GGML_TYPE_F32, 1, H, 1, n);
    state = ggml_new_tensor_4d(h, GGML_TYPE_F32, S, S, H, n);
    // Ours overwrites `state`, so ggml's operation reads its own tensor. If both shared one, the
    // result would depend on which node ran first.
    ggml_tensor* copy = ggml_new_tensor_4d(h, GGML_TYPE_F32, S, S, H, n);
    // Has to come before the first ggml_backend_tensor_set, which writes into a tensor's allocated
    // buffer.
    allocate_held();
    // The seed comes from the shape, so each case has its own repeatable data: width 128 with 3
    // heads and 2 sequences gives 12800 + 30 + 2 = 12832.
    std::mt19937 random(static_cast<unsigned>(S * 100 + H * 10 + n));
    for (ggml_tensor* t : {q, k, v}) {
      ggml_backend_tensor_set(t, normal_values(ggml_nelements(t), random).data(), 0, ggml_nbytes(t));
    }
    std::vector<float> gates = normal_values(ggml_nelements(g), random), betas(gates.size());
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (size_t i = 0; i < gates.size(); ++i) {
      // Gates lie sequence by sequence with H heads each. With 3 heads and 2 sequences, indices 3
      // to 5 belong to the frozen one; a lone sequence is never frozen.
      const bool frozen = n > 1 && static_cast<int64_t>(i) >= (n - 1) * H;
      // A gate of zero means no decay, so the active heads get the negated magnitude of a normal
      // draw and none of them gets a positive gate.
      gates[i] = frozen ? -0.0f : -std::abs(gates[i]);
      betas[i] = frozen ? 0.0f : unit(random);
    }
    ggml_backend_tensor_set(g, gates.data(), 0, ggml_nbytes(g));
    ggml_backend_tensor_set(beta, betas.data(), 0, ggml_nbytes(beta));
    // Kept on the host because the tensor itself is overwritten by the step, and the test later
    // needs the values from before it.
    initial_state = normal_values(ggml_nelements(state), random);
    ggml_backend_tensor_set(state, initial_state.data(), 0, ggml_nbytes(state));
    ggml_backend_tensor_set(copy, initial_state.data(), 0, ggml_nbytes(copy));

    ggml_context* ctx = graph(16);
    ours = zezuz3_recurrent_step_in_place(ctx, q, k, v, g, beta, state);
    // This result holds the outputs followed by the new states in one tensor, unlike ours, which
    // returns the outputs and leaves the states in `state`.
    theirs = ggml_gated_delta_net(ctx, q, k, v, g, beta, copy, 1);
    // A null `ours` short-circuits here, so no graph is computed with a missing result and the
    // test can decide between skipping and failing.
    computed = ours && compute(c.threads);
  }
};

class RecurrentStep : public ::testing::TestWithParam<StepCase> {};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

TEST_P(RecurrentStep, EqualsGgmlsRecurrenceAndWritesItsStatesInPlace) {
  const StepCase& c = GetParam();
  const Steps steps(c);
#if !(defined(__x86_64__) || defined(_M_X64))
  // Elsewhere than on x86-64 a null result means the step is unavailable and the test skips. On
  // x86-64 this line is compiled out, so null fails the assertion below.
  if (!steps.ours) GTEST_SKIP() << "the in-place step needs the instructions of ggml's x86-64 build";
#endif
  ASSERT_NE(steps.ours, nullptr);
  ASSERT_TRUE(steps.computed);
  // The number of outputs is also the offset at which ggml's states begin. For width 128, 3 heads
  // and 2 sequences that is 768 outputs, then 128 * 128 * 3 * 2 = 98304 state values.
  const size_t outputs = static_cast<size_t>(ggml_nelements(steps.ours)), states = steps.initial_state.size();
  // Checked before any comparison, because differing_values gets the second operand as a bare
  // pointer and cannot tell how long it is.
  ASSERT_EQ(outputs, static_cast<size_t>(c.width * c.heads * c.sequences));
  const std::vector<float> our_output = Steps::values(steps.ours);
  const std::vector<float> their_output = Steps::values(steps.theirs, 0, outputs);
  EXPECT_EQ(Steps::differing_values(our_output, their_output.data()), 0u) << "of " << outputs << " outputs";
  const std::vector<float> our_state = Steps::values(steps.state);
  const std::vector<float> their_state = Steps::values(steps.theirs, outputs, states);
  EXPECT_EQ(Steps::differing_values(our_state, their_state.data()), 0u) << "of " << states << " state values";
  if (c.sequences > 1) {
    // Here `frozen` is the offset of the last sequence's state. With width 64, 5 heads and 3
    // sequences, each state has 20480 values and the frozen one starts at 40960.
    const size_t per_sequence = states / static_cast<size_t>(c.sequences), frozen = states - per_sequence;
    const std::vector<float> frozen_state(our_state.begin() + frozen, our_state.end());
    const std::vector<float> first_state(our_state.begin(), our_state.begin() + per_sequence);
    EXPECT_EQ(Steps::differing_values(frozen_state, steps.initial_state.data() + frozen), 0u)
        << "the frozen sequence's state changed";
    // Without this, a step that wrote no state at all would still pass the frozen check above.
    EXPECT_NE(Steps::differing_values(first_state, steps.initial_state.data()), 0u);
  }
}

// One head and one sequence, the real head width over a decode step's slots,
// rows shared unevenly between threads.
INSTANTIATE_TEST_SUITE_P(Shapes, RecurrentStep,
                         ::testing::Values(StepCase{"OneHeadOneSequence", 32, 1, 1, 1},
                                           StepCase{"RealWidthTwoSlots", 128, 3, 2, 2},
                                           StepCase{"ThreeSequencesFourThreads", 64, 5, 3, 4}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

struct ConvCase {
  const char* name;
  int64_t channels, sequences;
  int threads;
};

void PrintTo(const ConvCase& c, std::ostream* os) { *os << c.name; }

// One new input per sequence, read from rows wider than the channels as a
// decode step reads them from its projection, through ours (in place on
// `state`) and through ggml's convolution of the state joined to the input
// (on `copy`). The last sequence of several is frozen.
struct ConvSteps : testing::CpuGraphPair {
  ggml_tensor* state = nullptr;
  std::vector<float> inputs, initial_state;
  // The stride of `inputs` in floats, not the number of channels; the test needs it to find a
  // sequence's row.
  int64_t width = 0;
  bool computed = false;

  explicit ConvSteps(const ConvCase& c) {
    const int64_t C = c.channels, n = c.sequences;
    // Five spare columns make the row stride differ from the channel count. With 96 channels the
    // second sequence starts at 101, so code that assumed packed rows would read it from the wrong
    // place.
    width = C + 5;
    ggml_context* h = hold(5);
    ggml_tensor* rows = ggml_new_tensor_2d(h, GGML_TYPE_F32, width, n);
    // Three past inputs per channel, which together with the new one fill the four taps of
    // `weights`.
    state = ggml_new_tensor_3d(h, GGML_TYPE_F32, 3, C, n);
    ggml_tensor* copy = ggml_new_tensor_3d(h, GGML_TYPE_F32, 3, C, n);
    ggml_tensor* weights = ggml_new_tensor_2d(h, GGML_TYPE_F32, 4, C);
    ggml_tensor* active = ggml_new_tensor_1d(h, GGML_TYPE_F32, n);
    allocate_held();
    std::mt19937 random(static_cast<unsigned>(C * 10 + n));
    inputs = normal_values(ggml_nelements(rows), random);
    initial_state = normal_values(ggml_nelements(state), random);
    ggml_backend_tensor_set(rows, inputs.data(), 0, ggml_nbytes(rows));
    ggml_backend_tensor_set(state, initial_state.data(), 0, ggml_nbytes(state));
    ggml_backend_tensor_set(copy, initial_state.data(), 0, ggml_nbytes(copy));
    ggml_backend_tensor_set(weights, normal_values(ggml_nelements(weights), random).data(), 0, ggml_nbytes(weights));
    std::vector<float> flags(static_cast<size_t>(n), 1.0f);
    // A lone sequence keeps its flag of 1, otherwise the single-sequence case would test no state
    // update.
    if (n > 1) flags.back() = 0.0f;
    ggml_backend_tensor_set(active, flags.data(), 0, ggml_nbytes(active));

    ggml_context* ctx = graph(16);
    // The view narrows each row to C columns but keeps the stride of the wider rows, so our
    // operation has to honour nb[1].
    ours = zezuz3_conv_step_in_place(ctx, ggml_view_2d(ctx, rows, C, n, rows->nb[1], 0), state, weights, active);
    // The same inputs seen as one value per channel: stepping nb[0] between channels puts the new
    // input on dimension 0, where the concatenation appends it to the three stored ones.
    ggml_tensor* x = ggml_view_3d(ctx, rows, 1, C, n, rows->nb[0], rows->nb[1], 0);
    // The flags go to our operation only, yet the outputs of all sequences are compared. Freezing
    // therefore holds back a sequence's state, not its output.
    theirs = ggml_ssm_conv(ctx, ggml_concat(ctx, copy, x, 0), weights);
    computed = ours && compute(c.threads);
  }
};

class ConvStep : public ::testing::TestWithParam<ConvCase> {};

TEST_P(ConvStep, EqualsGgmlsConvolutionAndMovesActiveStatesOnInPlace) {
  const ConvCase& c = GetParam();
  const ConvSteps steps(c);
#if !(defined(__x86_64__) || defined(_M_X64))
  if (!steps.ours) GTEST_SKIP() << "the in-place step needs the instructions of ggml's x86-64 build";
#endif
  ASSERT_NE(steps.ours, nullptr);
  ASSERT_TRUE(steps.computed);
  const size_t outputs = static_cast<size_t>(c.channels * c.sequences);
  ASSERT_EQ(static_cast<size_t>(ggml_nelements(steps.ours)), outputs);
  const std::vector<float> our_output = Steps::values(steps.ours), their_output = Steps::values(steps.theirs);
  EXPECT_EQ(Steps::differing_values(our_output, their_output.data()), 0u) << "of " << outputs << " outputs";
  // Each active channel's state drops its oldest input and takes the new one.
  std::vector<float> expected = steps.initial_state;
  for (int64_t s = 0; s < c.sequences; ++s) {
    // The frozen sequence keeps its initial window.
    if (c.sequences > 1 && s == c.sequences - 1) continue;
    for (int64_t ch = 0; ch < c.channels; ++ch) {
      // Windows are three floats long, channel after channel within a sequence. With 301 channels,
      // sequence 1 and channel 2 start at (301 + 2) * 3 = 909, while the matching input is at 306
      // + 2 = 308.
      float* window = expected.data() + (s * c.channels + ch) * 3;
      // Values run from oldest to newest, so the shift must go from the front; the other direction
      // would copy the newest value over both others.
      window[0] = window[1];
      window[1] = window[2];
      window[2] = steps.inputs[s * steps.width + ch];
    }
  }
  const std::vector<float> our_state = Steps::values(steps.state);
  EXPECT_EQ(Steps::differing_values(our_state, expected.data()), 0u) << "of " << expected.size();
}

// One sequence, two slots of which one is frozen, more sequences than
// threads share evenly.
INSTANTIATE_TEST_SUITE_P(Shapes, ConvStep,
                         ::testing::Values(ConvCase{"OneSequence", 8, 1, 1}, ConvCase{"TwoSlotsOneFrozen", 96, 2, 3},
                                           ConvCase{"ThreeSequencesFourThreads", 301, 3, 4}),
                         [](const ::testing::TestParamInfo<ConvCase>& info) { return info.param.name; });

TEST(RecurrentStepFallback, RowsOutsideTheKernelsStepLeaveItToGgml) {
  // With no_alloc set the tensors have shapes but no data, so the refusal has to come from the
  // shapes while the graph is being built. Two calls of the lambda use six of the eight tensor
  // slots.
  ggml_init_params params{8 * ggml_tensor_overhead(), nullptr, true};
  std::unique_ptr<ggml_context, decltype(&ggml_free)> ctx(ggml_init(params), &ggml_free);
  const auto operands = [&](int64_t S) {
    ggml_tensor* q = ggml_new_tensor_4d(ctx.get(), GGML_TYPE_F32, S, 2, 1, 1);
    ggml_tensor* g = ggml_new_tensor_4d(ctx.get(), GGML_TYPE_F32, 1, 2, 1, 1);
    ggml_tensor* state = ggml_new_tensor_4d(ctx.get(), GGML_TYPE_F32, S, S, 2, 1);
    // One tensor stands for q, k and v and one for both gates, since nothing is computed and only
    // the shapes count.
    return zezuz3_recurrent_step_in_place(ctx.get(), q, q, q, g, g, state);
  };
  // Neither 48 nor 16 is a multiple of 32, whereas the widths run in the cases above, 32, 64 and
  // 128, all are.
  EXPECT_EQ(operands(48), nullptr);
  EXPECT_EQ(operands(16), nullptr);
}

TEST(ConvStepFallback, OtherKernelWidthsLeaveItToGgml) {
  ggml_init_params params{8 * ggml_tensor_overhead(), nullptr, true};
  std::unique_ptr<ggml_context, decltype(&ggml_free)> ctx(ggml_init(params), &ggml_free);
  ggml_tensor* x = ggml_new_tensor_2d(ctx.get(), GGML_TYPE_F32, 8, 1);
  ggml_tensor* active = ggml_new_tensor_1d(ctx.get(), GGML_TYPE_F32, 1);
  // One tap fewer and one more than the four used above. The state keeps taps - 1 values, so it
  // agrees with the weights and the width alone is left to cause the refusal.
  for (const int64_t taps : {3, 5}) {
    ggml_tensor* state = ggml_new_tensor_3d(ctx.get(), GGML_TYPE_F32, taps - 1, 8, 1);
    ggml_tensor* weights = ggml_new_tensor_2d(ctx.get(), GGML_TYPE_F32, taps, 8);
    EXPECT_EQ(zezuz3_conv_step_in_place(ctx.get(), x, state, weights, active), nullptr) << taps;
  }
}

struct InputsCase {
  const char* name;
  int64_t width, heads, sequences;
  int threads;
};

void PrintTo(const InputsCase& c, std::ostream* os) { *os << c.name; }

// The recurrence's inputs through ours and through ggml's silu, norms,
// softplus, exponential and sigmoid, from projected rows P [3W + H + H + 3, n]
// (a few columns wider, as the layer's projection is) whose last sequence of
// several is frozen. Gate logits reach past softplus's threshold of 20.
struct Inputs : testing::CpuGraphPair {
  static constexpr int kParts = 5;
  // The base class has room for one ggml result, so the five parts are kept here in the order q,
  // k, v, g, beta, which is also their order in our output.
  ggml_tensor* theirs_of[kParts] = {};
  bool computed = false;

  explicit Inputs(const InputsCase& c) {
    // W counts one sequence's values for q, k or v. With width 128 and 3 heads, W is 384 and a row
    // has 1152 + 6 + 3 = 1161 columns.
    const int64_t S = c.width, H = c.heads, n = c.sequences, W = S * H, width = 3 * W + 2 * H + 3;
    ggml_context* h = hold(4);
    ggml_tensor* P = ggml_new_tensor_2d(h, GGML_TYPE_F32, width, n);
    ggml_tensor* dt_bias = ggml_new_tensor_1d(h, GGML_TYPE_F32, H);
    ggml_tensor* A_log = ggml_new_tensor_1d(h, GGML_TYPE_F32, H);
    ggml_tensor* active = ggml_new_tensor_1d(h, GGML_TYPE_F32, n);
    allocate_held();
    std::mt19937 random(static_cast<unsigned>(S * 7 + H + n));
    std::vector<float> rows = normal_values(static_cast<size_t>(width * n), random);
    // Column 3W is the first head's logit in `a`. At 25 it stays above 20 unless the normal bias
    // added later falls to -5 or below.
    for (int64_t s = 0; s < n; ++s) rows[s * width + 3 * W] = 25.0f;  // past softplus's threshold
    ggml_backend_tensor_set(P, rows.data(), 0, ggml_nbytes(P));
    for (ggml_tensor* t : {dt_bias, A_log}) {
      ggml_backend_tensor_set(t, normal_values(static_cast<size_t>(H), random).data(), 0, ggml_nbytes(t));
    }
    std::vector<float> flags(static_cast<size_t>(n), 1.0f);
    if (n > 1) flags.back() = 0.0f;
    ggml_backend_tensor_set(active, flags.data(), 0, ggml_nbytes(active));

    ggml_context* ctx = graph(64);
    const size_t f = sizeof(float);
    // In P each row's 3W columns are followed by the gate columns, so the view has gaps; this
    // packs the rows together.
    ggml_tensor* conv = ggml_cont(ctx, ggml_view_2d(ctx, P, 3 * W, n, P->nb[1], 0));
    // The gate logits follow the 3W columns: with W = 384, `a` covers columns 1152 to 1154 and `b`
    // 1155 to 1157.
    ggml_tensor* a = ggml_view_2d(ctx, P, H, n, P->nb[1], 3 * W * f);
    ggml_tensor* b = ggml_view_2d(ctx, P, H, n, P->nb[1], (3 * W + H) * f);
    ours = zezuz3_recurrence_inputs_step(ctx, conv, a, b, dt_bias, A_log, active, S);
    // Leaves `computed` false and ggml's results null, so callers must check `ours` before reading
    // anything else.
    if (!ours) return;
    ggml_tensor* m = ggml_reshape_2d(ctx, ggml_silu(ctx, conv), 3 * W, n);
    // Selects block 0, 1 or 2 of each row as [S, H, n], with heads S floats apart and sequences
    // one whole row apart.
    const auto heads = [&](int64_t block) { return ggml_view_3d(ctx, m, S, H, n, S * f, m->nb[1], block * W * f); };
    // Turns an RMS norm into division by the Euclidean length. The root of the mean is sqrt((sum +
    // 1e-6) / S), because epsilon was divided by S, and the final factor cancels the S. Thus (3,
    // 4) becomes about (0.6, 0.8).
    const auto normalised = [&](ggml_tensor* t) {
      return ggml_scale(ctx, ggml_rms_norm(ctx, t, 1e-6f / static_cast<float>(S)),
                        1.0f / std::sqrt(static_cast<float>(S)));
    };
    // Shaped [1, n] so that one flag per sequence broadcasts over the H heads of each [H, n] gate.
    ggml_tensor* flags_row = ggml_reshape_2d(ctx, active, 1, n);
    ggml_tensor* rate = ggml_mul(ctx, ggml_softplus(ctx, ggml_add(ctx, a, dt_bias)), ggml_exp(ctx, A_log));
    theirs_of[0] = normalised(heads(0));
    theirs_of[1] = normalised(heads(1));
    theirs_of[2] = ggml_cont(ctx, heads(2));
    // Scaling a flag of 0 by -1 gives -0, and the positive rate keeps that sign, so the frozen
    // gates come out as -0 rather than 0.
    theirs_of[3] = ggml_mul(ctx, rate, ggml_scale(ctx, flags_row, -1.0f));
    theirs_of[4] = ggml_mul(ctx, ggml_sigmoid(ctx, b), flags_row);
    theirs = theirs_of[0];
    // Only the first part is reachable through `theirs`; the other four must be handed over as
    // well to be computed in the same graph.
    computed = compute(c.threads, {theirs_of[1], theirs_of[2], theirs_of[3], theirs_of[4]});
  }
};

class RecurrenceInputs : public ::testing::TestWithParam<InputsCase> {};

TEST_P(RecurrenceInputs, EqualGgmlsOperationsUpToTheirExponentials) {
  const InputsCase& c = GetParam();
  const Inputs inputs(c);
  // There is no skip here as in the two in-place tests: this operation must accept the shapes on
  // every platform.
  ASSERT_NE(inputs.ours, nullptr);
  ASSERT_TRUE(inputs.computed);
  const std::vector<float> ours = Inputs::values(inputs.ours);
  // Unlike in the builder, W and H here count all sequences together. Width 128, 3 heads and 2
  // sequences give W = 768 and H = 6, so 2316 values in total.
  const size_t W = static_cast<size_t>(c.width * c.heads * c.sequences), H = static_cast<size_t>(c.heads * c.sequences);
  ASSERT_EQ(ours.size(), 3 * W + 2 * H);
  const char* names[] = {"q", "k", "v", "g", "beta"};
  size_t at = 0;
  // Our output stores each part for all sequences before the next part, so `at` runs on across the
  // parts while `i` restarts.
  for (int part = 0; part < Inputs::kParts; ++part) {
    const std::vector<float> theirs = Inputs::values(inputs.theirs_of[part]);
    for (size_t i = 0; i < theirs.size(); ++i, ++at) {
      // The tolerance is absolute up to a magnitude of 1 and relative above it, so a value of 25
      // may differ by 2.5e-5.
      ASSERT_NEAR(ours[at], theirs[i], 1e-6f * std::max(1.0f, std::abs(theirs[i]))) << names[part] << " " << i;
      // The frozen slot's gates are exactly those ggml gives it: -0 and 0.
      if (part >= 3 && c.sequences > 1 && i >= theirs.size() - static_cast<size_t>(c.heads)) {
        // Compares bytes because -0 and 0 are equal as floats, and a lost sign would otherwise go
        // unnoticed.
        ASSERT_EQ(std::memcmp(&ours[at], &theirs[i], sizeof(float)), 0) << names[part] << " " << i;
      }
    }
  }
}

// One head and slot, the real head width over two slots of which one is
// frozen, more heads than threads share evenly.
INSTANTIATE_TEST_SUITE_P(Shapes, RecurrenceInputs,
                         ::testing::Values(InputsCase{"OneHeadOneSequence", 32, 1, 1, 1},
                                           InputsCase{"RealWidthTwoSlots", 128, 3, 2, 2},
                                           InputsCase{"FiveHeadsThreeSlotsFourThreads", 64, 5, 3, 4}),
                         [](const ::testing::TestParamInfo<InputsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavro::zezuz
