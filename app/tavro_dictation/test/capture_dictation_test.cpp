// Dictation through the real capture library: spoken WAVs played into a
// private sound server's null sink are captured from its monitor, pass the
// speech gate and reach the recogniser stand-in, whose lines come back as
// segments.
#include "fake_moonshine_control.hpp"
#include "pulse_server.h"
#include "recorded_streams.hpp"

#include <tavro_dictation/moonshine_dictation_engine.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_testing/required_tool.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tavro::dictation {
namespace {

using moonshine::testing::FakeMoonshine;
using platform::testing::runUntilIdle;
using platform::testing::waitUntilDone;
using ::testing::ElementsAre;
using testing::RecordedEngine;

bool hasTool(const std::string& name) { return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0; }

class CaptureDictationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TAVRO_REQUIRE_TOOL(hasTool("espeak-ng") && hasTool("paplay"), "espeak-ng and paplay make and play the speech");
    const std::string problem = server.start();
    TAVRO_REQUIRE_TOOL(problem.empty(), "a private sound server: " + problem);
    fake.reset();
    std::ofstream(folder.path() / "encoder.ort") << std::string(16, 'x');
  }

  // Speaks text into the null sink; returns once it has played.
  void say(const std::string& text) {
    const std::string wav = (folder.path() / "said.wav").string();
    ASSERT_EQ(std::system(("espeak-ng -w " + wav + " '" + text + "'").c_str()), 0);
    ASSERT_EQ(std::system(("paplay " + wav).c_str()), 0);
  }

  audio::PulseServer server;
  FakeMoonshine& fake = FakeMoonshine::instance();
  platform::testing::TempFolder folder;
  platform::testing::FakeClock gateClock;
  SpeechGate gate{gateClock};
};

TEST_F(CaptureDictationTest, SpeechReachesTheRecogniserOnlyWhileTheApplicationIsSilent) {
  MicCapture capture(TAVRO_CAPTURE_LIBRARY);
  MoonshineModel model{"small",
                       "small-streaming-en",
                       moonshine::MoonshineArch::smallStreaming,
                       {{"encoder.ort", 16}},
                       "Moonshine Small"};
  MoonshineDictationEngine engine(
      model, folder.path().string(),
      [&] {
        return std::make_unique<ConfiguredMic>([&]() -> MicCapture& { return capture; },
                                               [] {
                                                 return MicPreferences{std::nullopt, 1.0};
                                               },
                                               gate);
      },
      platform::systemClock());
  RecordedEngine recorded(engine);
  // The stand-in writes its line once it has heard 1,600 samples of speech:
  // one short spoken word holds several times as many.
  fake.script({"1600:hello world comma"});

  // While the application speaks, dictation hears silence of the right length.
  gate.begin();
  waitUntilDone(engine.start());
  say("hello");
  waitUntilDone(engine.stop());
  runUntilIdle();
  EXPECT_TRUE(recorded.segments.empty());

  gate.end();
  gateClock.advance(SpeechGate::kHoldOff);
  waitUntilDone(engine.start());
  say("hello");
  waitUntilDone(engine.stop());
  runUntilIdle();
  ASSERT_FALSE(recorded.segments.empty());
  EXPECT_EQ(recorded.segments.back(), (DictationSegment{"m1000", "Hello world comma", true}));
  waitUntilDone(engine.dispose());
}

}  // namespace
}  // namespace tavro::dictation
