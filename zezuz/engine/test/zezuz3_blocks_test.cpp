#include "backbone_reference.h"
#include "zezuz3/attention.h"
#include "zezuz3/expert_mask.h"
#include "zezuz3/gdn_layer.h"
#include "zezuz3/moe_ffn.h"
#include "zezuz3/model.h"

#include <ggml-alloc.h>
#include <ggml-backend.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>

namespace tavro::zezuz {
namespace {

using testing::BackboneFile;
using testing::BackboneShape;
using testing::Rows;

std::string scratch_path(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(TAVRO_TEST_SCRATCH) / "backbone";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// A generated model loaded on one CPU thread, with the file it came from.
struct LoadedBackbone {
  BackboneShape shape;
  BackboneFile file;
  Zezuz3Model model;

  explicit LoadedBackbone(BackboneShape s) : shape(std::move(s)), file(testing::make_backbone_file(shape)) {
    const std::string path = scratch_path("blocks.gguf");
    EXPECT_TRUE(testing::write_backbone(path, file));
    const int32_t threads = 1;
    ::testing::internal::CaptureStderr();
    const bool loaded = zezuz3_model_load(model, path, false, &threads);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loaded) << printed;
  }
  ~LoadedBackbone() { zezuz3_model_reset(model); }
};

// The file as the reference sees it: quantised weights replaced by their dequantised values.
BackboneFile dequantised(BackboneFile file) {
  for (testing::GeneratedTensor& t : file.tensors) {
    if (!ggml_is_quantized(t.type)) continue;
    const std::string bytes = testing::stored_bytes(t);
    ggml_get_type_traits(t.type)->to_float(bytes.data(), t.values.data(), static_cast<int64_t>(t.values.size()));
  }
  return file;
}

// Builds one block over an input of T rows, computes it on the model's backend and reads it back.
std::vector<float> compute_block(const Zezuz3Model& model, const std::vector<float>& input, int32_t T,
                                 const std::function<ggml_tensor*(Zezuz3GraphBuilder&, ggml_tensor*)>& build) {
  ggml_init_params params{1024 * ggml_tensor_overhead() + ggml_graph_overhead(), nullptr, true};
  ggml_context* ctx = ggml_init(params);
  Zezuz3GraphBuilder builder;
  builder.model = &model;
  builder.ctx = ctx;
  builder.n_tokens = T;
  builder.graph = ggml_new_graph(ctx);
  zezuz3_new_position_inputs(builder);
  ggml_tensor* u = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, model.embedding_length, T);
  ggml_set_input(u);
  ggml_tensor* out = build(builder, u);
  ggml_set_output(out);
  ggml_build_forward_expand(builder.graph, out);
  ggml_gallocr_t allocator = ggml_gallocr_new(ggml_backend_get_default_buffer_type(model.backend));
  EXPECT_TRUE(ggml_gallocr_alloc_graph(allocator, builder.graph));
  ggml_backend_tensor_set(u, input.data(), 0, input.size() * sizeof(float));
  zezuz3_fill_position_inputs(builder);
  zezuz3_fill_zero_inputs(builder);
  EXPECT_EQ(ggml_backend_graph_compute(model.backend, builder.graph), GGML_STATUS_SUCCESS);
  std::vector<float> result(static_cast<size_t>(ggml_nelements(out)));
  ggml_backend_tensor_get(out, result.data(), 0, result.size() * sizeof(float));
  ggml_gallocr_free(allocator);
  ggml_free(ctx);
  return result;
}

std::vector<float> random_rows(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> values(count);
  for (float& v : values) v = uniform(random);
  return values;
}

// The largest difference relative to the reference's largest magnitude.
double relative_error(const std::vector<float>& actual, const Rows& expected) {
  double worst = 0, scale = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    worst = std::max(worst, std::abs(actual[i] - expected[i]));
    scale = std::max(scale, std::abs(expected[i]));
  }
  return scale > 0 ? worst / scale : worst;
}

TEST(BackboneBlocks, CacheFreeAttentionMatchesTheReference) {
  struct Case {
    const char* name;
    uint32_t head_dim, heads, heads_kv;
    ggml_type matrices;
    double tolerance;
  };
  // Q8_0 products quantise their activations too, hence the looser bound.
  const Case cases[] = {
      {"heads of 8, two queries per key", 8, 4, 2, GGML_TYPE_F32, 1e-4},
      {"heads of 64, one key head", 64, 2, 1, GGML_TYPE_F32, 1e-4},
      {"heads of 8, Q8_0", 8, 4, 2, GGML_TYPE_Q8_0, 3e-2},
  };
  for (const Case& c : cases) {
    BackboneShape shape;
    shape.head_dim = c.head_dim;
    shape.heads = c.heads;
    shape.heads_kv = c.heads_kv;
    shape.matrix_type = c.matrices;
    LoadedBackbone backbone(shape);
    ASSERT_EQ(backbone.model.block_count, 8u) << c.name;
    const BackboneFile reference_file = dequantised(backbone.file);
    const testing::BackboneReference reference(reference_file, shape);
    const int32_t T = 7;
    for (int layer : {3, 7}) {
      const std::vector<float> input = random_rows(size_t{shape.embedding} * T, 11u + layer);
      const std::vector<float> actual =
          compute_block(backbone.model, input, T, [&](Zezuz3GraphBuilder& b, ggml_tensor* u) {
            return zezuz3_build_attention(b, u, backbone.model.layers[layer], layer);
          });
      const Rows expected = reference.attention(layer, Rows(input.begin(), input.end()), T);
      ASSERT_EQ(actual.size(), expected.size()) << c.name;
      EXPECT_LE(relative_error(actual, expected), c.tolerance) << c.name << " layer " << layer;
    }
  }
}

TEST(BackboneBlocks, CacheFreeGatedDeltaNetMatchesTheReference) {
  for (uint32_t heads : {1u, 2u}) {
    BackboneShape shape;
    shape.gdn_heads = heads;
    LoadedBackbone backbone(shape);
    ASSERT_EQ(backbone.model.block_count, 8u);
    const testing::BackboneReference reference(backbone.file, shape);
    const int32_t T = 6;
    for (int layer : {0, 5}) {
      const std::vector<float> input = random_rows(size_t{shape.embedding} * T, 70u + layer);
      const std::vector<float> actual =
          compute_block(backbone.model, input, T, [&](Zezuz3GraphBuilder& b, ggml_tensor* u) {
            return zezuz3_build_gdn_layer(b, u, backbone.model.layers[layer], layer);
          });
      const Rows expected = reference.gated_delta_net(layer, Rows(input.begin(), input.end()), T);
      EXPECT_LE(relative_error(actual, expected), 1e-4) << heads << " heads, layer " << layer;
    }
  }
}

TEST(BackboneBlocks, ExpertsMatchTheReferenceWithAndWithoutAMask) {
  BackboneShape shape;
  shape.experts = 8;
  LoadedBackbone backbone(shape);
  ASSERT_EQ(backbone.model.block_count, 8u);
  const testing::BackboneReference reference(backbone.file, shape);
  const int32_t T = 9;
  const auto run = [&](int layer, const std::vector<double>& mask, const std::string& label) {
    const std::vector<float> input = random_rows(size_t{shape.embedding} * T, 40u + layer);
    const std::vector<float> actual =
        compute_block(backbone.model, input, T, [&](Zezuz3GraphBuilder& b, ggml_tensor* u) {
          return zezuz3_build_moe_ffn(b, u, backbone.model.layers[layer], layer);
        });
    const Rows expected = reference.experts(layer, Rows(input.begin(), input.end()), T, mask);
    EXPECT_LE(relative_error(actual, expected), 1e-4) << label;
    return actual;
  };
  // Layers 1 and 5 use one expert, 2 and 6 two.
  for (int layer : {1, 2, 5, 6}) run(layer, {}, "unmasked layer " + std::to_string(layer));
  const std::vector<float> unmasked = run(5, {}, "layer 5 before the mask");

  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(zezuz3_set_expert_mask(backbone.model, {{5, {0, 3}}}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zezuz3: expert mask on 1 MoE layers, 6 experts dropped\n");
  ASSERT_NE(backbone.model.layers[5].router_mask, nullptr);
  std::vector<float> mask(8);
  ggml_backend_tensor_get(backbone.model.layers[5].router_mask, mask.data(), 0, sizeof(float) * 8);
  for (int e = 0; e < 8; ++e) EXPECT_EQ(mask[e], e == 0 || e == 3 ? 0.0f : -INFINITY) << e;
  const double off = -INFINITY;
  const std::vector<float> masked = run(5, {0, off, off, 0, off, off, off, off}, "layer 5 masked to experts 0 and 3");
  EXPECT_NE(masked, unmasked);  // the seeded router prefers other experts for some rows

  // A map of only the dense layer creates nothing and says nothing; an empty map removes every mask.
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(zezuz3_set_expert_mask(backbone.model, {{0, {1}}}));
  EXPECT_EQ(backbone.model.mask_ctx, nullptr);
  EXPECT_EQ(backbone.model.layers[5].router_mask, nullptr);
  EXPECT_TRUE(zezuz3_set_expert_mask(backbone.model, {{5, {}}}));
  EXPECT_TRUE(zezuz3_set_expert_mask(backbone.model, {}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zezuz3: expert mask on 1 MoE layers, 8 experts dropped\n");
  EXPECT_EQ(backbone.model.mask_buffer, nullptr);
  EXPECT_EQ(backbone.model.layers[5].router_mask, nullptr);
}

}  // namespace
}  // namespace tavro::zezuz
