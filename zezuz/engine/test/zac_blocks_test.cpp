// The decoder's graph blocks one at a time against the reference, and the
// Snake kernel of the convolutional blocks.
#include "decoder_reference.h"
#include "decoder_scratch.h"
#include "zac/graph_blocks.h"

#include <ggml-alloc.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace tavro::zezuz {
namespace {

std::vector<double> random_activation(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<double> x(count);
  for (double& v : x) v = value(random);
  return x;
}

// Builds one block on a fresh builder (no stream: keys and values are the
// block's own, histories zero), computes it and returns its output.
std::vector<float> run_block(const ZacModel& model, const std::vector<double>& x, int64_t channels,
                             const std::function<ggml_tensor*(ZacGraphBuilder&, ggml_tensor*)>& build,
                             const std::function<void(ggml_context*, std::vector<std::pair<ggml_tensor*, std::vector<char>>>&)>&
                                 extra_inputs = {}) {
  const int64_t steps = static_cast<int64_t>(x.size()) / channels;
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
  if (extra_inputs) extra_inputs(ctx, inputs);
  ggml_tensor* out = build(b, input);
  EXPECT_NE(out, nullptr);
  if (!out) {
    ggml_free(ctx);
    return {};
  }
  ggml_set_output(out);
  ggml_build_forward_expand(b.graph, out);
  for (ggml_tensor* h : b.hist_out) ggml_build_forward_expand(b.graph, h);
  ggml_gallocr_t alloc = ggml_gallocr_new(model.buffer_type);
  EXPECT_TRUE(ggml_gallocr_alloc_graph(alloc, b.graph));
  const std::vector<float> values(x.begin(), x.end());
  ggml_backend_tensor_set(input, values.data(), 0, ggml_nbytes(input));
  for (auto& [tensor, bytes] : inputs) ggml_backend_tensor_set(tensor, bytes.data(), 0, bytes.size());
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

double largest_difference(const std::vector<float>& ours, const std::vector<double>& reference) {
  double worst = ours.size() == reference.size() ? 0 : 1e9;
  for (size_t i = 0; i < std::min(ours.size(), reference.size()); ++i) {
    worst = std::max(worst, std::fabs(ours[i] - reference[i]));
  }
  return worst;
}

class ZacBlocks : public ::testing::Test {
 protected:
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
  for (const Case c : {Case{"sem_head.0", 8, 3}, Case{"sem_head.0", 8, 40}, Case{"head.0", 16, 2}, Case{"head.0", 16, 33}}) {
    SCOPED_TRACE(std::string(c.prefix) + " over " + std::to_string(c.steps) + " steps");
    const std::vector<double> x = random_activation(static_cast<size_t>(c.channels * c.steps), 3);
    const std::vector<float> ours =
        run_block(model_, x, c.channels, [&](ZacGraphBuilder& b, ggml_tensor* in) { return zac_convnext_block(b, in, c.prefix); });
    EXPECT_LT(largest_difference(ours, testing::reference_convnext_block(file_, c.prefix, x, c.channels)), 1e-4);
  }
}

TEST_F(ZacBlocks, StageLayersEqualTheReference) {
  struct Case {
    int32_t stage, steps;
    bool flash;
  };
  for (const Case c : {Case{0, 5, true}, Case{0, 30, true}, Case{2, 70, false}, Case{4, 200, true}, Case{4, 200, false}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + " over " + std::to_string(c.steps) + (c.flash ? " (flash)" : ""));
    model_.flash_attn = c.flash;
    const ZacStageParams& p = model_.stages[static_cast<size_t>(c.stage)];
    const std::vector<double> x = random_activation(static_cast<size_t>(p.d_model) * c.steps, 5);
    ggml_tensor* positions = nullptr;
    ggml_tensor* mask = nullptr;
    const std::string prefix = "stage." + std::to_string(c.stage) + ".l0";
    const std::vector<float> ours = run_block(
        model_, x, p.d_model,
        [&](ZacGraphBuilder& b, ggml_tensor* in) { return zac_stage_block(b, in, prefix, p, positions, nullptr, mask); },
        [&](ggml_context* ctx, auto& inputs) {
          positions = ggml_new_tensor_1d(ctx, GGML_TYPE_I32, c.steps);
          mask = ggml_new_tensor_2d(ctx, GGML_TYPE_F16, c.steps, c.steps);
          std::vector<char> rows(sizeof(int32_t) * c.steps), cells(sizeof(ggml_fp16_t) * c.steps * c.steps);
          for (int32_t i = 0; i < c.steps; ++i) reinterpret_cast<int32_t*>(rows.data())[i] = i;
          for (int32_t q = 0; q < c.steps; ++q) {
            for (int32_t k = 0; k < c.steps; ++k) {
              const bool seen = k <= q && q - k < p.context;
              reinterpret_cast<ggml_fp16_t*>(cells.data())[q * c.steps + k] =
                  ggml_fp32_to_fp16(seen ? 0.0f : -INFINITY);
            }
          }
          inputs.emplace_back(positions, std::move(rows));
          inputs.emplace_back(mask, std::move(cells));
        });
    EXPECT_LT(largest_difference(ours, testing::reference_stage_layer(file_, prefix, x, p.d_model, p.n_head, p.context)),
              1e-4);
  }
}

TEST(ZacSnake, AddsTheScaledSquaredSineOfEveryChannel) {
  ggml_init_params params{size_t{1} << 20, nullptr, false};
  ggml_context* ctx = ggml_init(params);
  ggml_tensor* x = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, 300, 3);  // more channels than one tile
  ggml_tensor* alpha = ggml_new_tensor_1d(ctx, GGML_TYPE_F32, 300);
  ggml_tensor* inv_alpha = ggml_new_tensor_1d(ctx, GGML_TYPE_F32, 300);
  ggml_tensor* y = ggml_dup_tensor(ctx, x);
  auto* xv = static_cast<float*>(x->data);
  auto* a = static_cast<float*>(alpha->data);
  auto* ia = static_cast<float*>(inv_alpha->data);
  for (int c = 0; c < 300; ++c) {
    a[c] = c == 0 ? 0.0f : c == 1 ? 1.0f : 0.01f * static_cast<float>(c);
    ia[c] = c == 1 ? 1.0f : 0.5f;
    for (int t = 0; t < 3; ++t) xv[t * 300 + c] = c == 1 ? std::numbers::pi_v<float> / 2 : std::sin(0.37f * c + t) * 40.0f;
  }
  for (int thread = 0; thread < 2; ++thread) zac_snake_kernel(y, x, alpha, inv_alpha, thread, 2, nullptr);
  const auto* yv = static_cast<const float*>(y->data);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(yv[t * 300], xv[t * 300]) << "alpha 0 leaves x unchanged";
    EXPECT_NEAR(yv[t * 300 + 1], std::numbers::pi_v<float> / 2 + 1.0f, 1e-6f);
    for (int c = 2; c < 300; ++c) {
      const double s = std::sin(double{a[c]} * xv[t * 300 + c]);
      EXPECT_NEAR(yv[t * 300 + c], xv[t * 300 + c] + ia[c] * s * s, 1e-5) << "channel " << c << " step " << t;
    }
  }
  ggml_free(ctx);
}

}  // namespace
}  // namespace tavro::zezuz
