#include "../bloc/dictation_fakes.hpp"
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

// Dictation turned off in Settings while the engine is still starting
// (loading its model, opening the microphone): once its start is done,
// nothing listens.
TEST_F(DictationApp, TurningDictationOffWhileItStartsLeavesNothingListening) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  services::testing::await(state.settings().setVoice(true));
  enterShell(state);
  auto engine = std::make_shared<bloc::testing::ScriptedEngine>("held", "Held at its start", true);
  engine->holdStart = true;
  dictation::DictationEngineRegistry& engines = *state.services().platform.dictationEngines;
  engines = dictation::DictationEngineRegistry(
      {std::make_shared<bloc::testing::ScriptedEngine>("system", "System recogniser"), engine});
  engines.chosen = "held";
  state.dictation().start();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return engine->startHeld.has_value(); }, kLimit));
  ASSERT_EQ(state.dictation().state().status, bloc::DictationStatus::starting);

  services::testing::await(state.settings().setVoice(false));
  platform::testing::runUntilIdle();
  engine->startHeld->complete();
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return std::find(engine->calls.begin(), engine->calls.end(), "started") != engine->calls.end(); }, kLimit));
  platform::testing::runUntilIdle();
  EXPECT_EQ(engine->state(), dictation::EngineState::ready) << "the microphone the start opened is closed";
  EXPECT_EQ(state.dictation().state().status, bloc::DictationStatus::paused);
  EXPECT_FALSE(inVoiceMode(state));
}

// "Talk" at the first start, or the input mode chosen later, sets voice
// mode while dictation is on; with dictation off it stays typing.
TEST_F(DictationApp, ThePreferredInputModeSetsVoiceModeWhileDictationIsOn) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  enterShell(state);
  services::testing::await(state.settings().setPreferredInputMode(data::InputMode::dictated));
  platform::testing::runUntilIdle();
  EXPECT_FALSE(inVoiceMode(state)) << "dictation is off";
  services::testing::await(state.settings().setPreferredInputMode(data::InputMode::typed));
  services::testing::await(state.settings().setVoice(true));
  services::testing::await(state.settings().setPreferredInputMode(data::InputMode::dictated));
  EXPECT_TRUE(becomes(state, true));
  services::testing::await(state.settings().setPreferredInputMode(data::InputMode::typed));
  EXPECT_TRUE(becomes(state, false));
}

// Each project opens in the mode the author left it in, while dictation is on.
TEST_F(DictationApp, AProjectOpensInTheInputModeItWasLeftIn) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  services::testing::await(state.settings().setVoice(true));
  const data::ProjectSummary dictated =
      services::testing::await(state.shell().createProject("Left dictating", format::ProjectType::novel)).value();
  const data::ProjectSummary typed =
      services::testing::await(state.shell().createProject("Left typing", format::ProjectType::novel)).value();
  data::ProjectRepository::Resume resume;
  resume.inputMode = data::InputMode::dictated;
  services::testing::await(state.services().projects->saveResume(dictated.id, std::nullopt, resume));

  services::testing::await(state.shell().switchTo(dictated.id));
  EXPECT_TRUE(becomes(state, true));
  services::testing::await(state.shell().switchTo(typed.id));
  EXPECT_TRUE(becomes(state, false));
  // With dictation off the project left dictating opens for typing.
  services::testing::await(state.settings().setVoice(false));
  services::testing::await(state.shell().switchTo(dictated.id));
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return state.editor().state().status == bloc::EditorStatus::ready; }, kLimit));
  platform::testing::runUntilIdle();
  EXPECT_FALSE(inVoiceMode(state));
}

}  // namespace
}  // namespace tavro::app
