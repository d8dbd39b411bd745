// The shipped library over a generated backbone, loaded with dlopen as the
// application loads it.
#include "backbone_generator.h"
#include "backbone_scratch.h"
#include "models.h"
#include "quiet_diagnostics.h"
#include "zezuz_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using tavro::zezuz::testing::BackboneFile;
using tavro::zezuz::testing::BackboneShape;

// The struct keeps only the c_str() pointers, so both strings must outlive the params and each
// init call that reads them. Fields not set here stay zero from the braces.
TzInitParams init_params(const std::string& backbone, const std::string& decoder) {
  TzInitParams p{};
  p.abi = TZ_ABI;
  p.backbone_path = backbone.c_str();
  p.decoder_path = decoder.c_str();
  p.backbone_threads = 1;
  p.decoder_threads = 1;
  return p;
}

// No decoder file is ever written into the scratch folder, so init gets past the backbone and
// fails on the decoder. Stderr must stay empty; the reason is reported through last_error alone.
TEST(ShippedLibrary, LoadsAGeneratedBackboneAndStopsAtAMissingDecoder) {
  ZezuzLibrary lib(TAVRO_ZEZUZ_LIBRARY);
  ASSERT_TRUE(lib.handle);
  const std::filesystem::path dir = scratch_folder();
  const std::string backbone = (dir / "backbone.gguf").string(), decoder = (dir / "decoder.gguf").string();
  ASSERT_TRUE(tavro::zezuz::testing::write_backbone(backbone, BackboneShape{}));
  const TzInitParams p = init_params(backbone, decoder);
  const tavro::zezuz::testing::QuietDiagnostics quiet;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(lib.init(&p), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The decoder's reason only: the backbone's lines of its own load are not it.
  EXPECT_EQ(std::string(lib.last_error()),
            "Could not load the voice decoder (" + decoder + "): zac: cannot open gguf '" + decoder + "'");
}

TEST(ShippedLibrary, ADamagedBackboneStopsTheEngineWithTheLoadersReasons) {
  ZezuzLibrary lib(TAVRO_ZEZUZ_LIBRARY);
  ASSERT_TRUE(lib.handle);
  const std::filesystem::path dir = scratch_folder();
  const std::string decoder = (dir / "decoder.gguf").string();
  struct Case {
    const char* name;
    std::function<void(BackboneFile&)> mutate;
    // Applied after the file is written, whereas mutate changes the contents beforehand. Zero
    // leaves the length alone.
    uintmax_t cut;  // bytes cut from the end
    std::string line;
  };
  // Each line is given as the loader would print it, newline included. The block count of 9 fails
  // on the expert list, which still has entries for eight layers.
  const std::vector<Case> cases = {
      {"a missing tensor", [](BackboneFile& f) { f.erase_tensor("output_norm.weight"); }, 0,
       "zezuz3: missing/invalid tensor 'output_norm.weight'\n"},
      {"a truncated file", {}, 4096, "zezuz3: cannot read tensor 'blk.7.router_bias'\n"},
      {"another block count", [](BackboneFile& f) { f.set(tavro::zezuz::testing::key_u32("zezuz3.block_count", 9)); },
       0, "zezuz3: invalid expert_used_count_per_layer\n"},
  };
  for (const Case& c : cases) {
    const std::string backbone = (dir / "damaged.gguf").string();
    ASSERT_TRUE(tavro::zezuz::testing::write_backbone(backbone, BackboneShape{}, c.mutate));
    if (c.cut) std::filesystem::resize_file(backbone, std::filesystem::file_size(backbone) - c.cut);
    const TzInitParams p = init_params(backbone, decoder);
    const tavro::zezuz::testing::QuietDiagnostics quiet;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(lib.init(&p), nullptr) << c.name;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;
    // Copied into a string so that the checks below work on this case's text, whatever the next
    // init reports.
    const std::string error = lib.last_error();
    const std::string named = "Could not load the voice model (" + backbone + "): ";
    EXPECT_EQ(error.substr(0, named.size()), named) << c.name;
    // The final newline is dropped before searching, and the search accepts the line anywhere,
    // since other loader lines may surround it.
    EXPECT_NE(error.find(c.line.substr(0, c.line.size() - 1)), std::string::npos) << c.name << ": " << error;
    // The decoder file does not exist, so an attempt to open it would leave a "zac: " reason, as
    // in the test above.
    EXPECT_EQ(error.find("zac: "), std::string::npos) << c.name << ": the decoder was not to be tried";
  }
}

// The engine's side of the seam, as the job threads use it.
TEST(EngineBackbone, LoadsPromptsAndGeneratesThroughTheSeam) {
  const std::string path = tavro::zezuz::testing::backbone_scratch("seam.gguf");
  ASSERT_TRUE(tavro::zezuz::testing::write_backbone(path, BackboneShape{}));
  std::unique_ptr<tavro::zezuz::Backbone> backbone = tavro::zezuz::make_backbone();
  using tavro::zezuz::ModelResult;
  ::testing::internal::CaptureStderr();
  // The failed load comes first on purpose: the same object must still load a good file
  // afterwards.
  EXPECT_EQ(backbone->load(path + ".none", 1), ModelResult::failed);
  ASSERT_EQ(backbone->load(path, 1), ModelResult::ok);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(backbone->codebooks(), 10);
  EXPECT_EQ(backbone->end_of_audio_id(), 4096);
  EXPECT_EQ(backbone->speaker_dim(), 32);
  EXPECT_EQ(backbone->context_length(), 512);
  EXPECT_NE(backbone->cpu_backend(), nullptr);

  // The length matches speaker_dim(). The prompt built from it has 4 context rows of 10 codebooks,
  // hence the 40 frame codes below.
  std::vector<float> speaker(32, 0.25f);
  std::unique_ptr<tavro::zezuz::BackbonePrompt> prompt;
  std::string message;
  ASSERT_EQ(backbone->build_prompt("hello", {speaker, 4}, prompt, message), ModelResult::ok) << message;
  EXPECT_EQ(prompt->context_rows(), 4);
  EXPECT_EQ(backbone->collect_frame_codes(*prompt).size(), 40u);
  EXPECT_EQ(backbone->build_prompt("\xee\x80\x81", {speaker, 4}, prompt, message), ModelResult::failed);
  EXPECT_FALSE(message.empty());
  // The refused call was handed the same prompt pointer, so the prompt is built anew and
  // generation does not depend on what the refusal left there.
  ASSERT_EQ(backbone->build_prompt("hello", {speaker, 4}, prompt, message), ModelResult::ok) << message;

  const tavro::zezuz::SamplerSettings sampler{0.75f, 80, 0.69f, 0.0f, 2.4f, 96, 6, 3};
  std::vector<std::vector<int32_t>> runs;
  // The first two runs have equal arguments and must give equal codes, which shows that no state
  // leaks from one generate into the next. The third changes only cfg and must differ.
  for (float cfg : {1.0f, 1.0f, 2.0f}) {
    std::vector<int32_t> seen;
    // The starting values are impossible results: a frame count left at -1 fails the checks after
    // the call.
    int32_t frames = -1, end_frame = -2;
    ::testing::internal::CaptureStderr();
    const ModelResult result = backbone->generate(
        *prompt, 6, sampler, cfg,
        [&](int32_t step, const int32_t* codes, int32_t n) {
          // Checked before the codes are appended, so step 0 sees an empty list and step 2 sees 20
          // codes. It holds only while each call delivers ten codes.
          EXPECT_EQ(step, static_cast<int32_t>(seen.size()) / 10);
          seen.insert(seen.end(), codes, codes + n);
          return true;
        },
        frames, end_frame);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, ModelResult::ok);
    EXPECT_EQ(frames * 10, static_cast<int32_t>(seen.size()));
    EXPECT_GE(frames, 1);
    runs.push_back(seen);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0], runs[2]);
  // After the reset the codebook count falls from 10 back to 0, the value of a backbone with
  // nothing loaded.
  backbone->reset();
  EXPECT_EQ(backbone->codebooks(), 0);
}

}  // namespace
