#include "app_start_fixture.hpp"

namespace tavro::app {
namespace {

// With no dictation model installed the desktop has no recogniser to fall
// back to: starting dictation asks for a download and opens the engines.
class DictationApp : public AppStart {};

TEST_F(DictationApp, DictatingWithoutAModelAsksForADownloadAndOpensTheEngines) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  platform::testing::waitUntilDone(state.settings().setVoice(true));
  ASSERT_TRUE(state.services().platform.voiceModels->installed().empty());
  state.dictation().start();
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return state.dictation().state().notice == bloc::DictationBloc::kDownloadNotice; },
      std::chrono::seconds(60)));
  EXPECT_EQ(state.dictation().state().status, bloc::DictationStatus::idle);
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return platform::ui::Location::parse(state.router().location()).path == "/settings/speech/engines"; },
      std::chrono::seconds(60)));
  // The engines screen itself, where the model is downloaded.
  waitFor("speech.engine.moonshine-small.download");
}

bool inVoiceMode(TavroAppState& state) { return state.dictation().state().voiceMode; }

bool becomes(TavroAppState& state, bool voiceMode) {
  return platform::testing::waitUntil([&] { return inVoiceMode(state) == voiceMode; }, kLimit);
}

// Dictation turned off in Settings leaves voice mode, so that nothing waits
// on a microphone whose controls are gone.
TEST_F(DictationApp, TurningDictationOffLeavesVoiceMode) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  services::testing::await(state.settings().setVoice(true));
  enterShell(state);
  state.dictation().setMode(true);
  ASSERT_TRUE(becomes(state, true));
  services::testing::await(state.settings().setVoice(false));
  EXPECT_TRUE(becomes(state, false));
}

}  // namespace
}  // namespace tavro::app
