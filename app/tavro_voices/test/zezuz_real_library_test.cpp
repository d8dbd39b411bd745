// The Light voice over the shipped engine library and generated models (the
// real tensor layout at small widths, random weights): what the engine
// streams is the library's own audio, at 24 kHz, and a cancel flag stops a
// running job.
#include "backbone_generator.h"
#include "decoder_generator.h"

#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_voices/zezuz_voice_engine.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace tavro::voices {
namespace {

namespace fs = std::filesystem;
namespace generated = zezuz::testing;
using platform::testing::waitUntil;
using platform::testing::waitUntilDone;

class ZezuzRealLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "lib");
    fs::create_symlink(TAVRO_ZEZUZ_LIBRARY, dir / "lib/libtavro_zezuz.so");
    ASSERT_TRUE(generated::write_decoder((dir / "decoder.gguf").string()));
  }

  // End of audio never wins, so a job runs until its context is full.
  void writeBackbone(std::uint32_t contextRows) {
    generated::BackboneShape shape;
    shape.context = contextRows;
    ASSERT_TRUE(generated::write_backbone((dir / "backbone.gguf").string(), shape,
                                          [](auto& file) { generated::shape_end_of_audio(file, -1.0F); }));
  }

  ZezuzEngineConfig config() {
    ZezuzEngineConfig made;
    made.libDir = (dir / "lib").string();
    made.backbonePath = (dir / "backbone.gguf").string();
    made.decoderPath = (dir / "decoder.gguf").string();
    made.backboneThreads = 1;
    made.decoderThreads = 1;
    return made;
  }

  static VoiceReference voice() {
    VoiceReference reference;
    reference.id = "narrator";
    reference.embedding = std::vector<float>(generated::BackboneShape{}.speaker, 0.25F);
    return reference;
  }

  platform::testing::TempFolder folder;
  fs::path dir = folder.path();
};

TEST_F(ZezuzRealLibraryTest, StreamsTheLibrarysAudioAt24kHzTheSameForOneSeed) {
  const std::uint32_t contextRows = 96;
  writeBackbone(contextRows);
  ZezuzVoiceEngine engine(config());
  std::vector<float> streamed;
  bool done = false;
  std::exception_ptr error;
  auto listening = engine.speakParts("The quick brown fox.", voice(), 42, "English", std::nullopt)
                       .listen(
                           [&](const VoiceAudio& part) {
                             EXPECT_EQ(part.sampleRate(), 24'000);
                             streamed.insert(streamed.end(), part.samples().begin(), part.samples().end());
                           },
                           [&](std::exception_ptr failure) { error = failure; }, [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done || error; }, std::chrono::seconds(240)));
  ASSERT_FALSE(error);
  ASSERT_FALSE(streamed.empty());
  EXPECT_EQ(streamed.size() % 1600, 0U) << "whole codec frames of 1,600 samples at 24 kHz";
  EXPECT_LT(streamed.size(), std::size_t{contextRows} * 1600) << "no more frames than the context holds";
  bool allFinite = true;
  double energy = 0;
  for (float sample : streamed) {
    allFinite = allFinite && std::isfinite(sample);
    energy += double(sample) * sample;
  }
  EXPECT_TRUE(allFinite);
  EXPECT_GT(energy, 0.0) << "the decoder's noise, not silence";

  auto again = engine.speak("The quick brown fox.", voice(), 42, "English", std::nullopt);
  const auto whole = waitUntilDone(again, std::chrono::seconds(240));
  ASSERT_EQ(whole.samples().size(), streamed.size());
  for (std::size_t at = 0; at < streamed.size(); ++at) {
    ASSERT_NEAR(whole.samples()[at], streamed[at], 1e-6) << "sample " << at;
  }
}

TEST_F(ZezuzRealLibraryTest, ACancelFlagStopsTheRunningJob) {
  // A context of 2,048 rows: the job would run for seconds, far longer than
  // the loop takes to hand over its first part.
  writeBackbone(2048);
  ZezuzVoiceEngine engine(config());
  VoiceCancel cancel;
  std::size_t heard = 0;
  std::exception_ptr error;
  bool done = false;
  auto listening = engine.speakParts("A text to stop.", voice(), 1, "English", cancel)
                       .listen(
                           [&](const VoiceAudio& part) {
                             heard += part.samples().size();
                             cancel.cancel();
                           },
                           [&](std::exception_ptr failure) { error = failure; }, [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done || error; }, std::chrono::seconds(240)));
  EXPECT_GT(heard, 0U);
  ASSERT_TRUE(error) << "the job ran to its end before the flag was seen";
  EXPECT_THROW(std::rethrow_exception(error), VoiceEngineCancelled);
}

}  // namespace
}  // namespace tavro::voices
