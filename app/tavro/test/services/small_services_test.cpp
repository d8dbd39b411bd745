#include "services_test_support.hpp"

#include <tavro/services/file_service.hpp>
#include <tavro/services/model_required_engine.hpp>
#include <tavro/services/speech_gate.hpp>
#include <tavro/services/speech_markup.hpp>
#include <tavro/services/timing.hpp>
#include <tavro/services/voice_models_repository.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/testing/collected_errors.hpp>
#include <tavro_platform/testing/fake_clock.hpp>

namespace tavro::services {
namespace {

TEST(PickedFiles, TheExtensionMustBeAllowed) {
  const std::vector<std::string> documents{"md", "markdown", "txt", "docx", "fountain"};
  EXPECT_NO_THROW(requireAllowedExtension("Notes.DOCX", documents));
  EXPECT_NO_THROW(requireAllowedExtension("cover.png", {}));
  EXPECT_NO_THROW(requireAllowedExtension("README", {}));
  for (const std::string name : {"cover.png", "README", "archive.md.zip"}) {
    try {
      requireAllowedExtension(name, documents);
      ADD_FAILURE() << name << " was allowed";
    } catch (const PickedFileFormatError& error) {
      EXPECT_STREQ(error.what(), "Choose a .md, .markdown, .txt, .docx, .fountain file");
      EXPECT_EQ(error.source(), name);
    }
  }
  EXPECT_EQ(extensionOf("Draft.Final.MD"), "md");
  EXPECT_EQ(extensionOf("Makefile"), "");
}

TEST(SpeechMarkup, PlainDropsMarkersAndSoundTags) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Just words", "Just words"},
      {"\uE000e=happy;g=zezuz\uE001Hello there", "Hello there"},
      {"She laughed[Laughs]and left", "She laughed and left"},
      {"  [cough] [SIGH]  ", ""},
      {"[grunt] stays", "[grunt] stays"},
      {"a\uE000g=x\uE001b", "ab"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(SpeechMarkup::plain(text), plain) << text;
}

TEST(ModelRequiredEngine, IsNeverAvailableAndAsksForAModel) {
  ModelRequiredEngine engine{platform::StreamController<DictationSegment>(),
                             platform::StreamController<DictationEngineState>()};
  EXPECT_EQ(engine.id(), "system");
  EXPECT_EQ(engine.state(), DictationEngineState::unavailable);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      platform::testing::runUntilDone(engine.prepare());
      ADD_FAILURE() << "prepare succeeded";
    } catch (const DictationException& error) {
      EXPECT_STREQ(error.what(), ModelRequiredEngine::kMessage);
      EXPECT_TRUE(error.needsModel());
      EXPECT_FALSE(error.permissionDenied());
    }
  }
  EXPECT_EQ(engine.state(), DictationEngineState::unavailable);
}

TEST(DictationEngines, PreferenceOrderPutsTheSelectedModelFirst) {
  const std::vector<DictationModel> both{{"small"}, {"tiny"}};
  using Order = std::vector<std::string>;
  EXPECT_EQ(dictationPreferenceOrder(both, "tiny"), (Order{"moonshine-tiny", "moonshine-small"}));
  EXPECT_EQ(dictationPreferenceOrder(both, std::nullopt), (Order{"moonshine-small", "moonshine-tiny"}));
  EXPECT_EQ(dictationPreferenceOrder(both, "medium"), (Order{"moonshine-small", "moonshine-tiny"}));
  EXPECT_EQ(dictationPreferenceOrder({}, "tiny"), Order{});
}

TEST(DictationEngines, TheRegistryFallsBackToThePlaceholder) {
  auto placeholder = std::make_shared<ModelRequiredEngine>(platform::StreamController<DictationSegment>(),
                                                           platform::StreamController<DictationEngineState>());
  DictationEngineRegistry registry({placeholder});
  EXPECT_EQ(registry.choose("moonshine-small"), "system");
  registry.preferenceOrder = {"moonshine-tiny", "system"};
  EXPECT_EQ(registry.choose("nothing"), "system");
  EXPECT_EQ(registry.engine("system"), placeholder);
  EXPECT_EQ(registry.engine("moonshine-tiny"), nullptr);
}

TEST(SpeechGate, ClosedWhileSpeakingAndForTheHoldOff) {
  platform::testing::FakeClock clock;
  SpeechGate gate(SpeechGate::kDefaultHoldOff, clock);
  EXPECT_FALSE(gate.closed());
  gate.speakingStarted();
  clock.advance(std::chrono::seconds(5));
  EXPECT_TRUE(gate.closed());
  gate.speakingEnded();
  clock.advance(std::chrono::milliseconds(699));
  EXPECT_TRUE(gate.closed());
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_FALSE(gate.closed());
}

platform::Task<int> answer(int value) { co_return value; }

platform::Task<int> failing() {
  throw std::runtime_error("no");
  co_return 0;
}

TEST(Timed, PassesResultsAndFailuresThrough) {
  EXPECT_EQ(platform::testing::runUntilDone(timed([] { return answer(42); })), 42);
  EXPECT_THROW(platform::testing::runUntilDone(timed([] { return failing(); })), std::runtime_error);
}

}  // namespace
}  // namespace tavro::services

namespace tavro::services {
namespace {

platform::Task<void> waitFor(platform::Task<void> gate) { co_await gate; }

TEST(FinishedWithin, TellsWhetherTheWorkEndedBeforeTheLimit) {
  platform::testing::FakeClock clock;
  platform::Completer<void> quick;
  auto inTime = finishedWithin(waitFor(quick.task()), std::chrono::seconds(10), clock);
  clock.advance(std::chrono::seconds(9));
  quick.complete();
  EXPECT_TRUE(platform::testing::runUntilDone(inTime));

  platform::Completer<void> slow;
  auto late = finishedWithin(waitFor(slow.task()), std::chrono::seconds(10), clock);
  platform::testing::runUntilIdle();
  EXPECT_FALSE(late.isDone());
  clock.advance(std::chrono::seconds(10));
  EXPECT_FALSE(platform::testing::runUntilDone(late));
  slow.complete();
  platform::testing::runUntilIdle();
}

TEST(FinishedWithin, AFailureCountsAsEnded) {
  platform::testing::FakeClock clock;
  platform::testing::CollectedErrors errors;
  auto failed = finishedWithin(
      [] () -> platform::Task<void> {
        throw std::runtime_error("disk full");
        co_return;
      }(),
      std::chrono::seconds(10), clock);
  EXPECT_TRUE(platform::testing::runUntilDone(failed));
  EXPECT_EQ(errors.messages(), std::vector<std::string>{"disk full"});
}

}  // namespace
}  // namespace tavro::services
