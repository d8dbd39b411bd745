// Plays tones with libtavro_audio into a private sound server's null sink
// and records them back with libtavro_capture from the sink's monitor.
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "audio_library.h"
#include "pulse_server.h"
#include "tavro_capture/tavro_capture.h"
#include "tavro_testing/required_tool.hpp"

namespace tavro::audio {
namespace {

constexpr uint32_t kPlayRate = 24000;
constexpr int32_t kCaptureRate = 16000;
constexpr double kLowHz = 440.0;
constexpr double kHighHz = 880.0;
constexpr float kToneLevel = 0.5f;
// Louder than anything a null sink makes of silence.
constexpr float kHeard = 0.05f;

struct CaptureLibrary {
  CaptureLibrary() : handle(dlopen(TAVRO_CAPTURE_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle) throw std::runtime_error(dlerror());
    bind(device_count, "tavro_capture_device_count");
    bind(start, "tavro_capture_start");
    bind(read, "tavro_capture_read");
    bind(dropped, "tavro_capture_dropped");
    bind(stop, "tavro_capture_stop");
  }

  // Drains the ring as the microphone reader does.
  std::vector<float> read_all() const {
    std::vector<float> all, room(16000);
    int32_t got = 0;
    do {
      got = read(room.data(), static_cast<int32_t>(room.size()));
      all.insert(all.end(), room.begin(), room.begin() + got);
    } while (got == static_cast<int32_t>(room.size()));
    return all;
  }

  template <typename Function>
  void bind(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function) throw std::runtime_error(std::string("missing ") + name);
  }

  void* handle;
  decltype(&tavro_capture_device_count) device_count = nullptr;
  decltype(&tavro_capture_start) start = nullptr;
  decltype(&tavro_capture_read) read = nullptr;
  decltype(&tavro_capture_dropped) dropped = nullptr;
  decltype(&tavro_capture_stop) stop = nullptr;
};

std::vector<float> tone(double hz, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * kPlayRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = kToneLevel * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / kPlayRate));
  }
  return samples;
}

// The frequency, in whole hertz from 100 to 2,000, where the spectrum of
// the samples peaks.
double peak_frequency(const std::vector<float>& samples, double rate) {
  double best_hz = 0, best = -1;
  for (double hz = 100; hz <= 2000; hz += 1) {
    // The phasor e^(-i step n) turns by one step a sample, without a sine
    // and a cosine for each of the 1,900 frequencies' samples.
    const double step = 2 * std::numbers::pi * hz / rate;
    const double turn_re = std::cos(step), turn_im = -std::sin(step);
    double re = 0, im = 0, phase_re = 1, phase_im = 0;
    for (const float sample : samples) {
      re += sample * phase_re;
      im += sample * phase_im;
      const double next_re = phase_re * turn_re - phase_im * turn_im;
      phase_im = phase_re * turn_im + phase_im * turn_re;
      phase_re = next_re;
    }
    const double power = re * re + im * im;
    if (power > best) best = power, best_hz = hz;
  }
  return best_hz;
}

// The samples from the first to the last one that was heard.
std::vector<float> heard_part(const std::vector<float>& samples) {
  const auto loud = [](float s) { return std::fabs(s) > kHeard; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  return first < last ? std::vector<float>(first, last) : std::vector<float>{};
}

float loudest(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Plays the samples on a new stream and returns once they have all been played.
bool play(const AudioLibrary& audio, const std::vector<float>& played) {
  tao_stream* stream = audio.open(kPlayRate, 0);
  if (!stream) {
    ADD_FAILURE() << audio.error();
    return false;
  }
  audio.write(stream, played.data(), static_cast<int32_t>(played.size()));
  const bool played_out = audio.wait_for_position(stream, static_cast<int64_t>(played.size()));
  audio.close(stream);
  return played_out;
}

// One server for the whole program: the capture library keeps its first
// audio context, and so its server, for the life of the process.
class RoundTrip : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new PulseServer;
    why_not_ = server_->start();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    TAVRO_REQUIRE_TOOL(why_not_.empty(), why_not_);
  }

  static inline PulseServer* server_ = nullptr;
  static inline std::string why_not_;
  CaptureLibrary capture;
  AudioLibrary audio;
};

// Half a second at 440 Hz, then half a second at 880 Hz: the capture gives
// them back in the order they were played.
TEST_F(RoundTrip, TonesThroughTheSoundServerComeBackInTheOrderPlayed) {
  // A sink's monitor is no microphone: the list leaves it out, and the
  // server has no other source.
  const int32_t sources = capture.device_count();
  ASSERT_EQ(sources, 0) << "the null sink's monitor should not be listed";
  // An index past the list records from the default source, the monitor; a
  // second start keeps the first rate and device.
  ASSERT_EQ(capture.start(kCaptureRate, sources + 5), 0);
  ASSERT_EQ(capture.start(48000, 0), 0);
  std::vector<float> played = tone(kLowHz, 0.5);
  const std::vector<float> high = tone(kHighHz, 0.5);
  played.insert(played.end(), high.begin(), high.end());
  const bool played_out = play(audio, played);
  capture.stop();
  ASSERT_TRUE(played_out);

  // Stopping keeps what was captured for reading.
  const std::vector<float> heard = heard_part(capture.read_all());
  ASSERT_GE(heard.size(), static_cast<size_t>(kCaptureRate / 2)) << "less than half the tones came back";
  const auto middle = heard.begin() + static_cast<std::ptrdiff_t>(heard.size() / 2);
  EXPECT_NEAR(peak_frequency({heard.begin(), middle}, kCaptureRate), kLowHz, 2.0);
  EXPECT_NEAR(peak_frequency({middle, heard.end()}, kCaptureRate), kHighHz, 2.0);
  EXPECT_NEAR(loudest(heard), kToneLevel, 0.1);
  EXPECT_EQ(capture.dropped(), 0u);
}

TEST_F(RoundTrip, NewStartDiscardsWhatTheLastCaptureLeftUnread) {
  ASSERT_EQ(capture.start(kCaptureRate, -1), 0);
  const bool played_out = play(audio, tone(kLowHz, 0.5));
  capture.stop();
  ASSERT_TRUE(played_out);

  // Nothing plays during the second capture: anything loud would be left over.
  ASSERT_EQ(capture.start(kCaptureRate, -1), 0);
  capture.stop();
  EXPECT_EQ(capture.dropped(), 0u);
  EXPECT_LT(loudest(capture.read_all()), kHeard);
}

}  // namespace
}  // namespace tavro::audio
