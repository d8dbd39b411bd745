// The stream's tempo change against the reference time-stretching program,
// on real speech.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tavro_testing/required_tool.hpp"

#include "tempo_stream.h"
#include "wav_reader.h"

namespace tavro::audio {
namespace {

namespace fs = std::filesystem;

bool have_program(const std::string& name) {
  // The name reaches the shell unquoted, so it must be a plain word.
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

class StretchReference : public testing::Test {
 protected:
  void SetUp() override {
    TAVRO_REQUIRE_TOOL(have_program("espeak-ng"), "espeak-ng is not installed (scripts/setup-deps installs it)");
    TAVRO_REQUIRE_TOOL(have_program("soundstretch"), "soundstretch is not installed (scripts/setup-deps installs it)");
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char pattern[] = "/tmp/tavro-stretch-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // dir_ is still empty when SetUp ended before making the folder.
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Runs a command line built from fixed words and paths inside dir_.
  static void run(const std::string& command) {
    // ASSERT_EQ needs a void function, and its failure leaves run() only, not the calling test.
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
  }

  fs::path dir_;
};

// Only the lengths are compared, not the samples themselves.
TEST_F(StretchReference, SpeechAtOneAndAHalfHasTheReferenceLength) {
  const fs::path speech = dir_ / "speech.wav";
  const fs::path reference = dir_ / "reference.wav";
  run("espeak-ng -w '" + speech.string() +
      "' 'A quick brown fox jumps over the dog by the fire.'");
  // The option is a change in percent: +50 matches set_tempo(1.5).
  run("soundstretch '" + speech.string() + "' '" + reference.string() + "' -tempo=+50");
  const WavAudio input = read_wav(speech);
  const WavAudio expected = read_wav(reference);
  // TempoStream handles one channel, so samples and frames are the same number here.
  ASSERT_EQ(input.channels, 1);
  ASSERT_GT(input.frames(), 2 * input.sample_rate) << "the speech sample should last about 3 s";
  // At 1.5 about two thirds of the input should remain: 66,000 frames become some 44,000, well
  // above the 33,000 required.
  ASSERT_GT(expected.frames(), input.frames() / 2) << "the reference output looks truncated";

  TempoStream stream(input.sample_rate);
  stream.set_tempo(1.5);
  stream.write(input.samples.data(), static_cast<int32_t>(input.samples.size()));
  std::vector<float> period(input.sample_rate / 50);
  // All input is queued beforehand and no other thread takes the lock, so a return of 0 can only
  // mean that the stream ran dry.
  size_t delivered = 0;
  while (uint32_t got = stream.render(period.data(), static_cast<uint32_t>(period.size()))) delivered += got;

  // One processing block: a 40 ms sequence of the stretcher.
  const double block = input.sample_rate * 0.040;
  EXPECT_NEAR(static_cast<double>(delivered), static_cast<double>(expected.frames()), block)
      << "input " << input.frames() << " frames at " << input.sample_rate << " Hz";
  // Exact, unlike the length: once played out nothing is held, and the position equals the samples
  // fed.
  EXPECT_EQ(stream.position(), static_cast<int64_t>(input.frames()));
}

}  // namespace
}  // namespace tavro::audio
