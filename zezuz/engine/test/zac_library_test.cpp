// The shipped library over a generated backbone and a generated decoder,
// loaded with dlopen as the application loads it: it speaks (noise, from
// random weights), reproducibly per seed, while it generates, and stops
// when cancelled.
#include "backbone_generator.h"
#include "decoder_generator.h"
#include "quiet_diagnostics.h"
#include "tavro_testing/required_tool.hpp"
#include "wav_check.h"
#include "zezuz_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>

namespace {

using tavro::zezuz::testing::BackboneShape;

class SpeakingLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.handle);
    BackboneShape shape;
    shape.context = 1024;
    // End of audio never wins, so every job runs to its frame limit.
    ASSERT_TRUE(tavro::zezuz::testing::write_backbone(
        backbone, shape, [](auto& f) { tavro::zezuz::testing::shape_end_of_audio(f, -1.0f); }));
    ASSERT_TRUE(tavro::zezuz::testing::write_decoder(decoder));
  }
  void TearDown() override {
    if (job) lib.job_free(job);
    if (engine) lib.free(engine);
  }

  TzInitParams init_params(const std::string& decoder_path) {
    TzInitParams p{};
    p.abi = TZ_ABI;
    p.backbone_path = backbone.c_str();
    p.decoder_path = decoder_path.c_str();
    p.backbone_threads = 1;
    p.decoder_threads = 1;
    p.decoder_repack = 1;
    return p;
  }

  void start_engine() {
    const TzInitParams p = init_params(decoder);
    const tavro::zezuz::testing::QuietDiagnostics quiet;
    ::testing::internal::CaptureStderr();
    engine = lib.init(&p);
    // A library prints nothing of its own.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(engine, nullptr) << lib.last_error();
  }

  TzTtsParams params(int32_t seed, int32_t frame_limit) {
    TzTtsParams p{};
    p.abi = TZ_ABI;
    p.text = "The quick brown fox jumps over the lazy dog.";
    p.seed = seed;
    p.frame_limit = frame_limit;
    return p;
  }

  // Reads the job to its end; a job silent for a minute fails the test.
  int32_t read_all(std::vector<float>& samples) {
    float buffer[4096];
    for (int empty_reads = 0; empty_reads < 6;) {
      const int32_t n = lib.read(job, buffer, 4096, 10000);
      if (n < 0) return n;
      empty_reads = n == 0 ? empty_reads + 1 : 0;
      samples.insert(samples.end(), buffer, buffer + n);
    }
    ADD_FAILURE() << "the job gave nothing for a minute";
    return 0;
  }

  std::vector<float> speak(int32_t seed, int32_t frame_limit, TzStats& stats) {
    TzTtsParams p = params(seed, frame_limit);
    const tavro::zezuz::testing::QuietDiagnostics quiet;
    ::testing::internal::CaptureStderr();
    job = lib.start(engine, &p);
    std::vector<float> samples;
    if (job) {
      EXPECT_EQ(read_all(samples), TZ_END) << lib.last_error();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a job prints nothing of its own";
    EXPECT_NE(job, nullptr) << lib.last_error();
    if (job) {
      lib.job_stats(job, &stats);
      lib.job_free(job);
    }
    job = nullptr;
    return samples;
  }

  ZezuzLibrary lib{TAVRO_ZEZUZ_LIBRARY};
  std::filesystem::path dir = scratch_folder();
  std::string backbone = (dir / "backbone.gguf").string();
  std::string decoder = (dir / "decoder.gguf").string();
  TzEngine* engine = nullptr;
  TzJob* job = nullptr;
};

TEST_F(SpeakingLibrary, SpeaksEachFramePastTheSilencePrefix) {
  start_engine();
  TzStats stats{};
  const std::vector<float> samples = speak(5, 24, stats);
  ASSERT_EQ(stats.frames, 24);
  // Three silence rows lead the 24 generated ones; a frame is complete once
  // the row of its last codebook, nine rows on, exists, so 18 frames decode,
  // and each after the three silent ones is 1,600 samples at 24,000 Hz.
  EXPECT_EQ(samples.size(), size_t{3 + 24 - 9 - 3} * 1600);
  float peak = 0;
  double energy = 0;
  for (float s : samples) {
    ASSERT_TRUE(std::isfinite(s));
    peak = std::max(peak, std::fabs(s));
    energy += double{s} * s;
  }
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(energy, 0.0) << "random weights make noise, not silence";
  EXPECT_GT(stats.firstAudioMs, 0);

  TAVRO_REQUIRE_TOOL(!std::string(TAVRO_SOX_PROGRAM).empty(), "sox is not installed (scripts/setup-deps installs it)");
  const std::string wav = (dir / "speech.wav").string();
  tavro::zezuz::testing::write_float_wav(wav, samples, 24000);
  const std::string stat =
      tavro::zezuz::testing::command_output(std::string(TAVRO_SOX_PROGRAM) + " '" + wav + "' -n stat");
  EXPECT_EQ(stat.find("nan"), std::string::npos) << stat;
  EXPECT_LE(tavro::zezuz::testing::sox_stat_value(stat, "Maximum amplitude"), 1.0) << stat;
  EXPECT_GT(tavro::zezuz::testing::sox_stat_value(stat, "RMS     amplitude"), 0.0) << stat;
}

TEST_F(SpeakingLibrary, TheSeedDecidesTheSamples) {
  start_engine();
  TzStats stats{};
  const std::vector<float> first = speak(11, 18, stats);
  const std::vector<float> again = speak(11, 18, stats);
  const std::vector<float> other = speak(12, 18, stats);
  ASSERT_FALSE(first.empty());
  // The decoder's chunks follow a fixed schedule, not generation's timing,
  // so the same seed gives the same samples bit for bit.
  EXPECT_EQ(first, again);
  ASSERT_EQ(first.size(), other.size());
  double different = 0;
  for (size_t i = 0; i < first.size(); ++i) different = std::max(different, std::fabs(double{first[i]} - other[i]));
  EXPECT_GT(different, 1e-3);
}

TEST_F(SpeakingLibrary, SamplesArriveWhileGenerationRuns) {
  start_engine();
  TzStats stats{};
  // The first heard frame decodes once thirteen rows exist: sixty frames
  // keep generation running several times as long as that.
  const std::vector<float> samples = speak(3, 60, stats);
  EXPECT_EQ(samples.size(), size_t{60 - 9} * 1600);
  EXPECT_LT(stats.firstAudioMs, stats.backboneMs) << "the first audio came only after generation had ended";
}

TEST_F(SpeakingLibrary, TheCancelFlagStopsAJobMidway) {
  start_engine();
  int32_t cancel = 0;
  TzTtsParams p = params(7, 600);
  p.cancel_flag = reinterpret_cast<intptr_t>(&cancel);
  ::testing::internal::CaptureStderr();
  job = lib.start(engine, &p);
  ASSERT_NE(job, nullptr) << lib.last_error();
  std::vector<float> samples;
  float buffer[4096];
  for (int reads = 0; samples.empty(); ++reads) {
    ASSERT_LT(reads, 6) << "the job gave nothing for a minute";
    const int32_t n = lib.read(job, buffer, 4096, 10000);
    ASSERT_GE(n, 0) << lib.last_error();
    samples.insert(samples.end(), buffer, buffer + n);
  }
  std::atomic_ref<int32_t>(cancel).store(1, std::memory_order_relaxed);
  EXPECT_EQ(read_all(samples), TZ_CANCELLED);
  ::testing::internal::GetCapturedStderr();
  EXPECT_STREQ(lib.last_error(), "Cancelled.");
  TzStats stats{};
  lib.job_stats(job, &stats);
  EXPECT_LT(stats.frames, 600);
  EXPECT_LT(samples.size(), size_t{600 - 3} * 1600);
}

// The weights are read where they lie in the files: a file cut short in
// place after loading is found before a job would read what it lost.
TEST_F(SpeakingLibrary, RefusesToSpeakOnceAModelFileIsCutShort) {
  for (const std::string* cut : {&backbone, &decoder}) {
    SCOPED_TRACE(*cut);
    start_engine();
    TzStats stats{};
    EXPECT_FALSE(speak(1, 18, stats).empty());
    std::filesystem::resize_file(*cut, std::filesystem::file_size(*cut) / 2);
    const TzTtsParams p = params(1, 18);
    EXPECT_EQ(lib.start(engine, &p), nullptr);
    EXPECT_EQ(std::string(lib.last_error()),
              "The voice's model files were cut short on disk after they were loaded; load the voice again.");
    lib.free(engine);
    engine = nullptr;
    SetUp();
  }
}

TEST_F(SpeakingLibrary, RefusesADecoderItCannotUse) {
  const std::string damaged = (dir / "damaged.gguf").string();
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"a truncated decoder",
       [&] {
         std::filesystem::copy_file(decoder, damaged, std::filesystem::copy_options::overwrite_existing);
         std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) / 2);
       },
       "zac: read fail "},
      {"a decoder of another configuration",
       [&] {
         ASSERT_TRUE(tavro::zezuz::testing::write_decoder(
             damaged, {}, [](auto& f) { f.set(tavro::zezuz::testing::key_u32("mossdual_istft.frame_rate", 25)); }));
       },
       "zac: '" + damaged +
           "' is not a REVEV3 Over iSTFT decoder GGUF (reconvert with tools/convert_gguf.py codec-decoder): "
           "inconsistent dimensions\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    const TzInitParams p = init_params(damaged);
    const tavro::zezuz::testing::QuietDiagnostics quiet;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(lib.init(&p), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string error = lib.last_error();
    const std::string named = "Could not load the voice decoder (" + damaged + "): ";
    EXPECT_EQ(error.substr(0, named.size()), named);
    std::string reason = c.line;
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

}  // namespace
