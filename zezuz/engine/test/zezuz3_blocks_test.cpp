/*
 * Compares blocks of the loaded model, and then its whole cache-free forward pass, with a
 * reference implementation that works from the same generated weights. A block test writes a model
 * to a scratch file, loads it, runs seeded random rows through a graph holding one block, and
 * gives the same rows to the reference. The expert mask test keeps one model throughout, and its
 * order matters because each mask call changes state that the following checks read. The forward
 * tests share a 40-row prompt and check the logits, which rows a conditioning change can reach,
 * and the exact message for each refused input.
 */
#include "backbone_reference.h"
#include "backbone_scratch.h"
#include "zezuz3/attention.h"
#include "zezuz3/expert_mask.h"
#include "zezuz3/forward_full.h"
#include "zezuz3/gdn_layer.h"
#include "zezuz3/model.h"
#include "zezuz3/moe_ffn.h"
#include "zezuz3/prompt.h"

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

// A generated model loaded on one CPU thread, with the file it came from.
struct LoadedBackbone {
  // Members are initialised in declaration order, so shape has to stay above file: the file is
  // generated from the shape member, not from the constructor's argument, which has been moved
  // from by then.
  BackboneShape shape;
  BackboneFile file;
  Zezuz3Model model;

  // GoogleTest's ASSERT macros return from the function and can't be used in a constructor, so a
  // failed write or load is recorded and construction goes on. That is why the block tests assert
  // a block_count of 8 straight afterwards: it ends the test before layers[layer] is indexed on a
  // model that didn't load.
  explicit LoadedBackbone(BackboneShape s) : shape(std::move(s)), file(testing::make_backbone_file(shape)) {
    const std::string path = testing::backbone_scratch("blocks.gguf");
    EXPECT_TRUE(testing::write_backbone(path, file));
    EXPECT_TRUE(testing::load_backbone(model, path));
  }
  ~LoadedBackbone() { zezuz3_model_reset(model); }
};

// The file as the reference sees it: quantised weights replaced by their dequantised values.
BackboneFile dequantised(BackboneFile file) {
  // The file is taken by value, so the caller's copy keeps its original weights while this one is
  // overwritten.
  for (testing::GeneratedTensor& t : file.tensors) {
    if (!ggml_is_quantized(t.type)) continue;
    const std::string bytes = testing::stored_bytes(t);
    // The decoded values go back into t.values in place. Its size gives the element count, so the
    // vector must already hold one float per element of the tensor.
    ggml_get_type_traits(t.type)->to_float(bytes.data(), t.values.data(), static_cast<int64_t>(t.values.size()));
  }
  return file;
}

// Builds one block over an input of T rows, computes it on the model's backend and reads it back.
std::vector<float> compute_block(const Zezuz3Model& model, const std::vector<float>& input, int32_t T,
                                 const std::function<ggml_tensor*(Zezuz3GraphBuilder&, ggml_tensor*)>& build) {
  // The last argument is no_alloc: this context holds tensor and graph descriptions, not their
  // data. It has room for 1024 tensors and one default-sized graph, so a block that creates more
  // tensors than that needs a larger figure here.
  ggml_init_params params{1024 * ggml_tensor_overhead() + ggml_graph_overhead(), nullptr, true};
  ggml_context* ctx = ggml_init(params);
  Zezuz3GraphBuilder builder;
  builder.model = &model;
  builder.ctx = ctx;
  builder.n_tokens = T;
  builder.graph = ggml_new_graph(ctx);
  zezuz3_new_position_inputs(builder, true);
  ggml_tensor* u = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, model.embedding_length, T);
  // The input and output flags matter to the graph allocator, which otherwise reuses memory
  // between tensors. Input tensors get space at the start that doesn't overlap, and the output
  // isn't overwritten by later nodes, so it can still be read after the computation.
  ggml_set_input(u);
  ggml_tensor* out = build(builder, u);
  ggml_set_output(out);
  ggml_build_forward_expand(builder.graph, out);
  ggml_gallocr_t allocator = ggml_gallocr_new(ggml_backend_get_default_buffer_type(model.backend));
  EXPECT_TRUE(ggml_gallocr_alloc_graph(allocator, builder.graph));
  // Tensors have no storage until the graph is allocated, so both the rows and the builder's own
  // inputs, such as positions, are written after that step and before the computation.
  ggml_backend_tensor_set(u, input.data(), 0, input.size() * sizeof(float));
  EXPECT_TRUE(zezuz3_write_inputs(zezuz3_graph_input_writes(builder, nullptr)));
  EXPECT_EQ(ggml_backend_graph_compute(model.backend, builder.graph), GGML_STATUS_SUCCESS);
  std::vector<float> result(static_cast<size_t>(ggml_nelements(out)));
  ggml_backend_tensor_get(out, result.data(), 0, result.size() * sizeof(float));
  // The allocator owns the memory behind out, so the result is copied into a vector before the
  // allocator and the context are released.
  ggml_gallocr_free(allocator);
  ggml_free(ctx);
  return result;
}

// Values lie in [-1, 1). The same seed gives the same rows again, which lets two runs of one layer
// be compared directly.
std::vector<float> random_rows(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> values(count);
  for (float& v : values) v = uniform(random);
  return values;
}

// The largest difference relative to the reference's largest magnitude.
double relative_error(const std::vector<float>& actual, const Rows& expected) {
  // The loop runs over expected, so actual must have at least as many values. One scale serves the
  // whole result, which keeps entries near zero from dominating: a worst difference of 0.002
  // against a largest expected magnitude of 4 gives 0.0005, whichever entry it came from. If the
  // reference is all zeros, the plain difference is returned.
  double worst = 0, scale = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    worst = std::max(worst, std::abs(actual[i] - expected[i]));
    scale = std::max(scale, std::abs(expected[i]));
  }
  return scale > 0 ? worst / scale : worst;
}

// Runs the attention block on its own in different head layouts and weight types. Each case needs
// a model of its own, because the head sizes and the matrix type are fixed when the file is
// generated.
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
    // The Q8_0 case must not be charged for the rounding of its weights. With the dequantised
    // values in the reference both sides use the same weights, and what remains is the error of
    // the quantised products.
    const BackboneFile reference_file = dequantised(backbone.file);
    const testing::BackboneReference reference(reference_file, shape);
    const int32_t T = 7;
    // Layers 3 and 7 are the attention layers of the eight-layer model; the others hold gated
    // delta nets.
    for (int layer : {3, 7}) {
      const std::vector<float> input = random_rows(size_t{shape.embedding} * T, 11u + layer);
      const std::vector<float> actual =
          compute_block(backbone.model, input, T, [&](Zezuz3GraphBuilder& b, ggml_tensor* u) {
            return zezuz3_build_attention(b, u, backbone.model.layers[layer], layer);
          });
      // Rows holds doubles, so the float input is widened without loss and the reference starts
      // from exactly the values the block saw. The sizes are asserted next because relative_error
      // indexes actual by the length of expected.
      const Rows expected = reference.attention(layer, Rows(input.begin(), input.end()), T);
      ASSERT_EQ(actual.size(), expected.size()) << c.name;
      EXPECT_LE(relative_error(actual, expected), c.tolerance) << c.name << " layer " << layer;
    }
  }
}

TEST(BackboneBlocks, CacheFreeGatedDeltaNetMatchesTheReference) {
  struct Case {
    uint32_t heads;
    ggml_type matrices;
    double tolerance;  // Q8_0 products quantise their activations too
  };
  // One head and two heads are both run in F32, so an error in how heads are split or joined shows
  // up apart from quantisation. The Q8_0 case repeats the two-head layout with the looser bound.
  for (const Case& c : {Case{1, GGML_TYPE_F32, 1e-4}, Case{2, GGML_TYPE_F32, 1e-4}, Case{2, GGML_TYPE_Q8_0, 3e-2}}) {
    const uint32_t heads = c.heads;
    BackboneShape shape;
    shape.gdn_heads = heads;
    shape.matrix_type = c.matrices;
    LoadedBackbone backbone(shape);
    ASSERT_EQ(backbone.model.block_count, 8u);
    const BackboneFile reference_file = dequantised(backbone.file);
    const testing::BackboneReference reference(reference_file, shape);
    const int32_t T = 6;
    // Both of these layers are gated delta nets, one at the bottom of the stack and one above the
    // first attention layer. The seed depends on the layer, 70 and 75, so they get different rows.
    for (int layer : {0, 5}) {
      const std::vector<float> input = random_rows(size_t{shape.embedding} * T, 70u + layer);
      const std::vector<float> actual =
          compute_block(backbone.model, input, T, [&](Zezuz3GraphBuilder& b, ggml_tensor* u) {
            return zezuz3_build_gdn_layer(b, u, backbone.model.layers[layer], layer);
          });
      const Rows expected = reference.gated_delta_net(layer, Rows(input.begin(), input.end()), T);
      EXPECT_LE(relative_error(actual, expected), c.tolerance)
          << heads << " heads, type " << c.matrices << ", layer " << layer;
    }
  }
}

// Checks the expert block first without a mask and then with one, and after that the life of the
// mask itself: set, replaced, and removed.
TEST(BackboneBlocks, ExpertsMatchTheReferenceWithAndWithoutAMask) {
  BackboneShape shape;
  shape.experts = 8;
  LoadedBackbone backbone(shape);
  ASSERT_EQ(backbone.model.block_count, 8u);
  // The shape keeps its default matrix type, so the generated file goes to the reference directly,
  // without the dequantising step of the tests above.
  const testing::BackboneReference reference(backbone.file, shape);
  const int32_t T = 9;
  // The input seed depends only on the layer, so two runs of layer 5 see identical rows and a
  // difference between their results comes from the mask. The result is checked against the
  // reference before it is returned for that comparison.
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
  // The map lists the experts to keep, not those to drop: keeping 0 and 3 out of 8 drops 6, the
  // count in the expected message.
  ASSERT_TRUE(zezuz3_set_expert_mask(backbone.model, {{5, {0, 3}}}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zezuz3: expert mask on 1 MoE layers, 6 experts dropped\n");
  ASSERT_NE(backbone.model.layers[5].router_mask, nullptr);
  std::vector<float> mask(8);
  ggml_backend_tensor_get(backbone.model.layers[5].router_mask, mask.data(), 0, sizeof(float) * 8);
  // A kept expert has 0 in the mask and a dropped one has minus infinity. The reference is given
  // the same eight values below, so both sides pick from the same experts.
  for (int e = 0; e < 8; ++e) EXPECT_EQ(mask[e], e == 0 || e == 3 ? 0.0f : -INFINITY) << e;
  const double off = -INFINITY;
  const std::vector<float> masked = run(5, {0, off, off, 0, off, off, off, off}, "layer 5 masked to experts 0 and 3");
  EXPECT_NE(masked, unmasked);  // the seeded router prefers other experts for some rows

  // A map of only the dense layer creates nothing and says nothing; an empty map removes every mask.
  ::testing::internal::CaptureStderr();
  // Each call replaces the whole mask set. Naming only layer 0, which has no experts, therefore
  // also removes the mask that layer 5 had.
  EXPECT_TRUE(zezuz3_set_expert_mask(backbone.model, {{0, {1}}}));
  EXPECT_EQ(backbone.model.mask_ctx, nullptr);
  EXPECT_EQ(backbone.model.layers[5].router_mask, nullptr);
  // An empty list is not the same as an empty map. For layer 5 it keeps nothing, so all 8 experts
  // are dropped. That is the one message expected from these three calls, so the first and the
  // last must print nothing.
  EXPECT_TRUE(zezuz3_set_expert_mask(backbone.model, {{5, {}}}));
  EXPECT_TRUE(zezuz3_set_expert_mask(backbone.model, {}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zezuz3: expert mask on 1 MoE layers, 8 experts dropped\n");
  EXPECT_EQ(backbone.model.mask_buffer, nullptr);
  EXPECT_EQ(backbone.model.layers[5].router_mask, nullptr);
}

// A 40-row prompt: speaker row, three known conditions, 33 text ids, 3 silence rows.
Zezuz3Prompt forty_row_prompt(const Zezuz3Model& model, std::vector<float>& speaker) {
  // The request stores a bare pointer to this vector, so it is filled before data() is taken and
  // belongs to the caller, where it outlives the request.
  speaker = random_rows(model.speaker_embedding_length, 5);
  Zezuz3PromptRequest request;
  request.speaker_embedding = speaker.data();
  request.condition_values = {1, 2, 8};
  request.silence_frames = 3;
  Zezuz3Prompt prompt;
  std::string error;
  EXPECT_TRUE(zezuz3_build_prompt(model, "abcdefghijklmnopqrstuvwxyzabcde", request, prompt, &error)) << error;
  // The string has 31 characters but takes 33 rows, so the builder adds two text ids of its own: 1
  // + 3 + 33 + 3 = 40. Tests below rely on this count and on the speaker row being row 0 and the
  // conditions rows 1 to 3.
  EXPECT_EQ(prompt.n_rows, 40);
  return prompt;
}

// Filled by position, so the order here must follow the members of ReferenceConditioning.
testing::ReferenceConditioning reference_conditioning(const Zezuz3Prompt& p) {
  return {p.speaker_row, p.speaker_embedding, p.condition_row, p.condition_values};
}

// Runs the complete stack once with and once without the soft cap, so the uncapped case also
// compares logits whose size is not limited.
TEST(BackboneForward, FullLogitsMatchTheReferenceThroughTheWholeStack) {
  struct Case {
    const char* name;
    float softcap;
  };
  // Only F32 here: through eight random layers the Q8_0 products' rounding of
  // activations (checked block by block) grows far past any useful bound.
  const Case cases[] = {
      {"soft cap 15", 15.0f},
      {"no soft cap", 0.0f},
  };
  for (const Case& c : cases) {
    BackboneShape shape;
    LoadedBackbone backbone(shape);
    // The cap is changed on the loaded model, not in the file, so the reference has to be told the
    // same value when its logits are computed.
    backbone.model.logit_softcap = c.softcap;
    std::vector<float> speaker;
    const Zezuz3Prompt prompt = forty_row_prompt(backbone.model, speaker);
    const std::vector<float> rows(prompt.rows.begin(), prompt.rows.end());
    std::vector<float> logits;
    ASSERT_EQ(zezuz3_full_logits(backbone.model, rows.data(), prompt.n_rows, prompt, logits), ModelResult::ok)
        << c.name;
    // Each row gives 4098 scores for each of 10 code columns, 40980 floats, so 40 rows give
    // 1,639,200.
    ASSERT_EQ(logits.size(), size_t{40} * 10 * 4098) << c.name;

    const testing::BackboneReference reference(backbone.file, shape);
    const Rows expected = reference.logits(prompt.rows, 40, reference_conditioning(prompt), c.softcap);
    EXPECT_LE(relative_error(logits, expected), 1e-4) << c.name;
    const auto [low, high] = std::minmax_element(logits.begin(), logits.end());
    // A cap of 15 bounds every logit to [-15, 15]. Zero switches the cap off, so there is no range
    // to check.
    if (c.softcap > 0) {
      EXPECT_GE(*low, -c.softcap) << c.name;
      EXPECT_LE(*high, c.softcap) << c.name;
    }
  }
}

TEST(BackboneForward, ConditioningRowsChangeOnlyWhatFollowsThem) {
  LoadedBackbone backbone(BackboneShape{});
  std::vector<float> speaker;
  const Zezuz3Prompt prompt = forty_row_prompt(backbone.model, speaker);
  const std::vector<float> rows(prompt.rows.begin(), prompt.rows.end());
  std::vector<float> base, other_speaker, other_condition;
  ASSERT_EQ(zezuz3_full_logits(backbone.model, rows.data(), 40, prompt, base), ModelResult::ok);
  Zezuz3Prompt changed = prompt;
  // One changed component of the embedding is enough. The speaker row comes first, so even the
  // logits of row 0 must move.
  changed.speaker_embedding[0] += 1.0f;
  ASSERT_EQ(zezuz3_full_logits(backbone.model, rows.data(), 40, changed, other_speaker), ModelResult::ok);
  // Starting again from the original prompt undoes the speaker change, so this run differs from
  // base in the last condition alone.
  changed = prompt;
  changed.condition_values[2] = 0;
  ASSERT_EQ(zezuz3_full_logits(backbone.model, rows.data(), 40, changed, other_condition), ModelResult::ok);
  const size_t row = 10 * 4098;
  // The speaker row is row 0, the last condition row 3: rows before them are causal-blind to them.
  EXPECT_NE(std::vector<float>(base.begin(), base.begin() + row),
            std::vector<float>(other_speaker.begin(), other_speaker.begin() + row));
  // Rows 0 to 2 must match exactly, not just closely: both runs have the same length and the same
  // inputs up to there, so a difference would mean that row 3 leaked backwards.
  EXPECT_EQ(std::vector<float>(base.begin(), base.begin() + 3 * row),
            std::vector<float>(other_condition.begin(), other_condition.begin() + 3 * row));
  EXPECT_NE(std::vector<float>(base.begin() + 3 * row, base.end()),
            std::vector<float>(other_condition.begin() + 3 * row, other_condition.end()));
}

// Damages one thing at a time in a valid prompt and expects the forward pass to fail with one
// exact line on stderr.
TEST(BackboneForward, RefusesBadRowsAndConditioningWithTheirLines) {
  LoadedBackbone backbone(BackboneShape{});
  std::vector<float> speaker;
  const Zezuz3Prompt prompt = forty_row_prompt(backbone.model, speaker);
  struct Case {
    const char* name;
    std::function<void(std::vector<float>&, Zezuz3Prompt&)> damage;
    std::string line;
  };
  // A row has 11 columns, ten codes and then the text id, so a cell's index is position * 11 +
  // column: 7 * 11 + 9 = 86 is column 9 of position 7. In the last case index 10 is the text
  // column of row 0. The id 40 is itself acceptable there, so the refusal comes from the rule that
  // a conditioning row holds nothing but padding.
  const Case cases[] = {
      {"fractional code", [](auto& rows, auto&) { rows[5 * 11 + 2] = 1.5f; },
       "zezuz3: invalid token at position 5 column 2\n"},
      {"code past the audio rows", [](auto& rows, auto&) { rows[7 * 11 + 9] = 4098; },
       "zezuz3: invalid token at position 7 column 9\n"},
      {"text id past its table", [](auto& rows, auto&) { rows[8 * 11 + 10] = 8197; },
       "zezuz3: invalid token at position 8 column 10\n"},
      {"negative text id", [](auto& rows, auto&) { rows[9 * 11 + 10] = -1; },
       "zezuz3: invalid token at position 9 column 10\n"},
      {"not a number", [](auto& rows, auto&) { rows[3] = NAN; }, "zezuz3: invalid token at position 0 column 3\n"},
      {"unknown accent", [](auto&, auto& p) { p.accent = 2; },
       "zezuz3: accent adapter 2 is not loaded (or its strength is not finite)\n"},
      {"speaker row holding text", [](auto& rows, auto&) { rows[10] = 40; },
       "zezuz3: conditioning row 0 is not an all-pad row\n"},
  };
  for (const Case& c : cases) {
    // Rows and prompt are copied afresh for each case, so damage doesn't carry over and hide which
    // check refused the input.
    std::vector<float> rows(prompt.rows.begin(), prompt.rows.end());
    Zezuz3Prompt p = prompt;
    c.damage(rows, p);
    std::vector<float> logits;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(zezuz3_full_logits(backbone.model, rows.data(), 40, p, logits), ModelResult::failed) << c.name;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.name;
  }
}

}  // namespace
}  // namespace tavro::zezuz
