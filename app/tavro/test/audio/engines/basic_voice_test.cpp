/*
 * Tests the built-in basic voice from the choice of speaker to its early start. A description or a
 * stored preference picks between the voices "m2" and "f2", and the asset set in the data folder
 * decides whether the voice is offered at all. The warm start waits on a fake clock, asks whether
 * the basic voice would read, and then starts the worker. Two tests need the real speech models;
 * the others use missing or unusable ones. BuiltinVoices holds state shared by the whole process,
 * so tests that use a warm start clear it again.
 */
#include <tavro/audio/engines/basic_voice.hpp>

#include "../speech_doubles.hpp"
#include "voice_models.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <tavro/audio/voices/voice_libraries.hpp>
#include <tavro_tinyvoca/engine/tiny_voca_engine.hpp>
#include <tavro_tinyvoca/tiny_voca/assets.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <tuple>

namespace tavro::audio {
namespace {

// The second argument is the answer when neither list wins. "her brother" has one word from each
// side and "warm and calm" none, so both keep "given". "manly and heroic" only contains listed
// words as parts of longer ones and does not count, while "Hero" shows that case is ignored.
TEST(BasicVoiceForDescription, CountsWholeWordsOfEachList) {
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases{
      {"A gruff old king with a deep bass voice", "m2"},
      {"She speaks softly", "f2"},
      {"warm and calm", "given"},
      {std::nullopt, "given"},
      {"", "given"},
      {"her brother", "given"},
      {"manly and heroic", "given"},
      {"Hero", "m2"},
      {"Anne-Marie's mother", "f2"},
      {"na\u00EFve queen", "f2"},
  };
  for (const auto& [description, expected] : cases) {
    EXPECT_EQ(BasicVoice::forDescription(description, "given"), expected) << description.value_or("(none)");
  }
}

TEST(BasicVoice, ChoosesTheStoredVoiceElseTheMaleOneAndIsNotAvailableWithoutItsModels) {
  platform::testing::TempFolder folder;
  auto prefs = platform::testing::waitUntilDone(services::PreferencesStore::open(folder.path().string()));
  EXPECT_EQ(BasicVoice(*prefs).voice(), "m2");
  // A stored id that names no voice is treated like no choice at all and gives "m2".
  platform::testing::waitUntilDone(prefs->setString("basicVoice", "x9"));
  EXPECT_EQ(BasicVoice(*prefs).voice(), "m2");
  platform::testing::waitUntilDone(prefs->setString("basicVoice", "f2"));
  BasicVoice basic(*prefs);
  EXPECT_EQ(basic.voice(), "f2");
  EXPECT_FALSE(basic.knownAvailable());
  EXPECT_FALSE(platform::testing::waitUntilDone(basic.available()));
  EXPECT_EQ(basic.knownAvailable(), false);

  // Without its models every reading goes to the system voice.
  platform::testing::FakeClock clock;
  testing::RecordingOut out;
  testing::RecordingVoice system;
  // The basic voice is asked to read, but without its models the text goes to the system voice,
  // with the rate of 1.2 passed on unchanged.
  auto tts = basicVoiceTts({.basicVoice = &basic,
                            .savedVoice = nullptr,
                            .description = nullptr,
                            .onError = nullptr,
                            .out = &out,
                            .reads = [] { return true; },
                            .systemSpeech = &system},
                           clock);
  auto speaking = tts->speak("Hello there.", 1.2);
  platform::testing::runUntilIdle();
  ASSERT_TRUE(speaking.isDone());
  EXPECT_EQ(system.spoken, (std::vector<std::pair<std::string, std::optional<double>>>{{"Hello there.", 1.2}}));
}

TEST(BasicVoice, WithItsAssetsInTheDataFolderItsEngineReads) {
  TINYVOCA_REQUIRE_MODELS();
  platform::testing::TempFolder data;
  tinyvoca::test::installVoiceAssets(data.path());
  platform::testing::TempFolder folder;
  auto prefs = platform::testing::waitUntilDone(services::PreferencesStore::open(folder.path().string()));
  // The last argument is the folder that holds the ONNX Runtime library, so the file name is cut
  // off the path.
  BasicVoice basic(*prefs, data.path().string(), std::filesystem::path(TAVRO_ONNXRUNTIME).parent_path().string());
  EXPECT_TRUE(platform::testing::waitUntilDone(basic.available()));
  ASSERT_TRUE(basic.engine());
  auto speaking =
      basic.engine()->speak("Hello world.", BasicVoice::reference(BasicVoice::female), 1, "en", std::nullopt);
  // The engine really synthesises here, which takes real time; hence the long limit.
  const voices::VoiceAudio audio = platform::testing::waitUntilDone(speaking, std::chrono::seconds(120));
  EXPECT_EQ(audio.sampleRate(), 24000);
  EXPECT_FALSE(audio.samples().empty());

  // Without the speech model the voice is not offered.
  std::filesystem::remove(tinyvoca::TinyVocaAssets::root(data.path()) / "model" / "vezu-ruvu.ort");
  BasicVoice withoutModel(*prefs, data.path().string());
  EXPECT_FALSE(platform::testing::waitUntilDone(withoutModel.available()));
  EXPECT_EQ(withoutModel.engine(), nullptr);
}

// A basic voice whose asset set is here but cannot start: the front-end
// fixtures and a model file that is no model, the runtime looked for in an
// empty folder. Enough to offer the voice and to try its worker.
class BasicVoiceWarmStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto root = tinyvoca::test::installVoiceAssets(data_.path(), "");
    std::ofstream(root / "model" / "vezu-ruvu.ort") << "not a model";
    prefs_ = platform::testing::waitUntilDone(services::PreferencesStore::open(support_.path().string()));
  }
  // Clears the process-wide entry, which would otherwise remain after the voice of this test is
  // destroyed.
  void TearDown() override { BuiltinVoices::setHere(nullptr); }

  std::unique_ptr<BasicVoice> makeVoice(std::optional<std::string> dataFolder) {
    // The "lib" folder is never created, so no runtime can be found there and the worker's start
    // has to fail.
    return std::make_unique<BasicVoice>(*prefs_, std::move(dataFolder), (noRuntime_.path() / "lib").string());
  }

  platform::testing::TempFolder data_;
  platform::testing::TempFolder support_;
  platform::testing::TempFolder noRuntime_;
  std::unique_ptr<services::PreferencesStore> prefs_;
  platform::testing::FakeClock clock_;
};

TEST_F(BasicVoiceWarmStartTest, StartsTheWorkerEightSecondsAfterLaunchOnlyWhenTheBasicVoiceWouldRead) {
  struct Case {
    const char* name;
    bool assets;
    bool shouldStart;
    bool droppedEarly;
    bool here;
    bool started;
  };
  // "here" follows from the asset set alone, while a start also needs a yes from shouldStart and a
  // warm start that still exists when the wait ends. In the second row the voice is here and yet
  // not started.
  const std::vector<Case> cases{
      {"nothing else reads", true, true, false, true, true},
      {"an installed engine reads, or readings go to the system voice", true, false, false, true, false},
      {"the shell is gone before the wait ends", true, true, true, true, false},
      {"no asset set", false, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::testing::TempFolder empty;
    auto basic = makeVoice(c.assets ? data_.path().string() : empty.path().string());
    int asked = 0;
    auto warmStart = std::make_unique<BasicVoiceWarmStart>(BasicVoiceWarmStart::Links{.basicVoice = basic.get(),
                                                                                      .descriptionOf = nullptr,
                                                                                      .shouldStart =
                                                                                          [&] {
                                                                                            ++asked;
                                                                                            return c.shouldStart;
                                                                                          }},
                                                           clock_);
    // The look at the asset set is a task, so the loop has to run before its result can be seen in
    // BuiltinVoices.
    platform::testing::runUntilIdle();
    EXPECT_EQ(BuiltinVoices::here(), c.here);
    // One millisecond before the end nothing has started and shouldStart has not been asked. The
    // question comes when the wait is over, so the answer fits that moment and not the launch.
    clock_.advance(BasicVoiceWarmStart::delay - std::chrono::milliseconds(1));
    EXPECT_FALSE(basic->warm());
    EXPECT_EQ(asked, 0);
    // Destroying the warm start has to cancel its wait: the last millisecond then neither asks nor
    // starts anything.
    if (c.droppedEarly) warmStart.reset();
    clock_.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(basic->warm(), c.started);
    EXPECT_EQ(asked, c.assets && !c.droppedEarly ? 1 : 0);
    // A start that fails is dropped quietly; the first reading tries again.
    EXPECT_TRUE(platform::testing::waitUntil([&] { return !basic->warm(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(basic->ready());
    // The warm start holds a plain pointer to the voice, so it goes first, and the shared entry is
    // cleared before the next row makes a new voice.
    warmStart.reset();
    BuiltinVoices::setHere(nullptr);
  }
}

TEST_F(BasicVoiceWarmStartTest, OtherEnginesReferencesReadInTheVoiceTheirDescriptionNames) {
  // With "f2" stored as the fallback, an answer of "m2" can only come from the description or from
  // the reference itself.
  platform::testing::waitUntilDone(prefs_->setString("basicVoice", "f2"));
  auto basic = makeVoice(data_.path().string());
  std::vector<std::optional<std::string>> asked;
  const std::map<std::string, std::string> descriptions{
      {"narrator-7", "A gruff old king"}, {"calm-2", "calm and warm"}, {"queen-1", "a young queen"}};
  BasicVoiceWarmStart warmStart(
      {.basicVoice = basic.get(),
       .descriptionOf = [&](std::optional<std::string> id) -> platform::Task<std::optional<std::string>> {
         asked.push_back(id);
         auto found = descriptions.find(id.value_or(""));
         co_return found == descriptions.end() ? std::nullopt : std::optional(found->second);
       },
       .shouldStart = [] { return false; }},
      clock_);
  platform::testing::runUntilIdle();
  // voiceOf belongs to the concrete engine, so the cast is needed; it gives null if the voice
  // holds another kind of engine.
  auto* engine = dynamic_cast<tinyvoca::TinyVocaVoiceEngine*>(basic->engine().get());
  ASSERT_NE(engine, nullptr);
  // The id looked up is the part before the first colon: "unknown:x:y" asks for "unknown", and
  // "calm-2", which has no colon, is asked for whole. The list of questions is cleared for each
  // row, so a second lookup for one reference would show.
  const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases{
      {"narrator-7:sample.wav", "m2", "narrator-7"},
      {"calm-2", "f2", "calm-2"},        // a tie keeps the voice chosen before
      {"unknown:x:y", "f2", "unknown"},  // no description: the same
      {"queen-1:clip", "f2", "queen-1"},
      {"tinyvoca:m2", "m2", std::nullopt},  // the built-in engine's own reference asks nobody
  };
  for (const auto& [id, voice, lookedUp] : cases) {
    SCOPED_TRACE(id);
    asked.clear();
    voices::VoiceReference reference;
    reference.id = id;
    EXPECT_EQ(platform::testing::waitUntilDone(engine->voiceOf(reference)).id, voice);
    EXPECT_EQ(asked, lookedUp ? std::vector{lookedUp} : std::vector<std::optional<std::string>>{});
  }
}

TEST(BasicVoiceWarmStartReal, TheWorkerIsReadyBeforeTheFirstReading) {
  TINYVOCA_REQUIRE_MODELS();
  platform::testing::TempFolder data;
  tinyvoca::test::installVoiceAssets(data.path());
  platform::testing::TempFolder folder;
  auto prefs = platform::testing::waitUntilDone(services::PreferencesStore::open(folder.path().string()));
  BasicVoice basic(*prefs, data.path().string(), std::filesystem::path(TAVRO_ONNXRUNTIME).parent_path().string());
  platform::testing::FakeClock clock;
  BasicVoiceWarmStart warmStart({.basicVoice = &basic, .descriptionOf = nullptr, .shouldStart = [] { return true; }},
                                clock);
  platform::testing::runUntilIdle();
  // The fake clock skips only the wait before the start. The worker then loads its models in real
  // time, which is what the two minutes below are for.
  clock.advance(BasicVoiceWarmStart::delay);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return basic.ready(); }, std::chrono::seconds(120)));
  // This test has no fixture to clear the shared entry, so it does so itself before its voice goes
  // out of scope.
  BuiltinVoices::setHere(nullptr);
}

}  // namespace
}  // namespace tavro::audio
