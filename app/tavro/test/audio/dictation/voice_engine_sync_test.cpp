/*
 * Checks how syncVoiceEngines brings a registry of dictation engines in line with the installed
 * models and the active one. Each case builds a registry with a "small" and a "tiny" fake engine
 * in given states, runs the sync once and looks at the result. One test reads the preferred order
 * and the engine then chosen, the other counts unloads. The unloads run as tasks, so the event
 * loop has to run before they are counted.
 */
#include <tavro/audio/dictation/voice_engine_sync.hpp>
#include <tavro/services/model_required_engine.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>

namespace tavro::audio {
namespace {

using services::DictationEngineState;

// An on-device engine that only notes being unloaded.
class FakeOnDeviceEngine final : public services::DictationEngine, public ModelHoldingDictationEngine {
 public:
  FakeOnDeviceEngine(std::string model, DictationEngineState state) : model_(std::move(model)), state_(state) {}

  // The model id with a fixed prefix, so model "small" has the engine id "moonshine-small" that
  // the expected orders use.
  std::string id() const override { return "moonshine-" + model_; }
  std::string label() const override { return model_; }
  DictationEngineState state() const override { return state_; }
  platform::Stream<DictationEngineState> states() const override { return states_.stream(); }
  platform::Stream<services::DictationSegment> segments() const override { return segments_.stream(); }
  services::EngineCapabilities capabilities() const override { return {true}; }
  platform::Task<void> prepare() override { co_return; }
  platform::Task<void> setVocabulary(std::vector<std::string>) override { co_return; }
  platform::Task<void> start() override { co_return; }
  platform::Task<void> stop() override { co_return; }
  std::string modelId() const override { return model_; }
  platform::Task<void> unload() override {
    ++unloads;
    // Nothing is sent on states_, so the change shows only to a caller that asks for the state.
    state_ = DictationEngineState::idle;
    co_return;
  }

  int unloads = 0;

 private:
  std::string model_;
  DictationEngineState state_;
  platform::StreamController<DictationEngineState> states_;
  platform::StreamController<services::DictationSegment> segments_;
};

services::DictationModel model(const char* id) {
  services::DictationModel made;
  made.id = id;
  return made;
}

// Keeps the two fakes by their own type beside the registry, so a test can read their unload
// counts. They are declared before the registry because its initialiser copies their pointers.
struct Registry {
  std::shared_ptr<FakeOnDeviceEngine> small;
  std::shared_ptr<FakeOnDeviceEngine> tiny;
  services::DictationEngineRegistry registry;

  Registry(DictationEngineState smallState, DictationEngineState tinyState)
      : small(std::make_shared<FakeOnDeviceEngine>("small", smallState)),
        tiny(std::make_shared<FakeOnDeviceEngine>("tiny", tinyState)),
        registry({std::make_shared<services::ModelRequiredEngine>(), small, tiny}) {}
};

TEST(VoiceEngineSyncTest, OrdersInstalledModelsActiveFirst) {
  struct Case {
    DictationModelsChoice state;
    std::vector<std::string> order;
  };
  for (const auto& [state, order] : std::vector<Case>{
           {{{model("small"), model("tiny")}, "tiny"}, {"moonshine-tiny", "moonshine-small"}},
           {{{model("small"), model("tiny")}, "small"}, {"moonshine-small", "moonshine-tiny"}},
           {{{model("tiny")}, "tiny"}, {"moonshine-tiny"}},
           {{{}, std::nullopt}, {}},
       }) {
    Registry engines(DictationEngineState::idle, DictationEngineState::idle);
    // An id left from earlier shows that the sync replaces the list instead of adding to it, also
    // when no model is installed.
    engines.registry.preferred = {"moonshine-stale"};
    syncVoiceEngines(engines.registry, state);
    EXPECT_EQ(engines.registry.preferred, order);
    // With an empty order the registry falls back to the engine whose id is "system".
    EXPECT_EQ(engines.registry.choose()->id(), order.empty() ? "system" : order.front());
  }
}

TEST(VoiceEngineSyncTest, UnloadsOnlyLoadedEnginesOfOtherModelsThatAreNotListening) {
  struct Case {
    DictationEngineState small;
    DictationEngineState tiny;
    std::optional<std::string> active;
    int smallUnloads;
    int tinyUnloads;
  };
  // An engine is unloaded when it is neither active, listening nor idle. In the second row "small"
  // is not the active model but is listening, so it stays loaded; in the third, "unavailable"
  // counts as something to unload.
  for (const auto& test : std::vector<Case>{
           {DictationEngineState::ready, DictationEngineState::ready, "tiny", 1, 0},
           {DictationEngineState::listening, DictationEngineState::ready, "tiny", 0, 0},
           {DictationEngineState::idle, DictationEngineState::unavailable, "small", 0, 1},
           {DictationEngineState::ready, DictationEngineState::unavailable, std::nullopt, 1, 1},
       }) {
    Registry engines(test.small, test.tiny);
    DictationModelsChoice state{{model("small"), model("tiny")}, test.active};
    // No active model stands for nothing installed at all, and then both engines are unloaded.
    if (!test.active) state.installed.clear();
    syncVoiceEngines(engines.registry, state);
    platform::testing::runUntilIdle();
    EXPECT_EQ(engines.small->unloads, test.smallUnloads) << test.active.value_or("none");
    EXPECT_EQ(engines.tiny->unloads, test.tinyUnloads) << test.active.value_or("none");
  }
}

}  // namespace
}  // namespace tavro::audio
