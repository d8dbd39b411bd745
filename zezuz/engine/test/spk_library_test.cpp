// Speaker embeddings through the shipped library, loaded with dlopen as the
// application loads it, over a generated backbone, decoder and speaker
// encoder.
#include "backbone_generator.h"
#include "decoder_generator.h"
#include "spk_generator.h"
#include "spk_test_support.h"
#include "zezuz_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace tavro::zezuz::testing {
namespace {

// The suite writes the backbone and decoder files once; every test then starts its own engine over
// them. Only the speaker encoder differs from test to test, so start_engine takes its path as the
// argument.
class SpeakerLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    BackboneShape shape;
    shape.speaker = 192;
    shape.context = 1024;
    // End of audio never wins, so every job runs to its frame limit.
    ASSERT_TRUE(write_backbone(backbone_path(), shape, [](BackboneFile& f) { shape_end_of_audio(f, -1.0f); }));
    ASSERT_TRUE(write_decoder(decoder_path()));
  }
  static std::string backbone_path() { return speaker_scratch("backbone.gguf"); }
  static std::string decoder_path() { return speaker_scratch("decoder.gguf"); }

  // Runs after a failed assertion too, so an engine isn't left behind. The null check covers tests
  // that have already freed theirs.
  void TearDown() override {
    if (engine) lib.free(engine);
  }

  // A null or damaged encoder must not stop the engine from starting; the failure is expected
  // later, from embed().
  void start_engine(const char* encoder) {
    // Named strings keep the c_str() pointers in p valid through lib.init; temporaries would be
    // gone by the end of their statement.
    const std::string backbone = backbone_path();
    const std::string decoder = decoder_path();
    TzInitParams p{};
    p.abi = TZ_ABI;
    p.backbone_path = backbone.c_str();
    p.decoder_path = decoder.c_str();
    p.speaker_encoder_path = encoder;
    p.backbone_threads = 1;
    p.decoder_threads = 1;
    p.decoder_repack = 1;
    ::testing::internal::CaptureStderr();
    engine = lib.init(&p);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(engine, nullptr) << lib.last_error() << "\n" << printed;
  }

  // quiet: the encoder's lines are kept from the test's output (not while
  // another capture runs).
  int32_t embed(const std::vector<float>& samples, int32_t rate, std::vector<float>& out, bool quiet = true) {
    // Any value the library leaves unwritten stays NaN, which the isfinite check catches. It also
    // fails an equality check, since NaN differs from itself.
    out.assign(192, NAN);
    if (quiet) ::testing::internal::CaptureStderr();
    const int32_t result =
        lib.speaker_embedding(engine, samples.data(), static_cast<int32_t>(samples.size()), rate, out.data());
    if (quiet) ::testing::internal::GetCapturedStderr();
    return result;
  }

  // One job to its end; after_first_read runs once, after the first samples.
  std::vector<float> speak(const float* speaker, const std::function<void()>& after_first_read = {}) {
    TzTtsParams p{};
    p.abi = TZ_ABI;
    p.text = "The quick brown fox jumps over the lazy dog.";
    p.seed = 9;
    p.frame_limit = 30;
    p.speaker_embedding = speaker;
    ::testing::internal::CaptureStderr();
    TzJob* job = lib.start(engine, &p);
    std::vector<float> samples;
    float buffer[4096];
    bool called = false;
    int32_t n = 0;
    // Up to six empty reads in a row are tolerated, and any samples set the count back to zero. A
    // negative result leaves the loop, and the check below accepts only TZ_END. If the job is null
    // the body never runs, n stays 0 and both checks report it.
    for (int empty_reads = 0; job && empty_reads < 6;) {
      n = lib.read(job, buffer, 4096, 10000);
      if (n < 0) break;
      empty_reads = n == 0 ? empty_reads + 1 : 0;
      samples.insert(samples.end(), buffer, buffer + n);
      if (!samples.empty() && !called && after_first_read) {
        // Set before the call so that the callback runs once, however many reads follow.
        called = true;
        after_first_read();
      }
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(job, nullptr) << lib.last_error();
    EXPECT_EQ(n, TZ_END) << lib.last_error();
    if (job) lib.job_free(job);
    return samples;
  }

  // TearDown runs before the members are destroyed, so lib still exists when the engine is freed.
  ZezuzLibrary lib{TAVRO_ZEZUZ_LIBRARY};
  TzEngine* engine = nullptr;
};

TEST_F(SpeakerLibrary, EmbedsASampleAtEachRateAlikeEveryTime) {
  start_engine(shared_speaker_encoder().c_str());
  ASSERT_EQ(lib.speaker_dim(engine), 192);
  for (const int32_t rate : {16000, 44100, 24000}) {
    SCOPED_TRACE(rate);
    // A quarter of a second at each rate: 4000, 11025 and 6000 samples.
    const std::vector<float> samples = noise(static_cast<size_t>(rate) / 4, 40);
    std::vector<float> first;
    std::vector<float> again;
    ASSERT_EQ(embed(samples, rate, first), 0) << lib.last_error();
    for (float v : first) ASSERT_TRUE(std::isfinite(v));
    ASSERT_EQ(embed(samples, rate, again), 0) << lib.last_error();
    // Exact equality, without a tolerance: the same samples must give the same bits on a second
    // call.
    EXPECT_EQ(first, again);
  }
}

TEST_F(SpeakerLibrary, SaysWhyNoEmbeddingCameOut) {
  const std::string damaged = speaker_scratch("damaged-encoder.gguf");
  // The copy is the one cut in half; the shared encoder serves other tests.
  std::filesystem::copy_file(shared_speaker_encoder(), damaged, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) / 2);
  struct Case {
    const char* what;
    std::string encoder;  // empty: none installed
    size_t samples;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"no encoder", "", 16000, "The speaker encoder isn't installed."},
      {"a damaged encoder", damaged, 16000, "Could not read the voice sample."},
      {"10 ms of audio", shared_speaker_encoder(), 160, "Could not read the voice sample."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_engine(c.encoder.empty() ? nullptr : c.encoder.c_str());
    std::vector<float> out;
    EXPECT_EQ(embed(noise(c.samples, 41), 16000, out), TZ_FAILED);
    EXPECT_STREQ(lib.last_error(), c.error);
    // start_engine overwrites the pointer in the next round, so this engine goes first. Null then
    // keeps TearDown from freeing it twice.
    lib.free(engine);
    engine = nullptr;
  }
}

TEST_F(SpeakerLibrary, TheEmbeddingChangesTheVoiceAndLeavesARunningJobAlone) {
  start_engine(shared_speaker_encoder().c_str());
  std::vector<float> speaker;
  ASSERT_EQ(embed(noise(16000 / 2, 42), 16000, speaker), 0) << lib.last_error();
  const std::vector<float> plain = speak(nullptr);
  const std::vector<float> voiced = speak(speaker.data());
  ASSERT_FALSE(plain.empty());
  // Both jobs run to the same 30 frame limit, so the lengths agree and the samples can be compared
  // one by one.
  ASSERT_EQ(plain.size(), voiced.size());
  double changed = 0.0;
  for (size_t i = 0; i < plain.size(); ++i) changed = std::max(changed, std::fabs(double{plain[i]} - voiced[i]));
  EXPECT_GT(changed, 1e-3) << "the speaker embedding made no difference";

  // Another embedding taken while the job speaks.
  std::vector<float> during;
  // The callback runs on this thread between two reads, while the job is still open. speak() is
  // already capturing stderr, hence quiet = false.
  const std::vector<float> interleaved = speak(
      speaker.data(), [&] { EXPECT_EQ(embed(noise(16000 / 4, 43), 16000, during, false), 0) << lib.last_error(); });
  ASSERT_EQ(interleaved.size(), voiced.size());
  // The decoder's steps follow generation's timing and round differently
  // for different step sizes: the same codes give the same samples up to that.
  double same = 0.0;
  for (size_t i = 0; i < voiced.size(); ++i) same = std::max(same, std::fabs(double{voiced[i]} - interleaved[i]));
  EXPECT_LT(same, 1e-6);
  // embed() sizes the vector itself, so 192 shows that the callback ran; otherwise it would still
  // be empty.
  EXPECT_EQ(during.size(), 192u);
}

}  // namespace
}  // namespace tavro::zezuz::testing
