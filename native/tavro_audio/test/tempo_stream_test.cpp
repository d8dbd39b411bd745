#include "tempo_stream.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tavro::audio {

struct TempoStreamLockForTest {
  static std::unique_lock<std::mutex> hold(TempoStream& stream) { return std::unique_lock(stream.mutex_); }
};

namespace {

constexpr uint32_t kRate = 24000;
constexpr uint32_t kPeriod = 480;  // one 20 ms device period

// A voiced, changing signal, so the stretcher has real work to do.
std::vector<float> voice(size_t count, size_t offset = 0) {
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i + offset) / kRate;
    samples[i] = static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * 220 * t) *
                                    (0.6 + 0.4 * std::sin(2 * std::numbers::pi * 3 * t)));
  }
  return samples;
}

// What the device thread would do: ask for periods until the stream runs dry.
struct PlayOut {
  int64_t delivered = 0;
  bool position_within_written = true;
};

PlayOut play_out(TempoStream& stream) {
  PlayOut result;
  std::vector<float> period(kPeriod);
  while (uint32_t got = stream.render(period.data(), kPeriod)) {
    result.delivered += got;
    result.position_within_written = result.position_within_written && stream.position() <= stream.written();
  }
  return result;
}

// Latency of the stretcher, in samples of the written stream: one sequence
// and its seek window at 24,000 Hz.
constexpr int64_t kStretcherHold = kRate * (40 + 15) / 1000;

TEST(PlaybackPosition, CountsHeldOutputAtTheTempoAndTruncates) {
  struct Case {
    int64_t fed;
    uint32_t processed;
    uint32_t unprocessed;
    double tempo;
    int64_t position;
  };
  const Case cases[] = {
      {100, 3, 0, 1.5, 96},    // 4.5 held: truncated, not rounded
      {100, 0, 10, 2.0, 90},   // unprocessed input counts one for one
      {1000, 7, 2, 0.5, 995},  // 3.5 + 2
      {50, 0, 0, 3.0, 50},
      {10, 4, 0, 2.6, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(playback_position(c.fed, c.processed, c.unprocessed, c.tempo), c.position)
        << c.fed << " " << c.processed << " " << c.unprocessed << " " << c.tempo;
  }
}

struct TempoCase {
  const char* name;
  double requested;
  double effective;
};

void PrintTo(const TempoCase& c, std::ostream* out) { *out << c.name; }

class TempoStreamTempo : public testing::TestWithParam<TempoCase> {};

// One second written at any tempo plays out in 1/tempo seconds (the flush
// at the end of the run makes the length exact to a few samples), and the
// position ends on exactly the samples written.
TEST_P(TempoStreamTempo, PlaysTheWrittenStreamAtTheEffectiveTempo) {
  const TempoCase c = GetParam();
  TempoStream stream(kRate);
  stream.set_tempo(c.requested);
  const std::vector<float> samples = voice(kRate);
  stream.write(samples.data(), static_cast<int32_t>(samples.size()));

  const PlayOut played = play_out(stream);
  EXPECT_NEAR(static_cast<double>(played.delivered), kRate / c.effective, 8);
  EXPECT_EQ(stream.position(), kRate);
  EXPECT_EQ(stream.written(), kRate);
  EXPECT_TRUE(played.position_within_written);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Tempos, TempoStreamTempo,
                         testing::Values(TempoCase{"Written", 1.0, 1.0}, TempoCase{"Double", 2.0, 2.0},
                                         TempoCase{"Half", 0.5, 0.5}, TempoCase{"OneAndAHalf", 1.5, 1.5},
                                         TempoCase{"TooFastHeldToFour", 10.0, 4.0},
                                         TempoCase{"TooSlowHeldToAQuarter", 0.1, 0.25},
                                         TempoCase{"ZeroIgnored", 0.0, 1.0}, TempoCase{"NegativeIgnored", -2.0, 1.0},
                                         TempoCase{"NaNIgnored", kNaN, 1.0},
                                         TempoCase{"InfinityIgnored", kInfinity, 1.0}),
                         [](const testing::TestParamInfo<TempoCase>& info) { return info.param.name; });

// Mid-stream the position has moved by the tempo times the samples played.
TEST(TempoStream, PositionAdvancesByTheTempo) {
  for (double tempo : {1.0, 2.0, 0.5}) {
    TempoStream stream(kRate);
    stream.set_tempo(tempo);
    const std::vector<float> samples = voice(4 * kRate);
    stream.write(samples.data(), static_cast<int32_t>(samples.size()));
    std::vector<float> period(kPeriod);
    int64_t played = 0;
    for (int i = 0; i < 25; ++i) played += stream.render(period.data(), kPeriod);
    EXPECT_EQ(played, 25 * kPeriod);
    EXPECT_NEAR(static_cast<double>(stream.position()), played * tempo, kStretcherHold) << tempo;
  }
}

TEST(TempoStream, WritesOfNothingChangeNothing) {
  TempoStream stream(kRate);
  const float sample = 0.5f;
  stream.write(&sample, 0);
  stream.write(&sample, -3);
  stream.write(nullptr, 10);
  EXPECT_EQ(stream.written(), 0);
  std::vector<float> period(kPeriod, 1.0f);
  EXPECT_EQ(stream.render(period.data(), kPeriod), 0u);
  EXPECT_EQ(period, std::vector<float>(kPeriod, 0.0f));
  EXPECT_EQ(stream.position(), 0);
}

TEST(TempoStream, ClearJumpsToWrittenAndWritingGoesOnFromThere) {
  TempoStream stream(kRate);
  const std::vector<float> samples = voice(kRate);
  stream.write(samples.data(), static_cast<int32_t>(samples.size()));
  std::vector<float> period(kPeriod);
  for (int i = 0; i < 5; ++i) stream.render(period.data(), kPeriod);
  ASSERT_LT(stream.position(), kRate);

  stream.clear();
  EXPECT_EQ(stream.position(), kRate);
  EXPECT_EQ(stream.written(), kRate);
  period.assign(kPeriod, 1.0f);
  EXPECT_EQ(stream.render(period.data(), kPeriod), 0u);
  EXPECT_EQ(period, std::vector<float>(kPeriod, 0.0f));
  EXPECT_EQ(stream.position(), kRate);

  const std::vector<float> more = voice(kPeriod * 10);
  stream.write(more.data(), static_cast<int32_t>(more.size()));
  const PlayOut played = play_out(stream);
  EXPECT_NEAR(static_cast<double>(played.delivered), kPeriod * 10, kPeriod);
  EXPECT_EQ(stream.position(), kRate + kPeriod * 10);
}

// The device thread never waits: while a writer holds the lock the period is
// silence, nothing is taken from the stream and the position stays.
TEST(TempoStream, PeriodWhileTheLockIsHeldIsSilentAndTakesNothing) {
  TempoStream stream(kRate);
  const std::vector<float> samples = voice(kRate / 2);
  stream.write(samples.data(), static_cast<int32_t>(samples.size()));
  std::vector<float> period(kPeriod);
  for (int i = 0; i < 5; ++i) stream.render(period.data(), kPeriod);
  const int64_t before = stream.position();
  ASSERT_GT(before, 0);

  period.assign(kPeriod, 1.0f);
  uint32_t got = kPeriod;
  {
    std::unique_lock held = TempoStreamLockForTest::hold(stream);
    // From another thread, as the device's: trying a lock this thread holds is undefined.
    std::thread([&] { got = stream.render(period.data(), kPeriod); }).join();
  }
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(period, std::vector<float>(kPeriod, 0.0f));
  EXPECT_EQ(stream.position(), before);

  // Once the lock is free the stream goes on and still plays out to the end.
  EXPECT_EQ(stream.render(period.data(), kPeriod), kPeriod);
  play_out(stream);
  EXPECT_EQ(stream.position(), kRate / 2);
}

// A producer that falls behind: each short burst is played out at once
// (the stretcher is flushed when the queue runs dry), then silence.
TEST(TempoStream, AnEmptyQueuePlaysOutWhatTheStretcherHolds) {
  TempoStream stream(kRate);
  stream.set_tempo(1.5);
  constexpr int32_t kBurst = 1000;  // less than the stretcher needs for one sequence
  std::vector<float> period(kPeriod);
  for (int burst = 1; burst <= 3; ++burst) {
    const std::vector<float> samples = voice(kBurst, burst * kBurst);
    stream.write(samples.data(), kBurst);
    EXPECT_GT(stream.render(period.data(), kPeriod), 0u) << burst;
    play_out(stream);
    EXPECT_EQ(stream.position(), burst * kBurst);
  }
}

}  // namespace
}  // namespace tavro::audio
