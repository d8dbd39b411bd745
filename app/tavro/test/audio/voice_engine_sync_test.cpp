/*
 * Drives syncVoiceEngines with two fake engines and checks what it leaves in the registry. A case
 * builds a fresh Registry in given states, syncs it once with a choice of installed and active
 * models, then reads the preference order or the fakes' unload counters. Unloading is a coroutine,
 * so the counters are read after the loop has run until idle.
 */
#include <tavro/audio/voice_engine_sync.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>

namespace tavro::audio {
namespace {

using services::DictationEngineState;

// An on-device engine that only notes being unloaded.
class FakeOnDeviceEngine final : public services::DictationEngine, public ModelHoldingDictationEngine {
 public:
  FakeOnDeviceEngine(std::string model, DictationEngineState state) : model_(std::move(model)), state_(state) {}

  // The choice of models names bare models such as "tiny", while the preference order holds engine
  // ids such as "moonshine-tiny".
  std::string id() const override { return "moonshine-" + model_; }
  std::string label() const override { return model_; }
  DictationEngineState state() const override { return state_; }
  platform::Stream<DictationEngineState> states() const override { return states_.stream(); }
  platform::Stream<services::DictationSegment> segments() const override { return segments_.stream(); }
  platform::Task<void> prepare() override { co_return; }
  void setVocabulary(std::vector<std::string>) override {}
  platform::Task<void> start() override { co_return; }
  platform::Task<void> stop() override { co_return; }
  void setPrecedingText(std::string) override {}
  std::string modelId() const override { return model_; }
  platform::Task<void> unload() override {
    ++unloads;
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

// Keeps its own pointers to the two fakes the registry holds, so a test can read their counters.
// The fakes must stay declared above the registry: members are built in that order, and the
// registry's initializer reads both.
struct Registry {
  std::shared_ptr<FakeOnDeviceEngine> small;
  std::shared_ptr<FakeOnDeviceEngine> tiny;
  services::DictationEngineRegistry registry;

  Registry(DictationEngineState smallState, DictationEngineState tinyState)
      : small(std::make_shared<FakeOnDeviceEngine>("small", smallState)),
        tiny(std::make_shared<FakeOnDeviceEngine>("tiny", tinyState)),
        registry({small, tiny}) {}
};

TEST(VoiceEngineSyncTest, OrdersInstalledModelsActiveFirst) {
  struct Case {
    DictationModelsChoice state;
    std::vector<std::string> order;
  };
  for (const auto& [state, order] : std::vector<Case>{
           {{{{"small"}, {"tiny"}}, "tiny"}, {"moonshine-tiny", "moonshine-small"}},
           {{{{"small"}, {"tiny"}}, "small"}, {"moonshine-small", "moonshine-tiny"}},
           {{{{"tiny"}}, "tiny"}, {"moonshine-tiny"}},
           {{{}, std::nullopt}, {}},
       }) {
    Registry engines(DictationEngineState::idle, DictationEngineState::idle);
    // An id that no engine here has: the sync must replace the order, not add to it, even when
    // nothing is installed.
    engines.registry.preferenceOrder = {"moonshine-stale"};
    syncVoiceEngines(engines.registry, state);
    EXPECT_EQ(engines.registry.preferenceOrder, order);
    // With no model installed the choice is "system", although both fakes are still registered.
    EXPECT_EQ(engines.registry.choose(""), order.empty() ? "system" : order.front());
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
  // Starting and unavailable engines count as loaded. In the first row tiny is active, so small is
  // unloaded; in the second small is listening and is spared. In the third small is active and
  // tiny goes.
  for (const auto& test : std::vector<Case>{
           {DictationEngineState::starting, DictationEngineState::starting, "tiny", 1, 0},
           {DictationEngineState::listening, DictationEngineState::starting, "tiny", 0, 0},
           {DictationEngineState::idle, DictationEngineState::unavailable, "small", 0, 1},
           {DictationEngineState::starting, DictationEngineState::unavailable, std::nullopt, 1, 1},
       }) {
    Registry engines(test.small, test.tiny);
    DictationModelsChoice state{{{"small"}, {"tiny"}}, test.active};
    // The row without an active model also stands for nothing installed, so both engines go.
    if (!test.active) state.installed.clear();
    syncVoiceEngines(engines.registry, state);
    platform::testing::runUntilIdle();
    EXPECT_EQ(engines.small->unloads, test.smallUnloads) << test.active.value_or("none");
    EXPECT_EQ(engines.tiny->unloads, test.tinyUnloads) << test.active.value_or("none");
  }
}

}  // namespace
}  // namespace tavro::audio
