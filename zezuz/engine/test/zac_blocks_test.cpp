// The decoder's graph blocks one at a time against the reference, and its GELU
// and layer norm against their exact forms.
#include "cpu_graph_pair.h"
#include "decoder_reference.h"
#include "decoder_scratch.h"
#include "zac/gelu.h"
#include "zac/graph_blocks.h"
#include "zac/join_steps.h"
#include "zac/layer_norm.h"
#include "zac/residual.h"

#include <ggml-alloc.h>
#include <ggml-cpu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace tavro::zezuz {
namespace {

// Values in [-1, 1), the same for a given seed. They stay in double for the reference; run_block
// rounds them to float for the graph, so the two sides differ by that rounding too.
std::vector<double> random_activation(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<double> x(count);
  for (double& v : x) v = value(random);
  return x;
}

// Builds one block on a fresh builder (no stream: keys and values are the
// block's own, histories zero), computes it and returns its output.
std::vector<float> run_block(
    const ZacModel& model, const std::vector<double>& x, int64_t channels,
    const std::function<ggml_tensor*(ZacGraphBuilder&, ggml_tensor*)>& build,
    const std::function<void(ggml_context*, std::vector<std::pair<ggml_tensor*, std::vector<char>>>&)>& extra_inputs =
        {}) {
  const int64_t steps = static_cast<int64_t>(x.size()) / channels;
  // The third field, no_alloc, makes the context hold tensor headers and no data; the 16 MiB are
  // for those headers and the graph. Data memory comes from the graph allocator further down, so
  // nothing can be written to a tensor before then.
  ggml_init_params params{size_t{16} << 20, nullptr, true};
  ggml_context* ctx = ggml_init(params);
  ZacGraphBuilder b;
  b.ctx = ctx;
  b.model = &model;
  b.frames = static_cast<int32_t>(steps);
  b.graph = ggml_new_graph_custom(ctx, 4096, false);
  ggml_tensor* input = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, channels, steps);
  ggml_set_input(input);
  std::vector<std::pair<ggml_tensor*, std::vector<char>>> inputs;
  // Runs before build: the caller's hook creates tensors that its build function then uses, as the
  // stage test does with positions and mask. Their bytes wait in inputs until the tensors have
  // memory.
  if (extra_inputs) extra_inputs(ctx, inputs);
  ggml_tensor* out = build(b, input);
  EXPECT_NE(out, nullptr);
  if (!out) {
    ggml_free(ctx);
    return {};
  }
  // Marked as output so that the allocator does not give its memory to another tensor before the
  // result is read.
  ggml_set_output(out);
  ggml_build_forward_expand(b.graph, out);
  // The block's output need not depend on the outgoing histories, so they are added as roots of
  // their own; one that the output does not reach would otherwise be neither allocated nor
  // computed.
  for (ggml_tensor* h : b.hist_out) ggml_build_forward_expand(b.graph, h);
  ggml_gallocr_t alloc = ggml_gallocr_new(model.buffer_type);
  EXPECT_TRUE(ggml_gallocr_alloc_graph(alloc, b.graph));
  const std::vector<float> values(x.begin(), x.end());
  ggml_backend_tensor_set(input, values.data(), 0, ggml_nbytes(input));
  for (auto& [tensor, bytes] : inputs) ggml_backend_tensor_set(tensor, bytes.data(), 0, bytes.size());
  // Newly allocated memory holds arbitrary bytes, so the incoming histories are cleared by hand:
  // the block starts as at the beginning of a stream.
  for (ggml_tensor* h : b.hist_in) {
    const std::vector<float> zeros(static_cast<size_t>(ggml_nelements(h)), 0.0f);
    ggml_backend_tensor_set(h, zeros.data(), 0, ggml_nbytes(h));
  }
  EXPECT_EQ(ggml_backend_graph_compute(model.backend, b.graph), GGML_STATUS_SUCCESS);
  std::vector<float> result(static_cast<size_t>(ggml_nelements(out)));
  ggml_backend_tensor_get(out, result.data(), 0, ggml_nbytes(out));
  ggml_gallocr_free(alloc);
  ggml_free(ctx);
  return result;
}

double largest_block_difference(const std::vector<float>& ours, const std::vector<double>& reference) {
  // A wrong output size counts as a difference of 1e9, far beyond the 1e-4 the tests allow; the
  // loop then stops at the shorter length and stays in bounds.
  double worst = ours.size() == reference.size() ? 0 : 1e9;
  for (size_t i = 0; i < std::min(ours.size(), reference.size()); ++i) {
    worst = std::max(worst, std::fabs(ours[i] - reference[i]));
  }
  return worst;
}

class ZacBlocks : public ::testing::Test {
 protected:
  // Both sides take their weights from one generated file: the model is loaded from its written
  // form, the reference reads file_ directly. If the assertion fails, GoogleTest skips the test
  // body but still calls TearDown.
  void SetUp() override {
    file_ = testing::make_decoder_file();
    ASSERT_TRUE(testing::load_written(model_, "blocks.gguf", file_));
  }
  void TearDown() override { zac_model_reset(model_); }
  testing::BackboneFile file_;
  ZacModel model_;
};

TEST_F(ZacBlocks, ConvNextBlocksEqualTheReference) {
  struct Case {
    const char* prefix;
    int64_t channels, steps;
  };
  for (const Case c :
       {Case{"sem_head.0", 8, 3}, Case{"sem_head.0", 8, 40}, Case{"head.0", 16, 2}, Case{"head.0", 16, 33}}) {
    SCOPED_TRACE(std::string(c.prefix) + " over " + std::to_string(c.steps) + " steps");
    const std::vector<double> x = random_activation(static_cast<size_t>(c.channels * c.steps), 3);
    const std::vector<float> ours = run_block(model_, x, c.channels, [&](ZacGraphBuilder& b, ggml_tensor* in) {
      return zac_convnext_block(b, in, c.prefix);
    });
    EXPECT_LT(largest_block_difference(ours, testing::reference_convnext_block(file_, c.prefix, x, c.channels)), 1e-4);
  }
}

TEST_F(ZacBlocks, StageLayersEqualTheReference) {
  struct Case {
    int32_t stage, steps;
    bool flash;
  };
  // Stage 4 runs twice on the same input, with and without flash attention, and both must match
  // one reference. Its 200 steps make a mask of 200 x 200 = 40,000 cells.
  for (const Case c :
       {Case{0, 5, true}, Case{0, 30, true}, Case{2, 70, false}, Case{4, 200, true}, Case{4, 200, false}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + " over " + std::to_string(c.steps) + (c.flash ? " (flash)" : ""));
    model_.flash_attn = c.flash;
    const ZacStageParams& p = model_.stages[static_cast<size_t>(c.stage)];
    const std::vector<double> x = random_activation(static_cast<size_t>(p.d_model) * c.steps, 5);
    // Both lambdas hold these by reference. run_block calls the second one first, which creates
    // the tensors, and then the first, which passes them to the block; captured by value, they
    // would reach the block as null pointers.
    ggml_tensor* positions = nullptr;
    ggml_tensor* mask = nullptr;
    const std::string prefix = "stage." + std::to_string(c.stage) + ".l0";
    const std::vector<float> ours = run_block(
        model_, x, p.d_model,
        [&](ZacGraphBuilder& b, ggml_tensor* in) {
          return zac_stage_block(b, in, prefix, p, positions, nullptr, mask);
        },
        [&](ggml_context* ctx, auto& inputs) {
          positions = ggml_new_tensor_1d(ctx, GGML_TYPE_I32, c.steps);
          mask = ggml_new_tensor_2d(ctx, GGML_TYPE_F16, c.steps, c.steps);
          // The tensors have no memory yet, so the contents are prepared as raw bytes and uploaded
          // by run_block after allocation. Cells are 16-bit floats, matching the mask's type.
          std::vector<char> rows(sizeof(int32_t) * c.steps), cells(sizeof(ggml_fp16_t) * c.steps * c.steps);
          for (int32_t i = 0; i < c.steps; ++i) reinterpret_cast<int32_t*>(rows.data())[i] = i;
          for (int32_t q = 0; q < c.steps; ++q) {
            for (int32_t k = 0; k < c.steps; ++k) {
              // Step q sees itself and the context - 1 steps before it. With a context of 3, row 5
              // is open at k = 3, 4 and 5. An open cell adds 0 to the attention score; minus
              // infinity makes the weight 0 after the softmax.
              const bool seen = k <= q && q - k < p.context;
              reinterpret_cast<ggml_fp16_t*>(cells.data())[q * c.steps + k] =
                  ggml_fp32_to_fp16(seen ? 0.0f : -INFINITY);
            }
          }
          inputs.emplace_back(positions, std::move(rows));
          inputs.emplace_back(mask, std::move(cells));
        });
    EXPECT_LT(largest_block_difference(
                  ours, testing::reference_stage_layer(file_, prefix, x, p.d_model, p.n_head, p.context)),
              1e-4);
  }
}

// x times the normal distribution function, written with erfc because 1 + erf cancels in the left
// tail: at x = -10 that sum is 0 in double precision, while erfc still gives the tail's value.
double exact_gelu(double x) { return 0.5 * x * std::erfc(-x / std::numbers::sqrt2); }

// Over the whole range the stages meet, far beyond it, and at the clamp
// (|x| = 9 sqrt 2): both signs, where Φ is a small tail and where it is near 1.
TEST(ZacGelu, StaysWithinTwoTenMillionthsOfTheExactForm) {
  std::vector<float> x;
  // 600,001 points from -15 to 15 in steps of 0.00005; the list after it adds signed zeros, tiny
  // values, both sides of the clamp and magnitudes up to a million.
  for (int32_t i = -300000; i <= 300000; ++i) x.push_back(static_cast<float>(i) * 5e-5f);
  for (const float v : {0.0f, -0.0f, 1e-30f, -1e-30f, 12.7279f, -12.7279f, 12.8f, -12.8f, 40.0f, -40.0f, 1e6f, -1e6f}) {
    x.push_back(v);
  }
  std::vector<float> y(x.size());
  zac_gelu_values(x.data(), y.data(), std::ssize(x));
  double worst = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double error = std::fabs(y[i] - exact_gelu(x[i]));
    // The bound grows with |x|: 2e-6 is allowed at 10, and next to nothing near 0. The 1e-38 keeps
    // the bound above zero at x = 0.
    ASSERT_LE(error, 2e-7 * std::fabs(x[i]) + 1e-38) << "GELU(" << x[i] << ") = " << y[i];
    worst = std::max(worst, error / std::max(1.0, std::fabs(double{x[i]})));
  }
  EXPECT_GT(worst, 0.0) << "a float cannot hold every exact value";
}

// The loop is vectorised: a value must come out the same in the vector body
// and in the scalar remainder, whatever its place and the length around it.
TEST(ZacGelu, GivesAValueTheSameResultWhereverItSits) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> value(-8.0f, 8.0f);
  std::vector<float> x(64);
  for (float& v : x) v = value(random);
  std::vector<float> whole(x.size());
  zac_gelu_values(x.data(), whole.data(), std::ssize(x));
  // Nine starts and five lengths move a value through different places in the loop; the furthest
  // reach is 8 + 40 = 48, inside the 64 values. Equality is exact, with no tolerance.
  for (int64_t from = 0; from < 9; ++from) {
    for (const int64_t length : {int64_t{1}, int64_t{3}, int64_t{8}, int64_t{13}, int64_t{40}}) {
      std::vector<float> part(static_cast<size_t>(length));
      zac_gelu_values(x.data() + from, part.data(), length);
      for (int64_t i = 0; i < length; ++i) {
        ASSERT_EQ(part[static_cast<size_t>(i)], whole[static_cast<size_t>(from + i)]) << from << " + " << i;
      }
    }
  }
}

// In a graph: threads share a contiguous tensor's values without changing
// them; a view of part of each row goes to ggml's own GELU.
TEST(ZacGelu, ThreadsShareTheValuesAndViewsTakeGgmlsOwn) {
  ggml_backend_t backend = ggml_backend_cpu_init();
  ASSERT_NE(backend, nullptr);
  std::mt19937 random(19);
  std::uniform_real_distribution<float> value(-6.0f, 6.0f);
  std::vector<float> x(37 * 5);
  for (float& v : x) v = value(random);
  std::vector<float> expected(x.size());
  zac_gelu_values(x.data(), expected.data(), std::ssize(x));
  const ZacModel cpu;
  for (const int threads : {1, 3}) {
    ggml_backend_cpu_set_n_threads(backend, threads);
    ggml_init_params params{size_t{1} << 20, nullptr, true};
    ggml_context* ctx = ggml_init(params);
    ggml_tensor* in = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, 37, 5);
    ggml_set_input(in);
    ggml_tensor* plain = zac_gelu(cpu, ctx, in);
    // 30 of the 37 values in a row, with the stride of the full row: seven values are skipped
    // between rows, so the view is not contiguous.
    ggml_tensor* part = zac_gelu(cpu, ctx, ggml_view_2d(ctx, in, 30, 5, in->nb[1], 0));
    EXPECT_EQ(plain->op, GGML_OP_MAP_CUSTOM1);
    EXPECT_EQ(part->op, GGML_OP_UNARY);
    ggml_cgraph* graph = ggml_new_graph(ctx);
    ggml_build_forward_expand(graph, plain);
    ggml_build_forward_expand(graph, part);
    ggml_gallocr_t alloc = ggml_gallocr_new(ggml_backend_get_default_buffer_type(backend));
    ASSERT_TRUE(ggml_gallocr_alloc_graph(alloc, graph));
    ggml_backend_tensor_set(in, x.data(), 0, ggml_nbytes(in));
    ASSERT_EQ(ggml_backend_graph_compute(backend, graph), GGML_STATUS_SUCCESS);
    std::vector<float> got(x.size()), got_part(size_t{30} * 5);
    ggml_backend_tensor_get(plain, got.data(), 0, ggml_nbytes(plain));
    ggml_backend_tensor_get(part, got_part.data(), 0, ggml_nbytes(part));
    // The expected values come from one direct call over the whole input, so equality shows that
    // splitting the work among threads changes no value.
    EXPECT_EQ(got, expected) << threads << " threads";
    for (int64_t t = 0; t < 5; ++t) {
      for (int64_t c = 0; c < 30; ++c) {
        // The input has rows of 37 values, the view's result is packed to 30: value 2 of row 1 is
        // x[39] and got_part[32].
        const float v = x[static_cast<size_t>(t * 37 + c)];
        EXPECT_NEAR(got_part[static_cast<size_t>(t * 30 + c)], exact_gelu(v), 1e-6 * std::max(1.0f, std::fabs(v)));
      }
    }
    ggml_gallocr_free(alloc);
    ggml_free(ctx);
  }
  ggml_backend_free(backend);
}

// The history pad's join against ggml's concat bit for bit, on one thread
// and three, with a history longer than the piece and one shorter; steps
// that are not contiguous (a transposed view) go to ggml's concat.
TEST(ZacJoinSteps, EqualsGgmlsConcatOfTheSteps) {
  const ZacModel cpu;
  struct Case {
    int64_t held, steps;
    int threads;
  };
  for (const Case c : {Case{6, 15, 1}, Case{6, 15, 3}, Case{20, 3, 3}}) {
    SCOPED_TRACE(std::to_string(c.held) + " + " + std::to_string(c.steps) + " steps");
    testing::CpuGraphPair pair;
    ggml_context* h = pair.hold(2);
    ggml_tensor* first = ggml_new_tensor_2d(h, GGML_TYPE_F32, 37, c.held);
    ggml_tensor* second = ggml_new_tensor_2d(h, GGML_TYPE_F32, 37, c.steps);
    pair.allocate_held();
    std::mt19937 random(23);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (ggml_tensor* t : {first, second}) {
      std::vector<float> v(static_cast<size_t>(ggml_nelements(t)));
      for (float& x : v) x = value(random);
      ggml_backend_tensor_set(t, v.data(), 0, ggml_nbytes(t));
    }
    ggml_context* ctx = pair.graph(8);
    pair.ours = zac_join_steps(cpu, ctx, first, second);
    pair.theirs = ggml_concat(ctx, first, second, 1);
    ASSERT_TRUE(pair.compute(c.threads));
    // Without this check a fallback to ggml_concat would go unnoticed, since it would then be
    // compared with itself.
    EXPECT_EQ(pair.ours->op, GGML_OP_CUSTOM);
    ASSERT_EQ(pair.ours->ne[1], c.held + c.steps);
    const std::vector<float> ours = pair.values(pair.ours), theirs = pair.values(pair.theirs);
    EXPECT_EQ(pair.differing_values(ours, theirs.data()), 0u);
  }
  // Room for eight tensor headers and no data: this part looks at which operation is chosen and
  // computes nothing. A square tensor keeps its shape when transposed, so the join is valid and
  // just the strides differ.
  ggml_init_params params{8 * ggml_tensor_overhead(), nullptr, true};
  ggml_context* ctx = ggml_init(params);
  ggml_tensor* square = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, 8, 8);
  EXPECT_EQ(zac_join_steps(cpu, ctx, square, ggml_transpose(ctx, square))->op, GGML_OP_CONCAT);
  ggml_free(ctx);
}

// The residual sums against ggml's two operations bit for bit, on one thread
// and three; a row of another length goes to ggml's own.
TEST(ZacResidual, EqualsGgmlsProductOrSumAndAddition) {
  const ZacModel cpu;
  for (const ZacResidualPart part : {ZacResidualPart::scaled, ZacResidualPart::shifted}) {
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(std::string(part == ZacResidualPart::scaled ? "scaled" : "shifted") + ", " +
                   std::to_string(threads) + " threads");
      testing::CpuGraphPair pair;
      ggml_context* h = pair.hold(3);
      ggml_tensor* x = ggml_new_tensor_2d(h, GGML_TYPE_F32, 37, 11);
      ggml_tensor* a = ggml_new_tensor_2d(h, GGML_TYPE_F32, 37, 11);
      ggml_tensor* v = ggml_new_tensor_1d(h, GGML_TYPE_F32, 37);
      pair.allocate_held();
      std::mt19937 random(29);
      std::uniform_real_distribution<float> value(-3.0f, 3.0f);
      for (ggml_tensor* t : {x, a, v}) {
        std::vector<float> values(static_cast<size_t>(ggml_nelements(t)));
        for (float& e : values) e = value(random);
        ggml_backend_tensor_set(t, values.data(), 0, ggml_nbytes(t));
      }
      ggml_context* ctx = pair.graph(8);
      pair.ours = zac_residual(cpu, ctx, x, a, v, part);
      // The 37 values of v are repeated over the 11 rows. With x = 1, a = 2, v = 3, scaled gives 1
      // + 2 x 3 = 7 and shifted 1 + (2 + 3) = 6. The inner sum comes first: float addition is not
      // associative, so (x + a) + v could differ in the last bit.
      pair.theirs = ggml_add(ctx, x, part == ZacResidualPart::scaled ? ggml_mul(ctx, a, v) : ggml_add(ctx, a, v));
      ASSERT_TRUE(pair.compute(threads));
      EXPECT_EQ(pair.ours->op, GGML_OP_MAP_CUSTOM3);
      const std::vector<float> ours = pair.values(pair.ours), theirs = pair.values(pair.theirs);
      EXPECT_EQ(pair.differing_values(ours, theirs.data()), 0u);
    }
  }
  ggml_init_params params{8 * ggml_tensor_overhead(), nullptr, true};
  ggml_context* ctx = ggml_init(params);
  ggml_tensor* x = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, 8, 4);
  // ggml can stretch a row of one value across the eight, so its own operations still accept it;
  // the last of them is the addition seen here.
  ggml_tensor* short_row = ggml_new_tensor_1d(ctx, GGML_TYPE_F32, 1);
  EXPECT_EQ(zac_residual(cpu, ctx, x, x, short_row, ZacResidualPart::scaled)->op, GGML_OP_ADD);
  ggml_free(ctx);
}

// Rows far from zero with a small spread (where float sums would lose the
// spread), a constant row (variance 0: only eps), on one and on three
// threads alike; a weight of another length goes to ggml's three operations.
TEST(ZacLayerNorm, NormalisesEachRowWithItsWeightAndBias) {
  ggml_backend_t backend = ggml_backend_cpu_init();
  ASSERT_NE(backend, nullptr);
  const int64_t width = 45, rows = 7;
  const float eps = 1e-5f;
  std::mt19937 random(23);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<float> x(static_cast<size_t>(width * rows)), w(static_cast<size_t>(width)), bias(w.size());
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t i = 0; i < width; ++i) {
      // Row 1 lies within 0.01 of 3000. Its sum is near 45 x 3000 = 135,000, where neighbouring
      // floats are 1/64 apart, coarser than that 0.01. In row 2 the difference from the mean is 0,
      // so the output is the bias alone.
      const float offset = r == 1 ? 3000.0f : 0.0f;
      x[static_cast<size_t>(r * width + i)] = r == 2 ? 5.0f : offset + value(random) * (r == 1 ? 0.01f : 2.0f);
    }
  }
  for (size_t i = 0; i < w.size(); ++i) {
    w[i] = value(random);
    bias[i] = value(random);
  }
  std::vector<float> first;
  const ZacModel cpu;
  for (const int threads : {1, 3}) {
    ggml_backend_cpu_set_n_threads(backend, threads);
    ggml_init_params params{size_t{1} << 20, nullptr, true};
    ggml_context* ctx = ggml_init(params);
    ggml_tensor* in = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, width, rows);
    ggml_tensor* weight = ggml_new_tensor_1d(ctx, GGML_TYPE_F32, width);
    ggml_tensor* shift = ggml_new_tensor_1d(ctx, GGML_TYPE_F32, width);
    ggml_tensor* short_weight = ggml_view_1d(ctx, weight, 1, 0);
    for (ggml_tensor* t : {in, weight, shift}) ggml_set_input(t);
    ggml_tensor* out = zac_layer_norm(cpu, ctx, in, &eps, weight, shift);
    EXPECT_EQ(out->op, GGML_OP_MAP_CUSTOM3);
    EXPECT_EQ(zac_layer_norm(cpu, ctx, in, &eps, short_weight, shift)->op, GGML_OP_ADD);
    ggml_cgraph* graph = ggml_new_graph(ctx);
    ggml_build_forward_expand(graph, out);
    ggml_gallocr_t alloc = ggml_gallocr_new(ggml_backend_get_default_buffer_type(backend));
    ASSERT_TRUE(ggml_gallocr_alloc_graph(alloc, graph));
    ggml_backend_tensor_set(in, x.data(), 0, ggml_nbytes(in));
    ggml_backend_tensor_set(weight, w.data(), 0, ggml_nbytes(weight));
    ggml_backend_tensor_set(shift, bias.data(), 0, ggml_nbytes(shift));
    ASSERT_EQ(ggml_backend_graph_compute(backend, graph), GGML_STATUS_SUCCESS);
    std::vector<float> got(x.size());
    ggml_backend_tensor_get(out, got.data(), 0, ggml_nbytes(out));
    for (int64_t r = 0; r < rows; ++r) {
      // The expected variance divides by the width, not the width less one, and is taken in double
      // so that row 1 keeps its spread.
      double mean = 0, variance = 0;
      for (int64_t i = 0; i < width; ++i) mean += x[static_cast<size_t>(r * width + i)];
      mean /= width;
      for (int64_t i = 0; i < width; ++i) variance += std::pow(x[static_cast<size_t>(r * width + i)] - mean, 2);
      variance /= width;
      for (int64_t i = 0; i < width; ++i) {
        const double expected =
            (x[static_cast<size_t>(r * width + i)] - mean) / std::sqrt(variance + eps) * w[static_cast<size_t>(i)] +
            bias[static_cast<size_t>(i)];
        ASSERT_NEAR(got[static_cast<size_t>(r * width + i)], expected, 1e-5) << "row " << r << ", value " << i;
      }
    }
    // The one-thread result is kept from the first pass, where it is compared with itself; the
    // three-thread pass must then equal it exactly.
    if (first.empty()) first = got;
    EXPECT_EQ(got, first) << threads << " threads";
    ggml_gallocr_free(alloc);
    ggml_free(ctx);
  }
  ggml_backend_free(backend);
}

}  // namespace
}  // namespace tavro::zezuz
