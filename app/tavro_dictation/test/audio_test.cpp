#include "fake_capture_control.hpp"

#include <tavro_dictation/audio_level.hpp>
#include <tavro_dictation/mic_capture.hpp>
#include <tavro_dictation/speech_gate.hpp>
#include <tavro_platform/testing/fake_clock.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

namespace tavro::dictation {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::FakeCapture;
using ::testing::HasSubstr;

TEST(SpeechGate, ClosesWhileAnyoneSpeaksAndForTheHoldOffAfter) {
  struct Step {
    const char* action;  // "begin", "end" or "wait <ms>"
    bool closed;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"open at first", {{"wait 0", false}}},
      {"one speaker", {{"begin", true}, {"end", true}, {"wait 699", true}, {"wait 1", false}}},
      {"two speakers",
       {{"begin", true}, {"begin", true}, {"end", true}, {"wait 5000", true}, {"end", true}, {"wait 700", false}}},
      {"end without a speaker", {{"end", true}, {"wait 699", true}, {"wait 1", false}}},
  };
  for (const auto& c : cases) {
    platform::testing::FakeClock clock;
    SpeechGate gate(clock);
    for (const auto& step : c.steps) {
      const std::string action = step.action;
      if (action == "begin") {
        gate.begin();
      } else if (action == "end") {
        gate.end();
      } else {
        clock.advance(std::chrono::milliseconds(std::stoi(action.substr(5))));
      }
      EXPECT_EQ(gate.closed(), step.closed) << c.name << ", after " << action;
    }
  }
}

TEST(SpeechGate, HearsSilenceOfTheRightLengthWhileClosed) {
  platform::testing::FakeClock clock;
  SpeechGate gate(clock);
  const std::vector<float> heard(1600, 0.5f);
  EXPECT_EQ(gate.filter(heard), heard);
  gate.begin();
  EXPECT_EQ(gate.filter(heard), std::vector<float>(1600, 0.0f));
}

TEST(ApplyGain, ScalesAndClampsAndTurnsNonNumbersIntoSilence) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(applyGain({0.6f, -0.3f}, 2.0), (std::vector<float>{1.0f, -0.6f}));
  EXPECT_EQ(applyGain({0.6f, -0.3f}, 1.0), (std::vector<float>{0.6f, -0.3f}));
  EXPECT_EQ(applyGain({-0.5f, 0.01f}, 8.0), (std::vector<float>{-1.0f, 0.08f}));
  EXPECT_EQ(applyGain({nan, 0.25f}, 2.0), (std::vector<float>{0.0f, 0.5f}));
}

TEST(AudioLevel, MeasuresRmsPeakAndTheMeter) {
  EXPECT_EQ(AudioLevel::of({}), AudioLevel{});
  const AudioLevel level = AudioLevel::of({0.5f, -0.5f, 0.5f, -1.0f});
  EXPECT_DOUBLE_EQ(level.rms, std::sqrt((0.25 * 3 + 1.0) / 4));
  EXPECT_DOUBLE_EQ(level.peak, 1.0);
  EXPECT_EQ(level.count, 4);

  const std::pair<double, double> meters[] = {{0, 0}, {-1, 0}, {0.0001, 0}, {0.001, 0}, {0.1, 2.0 / 3}, {1.0, 1}};
  for (const auto& [rms, meter] : meters) EXPECT_NEAR((AudioLevel{rms, 0, 1}.meter()), meter, 1e-9) << rms;
}

class MicCaptureTest : public ::testing::Test {
 protected:
  FakeCapture fake;
  MicCapture capture{FakeCapture::path()};
};

TEST_F(MicCaptureTest, ReadJoinsEverythingWaitingIntoOneList) {
  EXPECT_TRUE(capture.read().empty());
  std::vector<float> waiting(40000);
  std::iota(waiting.begin(), waiting.end(), 0.0f);
  fake.queue(waiting);
  EXPECT_EQ(capture.read(), waiting);
  EXPECT_TRUE(capture.read().empty());

  // Exactly one full buffer: the next pass finds nothing and stops.
  fake.queue(std::vector<float>(MicCapture::kBufferSamples, 0.5f));
  EXPECT_EQ(capture.read().size(), static_cast<std::size_t>(MicCapture::kBufferSamples));
}

TEST_F(MicCaptureTest, ListsDevicesAndNamesTheNamelessByIndex) {
  fake.addDevice("Built-in Audio");
  fake.addDevice("USB Microphone");
  fake.addDevice(nullptr);
  EXPECT_THAT(capture.devices(), ElementsAre("Built-in Audio", "USB Microphone", "Device 2"));
  EXPECT_EQ(deviceIndexOf(capture, "USB Microphone"), 1);
  EXPECT_EQ(deviceIndexOf(capture, "Unplugged"), -1);
  EXPECT_EQ(deviceIndexOf(capture, std::nullopt), -1);
}

TEST_F(MicCaptureTest, TheLibrarysStartCodesBecomeOneMessage) {
  for (int code : {-1, -2, -3}) {
    fake.startResult(code);
    try {
      capture.start(16000, -1);
      ADD_FAILURE() << "started with code " << code;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "Microphone could not be opened (" + std::to_string(code) + ")");
    }
  }
  fake.startResult(0);
  capture.start();
  EXPECT_EQ(fake.lastRate(), 16000);
  EXPECT_EQ(fake.lastDevice(), -1);
}

TEST_F(MicCaptureTest, RefusesASecondRateWhileCapturing) {
  capture.start(16000, -1);
  capture.start(16000, -1);  // the same rate: nothing to do
  EXPECT_EQ(fake.starts(), 1);
  try {
    capture.start(44100, -1);
    ADD_FAILURE() << "started a second rate";
  } catch (const MicrophoneBusy& error) {
    EXPECT_THAT(error.what(), HasSubstr("already capturing at 16000 Hz"));
  }
  capture.stop();
  capture.start(44100, -1);
  EXPECT_EQ(fake.lastRate(), 44100);
}

TEST_F(MicCaptureTest, ALibraryWithoutTheFunctionsIsRefused) {
  EXPECT_THROW(MicCapture("libm.so.6"), std::runtime_error);
  EXPECT_THROW(MicCapture("/nowhere/libtavro_capture.so"), std::runtime_error);
}

TEST_F(MicCaptureTest, ConfiguredMicUsesTheChosenDeviceAndClampedGainBehindTheGate) {
  fake.addDevice("Built-in Audio");
  fake.addDevice("USB Microphone");
  platform::testing::FakeClock clock;
  SpeechGate gate(clock);
  MicPreferences preferences;
  ConfiguredMic mic([&]() -> MicCapture& { return capture; }, [&] { return preferences; }, gate);

  EXPECT_TRUE(mic.read().empty());  // not started
  struct Case {
    std::optional<std::string> device;
    double gain;
    int expectedDevice;
    float expectedSample;  // of a captured 0.05
  };
  const Case cases[] = {
      {std::nullopt, 1.0, -1, 0.05f},
      {"USB Microphone", 20.0, 1, 0.4f},
      {"Unplugged", 0.1, -1, 0.025f},
      {"Built-in Audio", 2.0, 0, 0.1f},
  };
  for (const auto& c : cases) {
    preferences = {c.device, c.gain};
    mic.start();
    EXPECT_EQ(fake.lastDevice(), c.expectedDevice) << c.gain;
    EXPECT_EQ(fake.lastRate(), 16000);
    fake.queue({0.05f});
    EXPECT_EQ(mic.read(), std::vector<float>{c.expectedSample}) << c.gain;
    mic.stop();
    EXPECT_FALSE(fake.capturing());
  }

  preferences = {};
  mic.start();
  gate.begin();
  fake.queue(std::vector<float>(1600, 0.3f));
  EXPECT_EQ(mic.read(), std::vector<float>(1600, 0.0f));
}

TEST_F(MicCaptureTest, TheAudioInputOpensSourcesForNamedDevices) {
  fake.addDevice("Built-in Audio");
  fake.addDevice("USB Microphone");
  NativeAudioInput input([&]() -> MicCapture& { return capture; },
                         [] { return []() -> platform::Task<bool> { co_return true; }(); });
  EXPECT_THAT(input.devices(), ElementsAre("Built-in Audio", "USB Microphone"));
  auto source = input.open("USB Microphone");
  source->start(16000);
  EXPECT_EQ(fake.lastDevice(), 1);
  fake.queue({0.25f});
  EXPECT_EQ(source->read(), std::vector<float>{0.25f});
  source->stop();
  input.open(std::nullopt)->start(16000);
  EXPECT_EQ(fake.lastDevice(), -1);
}

}  // namespace
}  // namespace tavro::dictation
