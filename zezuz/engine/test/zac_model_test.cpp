// Loading codec decoder files: the accepted configuration, every refusal
// with its exact line, placement of the weights, and the settings the
// engine reads.
#include "decoder_scratch.h"
#include "gguf_file.h"
#include "mapped_model_file.h"
#include "scoped_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace tavro::zezuz {
namespace {

using testing::BackboneFile;
using testing::DecoderShape;

// Builds the one line the loader must print. The fault table compares it with everything captured
// from stderr, so a changed word, an extra message or a lost newline fails the case.
std::string refusal(const std::string& path, const std::string& detail) {
  return "zac: '" + path +
         "' is not a REVEV3 Over iSTFT decoder GGUF (reconvert with tools/convert_gguf.py codec-decoder): " + detail +
         "\n";
}

std::string missing(const std::string& path, const std::string& name) {
  return refusal(path, "tensor '" + name + "' missing or wrongly shaped");
}

// The value is stored as its raw bytes in the machine's own order. The string is first sized to
// four bytes so that memcpy has room to write.
GgufKeyValue key_i32(const std::string& key, int32_t value) {
  GgufKeyValue kv{key, kGgufInt32, std::string(sizeof value, '\0')};
  std::memcpy(kv.raw.data(), &value, sizeof value);
  return kv;
}

// Keys outside this prefix, such as general.architecture, are written out in full by their case.
std::string key(const std::string& name) { return "mossdual_istft." + name; }

// A tensor's shape (and values, resized) replaced.
void reshape(BackboneFile& f, const std::string& name, std::vector<int64_t> ne) {
  // A reference into the file, so the edits below change f itself.
  testing::GeneratedTensor& t = f.tensor(name);
  // The product of all dimensions: {8, 12} gives 96 values, and an empty shape would give 1.
  int64_t count = 1;
  for (int64_t n : ne) count *= n;
  // Moved only now, because the loop above still reads ne.
  t.ne = std::move(ne);
  // The old values are dropped for zeros, and the count always matches the new shape. A case built
  // this way therefore differs in shape, not in a disagreement between shape and data.
  t.values.assign(static_cast<size_t>(count), 0.0f);
}

// Covers one whole life of a model: write, load, inspect, reset. The counts below belong to the
// default generated shape and must change with it.
TEST(ZacModelLoad, LoadsTheGeneratedDecoder) {
  ZacModel model;
  const std::string path = testing::decoder_scratch("decoder.gguf");
  ASSERT_TRUE(testing::write_decoder(path));
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(zac_model_load(model, path, false, ZacLoadOptions{1, 0}));
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("zac: loaded "), std::string::npos) << printed;
  EXPECT_NE(printed.find(" mossdual_istft tensors on CPU (5 MOSS layers, head dual)\n"), std::string::npos) << printed;
  EXPECT_EQ(model.stages.size(), 5u);
  EXPECT_EQ(model.stages[4].context, 128);
  // Nine residual codebooks with 8 values each, 72 in one flat array.
  EXPECT_EQ(model.res_biases.size(), 9u * 8u);
  EXPECT_TRUE(zac_has_residual_biases(model));
  EXPECT_EQ(model.window[1].size(), 2208u);
  EXPECT_EQ(model.mixer.size(), 10u);
  // Samples per code frame: at 44100 Hz a hop of 2940 makes 15 frames a second.
  EXPECT_EQ(zac_hop(model), 2940);
  // Host tensors are not backend weights; depthwise kernels are stored transposed.
  EXPECT_EQ(model.tensors.count("resample.kernel"), 0u);
  EXPECT_EQ(model.tensors.count("res.0.bias"), 0u);
  // Must stop the test on failure, since operator[] below would insert a null pointer for an
  // absent name and then follow it.
  ASSERT_EQ(model.tensors.count("head.0.dw.weight"), 1u);
  // ggml keeps ne[0] contiguous, so the 16 values sharing one of the 5 positions of ne[1] lie side
  // by side.
  EXPECT_EQ(model.tensors["head.0.dw.weight"]->ne[0], 16);
  EXPECT_EQ(model.tensors["head.0.dw.weight"]->ne[1], 5);
  EXPECT_TRUE(model.flash_attn) << "the CPU runs flash attention over F32 caches";
  // Reset twice on purpose: the second call meets an already emptied model and must neither free
  // anything again nor disturb the defaults checked below.
  zac_model_reset(model);
  zac_model_reset(model);
  EXPECT_TRUE(model.owns_weights);
  EXPECT_EQ(model.backend, nullptr);
}

// Each case damages a good file, loads it and expects exactly one line. Together the cases also
// fix the order of the checks, as a file with several faults reports just the first.
TEST(ZacModelLoad, RefusesEveryFaultWithItsLine) {
  const std::string path = testing::decoder_scratch("faulty.gguf");
  struct Case {
    const char* name;
    std::function<void(BackboneFile&)> mutate;
    // A function of the path, because the refusal quotes the file name.
    std::function<std::string(const std::string&)> line;
  };
  const std::vector<Case> cases = {
      {"another architecture", [](BackboneFile& f) { f.set(testing::key_string("general.architecture", "zezuz3")); },
       [](const std::string& p) { return refusal(p, "architecture"); }},
      {"sample rate stored as int32", [](BackboneFile& f) { f.set(key_i32(key("sample_rate"), 44100)); },
       [](const std::string& p) { return refusal(p, "missing metadata"); }},
      {"ln_eps of 0", [](BackboneFile& f) { f.set(testing::key_f32(key("ln_eps"), 0.0f)); },
       [](const std::string& p) { return refusal(p, "missing metadata"); }},
      {"headroom of 0", [](BackboneFile& f) { f.set(testing::key_f32(key("headroom_db"), 0.0f)); },
       [](const std::string& p) { return refusal(p, "missing metadata"); }},
      {"four stage contexts",
       [](BackboneFile& f) {
         // Four entries where the decoder has five stages. A list of the wrong length is reported
         // like an absent key.
         f.set(testing::key_int32s(key("stage.context"), {8, 8, 8, 8}));
       },
       [](const std::string& p) { return refusal(p, "missing metadata"); }},
      {"no head variant", [](BackboneFile& f) { f.erase_key(key("head.variant")); },
       [](const std::string& p) { return refusal(p, "missing metadata"); }},
      {"five patches of 2",
       [](BackboneFile& f) {
         // All five entries are present, so the file passes the metadata check and is refused for
         // how its values fit together.
         f.set(testing::key_int32s(key("stage.patch"), {2, 2, 2, 2, 2}));
       },
       [](const std::string& p) { return refusal(p, "inconsistent dimensions"); }},
      {"48 kHz", [](BackboneFile& f) { f.set(testing::key_u32(key("sample_rate"), 48000)); },
       [](const std::string& p) { return refusal(p, "inconsistent dimensions"); }},
      {"head size 3",
       [](BackboneFile& f) {
         // 96 / 32 gives 3 values per head. Only the keys change while the tensors keep their
         // shapes, so the expected line also shows that dimensions are judged before tensors.
         f.set(testing::key_int32s(key("stage.d_model"), {96, 96, 96, 96, 96}));
         f.set(testing::key_int32s(key("stage.n_head"), {32, 32, 32, 32, 32}));
       },
       [](const std::string& p) { return refusal(p, "inconsistent dimensions"); }},
      {"an even mixer", [](BackboneFile& f) { f.set(testing::key_u32(key("head.fir_kernel"), 4)); },
       [](const std::string& p) { return refusal(p, "inconsistent dimensions"); }},
      {"some residual biases",
       [](BackboneFile& f) {
         // Leaves res.0.bias alone in place. Residual biases come for all codebooks or for none; a
         // partial set is refused.
         for (int i = 1; i < 9; ++i) f.erase_tensor("res." + std::to_string(i) + ".bias");
       },
       [](const std::string& p) { return missing(p, "res.{i}.bias (some codebooks only)"); }},
      {"a missing block before a bad norm",
       [](BackboneFile& f) {
         // Two faults at once: the missing block tensor must be named, not the short norm, which
         // pins the order of the tensor checks.
         f.erase_tensor("head.0.dw.weight");
         reshape(f, "head.norm.bias", {15});
       },
       [](const std::string& p) { return missing(p, "head.0.dw.weight"); }},
      {"a 16-bit residual bias", [](BackboneFile& f) { f.tensor("res.bias").type = GGML_TYPE_F16; },
       [](const std::string& p) { return missing(p, "res.bias"); }},
      {"a short window", [](BackboneFile& f) { reshape(f, "head.window.1", {2207}); },
       [](const std::string& p) { return missing(p, "head.window.1"); }},
      {"a semantic table of another width",
       [](BackboneFile& f) {
         // Keeps the 4096 entries and changes only their width.
         reshape(f, "sem.table", {9, 4096});
       },
       [](const std::string& p) { return missing(p, "sem.table"); }},
      {"no semantic bias", [](BackboneFile& f) { f.erase_tensor("sem.bias"); },
       [](const std::string& p) { return missing(p, "sem.bias"); }},
      {"a semantic head block of another width",
       [](BackboneFile& f) {
         reshape(f, "sem_head.0.pw2.weight", {16, 7});
       },
       [](const std::string& p) { return missing(p, "sem_head.0.pw2.weight"); }},
      {"a short semantic output",
       [](BackboneFile& f) {
         reshape(f, "sem_head.out.weight", {8, 7});
       },
       [](const std::string& p) { return missing(p, "sem_head.out.weight"); }},
      {"no semantic output bias", [](BackboneFile& f) { f.erase_tensor("sem_head.out.bias"); },
       [](const std::string& p) { return missing(p, "sem_head.out.bias"); }},
      {"a short residual table",
       [](BackboneFile& f) {
         // One entry short: codes run from 0 to 4095, so the highest would have no row.
         reshape(f, "res.3.table", {8, 4095});
       },
       [](const std::string& p) { return missing(p, "res.3.table"); }},
      {"a stage input of another width",
       [](BackboneFile& f) {
         reshape(f, "stage.2.in.weight", {8, 12});
       },
       [](const std::string& p) { return missing(p, "stage.2.in.weight"); }},
      {"no stage output", [](BackboneFile& f) { f.erase_tensor("stage.3.out.weight"); },
       [](const std::string& p) { return missing(p, "stage.3.out.weight"); }},
      {"a narrow attention input",
       [](BackboneFile& f) {
         reshape(f, "stage.4.l0.qkv.weight", {16, 32});
       },
       [](const std::string& p) { return missing(p, "stage.4.l0.qkv.weight"); }},
      {"no feed-forward scale", [](BackboneFile& f) { f.erase_tensor("stage.1.l0.ffn_scale"); },
       [](const std::string& p) { return missing(p, "stage.1.l0.ffn_scale"); }},
      {"a 16-bit window", [](BackboneFile& f) { f.tensor("head.window.0").type = GGML_TYPE_F16; },
       [](const std::string& p) { return refusal(p, "unexpected tensor type"); }},
      {"a bfloat16 attention matrix", [](BackboneFile& f) { f.tensor("stage.0.l0.qkv.weight").type = GGML_TYPE_BF16; },
       [](const std::string& p) { return refusal(p, "unexpected tensor type"); }},
      {"a short resampler kernel", [](BackboneFile& f) { reshape(f, "resample.kernel", {1000}); },
       [](const std::string& p) { return refusal(p, "resample.kernel"); }},
  };
  const BackboneFile generated = testing::make_decoder_file();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that faults do not pile up from one case to the next.
    BackboneFile file = generated;
    c.mutate(file);
    ASSERT_TRUE(testing::write_backbone(path, file));
    ZacModel model;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(zac_model_load(model, path, false, ZacLoadOptions{1, 0}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line(path));
    // A refused load must leave the model as empty as before, with no backend, context or tensor
    // entry; the caller has nothing to release.
    EXPECT_EQ(model.backend, nullptr);
    EXPECT_EQ(model.weights_ctx, nullptr);
    EXPECT_TRUE(model.tensors.empty());
  }
}

TEST(ZacModelLoad, RefusesUnreadableFilesBeforeAllocating) {
  const std::string path = testing::decoder_scratch("cut.gguf");
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string line;
  };
  // The order is harmless because each step sets up the path from scratch: removed, overwritten
  // with text, then overwritten with a full decoder.
  const std::vector<Case> cases = {
      {"no file", [&] { std::filesystem::remove(path); }, "zac: cannot open gguf '" + path + "'\n"},
      {"not a model file", [&] { std::ofstream(path) << "plain text, not a model"; },
       "zac: cannot open gguf '" + path + "'\n"},
      {"the last tensor cut short",
       [&] {
         // A failed ASSERT leaves only this lambda, so the load and its checks below would still
         // run.
         ASSERT_TRUE(testing::write_decoder(path));
         // The header stays whole, so the file opens and the fault shows only when the data of the
         // last tensor, resample.kernel, is read.
         std::filesystem::resize_file(path, std::filesystem::file_size(path) - 64);
       },
       "zac: read fail resample.kernel\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    ZacModel model;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(zac_model_load(model, path, false, ZacLoadOptions{1, 0}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(model.backend, nullptr);
  }
}

// 96 / 8 gives 12 values per head, the accepted counterpart to the refused size of 3.
TEST(ZacModelLoad, AcceptsHeadSizeTwelve) {
  ZacModel model;
  DecoderShape wide;
  wide.d_model = 96;
  wide.heads = 8;
  EXPECT_TRUE(testing::load_written(model, "wide.gguf", testing::make_decoder_file(wide)));
}

// Weights the CPU reads as stored lie in the mapped file; widened and
// transposed ones are copies.
TEST(ZacModelLoad, WidensHalfMatricesAndKeepsQuantisedOnesInTheMappedFile) {
  for (const ggml_type type : {GGML_TYPE_F16, GGML_TYPE_Q8_0}) {
    SCOPED_TRACE(ggml_type_name(type));
    ZacModel model;
    DecoderShape shape;
    shape.matrix_type = type;
    shape.d_model = 32;  // Q8_0 rows are blocks of 32
    // These widths are multiples of 32 as well, since they too become row lengths of quantised
    // matrices.
    shape.latent = 32;
    shape.semantic = 32;
    shape.feed_forward = 64;
    shape.head_hidden = 64;
    ASSERT_TRUE(testing::load_written(model, "typed.gguf", testing::make_decoder_file(shape)));
    const ggml_type expected = type == GGML_TYPE_F16 ? GGML_TYPE_F32 : GGML_TYPE_Q8_0;
    EXPECT_EQ(model.tensors.at("stage.0.l0.qkv.weight")->type, expected);
    EXPECT_EQ(model.tensors.at("head.out.1.weight")->type, expected);
    // The table stays F32 in both passes; matrix_type does not reach it.
    EXPECT_EQ(model.tensors.at("sem.table")->type, GGML_TYPE_F32);
    ASSERT_TRUE(model.mapping);
    // Tells whether a tensor's data pointer lies inside the mapping. at() throws on an unknown
    // name instead of adding an empty entry.
    const auto mapped = [&](const char* name) { return model.mapping->holds(model.tensors.at(name)->data); };
    // Q8_0 is used as stored, while F16 widened to F32 needs memory of its own.
    EXPECT_EQ(mapped("stage.0.l0.qkv.weight"), type == GGML_TYPE_Q8_0);
    EXPECT_EQ(mapped("head.out.1.weight"), type == GGML_TYPE_Q8_0);
    EXPECT_TRUE(mapped("sem.table"));
    EXPECT_TRUE(mapped("res.bias"));
    // Copied under both types, because its transposed layout differs from the stored one.
    EXPECT_FALSE(mapped("head.0.dw.weight"));
  }
}

TEST(ZacModelLoad, TheCallerOrTheEnvironmentChoosesThreadsAndRepacking) {
  struct ThreadCase {
    // 0 leaves the choice to ZAC_THREADS; a positive count wins over it, so 4 with "6" gives 4. A
    // negative setting such as "-3" counts as 0.
    int32_t given;
    const char* env;
    int32_t expected;
  };
  for (const ThreadCase c : {ThreadCase{0, "6", 6}, ThreadCase{0, "0", 0}, ThreadCase{0, nullptr, 0},
                             ThreadCase{4, "6", 4}, ThreadCase{0, "-3", 0}}) {
    // Named so that it lives until the end of this pass, past the call that reads the variable.
    testing::ScopedEnvironment env("ZAC_THREADS", c.env);
    EXPECT_EQ(zac_thread_count(c.given), c.expected) << c.given << " with " << (c.env ? c.env : "nothing");
  }
  struct RepackCase {
    // Here -1 leaves the choice to ZAC_REPACK, since 0 is a real answer meaning no. With neither
    // given, repacking is on.
    int32_t given;
    const char* env;
    bool expected;
  };
  for (const RepackCase c : {RepackCase{-1, nullptr, true}, RepackCase{-1, "0", false}, RepackCase{-1, "1", true},
                             RepackCase{0, "1", false}, RepackCase{1, "0", true}}) {
    testing::ScopedEnvironment env("ZAC_REPACK", c.env);
    EXPECT_EQ(zac_repack_wanted(c.given), c.expected) << c.given << " with " << (c.env ? c.env : "nothing");
  }
}

TEST(ZacModelLoad, HeadroomGainTakesTheFilesOrTheCallersDecibels) {
  ZacModel model;
  ASSERT_TRUE(testing::load_written(model, "gain.gguf", testing::make_decoder_file()));
  // A negative argument takes the file's headroom. The gain is 10^(-dB/20), so 0.891251
  // corresponds to 1 dB.
  EXPECT_NEAR(headroom_gain(model, -1.0), 0.891251f, 1e-5f);
  // The caller's 6 dB replaces the file's value: 10^(-0.3) is 0.501187.
  EXPECT_NEAR(headroom_gain(model, 6.0), 0.501187f, 1e-5f);
  // 0 dB from the caller is valid and gives exactly 1, although a file that stores 0 is refused.
  EXPECT_EQ(headroom_gain(model, 0.0), 1.0f);
}

// The "none" side of the all-or-none rule for residual biases: the load succeeds and the model
// reports that it has none.
TEST(ZacModelLoad, ADecoderWithoutResidualBiasesLoads) {
  ZacModel model;
  ASSERT_TRUE(
      testing::load_written(model, "plain.gguf", testing::make_decoder_file(testing::without_residual_biases())));
  EXPECT_FALSE(zac_has_residual_biases(model));
}

}  // namespace
}  // namespace tavro::zezuz
