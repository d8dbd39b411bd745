/*
 * Follows an audition from the line on the screen to the engine that speaks it and on to the
 * output. A test stages a voice or leaves the stage empty, calls hear() or playSample(), and then
 * reads which noting engine was called, with what marker and reference, and how many sounds were
 * played. Both share the kept audio of a screen, so a repeated request plays again without a new
 * engine call. Other tests cover the estimated wait, the errors shown, and the lists of readers
 * and makers taken from the scripted catalogue.
 */
#include "../voice_screen_fixture.hpp"

#include <tavro_voices/speech_markup.hpp>

namespace tavro::bloc {
namespace {

using audio::EngineRole;
using audio::EngineState;
using tavro::testing::awaitTask;
using testing::engineRow;
using testing::NotingVoiceEngine;
using voices::VoiceEngineKindId;

// The engine a spoken text was routed to by its style marker; none for the base engine.
std::optional<std::string> routedTo(const std::string& text) { return voices::SpeechMarkup::parse(text).first.engine; }

// words(3) gives "Word word word.", so the count of words in a line is exact.
std::string words(int count) {
  std::string line;
  for (int i = 0; i < count; ++i) line += (i ? " word" : "Word");
  return line + ".";
}

class VoiceAuditionsTest : public testing::VoiceScreenFixture {
 protected:
  // Two separate engines, so a test can tell by the calls which of them was asked.
  VoiceAuditionsTest() {
    studio.graph = std::make_shared<NotingVoiceEngine>();
    studio.builtin = std::make_shared<NotingVoiceEngine>();
  }
  // Every hearSeconds the screen showed, in order.
  std::vector<std::optional<int>> hearWithEstimates(VoiceScreenCubit& screen) {
    std::vector<std::optional<int>> seen;
    auto listening = screen.stream().listen([&](const VoiceScreenState& state) {
      // Only states in the making phase count; a later phase has its estimate cleared and would
      // add an empty value at the end.
      if (state.hear == HearPhase::making) seen.push_back(state.hearSeconds);
    });
    awaitTask(screen.hear());
    // Delivers the states still queued before the list is returned.
    platform::testing::runUntilIdle();
    return seen;
  }
};

TEST_F(VoiceAuditionsTest, HearingTheSameLineTwiceSpeaksOnceAndABlankLineReadsTheSampleSentence) {
  auto& screen = screenFor(audio::ShelfVoice{});
  screen.stage(BuiltinCandidate{audio::BuiltinVoices::female});
  // A line of spaces only counts as blank, so the sample sentence is read in its place.
  screen.setLine("   ");
  awaitTask(screen.hear());
  awaitTask(screen.hear());
  ASSERT_EQ(studio.builtin->calls.size(), 1u);
  EXPECT_EQ(voices::SpeechMarkup::plain(studio.builtin->calls[0].text), VoiceScreenCubit::kSampleSentence);
  EXPECT_EQ(studio.builtin->calls[0].reference, "tinyvoca:f2");
  // Two plays against one engine call: the second hearing comes from the kept audio.
  EXPECT_EQ(studio.out.played.size(), 2u);
  EXPECT_EQ(holds, 1) << "only a miss holds the prerenderer";
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(screen.state().hear, HearPhase::idle);

  // A different line isn't among the kept audio, so the engine is asked again.
  screen.setLine("Another line.");
  awaitTask(screen.hear());
  EXPECT_EQ(studio.builtin->calls.size(), 2u);
}

TEST_F(VoiceAuditionsTest, ABuiltInVoiceIsAlwaysReadByTheBuiltInEngine) {
  studio.engines = {engineRow("zezuz", VoiceEngineKindId::zezuz, {EngineRole::reads}, EngineState::installed)};
  auto& screen = screenFor(audio::TavroVoice{});
  screen.stage(BuiltinCandidate{audio::BuiltinVoices::male});
  // zezuz is installed and can read, so only the staged built-in voice explains why it is passed
  // over.
  screen.setReadBy("zezuz");
  awaitTask(screen.hear());
  ASSERT_EQ(studio.builtin->calls.size(), 1u);
  EXPECT_EQ(routedTo(studio.builtin->calls[0].text), "tinyvoca");
  EXPECT_TRUE(studio.graph->calls.empty());
}

TEST_F(VoiceAuditionsTest, AChosenEngineThatIsNotHereIsListedButTheDevicesLineEngineReads) {
  studio.engines = {
      engineRow("zezuz", VoiceEngineKindId::zezuz, {EngineRole::reads}, EngineState::installed),
      engineRow("ming", VoiceEngineKindId::ming, {EngineRole::reads}, EngineState::canDownload),
  };
  // The engine expected to step in when the chosen one can't read.
  studio.lineEngine = "zezuz";
  auto& screen = screenFor(audio::CharacterVoice{anna});
  screen.stage(fresh("take:1:3", "Take 1: crisp"));
  screen.setReadBy("ming");
  EXPECT_EQ(screen.state().readBy, "ming");
  EXPECT_TRUE(screen.readByMissing());
  std::vector<std::string> readerIds;
  for (const auto& row : screen.readers()) readerIds.push_back(row.id);
  // The downloadable engine is listed beside the installed one. The catalogue also holds
  // elevenlabs, which only makes voices, and system, which reads; neither is among the readers.
  EXPECT_EQ(readerIds, (std::vector<std::string>{"zezuz", "ming"}));
  EXPECT_EQ(screen.catalogueIdOf("ming"), "ming");

  awaitTask(screen.hear());
  ASSERT_EQ(studio.graph->calls.size(), 1u);
  EXPECT_EQ(routedTo(studio.graph->calls[0].text), "zezuz");
  // A search from position 0 that returns 0 means the reference starts with this text. What
  // follows the candidate's key is left open.
  EXPECT_EQ(studio.graph->calls[0].reference.rfind("stage:take:1:3:", 0), 0u);

  screen.setReadBy("system");
  EXPECT_EQ(screen.state().readBy, std::nullopt) << "the system voice means automatic";
}

TEST_F(VoiceAuditionsTest, TheWaitIsEstimatedFromTheEnginesMeasuredSpeed) {
  struct Case {
    std::optional<std::string> lineEngine;
    bool zezuzReads;
    std::optional<double> live, zezuz;
    int wordCount;
    std::optional<int> seconds;
  };
  // The expected wait is 0.4 seconds a word times the engine's factor: 10 words at 2.5 give 10
  // seconds, and at 1.5 they give 6. The zezuz factor counts when zezuz is the line engine or
  // reads by default, otherwise the live factor does, so 9.0 is ignored in the zezuz case. A
  // missing factor gives no estimate, nor does ming, even with both factors set.
  const std::vector<Case> cases{
      {std::nullopt, false, 1.0, std::nullopt, 10, 4},
      {std::nullopt, false, 1.0, std::nullopt, 5, std::nullopt},  // 2 s is not worth showing
      {std::nullopt, false, std::nullopt, 2.0, 10, std::nullopt},
      {std::nullopt, true, 1.0, 2.0, 10, 8},
      {"qwen", false, 2.5, std::nullopt, 10, 10},
      {"zezuz", false, 9.0, 1.5, 10, 6},
      {"ming", false, 1.0, 1.0, 10, std::nullopt},
  };
  auto& screen = screenFor(audio::ShelfVoice{});
  screen.stage(fresh("take:1:1", "Take 1: warm"));
  int n = 0;
  for (const auto& c : cases) {
    studio.lineEngine = c.lineEngine;
    studio.zezuzReads = c.zezuzReads;
    studio.liveFactor = c.live;
    studio.zezuzFactor = c.zezuz;
    // Each case adds one more exclamation mark. The count of words stays the same but the line is
    // new, so no kept audio from an earlier case can skip the making phase.
    screen.setLine(words(c.wordCount) + std::string(static_cast<std::size_t>(++n), '!'));
    const auto seen = hearWithEstimates(screen);
    ASSERT_FALSE(seen.empty()) << n;
    EXPECT_EQ(seen.front(), std::nullopt) << "unknown until the voice is found";
    EXPECT_EQ(seen.back(), c.seconds) << n;
    // The estimate is cleared once the hearing is over.
    EXPECT_EQ(screen.state().hearSeconds, std::nullopt);
  }
}

TEST_F(VoiceAuditionsTest, WhoReadsWithoutAVoiceOfTheirOwn) {
  struct Case {
    audio::VoiceSubject subject;
    bool builtins;
    std::optional<std::string> reference;
  };
  // Only the first case has built-in voices to fall back on. In the other two nobody can read, so
  // an error is expected and no engine call.
  const std::vector<Case> cases{
      {audio::NarratorVoice{}, true, "tinyvoca:m2"},
      {audio::TavroVoice{}, false, std::nullopt},
      {audio::CharacterVoice{anna}, false, std::nullopt},
  };
  for (const auto& [subject, builtins, reference] : cases) {
    builtinsHere = builtins;
    // The engine is shared by all the cases, so calls from the one before have to go.
    studio.builtin->calls.clear();
    auto& screen = screenFor(subject);
    // With a voice staged, the fallback would not be tested.
    ASSERT_FALSE(screen.state().staged);
    awaitTask(screen.hear());
    EXPECT_EQ(screen.state().hear, HearPhase::idle);
    if (reference) {
      ASSERT_EQ(studio.builtin->calls.size(), 1u);
      EXPECT_EQ(studio.builtin->calls[0].reference, *reference);
      EXPECT_FALSE(screen.state().error);
    } else {
      EXPECT_EQ(screen.state().error, VoiceScreenCubit::kNothingReads);
      EXPECT_TRUE(studio.builtin->calls.empty());
    }
  }
  // Only the narrator's case got as far as an engine; the two with nothing to read took no hold.
  EXPECT_EQ(holds, 1);
}

TEST_F(VoiceAuditionsTest, AFailedAuditionSaysWhyReleasesTheHoldAndIsNotKept) {
  struct Case {
    std::exception_ptr failure;
    std::string error;
  };
  auto& screen = screenFor(audio::ShelfVoice{});
  screen.stage(fresh("take:1:1", "Take 1: warm"));
  // An engine's own exception is shown word for word, while any other error is wrapped in a
  // general sentence with its text in brackets.
  for (const auto& [failure, error] : std::vector<Case>{
           {std::make_exception_ptr(voices::VoiceEngineException("The engine is busy.")), "The engine is busy."},
           {std::make_exception_ptr(std::runtime_error("no memory")), "That couldn\u2019t be read. (no memory)"},
       }) {
    studio.graph->failure = failure;
    awaitTask(screen.hear());
    EXPECT_EQ(screen.state().error, error);
    EXPECT_EQ(screen.state().hear, HearPhase::idle);
    // Checked after each failure: a hold that isn't given back would leave the counts apart.
    EXPECT_EQ(releases, holds);
  }
  studio.graph->failure = nullptr;
  awaitTask(screen.hear());
  // The line and the voice are the same all three times, so a kept failure would have left fewer
  // calls.
  EXPECT_EQ(studio.graph->calls.size(), 3u) << "failures were not kept";
  EXPECT_FALSE(screen.state().error);
}

TEST_F(VoiceAuditionsTest, MakersAreTheReadyEnginesThatMakeVoicesOncePerKind) {
  auto& screen = screenFor(audio::ShelfVoice{});
  EXPECT_TRUE(screen.makers().empty());
  EXPECT_EQ(screen.defaultMaker("elevenlabs"), std::nullopt);

  // Sets the key on the screen only; the studio's own field stays false. The screen's key is what
  // makes the elevenlabs row ready.
  screen.setElevenLabsKey(true);
  // Both qwen rows below are installed. They are of one kind, so a single one may appear, here the
  // row of this pack. voxcpm is only downloadable and drops out.
  studio.design = audio::VoicePack::design;
  studio.engines = {
      engineRow("qwen-design", VoiceEngineKindId::qwen, {EngineRole::makesVoices}, EngineState::installed,
                audio::VoicePack::design),
      engineRow("qwen-design4", VoiceEngineKindId::qwen, {EngineRole::makesVoices}, EngineState::installed,
                audio::VoicePack::design4),
      engineRow("voxcpm", VoiceEngineKindId::voxcpm, {EngineRole::makesVoices}, EngineState::canDownload),
  };
  std::vector<std::string> ids;
  for (const auto& row : screen.makers()) ids.push_back(row.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"qwen-design", "elevenlabs"}));
  // Takes and returns the name of a kind, so the answer is qwen and not the row's id, qwen-design.
  // A kind that isn't among the makers goes to the scripted studio, which picks the last one.
  EXPECT_EQ(screen.defaultMaker("qwen"), "qwen");
  EXPECT_EQ(screen.defaultMaker("voxcpm"), "elevenlabs") << "the studio's pick among the makers";
  EXPECT_EQ(screen.defaultMaker(std::nullopt), "elevenlabs");
}

TEST_F(VoiceAuditionsTest, TheDevicesEngineAndTheBuiltInRow) {
  auto& screen = screenFor(audio::TavroVoice{});
  EXPECT_EQ(screen.deviceEngine().id, "system");
  EXPECT_FALSE(screen.builtinEngine());
  // Set after the screen was loaded, so the answers below show that the catalogue is asked again
  // each time.
  studio.engines = {engineRow("tinyvoca", VoiceEngineKindId::tinyvoca, {EngineRole::reads}, EngineState::builtIn),
                    engineRow("zezuz", VoiceEngineKindId::zezuz, {EngineRole::reads}, EngineState::installed)};
  studio.deviceRead = "zezuz";
  EXPECT_EQ(screen.deviceEngine().id, "zezuz");
  ASSERT_TRUE(screen.builtinEngine());
  EXPECT_EQ(screen.builtinEngine()->id, "tinyvoca");
}

TEST_F(VoiceAuditionsTest, SamplesPlayFromTheirVoiceAndBuiltInOnesAreMadeOnce) {
  const audio::SavedVoice warm = onShelf("Warm");
  auto& screen = screenFor(audio::ShelfVoice{});
  const auto shelfSample = awaitTask(libraries.shelf().sampleWav(warm));
  // A saved voice plays its stored sample, byte for byte, without any engine being asked.
  awaitTask(screen.playSample(screen.state().shelf.at(0)));
  ASSERT_EQ(studio.out.played.size(), 1u);
  EXPECT_EQ(studio.out.played[0], shelfSample);
  EXPECT_FALSE(screen.state().playing);

  const FreshCandidate take = fresh("take:1:1", "Take 1: warm");
  awaitTask(screen.playSample(take));
  // A fresh take carries its own audio, so its sample is that audio turned into a WAV.
  EXPECT_EQ(studio.out.played.back(), take.source.audio.toWav());

  awaitTask(screen.playSample(BuiltinCandidate{audio::BuiltinVoices::female}));
  awaitTask(screen.playSample(BuiltinCandidate{audio::BuiltinVoices::female}));
  EXPECT_EQ(studio.builtin->calls.size(), 1u);
  // One from the shelf, one from the take and two of the built-in voice, which was spoken only
  // once.
  EXPECT_EQ(studio.out.played.size(), 4u);

  studio.builtin = nullptr;
  studio.graph = nullptr;
  // The male voice hasn't been made yet, so no kept sample can answer and an engine is needed.
  // With both gone the screen shows an error and doesn't stay in the playing state.
  awaitTask(screen.playSample(BuiltinCandidate{audio::BuiltinVoices::male}));
  EXPECT_EQ(screen.state().error, "The built-in voices aren\u2019t part of this version.");
  EXPECT_FALSE(screen.state().playing);
}

}  // namespace
}  // namespace tavro::bloc
