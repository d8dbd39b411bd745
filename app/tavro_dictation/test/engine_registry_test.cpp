#include <tavro_dictation/dictation_engine.hpp>

#include <gtest/gtest.h>

namespace tavro::dictation {
namespace {

// An engine that only has an id, a label and a state.
class StubEngine final : public DictationEngine {
 public:
  StubEngine(std::string id, EngineState state, std::string label = "")
      : id_(std::move(id)), label_(std::move(label)), state_(state) {}
  std::string id() const override { return id_; }
  std::string label() const override { return label_; }
  EngineState state() const override { return state_; }
  platform::Stream<EngineState> states() const override { return states_.stream(); }
  platform::Stream<DictationSegment> segments() const override { return segments_.stream(); }
  EngineCapabilities capabilities() const override { return {}; }
  platform::Task<void> prepare() override { co_return; }
  platform::Task<void> setVocabulary(std::vector<std::string>) override { co_return; }
  platform::Task<void> start() override { co_return; }
  platform::Task<void> stop() override { co_return; }

 private:
  std::string id_;
  std::string label_;
  EngineState state_;
  platform::StreamController<EngineState> states_;
  platform::StreamController<DictationSegment> segments_;
};

std::shared_ptr<DictationEngine> engine(std::string id, EngineState state = EngineState::idle, std::string label = "") {
  return std::make_shared<StubEngine>(std::move(id), state, std::move(label));
}

TEST(DictationEngineRegistry, ChoosesTheChosenThenThePreferredThenTheSystemEngine) {
  DictationEngineRegistry registry(
      {engine("system", EngineState::unavailable), engine("moonshine-small"), engine("moonshine-tiny")});
  struct Case {
    std::optional<std::string> chosen;
    std::vector<std::string> preferred;
    std::string expected;
  };
  const Case cases[] = {
      {std::nullopt, {}, "system"},
      {std::nullopt, {"nobody", "also-nobody"}, "system"},
      {std::nullopt, {"nobody", "moonshine-tiny", "moonshine-small"}, "moonshine-tiny"},
      {"moonshine-small", {"moonshine-tiny"}, "moonshine-small"},
      {"nobody", {"moonshine-tiny"}, "moonshine-tiny"},
  };
  for (const auto& c : cases) {
    registry.chosen = c.chosen;
    registry.preferred = c.preferred;
    EXPECT_EQ(registry.choose()->id(), c.expected) << c.chosen.value_or("(none)") << " / " << c.preferred.size();
  }
}

TEST(DictationEngineRegistry, ALaterEngineWithTheSameIdTakesTheEarliersPlace) {
  DictationEngineRegistry registry({engine("system", EngineState::unavailable), engine("a", EngineState::idle, "old"),
                                    engine("b"), engine("a", EngineState::idle, "new")});
  ASSERT_EQ(registry.engines().size(), 3u);
  EXPECT_EQ(registry.engines()[1]->label(), "new");
  EXPECT_EQ(registry.find("a")->label(), "new");
  EXPECT_EQ(registry.find("c"), nullptr);
}

TEST(DictationEngineRegistry, TheSystemEngineIsTheFallbackOnlyWhileUsable) {
  auto small = engine("moonshine-small");
  DictationEngineRegistry unusable({engine("system", EngineState::unavailable), small});
  EXPECT_EQ(unusable.fallbackFor(*small), nullptr);

  DictationEngineRegistry usable({engine("system", EngineState::ready), small});
  EXPECT_EQ(usable.fallbackFor(*small).get(), &usable.system());
  EXPECT_EQ(usable.fallbackFor(usable.system()), nullptr);

  EXPECT_THROW(DictationEngineRegistry({small}), std::logic_error);
}

TEST(DictationEngineTypes, SegmentsAreEqualOnlyWhenAllFieldsAre) {
  const DictationSegment partial{"m1a", "Hello", false};
  EXPECT_NE(partial, (DictationSegment{"m1a", "Hello", true}));
  EXPECT_EQ(partial, (DictationSegment{"m1a", "Hello", false}));
  EXPECT_EQ(toString(partial), "DictationSegment(m1a, partial, \"Hello\")");
  EXPECT_EQ(toString(DictationSegment{"m2", "", true}), "DictationSegment(m2, final, \"\")");
  EXPECT_EQ(toString(EngineState::permissionDenied), "EngineState.permissionDenied");
  const DictationException error("Microphone blocked", true, false);
  EXPECT_STREQ(error.what(), "DictationException: Microphone blocked");
}

}  // namespace
}  // namespace tavro::dictation
