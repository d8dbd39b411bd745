/*
 * Checks the engine's C interface through libraries loaded at run time: struct layouts while
 * compiling, then how init and last_error behave together. The EngineInterface tests stop at
 * refusals before any model is loaded. The FakeEngine tests use a library whose models are small
 * JSON scripts, written to a scratch folder and passed as model paths, so they also reach a
 * successful load and a fatal error.
 */
#include "zezuz_library.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>

namespace {

// Callers and library share these structs as raw memory, so a moved field would be misread without
// any error. A change here has to go with every caller's own declaration.
static_assert(sizeof(TzInitParams) == 48 && offsetof(TzInitParams, backbone_path) == 8 &&
              offsetof(TzInitParams, speaker_encoder_path) == 24 && offsetof(TzInitParams, backbone_threads) == 32 &&
              offsetof(TzInitParams, decoder_repack) == 40);
static_assert(sizeof(TzTtsParams) == 64 && offsetof(TzTtsParams, text) == 8 && offsetof(TzTtsParams, seed) == 32 &&
              offsetof(TzTtsParams, cfg_scale) == 36 && offsetof(TzTtsParams, cancel_flag) == 48 &&
              offsetof(TzTtsParams, max_chunk_frames) == 60);
static_assert(sizeof(TzStats) == 48 && offsetof(TzStats, prefillMs) == 8 && offsetof(TzStats, totalMs) == 40);

// Fields not set here stay zero or null. The struct keeps the bare pointers, so the strings must
// outlive its use.
TzInitParams init_params(const char* backbone, const char* decoder) {
  TzInitParams p{};
  p.abi = TZ_ABI;
  p.backbone_path = backbone;
  p.decoder_path = decoder;
  p.backbone_threads = 1;
  p.decoder_threads = 1;
  return p;
}

TEST(EngineInterface, ReportsVersionAndRefusesBadParameters) {
  ZezuzLibrary lib(TAVRO_ZEZUZ_LIBRARY);
  ASSERT_TRUE(lib.handle);
  EXPECT_STREQ(lib.version(), "tavro-zezuz 1 (ZEZUZ3-Mini 96d9e0e)");
  EXPECT_STREQ(lib.last_error(), "");
  EXPECT_GT(lib.peak_rss(), 0);
  EXPECT_EQ(lib.speaker_dim(nullptr), 0);
  lib.free(nullptr);

  EXPECT_EQ(lib.init(nullptr), nullptr);
  EXPECT_STREQ(lib.last_error(), "tavro_zezuz: ABI version mismatch");
  TzInitParams p = init_params("a", "b");
  p.abi = 2;
  EXPECT_EQ(lib.init(&p), nullptr);
  EXPECT_STREQ(lib.last_error(), "tavro_zezuz: ABI version mismatch");
  p = init_params(nullptr, "b");
  EXPECT_EQ(lib.init(&p), nullptr);
  EXPECT_STREQ(lib.last_error(), "tavro_zezuz: model paths missing");
  // A success does not clear the text.
  EXPECT_EQ(lib.speaker_dim(nullptr), 0);
  EXPECT_STREQ(lib.last_error(), "tavro_zezuz: model paths missing");
}

TEST(EngineInterface, KeepsTheLastErrorPerThread) {
  ZezuzLibrary lib(TAVRO_ZEZUZ_LIBRARY);
  ASSERT_TRUE(lib.handle);
  EXPECT_EQ(lib.init(nullptr), nullptr);
  std::string other;
  // The join comes before other is read, so the comparison can't race with the thread.
  std::thread([&] { other = lib.last_error(); }).join();
  EXPECT_EQ(other, "");
  EXPECT_STREQ(lib.last_error(), "tavro_zezuz: ABI version mismatch");
}

TEST(EngineInterface, NamesTheModelFileThatCannotBeLoadedAndWhyWithoutPrintingIt) {
  ZezuzLibrary lib(TAVRO_ZEZUZ_LIBRARY);
  ASSERT_TRUE(lib.handle);
  const TzInitParams p = init_params("/nonexistent/backbone.gguf", "/nonexistent/decoder.gguf");
  ::testing::internal::CaptureStderr();
  // Neither file exists, yet the error names only the backbone, which pins down that its failure
  // is reported first.
  EXPECT_EQ(lib.init(&p), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_STREQ(lib.last_error(),
               "Could not load the voice model (/nonexistent/backbone.gguf): "
               "zezuz3: cannot open '/nonexistent/backbone.gguf'");
}

class FakeEngine : public testing::Test {
 protected:
  ZezuzLibrary lib{TAVRO_ZEZUZ_FAKE_LIBRARY};
  std::filesystem::path dir = scratch_folder();
};

TEST_F(FakeEngine, LoadsBothModelsAndChecksThatTheyMatch) {
  write_text(dir / "bb.json", R"({"codebooks": 4, "speaker_dim": 12})");
  write_text(dir / "dec.json", R"({"codebooks": 4})");
  write_text(dir / "dec5.json", R"({"codebooks": 5})");
  const std::string bb = (dir / "bb.json").string(), dec = (dir / "dec.json").string(),
                    dec5 = (dir / "dec5.json").string(), missing = (dir / "none.json").string();
  // p points into bb and dec, which is why they are named strings and not temporaries.
  TzInitParams p = init_params(bb.c_str(), dec.c_str());
  TzEngine* engine = lib.init(&p);
  ASSERT_NE(engine, nullptr) << lib.last_error();
  EXPECT_EQ(lib.speaker_dim(engine), 12);
  lib.free(engine);

  // Only the decoder path changes from here on. The backbone still loads, so each failure comes
  // from the decoder or from the comparison of 4 codebooks with 5.
  p.decoder_path = missing.c_str();
  EXPECT_EQ(lib.init(&p), nullptr);
  EXPECT_EQ(std::string(lib.last_error()), "Could not load the voice decoder (" + missing + ")");
  p.decoder_path = dec5.c_str();
  EXPECT_EQ(lib.init(&p), nullptr);
  EXPECT_STREQ(lib.last_error(), "The voice decoder doesn't match the voice model.");
}

// The scripted backbone raises a real ggml abort under the guard. The test process must survive
// it, and the error must carry the abort's file, line and text.
TEST_F(FakeEngine, TurnsAFatalErrorWhileLoadingIntoAFailure) {
  write_text(dir / "bb.json", R"({"abort_on_load": true})");
  write_text(dir / "dec.json", "{}");
  const std::string bb = (dir / "bb.json").string(), dec = (dir / "dec.json").string();
  const TzInitParams p = init_params(bb.c_str(), dec.c_str());
  EXPECT_EQ(lib.init(&p), nullptr);
  EXPECT_STREQ(lib.last_error(), "The voice engine had to stop while loading: fake_models.cpp:1: fake fatal error");
}

}  // namespace
