/*
 * Compares the encoder's ggml graph with a double-precision reference made from the same generated
 * weights. Tests of single parts hand a builder function to compute, which runs the graph on the
 * encoder's CPU backend and returns the outputs as plain vectors. Tests of the whole path call
 * spk_encoder_embed and see the values in between through a Recorder. The suite shares one loaded
 * encoder, so a test that needs other weights loads its own encoder or copies the tensor map.
 */
#include "spk/graph.h"
#include "spk_generator.h"
#include "spk_reference.h"
#include "spk_test_support.h"

#include <ggml-alloc.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace tavro::zezuz::testing {
namespace {

// One generated encoder, loaded once, with its weights in memory for the reference.
class SpeakerGraph : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Both sides come from the default shape and seed, so a difference in a test is one of
    // arithmetic and not of weights.
    reference_ = new SpeakerReference(default_speaker_encoder_file());
    encoder_ = new SpkEncoder;
    ASSERT_TRUE(load_speaker_encoder(*encoder_, shared_speaker_encoder()));
  }
  static void TearDownTestSuite() {
    spk_encoder_reset(*encoder_);
    delete encoder_;
    delete reference_;
  }

  static SpeakerReference* reference_;
  static SpkEncoder* encoder_;
};

SpeakerReference* SpeakerGraph::reference_ = nullptr;
SpkEncoder* SpeakerGraph::encoder_ = nullptr;

struct GraphInput {
  // Sizes in ggml's order, with the fastest-varying dimension first.
  std::vector<int64_t> ne;
  std::vector<double> values;
};

using BuildGraph = std::function<std::vector<ggml_tensor*>(SpkGraphBuilder&, const std::vector<ggml_tensor*>&)>;

// Builds a graph over the inputs with the encoder's weights, computes it on
// its CPU backend and reads back every output.
std::vector<std::vector<float>> compute(SpkEncoder& enc, const std::vector<GraphInput>& inputs,
                                        const BuildGraph& build) {
  // The last argument, no_alloc, makes the context hold just tensor and graph headers; the memory
  // for the data comes from the graph allocator further down.
  ggml_init_params params{ggml_tensor_overhead() * 65536 + ggml_graph_overhead_custom(32768, false), nullptr, true};
  ggml_context* ctx = ggml_init(params);
  std::vector<ggml_tensor*> tensors;
  for (const GraphInput& in : inputs) {
    ggml_tensor* t = ggml_new_tensor(ctx, GGML_TYPE_F32, static_cast<int>(in.ne.size()), in.ne.data());
    // Inputs and outputs have to be marked before allocation, which is when the flags are read.
    ggml_set_input(t);
    tensors.push_back(t);
  }
  // The third member is ok, which starts true and turns false when a weight is missing.
  SpkGraphBuilder builder{ctx, &enc, true};
  const std::vector<ggml_tensor*> outputs = build(builder, tensors);
  std::vector<std::vector<float>> results;
  for (ggml_tensor* out : outputs) {
    // A null output means the builder gave up. The empty result then fails the caller's check on
    // the number of outputs, before any value is read.
    if (!out) {
      ggml_free(ctx);
      return {};
    }
  }
  ggml_cgraph* graph = ggml_new_graph_custom(ctx, 32768, false);
  for (ggml_tensor* out : outputs) {
    // Without this mark the allocator may reuse an output's memory for a later node, and an early
    // output would be overwritten before it is read back.
    ggml_set_output(out);
    ggml_build_forward_expand(graph, out);
  }
  ggml_gallocr_t allocator = ggml_gallocr_new(ggml_backend_get_default_buffer_type(enc.cpu_backend));
  EXPECT_TRUE(ggml_gallocr_alloc_graph(allocator, graph));
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::vector<float> narrow(inputs[i].values.begin(), inputs[i].values.end());
    // Can't come earlier: the input tensors have no memory until the graph is allocated.
    ggml_backend_tensor_set(tensors[i], narrow.data(), 0, ggml_nbytes(tensors[i]));
  }
  EXPECT_EQ(ggml_backend_graph_compute(enc.cpu_backend, graph), GGML_STATUS_SUCCESS);
  for (ggml_tensor* out : outputs) {
    std::vector<float> values(static_cast<size_t>(ggml_nelements(out)));
    ggml_backend_tensor_get(out, values.data(), 0, ggml_nbytes(out));
    results.push_back(std::move(values));
  }
  ggml_gallocr_free(allocator);
  ggml_free(ctx);
  return results;
}

// Drawn as float and widened to double, so compute narrows the values back without loss and both
// sides get the same input.
std::vector<double> seeded(size_t count, uint32_t seed, float amplitude = 1.0f) {
  const std::vector<float> v = noise(count, seed, amplitude);
  return {v.begin(), v.end()};
}

RefMap random_map(int64_t T, int64_t F, int64_t C, uint32_t seed) {
  RefMap m(T, F, C);
  m.v = seeded(m.v.size(), seed);
  return m;
}

TEST_F(SpeakerGraph, EveryBlockEqualsTheReference) {
  struct Case {
    int32_t stage, block;
    int64_t steps;
  };
  std::vector<Case> cases;
  // The blocks run in network order because each case takes its channel and row counts from the
  // one before. The contents are fresh noise, so errors don't add up from block to block.
  const MectStages& stages = mect_b2_blocks();
  for (int32_t s = 0; s < 4; ++s) {
    for (int32_t j = 0; j < static_cast<int32_t>(stages[static_cast<size_t>(s)].size()); ++j)
      cases.push_back({s, j, 9});
  }
  // A block that halves time on 7 steps runs its transformer on 4, repeats them to 8 and keeps 7.
  cases.push_back({1, 1, 7});
  // What the first block gets: the head's 32 channels over 80 mel bands.
  int64_t channels = 32;
  int64_t rows = 80;
  for (const Case& c : cases) {
    const std::string prefix = spk_block_prefix(c.stage, c.block);
    SCOPED_TRACE(prefix + " on " + std::to_string(c.steps) + " steps");
    const MectBlockSpec& layout = stages[static_cast<size_t>(c.stage)][static_cast<size_t>(c.block)];
    // The extra case stands outside the network order, so the counts left by the last block don't
    // fit it and are set by hand.
    if (c.steps == 7) {  // stage 2's blocks after its first
      channels = 64;
      rows = 40;
    }
    // The seeds depend on the block's place alone, so adding a case leaves the inputs of the
    // others as they are. The map and the stream use separate ranges.
    const RefMap map = random_map(c.steps, rows, channels, static_cast<uint32_t>(100 + c.stage * 10 + c.block));
    RefSeq stream(2560, c.steps);
    stream.v = seeded(stream.v.size(), static_cast<uint32_t>(200 + c.stage * 10 + c.block));
    const auto [expected_map, expected_stream] = reference_->block(map, stream, layout, prefix);
    const auto results = compute(*encoder_, {{{map.T, map.F, map.C}, map.v}, {{2560, c.steps}, stream.v}},
                                 [&](SpkGraphBuilder& b, const std::vector<ggml_tensor*>& in) {
                                   const SpkBlockOutput out = spk_block(b, in[0], in[1], layout, prefix);
                                   return std::vector<ggml_tensor*>{out.map, out.stream};
                                 });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_LT(relative_error(results[1], expected_stream.v), 1e-4);
    EXPECT_LT(relative_error(results[0], expected_map.v), 1e-4);
    // Nine steps stay nine and seven stay seven, even in a block that halves time inside.
    EXPECT_EQ(results[0].size(), static_cast<size_t>(c.steps * expected_map.F * expected_map.C));
    channels = expected_map.C;
    rows = expected_map.F;
  }
}

TEST_F(SpeakerGraph, AttentionInChunksEqualsAttentionOverAllSteps) {
  // Of two neighbouring lengths at most one is a multiple of any chunk of two or more steps, so at
  // least one leaves a shorter last chunk.
  for (const int64_t steps : {int64_t{512}, int64_t{513}}) {
    SCOPED_TRACE(steps);
    RefSeq h(64, steps);
    h.v = seeded(h.v.size(), 7);
    const RefSeq expected = reference_->attention(h, "fe.b3.2.");
    const auto results =
        compute(*encoder_, {{{64, steps}, h.v}}, [](SpkGraphBuilder& b, const std::vector<ggml_tensor*>& in) {
          return std::vector<ggml_tensor*>{spk_attention(b, in[0], "fe.b3.2.")};
        });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_LT(relative_error(results[0], expected.v), 1e-4);
  }
}

TEST_F(SpeakerGraph, PositionalConvolutionAndMixtureEqualTheReference) {
  // 1 and 40 steps are shorter than the 113-tap filter, so it never lies wholly inside the input;
  // with 150 steps it does at 38 positions.
  for (const int64_t steps : {int64_t{1}, int64_t{40}, int64_t{150}}) {
    SCOPED_TRACE(steps);
    RefSeq h(64, steps);
    h.v = seeded(h.v.size(), 9);
    const RefSeq positional = reference_->positional(h, "fe.b4.1.");
    const RefSeq mixture = reference_->mixture(h, "fe.b4.1.");
    const auto results =
        compute(*encoder_, {{{64, steps}, h.v}}, [](SpkGraphBuilder& b, const std::vector<ggml_tensor*>& in) {
          // Both parts read the same input tensor and share one graph, which works because compute
          // keeps each output's memory apart.
          return std::vector<ggml_tensor*>{spk_positional_conv(b, in[0], "fe.b4.1."),
                                           spk_mixture(b, in[0], "fe.b4.1.")};
        });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_LT(relative_error(results[0], positional.v), 1e-4);
    EXPECT_LT(relative_error(results[1], mixture.v), 1e-4);
  }
}

TEST(SpeakerGraphKernels, GroupedConvolutionsEqualTheReference) {
  SpeakerEncoderShape shape;
  // Keys are the full convolution name without a trailing dot, just as add_block looks them up.
  // Any convolution not listed keeps one kernel.
  shape.kernels = {{"fe.b2.0.cnn.0.conv1", 2}, {"fe.b2.0.cnn.1.conv1", 2}, {"fe.b3.0.cnn.0.conv1", 2}};
  const SpeakerEncoderFile file = make_speaker_encoder_file(shape);
  const std::string path = speaker_scratch("two-kernels.gguf");
  ASSERT_TRUE(write_backbone(path, file));
  SpkEncoder enc;
  ASSERT_TRUE(load_speaker_encoder(enc, path));
  const SpeakerReference reference(file);
  struct Case {
    const char* prefix;
    int64_t channels, rows;
    int ts, fs;
    const char* what;
  };
  // The group count is the input channels divided by the kernels: 32 inputs with two kernels make
  // 16 groups, and 128 outputs give each group 8.
  for (const Case& c : {Case{"fe.b1.0.cnn.1.conv1", 128, 80, 1, 1, "one kernel, depthwise"},
                        Case{"fe.b2.0.cnn.0.conv1", 32, 80, 1, 2, "two kernels, 16 groups of 2 to 8"},
                        Case{"fe.b2.0.cnn.1.conv1", 128, 40, 1, 1, "two kernels, 64 groups of 2 to 2"},
                        Case{"fe.b3.0.cnn.0.conv1", 64, 40, 1, 2, "two kernels on 64 inputs, 32 groups of 2 to 8"},
                        Case{"fe.b3.1.cnn.0.conv2", 256, 20, 2, 1, "one kernel, halving time"},
                        Case{"fe.b2.0.cnn.0.conv2", 32, 40, 1, 1, "one kernel, 32 groups of 1 to 4"}}) {
    SCOPED_TRACE(c.what);
    // Eleven steps is an odd number, so halving time has a step left over.
    const RefMap map = random_map(11, c.rows, c.channels, 31);
    const RefMap expected = reference.grouped_conv(map, c.prefix, c.ts, c.fs);
    const auto results =
        compute(enc, {{{map.T, map.F, map.C}, map.v}}, [&](SpkGraphBuilder& b, const std::vector<ggml_tensor*>& in) {
          return std::vector<ggml_tensor*>{spk_grouped_conv(b, in[0], c.prefix, c.ts, c.fs)};
        });
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].size(), expected.v.size());
    // Ten times tighter than the limit for whole blocks, as a single convolution gathers less
    // rounding error.
    EXPECT_LT(relative_error(results[0], expected.v), 1e-5);
  }
  spk_encoder_reset(enc);
}

TEST_F(SpeakerGraph, MissingWeightLeavesTheBuilderNotOk) {
  SpkEncoder partial;
  // The copied map points to the shared encoder's tensors. Erasing an entry changes this copy
  // alone, so the other tests keep the weight and nothing here needs a reset.
  partial.tensors = encoder_->tensors;
  partial.tensors.erase("fe.b2.3.attn.k.weight");
  // No room for a graph is added, since the block is built but never computed.
  ggml_init_params params{ggml_tensor_overhead() * 65536, nullptr, true};
  ggml_context* ctx = ggml_init(params);
  SpkGraphBuilder builder{ctx, &partial, true};
  ggml_tensor* map = ggml_new_tensor_3d(ctx, GGML_TYPE_F32, 5, 40, 64);
  ggml_tensor* stream = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, 2560, 5);
  ::testing::internal::CaptureStderr();
  // Indices count from 0 while the prefix counts stages from 1, so [1][3] is fe.b2.3.
  const SpkBlockOutput out = spk_block(builder, map, stream, mect_b2_blocks()[1][3], "fe.b2.3.");
  // An exact match, so a builder that went on and complained about what follows from the missing
  // weight would fail here.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "spk: missing tensor 'fe.b2.3.attn.k.weight'\n");
  EXPECT_FALSE(builder.ok);
  EXPECT_EQ(out.stream, nullptr);
  ggml_free(ctx);
}

// Records what the observer is offered, refusing one name.
struct Recorder {
  // Left empty it refuses nothing, since no offered name is empty.
  std::string refuse;
  std::vector<std::string> names;
  std::map<std::string, std::vector<float>> values;

  SpkTap tap() {
    // The function keeps a pointer to this Recorder, which must therefore outlive the call it is
    // passed to and must not be moved in between.
    return [this](const char* name, const float* data, int32_t rows, int32_t cols) {
      names.emplace_back(name);
      // Copied at once, so the values remain after the embedding call has ended.
      values[name].assign(data, data + static_cast<size_t>(rows) * static_cast<size_t>(cols));
      return refuse != name;
    };
  }
};

// Half a second of noise: its 50 frames reach every stage of the graph, and
// the double-precision reference (some three billion products) stays quick.
TEST_F(SpeakerGraph, EmbeddingOfNoiseEqualsTheReference) {
  // 1 + (8320 - 400) / 160 = 50 frames, rounded down.
  const std::vector<float> samples = noise(8320, 21);
  Recorder recorder;
  std::vector<float> out;
  ASSERT_TRUE(
      spk_encoder_embed(*encoder_, samples.data(), static_cast<int64_t>(samples.size()), 16000, out, recorder.tap()));
  EXPECT_EQ(recorder.names, (std::vector<std::string>{"fbank", "fbank_cmn", "feat_1", "feat_2", "feat_3", "feat_4",
                                                      "pooled", "embedding"}));
  ASSERT_EQ(out.size(), 192u);
  EXPECT_EQ(recorder.values["embedding"], out);
  // The reference starts from the encoder's own normalised features, so this measures the network
  // and leaves front-end error out.
  const RefEmbedding expected = reference_->embed(recorder.values["fbank_cmn"], 50);
  // The stage outputs are offered one row per time step.
  const std::vector<float>& stage = recorder.values["feat_2"];
  ASSERT_EQ(stage.size(), 50u * 2560u);
  EXPECT_LT(relative_error(stage, expected.stages[1].v), 1e-4);
  EXPECT_LT(relative_error(recorder.values["pooled"], expected.pooled), 1e-4);
  EXPECT_LT(relative_error(out, expected.embedding), 1e-4);
}

TEST_F(SpeakerGraph, OneFrameRaisesEveryDeviationToTheFloor) {
  // 400 samples are exactly one frame, so there is nothing for a channel to vary over.
  const std::vector<float> samples = noise(400, 22);
  Recorder recorder;
  std::vector<float> out;
  ASSERT_TRUE(spk_encoder_embed(*encoder_, samples.data(), 400, 16000, out, recorder.tap()));
  const std::vector<float>& pooled = recorder.values["pooled"];
  ASSERT_EQ(pooled.size(), 5120u);
  // The first 2560 pooled values are means and the rest deviations. With no variance each
  // deviation is the root of the floor, sqrt(1e-07) = 0.00031623.
  for (size_t i = 2560; i < pooled.size(); ++i) ASSERT_NEAR(pooled[i], 0.00031623f, 1e-8f) << i;
  for (float v : out) ASSERT_TRUE(std::isfinite(v));
}

TEST_F(SpeakerGraph, ObserverRefusingTheSecondStageGetsNothingMore) {
  const std::vector<float> samples = noise(4000, 23);
  Recorder recorder{"feat_2", {}, {}};
  // Starts with a value in it, so the check at the end shows that a failed call clears the vector.
  std::vector<float> out{1.0f};
  EXPECT_FALSE(spk_encoder_embed(*encoder_, samples.data(), 4000, 16000, out, recorder.tap()));
  EXPECT_EQ(recorder.names, (std::vector<std::string>{"fbank", "fbank_cmn", "feat_1", "feat_2"}));
  EXPECT_TRUE(out.empty());
}

TEST_F(SpeakerGraph, NonFiniteWeightsGiveNoEmbedding) {
  // A private encoder, because the test overwrites a weight and the shared one would stay spoiled
  // for later tests.
  SpkEncoder enc;
  ASSERT_TRUE(load_speaker_encoder(enc, shared_speaker_encoder()));
  ggml_tensor* weight = enc.tensors.at("linear.weight");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Overwrites the first float alone, which belongs to one of the 192 outputs; a single bad value
  // has to be enough to reject the whole embedding.
  ggml_backend_tensor_set(weight, &nan, 0, sizeof nan);
  const std::vector<float> samples = noise(4000, 24);
  std::vector<float> out;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(spk_encoder_embed(enc, samples.data(), 4000, 16000, out));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "spk: non-finite embedding\n");
  EXPECT_TRUE(out.empty());
  // A rate the front end does not take, handed straight to the encoder.
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(spk_encoder_embed(enc, samples.data(), 4000, 24000, out));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "spk: need mono float32 audio at 44100 or 16000 Hz\n");
  spk_encoder_reset(enc);
}

}  // namespace
}  // namespace tavro::zezuz::testing
