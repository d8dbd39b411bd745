// Drives libtavro_audio through its C interface on silent streams, which
// keep a device's pace without sound hardware.
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio_library.h"

namespace tavro::audio {
namespace {

constexpr uint32_t kRate = 24000;

std::string error_on_new_thread(const AudioLibrary& library) {
  std::string text;
  std::thread([&] { text = library.error(); }).join();
  return text;
}

std::vector<float> tone(size_t count) {
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<float>(0.3 * std::sin(0.1 * static_cast<double>(i)));
  return samples;
}

class AudioLibraryTest : public testing::Test {
 protected:
  void TearDown() override {
    if (stream_) lib_.close(stream_);
  }

  void write(const std::vector<float>& samples) {
    lib_.write(stream_, samples.data(), static_cast<int32_t>(samples.size()));
  }

  AudioLibrary lib_;
  tao_stream* stream_ = nullptr;
};

TEST_F(AudioLibraryTest, NullStreamIsIgnored) {
  const float sample = 0.1f;
  lib_.write(nullptr, &sample, 1);
  lib_.set_tempo(nullptr, 2.0);
  lib_.clear(nullptr);
  lib_.close(nullptr);
  EXPECT_EQ(lib_.written(nullptr), 0);
  EXPECT_EQ(lib_.position(nullptr), 0);
  EXPECT_STREQ(lib_.error(), "");
}

// A rate no device can play fails the open; the text stays with the failing
// thread and outlives later successes.
TEST_F(AudioLibraryTest, FailedOpenLeavesItsTextOnItsThreadOnly) {
  EXPECT_STREQ(lib_.error(), "");
  for (uint32_t rate : {0u, 7999u, 384001u}) {
    EXPECT_EQ(lib_.open(rate, 1), nullptr) << rate;
    EXPECT_STREQ(lib_.error(), "No audio output could be opened.") << rate;
  }
  EXPECT_EQ(error_on_new_thread(lib_), "");

  stream_ = lib_.open(kRate, 1);
  ASSERT_NE(stream_, nullptr);
  EXPECT_STREQ(lib_.error(), "No audio output could be opened.");
}

TEST_F(AudioLibraryTest, SilentStreamPlaysOutWhatWasWritten) {
  stream_ = lib_.open(kRate, 1);
  ASSERT_NE(stream_, nullptr) << lib_.error();
  EXPECT_EQ(lib_.position(stream_), 0);

  const std::vector<float> samples = tone(kRate / 2);
  lib_.write(stream_, samples.data(), 0);
  lib_.write(stream_, samples.data(), -5);
  EXPECT_EQ(lib_.written(stream_), 0);

  write(samples);
  EXPECT_EQ(lib_.written(stream_), kRate / 2);
  ASSERT_TRUE(lib_.wait_for_position(stream_, kRate / 2));
  EXPECT_EQ(lib_.position(stream_), kRate / 2);

  // At double tempo the position still counts samples of the written stream.
  lib_.set_tempo(stream_, 2.0);
  write(samples);
  EXPECT_EQ(lib_.written(stream_), kRate);
  ASSERT_TRUE(lib_.wait_for_position(stream_, kRate));
  EXPECT_EQ(lib_.position(stream_), kRate);
}

// A tempo of zero or NaN handed to the stretcher would never finish a run;
// the stream ignores it and plays on at the tempo it had.
class AudioLibraryIgnoredTempo : public AudioLibraryTest, public testing::WithParamInterface<double> {};

TEST_P(AudioLibraryIgnoredTempo, StreamStillPlaysOutWhatWasWritten) {
  stream_ = lib_.open(kRate, 1);
  ASSERT_NE(stream_, nullptr) << lib_.error();
  lib_.set_tempo(stream_, GetParam());
  write(tone(kRate / 5));
  ASSERT_TRUE(lib_.wait_for_position(stream_, kRate / 5));
  EXPECT_EQ(lib_.position(stream_), kRate / 5);
}

INSTANTIATE_TEST_SUITE_P(Tempos, AudioLibraryIgnoredTempo,
                         testing::Values(0.0, std::numeric_limits<double>::quiet_NaN()),
                         [](const testing::TestParamInfo<double>& info) {
                           return std::isnan(info.param) ? std::string("NaN") : std::string("Zero");
                         });

TEST_F(AudioLibraryTest, ClearSkipsToTheEndOfWhatWasWritten) {
  stream_ = lib_.open(kRate, 1);
  ASSERT_NE(stream_, nullptr) << lib_.error();
  write(tone(10 * kRate));
  lib_.clear(stream_);
  EXPECT_EQ(lib_.position(stream_), 10 * kRate);
  EXPECT_EQ(lib_.written(stream_), 10 * kRate);

  // Playing goes on from there with the next samples written.
  write(tone(kRate / 10));
  EXPECT_EQ(lib_.written(stream_), 10 * kRate + kRate / 10);
  ASSERT_TRUE(lib_.wait_for_position(stream_, 10 * kRate + kRate / 10));
}

}  // namespace
}  // namespace tavro::audio
