/*
 * Checks how the screen for one voice subject turns that subject, the staged candidate and the
 * engines at hand into texts, allowed actions and saved voices. Most tests get a screen from
 * screenFor, stage a candidate and read back the state or the answers of canUse and canHear.
 * Saving and using return tasks, which awaitTask finishes before the results are read. What a
 * screen must find when it loads, such as a shelf voice or a voice in use, is stored before
 * screenFor makes it.
 */
#include "../voice_screen_fixture.hpp"

#include <tavro/audio/voices/voice_clip.hpp>

namespace tavro::bloc {
namespace {

using tavro::testing::awaitTask;
using testing::quietSpeech;

// Adds nothing to the shared fixture; GoogleTest names the suite after the fixture class, so this
// gives the tests below a suite of their own.
class VoiceScreenCubitTest : public testing::VoiceScreenFixture {};

TEST(VoiceNames, VoiceNameFromTakesTheFirstTwoWordsOfADescription) {
  struct Case {
    std::string text;
    std::string name;
  };
  // Commas, full stops and tabs part words just as spaces do, so "slow, dry. old voice" gives
  // "Slow dry". Text with no words at all falls back to "Voice". The last row starts with a letter
  // that takes two bytes in UTF-8, so raising only ASCII letters, or only the first byte, would
  // fail it.
  for (const auto& [text, name] : std::vector<Case>{
           {"", "Voice"},
           {" ,;. ", "Voice"},
           {"a gravelly Northern man", "A gravelly"},
           {"slow, dry. old voice", "Slow dry"},
           {"warm", "Warm"},
           {"\u00e9lan\tvital, young", "\u00c9lan vital"},
       }) {
    EXPECT_EQ(voiceNameFrom(text), name) << text;
  }
}

TEST(VoiceNames, WaitingTimesInWords) {
  struct Case {
    int seconds;
    std::string words;
  };
  // Times from 10 s up to 49 s go to the nearest 5 s: 12 gives 10, 13 gives 15 and 49 gives 50.
  // The row of 7 shows that a shorter time is not rounded this way, as it would come out as 5.
  // From 50 s the words change to minutes, with halves rounded up: 90 s is 1.5 minutes and reads
  // as 2, 150 s is 2.5 and reads as 3.
  for (const auto& [seconds, words] : std::vector<Case>{{7, "about 7 s"},
                                                        {10, "about 10 s"},
                                                        {12, "about 10 s"},
                                                        {13, "about 15 s"},
                                                        {49, "about 50 s"},
                                                        {50, "about a minute"},
                                                        {89, "about a minute"},
                                                        {90, "about 2 minutes"},
                                                        {150, "about 3 minutes"}}) {
    EXPECT_EQ(aboutTime(seconds), words) << seconds;
  }
}

TEST(VoiceNames, ATakeBecomesACandidateNamedByItsNumberAndDescription) {
  VoiceTake take{5, "a gravelly Northern man", 123, "The line.", "qwen", quietSpeech(1.0)};
  const FreshCandidate candidate = FreshCandidate::take(take);
  // The key joins the take's number and its seed, 5 and 123, so two takes of one description still
  // have different keys.
  EXPECT_EQ(candidate.key, "take:5:123");
  EXPECT_EQ(candidate.name, "Take 5: a gravelly Northern man");
  // The candidate's own name carries the whole description, while the source holds the two-word
  // form that voiceNameFrom makes of it.
  EXPECT_EQ(candidate.source.name, "A gravelly");
  EXPECT_EQ(candidate.source.description, "a gravelly Northern man");
  EXPECT_EQ(candidate.source.transcript, "The line.");
  EXPECT_EQ(candidate.source.seed, 123);
  EXPECT_EQ(candidateDescription(candidate), "a gravelly Northern man");
}

TEST_F(VoiceScreenCubitTest, EachSubjectHasItsOwnTexts) {
  struct Case {
    audio::VoiceSubject subject;
    bool builtins;
    std::string title, use, hear, noVoice;
    // Empty for a subject that offers no row for going without a voice.
    std::optional<NoVoiceRow> noVoiceRow;
  };
  const std::vector<Case> cases{
      {audio::ShelfVoice{}, true, "New voice", "Save", "Hear", "No voice yet: choose one below", std::nullopt},
      {audio::TavroVoice{}, true, "Tavro\u2019s voice", "Use for Tavro", "Hear Tavro",
       "No voice yet: read in Vuzirivovu male", NoVoiceRow{"No voice of their own", "Read in Vuzirivovu male"}},
      {audio::NarratorVoice{}, false, "Narrator\u2019s voice", "Use for the narrator", "Hear the narrator",
       "No voice yet: read in the system voice", NoVoiceRow{"No voice of their own", "Read in the system voice"}},
      {audio::CharacterVoice{anna}, true, "Anna\u2019s voice", "Use for Anna", "Hear Anna",
       "No voice yet: read in the narrator\u2019s voice", NoVoiceRow{"No voice of their own", "Read as the narrator"}},
  };
  for (const auto& c : cases) {
    // Set before screenFor, so that the screen of this case is made with it. Only the narrator's
    // case runs without the built-in voices, and its texts name the system voice instead.
    builtinsHere = c.builtins;
    auto& screen = screenFor(c.subject);
    EXPECT_TRUE(screen.state().loaded);
    EXPECT_EQ(screen.title(), c.title);
    EXPECT_EQ(screen.useLabel(), c.use);
    EXPECT_EQ(screen.hearLabel(), c.hear);
    EXPECT_EQ(screen.noVoice(), c.noVoice);
    EXPECT_EQ(screen.noVoiceCandidate(), c.noVoiceRow);
  }
  // Before its name is read, a character is "them".
  auto& unread = screenFor(audio::CharacterVoice{anna}, false);
  EXPECT_EQ(unread.title(), "Voice");
  EXPECT_EQ(unread.useLabel(), "Use for them");
}

TEST_F(VoiceScreenCubitTest, ACharacterWithoutSpokenLinesHearsTheSampleSentence) {
  auto& screen = screenFor(audio::CharacterVoice{anna});
  EXPECT_EQ(screen.state().line, VoiceScreenCubit::kSampleSentence);
  screen.setLine("My own line.");
  // The screen has already loaded once, so this second load would put the sample sentence back if
  // it did not respect a line that was typed in between.
  awaitTask(screen.load());
  EXPECT_EQ(screen.state().line, "My own line.") << "a reload keeps the typed line";
}

TEST_F(VoiceScreenCubitTest, ANewShelfVoiceNeedsAVoiceThatIsNotBuiltIn) {
  auto& screen = screenFor(audio::ShelfVoice{});
  EXPECT_FALSE(screen.canHear());
  EXPECT_FALSE(screen.canUse());
  screen.stageNone();
  EXPECT_FALSE(screen.state().staged) << "a shelf voice has no no-voice row";

  // Hearing and using part ways here: a built-in voice can be tried out, but it can neither become
  // a new shelf voice nor be saved as one.
  screen.stage(BuiltinCandidate{audio::BuiltinVoices::female});
  EXPECT_TRUE(screen.canHear());
  EXPECT_FALSE(screen.canUse());
  EXPECT_FALSE(screen.canSaveToShelf());

  screen.stage(fresh("take:1:9", "Take 1: warm"));
  EXPECT_TRUE(screen.canUse());
  EXPECT_TRUE(screen.canSaveToShelf());
}

// Every engine but the built-in voices' is reached through the engine
// graph: with no graph to make, a bridge or a key shown as ready is not
// offered, and a voice only such an engine could read is not offered for use.
TEST_F(VoiceScreenCubitTest, WithoutAnEngineGraphOnlyTheBuiltInVoicesEngineIsOffered) {
  using Kind = voices::VoiceEngineKindId;
  // One engine both reads and makes voices and needs the graph; the other only reads and is built
  // in. That gives the lists of readers and makers different contents in each round below.
  studio.engines = {
      testing::engineRow("voxcpm", Kind::voxcpm, {audio::EngineRole::reads, audio::EngineRole::makesVoices},
                         audio::EngineState::installed),
      testing::engineRow("tinyvoca", Kind::tinyvoca, {audio::EngineRole::reads}, audio::EngineState::builtIn)};
  studio.elevenLabsKey = true;
  const auto ids = [](const std::vector<audio::EngineInfo>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.id);
    return out;
  };
  for (const bool graphHere : {true, false}) {
    // Changed before each screen is made, so that each round asks a new screen and not one that
    // has seen the other setting.
    studio.graphHere = graphHere;
    auto& screen = screenFor(audio::NarratorVoice{});
    screen.stage(fresh("recording:Anna.wav:72000:1", "Anna"));
    EXPECT_EQ(screen.canUse(), graphHere);
    EXPECT_EQ(screen.voicesReadHere(), graphHere);
    const std::vector<std::string> readers =
        graphHere ? std::vector<std::string>{"voxcpm", "tinyvoca"} : std::vector<std::string>{"tinyvoca"};
    // No row of studio.engines is called elevenlabs: the key alone puts it among the makers.
    // Without the graph the list is empty, as tinyvoca makes no voices.
    const std::vector<std::string> makers =
        graphHere ? std::vector<std::string>{"voxcpm", "elevenlabs"} : std::vector<std::string>{};
    EXPECT_EQ(ids(screen.readers()), readers);
    EXPECT_EQ(ids(screen.makers()), makers);
    screen.stage(BuiltinCandidate{audio::BuiltinVoices::female});
    EXPECT_TRUE(screen.canUse()) << "a built-in voice is read without the graph";
  }
}

TEST_F(VoiceScreenCubitTest, StagingTheCurrentVoiceRestoresItsEngineAndOnlyOwnVoicesCountTheirEngine) {
  const audio::SavedVoice warm = onShelf("Warm", "zezuz");
  // The voice records zezuz as its engine, but Tavro is set to read it with ming. Two different
  // names are needed to tell below whether readBy came from the voice or from the current setting.
  awaitTask(speakers.use(audio::TavroVoice{}, audio::SavedSource{warm, speakers.libraryOf(audio::ShelfVoice{})},
                         std::nullopt, "ming"));
  auto& screen = screenFor(audio::TavroVoice{});
  ASSERT_TRUE(screen.state().current);
  EXPECT_EQ(screen.state().currentReadBy, "ming");
  EXPECT_FALSE(screen.state().changed());

  // This shelf row is the very voice Tavro already has, yet staging it sets readBy to zezuz where
  // the current setting is ming, and that makes the state count as changed.
  screen.stage(screen.state().shelf.at(0));
  EXPECT_EQ(screen.state().readBy, "zezuz") << "a saved voice brings the engine it records";
  EXPECT_TRUE(screen.state().changed());

  // Staging the current candidate brings back currentReadBy, not the engine recorded in the voice.
  // With nothing changed there is nothing to use, so canUse is false.
  screen.stage(*screen.state().current);
  EXPECT_EQ(screen.state().readBy, "ming");
  EXPECT_FALSE(screen.state().changed());
  EXPECT_FALSE(screen.canUse());

  // Lists zezuz as an installed reader before it is chosen, so that canUse is asked about an
  // engine that can do the reading.
  studio.engines = {testing::engineRow("zezuz", voices::VoiceEngineKindId::zezuz, {audio::EngineRole::reads},
                                       audio::EngineState::installed)};
  screen.setReadBy("zezuz");
  EXPECT_TRUE(screen.state().changed()) << "another engine for the same voice is a change";
  EXPECT_TRUE(screen.canUse());

  // With a built-in voice the engine never counts.
  VoiceScreenState builtin;
  // The state is filled by hand, without a cubit, because changed() needs only these four fields.
  // The engines differ, ming against zezuz, but the same built-in voice is staged, so nothing has
  // changed.
  builtin.current = BuiltinCandidate{audio::BuiltinVoices::male};
  builtin.staged = builtin.current;
  builtin.currentReadBy = "ming";
  builtin.readBy = "zezuz";
  EXPECT_FALSE(builtin.changed());
}

TEST_F(VoiceScreenCubitTest, UsingAFreshVoiceForANewShelfVoiceGivesItAnIdButKeepsItsTakesKey) {
  auto& screen = screenFor(audio::ShelfVoice{});
  screen.stage(fresh("take:2:40", "Take 2: dry"));
  awaitTask(screen.use("Dry one"));
  // The screen was opened for a shelf voice without an id. Using the staged voice saves it and
  // moves the screen's own subject on to the saved voice.
  const auto* subject = std::get_if<audio::ShelfVoice>(&screen.subject());
  ASSERT_TRUE(subject && subject->id);
  EXPECT_EQ(screen.subjectKey(), "shelf:" + *subject->id);
  // Takes are held under the key of the screen that made them. If this key followed the new id,
  // the screen would no longer match the takes it made before the save.
  EXPECT_EQ(screen.takesKey(), "shelf:new");
  EXPECT_EQ(screen.title(), "Dry one");
  EXPECT_EQ(screen.useLabel(), "Save");
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(screen.state().shelf.size(), 1u);
  EXPECT_EQ(screen.state().shelf[0].voice.name, "Dry one");
  // Once used, the staged voice is also the current one, so the same save is not offered as a
  // further change.
  EXPECT_FALSE(screen.state().changed());
}

TEST_F(VoiceScreenCubitTest, UsingNothingTakesTheSubjectsVoiceAway) {
  // Gives the narrator a voice first: taking a voice away only counts as a change when there is
  // one.
  awaitTask(speakers.use(audio::NarratorVoice{}, audio::BuiltinSource{audio::BuiltinVoices::female}, std::nullopt,
                         std::nullopt));
  auto& screen = screenFor(audio::NarratorVoice{});
  ASSERT_TRUE(screen.state().current);
  screen.stageNone();
  EXPECT_TRUE(screen.canUse());
  awaitTask(screen.use(std::nullopt));
  EXPECT_FALSE(screen.state().current);
  // The project's own record is checked besides the screen's state, as a screen that only cleared
  // its fields would bring the voice back on the next load.
  EXPECT_FALSE(projects.session->current()->meta.narratorVoice);
  EXPECT_EQ(changes, 1);
}

TEST_F(VoiceScreenCubitTest, SavingToMyVoicesNamesTheVoiceAndListsIt) {
  auto& screen = screenFor(audio::CharacterVoice{anna});
  screen.stage(fresh("recording:a.wav:1:2", "Anna"));
  awaitTask(screen.saveToShelf("   "));
  EXPECT_TRUE(screen.state().shelf.empty()) << "a blank name saves nothing";
  awaitTask(screen.saveToShelf("  Anna  "));
  EXPECT_EQ(screen.state().saved, "Anna");
  ASSERT_EQ(screen.state().shelf.size(), 1u);
  EXPECT_EQ(screen.state().shelf[0].voice.name, "Anna");
  // One change for two calls: the save with the blank name must not be reported.
  EXPECT_EQ(changes, 1);
}

TEST_F(VoiceScreenCubitTest, AFailedSaveSaysWhy) {
  // An index that is a folder cannot be written.
  std::filesystem::create_directories(libraries.shelf().folder() / "voices.json");
  auto& screen = screenFor(audio::ShelfVoice{});
  screen.stage(fresh("take:1:1", "Take 1: warm"));
  awaitTask(screen.saveToShelf("Warm"));
  ASSERT_TRUE(screen.state().error);
  // Finding the text at position 0 makes this a check of the beginning only. What follows the
  // bracket is the reason for the failure, which may be worded differently from system to system.
  EXPECT_EQ(screen.state().error->rfind("The voice couldn\u2019t be saved. (", 0), 0u) << *screen.state().error;
  EXPECT_FALSE(screen.state().saved);
  // A save that failed has changed nothing, so nobody is told of a change.
  EXPECT_EQ(changes, 0);
}

TEST_F(VoiceScreenCubitTest, TheShelfNameIsFreeAmongTheShelfsNames) {
  // These names are taken whatever their case or outer spaces. "Voice" and " voice (2) " push the
  // first free name on to "Voice (3)", and "anna" turns "Anna" into "Anna (2)".
  onShelf("Voice");
  onShelf(" voice (2) ");
  onShelf("anna");
  struct Case {
    std::optional<VoiceCandidate> staged;
    std::string name;
  };
  auto& screen = screenFor(audio::TavroVoice{});
  for (const auto& [staged, name] : std::vector<Case>{
           {std::nullopt, "Voice (3)"},
           {fresh("recording:Anna.wav:1:1", "Anna"), "Anna (2)"},
           {BuiltinCandidate{audio::BuiltinVoices::female}, "Vuzirivovu female"},
           {fresh("take:1:1", "Brisk"), "Brisk"},
       }) {
    if (staged) {
      screen.stage(*staged);
    } else {
      // With no candidate staged there is no name to start from, so the numbering starts from
      // "Voice".
      screen.stageNone();
    }
    EXPECT_EQ(screen.shelfName(), name);
  }
}

TEST_F(VoiceScreenCubitTest, ClipsOfTwoToTwentySecondsAreTakenAndLongerOnesCut) {
  auto& screen = screenFor(audio::ShelfVoice{});
  // loadClip takes the bytes of a sound file, so the audio is packed as WAV first; loadRecorded
  // below takes the audio itself.
  const auto wavOf = [](double seconds) { return quietSpeech(seconds).toWav(); };

  screen.loadClip(wavOf(25.0), "Long.wav");
  ASSERT_TRUE(screen.state().clip);
  // A clip that is too long is cut to the limit and kept, with no need for the user to shorten it,
  // while one that is too short is refused.
  EXPECT_EQ(screen.state().clip->audio.samples().size(), audio::kMaxClipSamples);
  EXPECT_EQ(screen.state().clip->name, "Long.wav");

  struct Case {
    std::function<void()> take;
    std::string error;
  };
  // Both ways in must refuse 1.9 s, just under the two seconds required. The last case hands over
  // bytes that are no WAV at all, despite the name of the file.
  for (const auto& [take, error] : std::vector<Case>{
           {[&] { screen.loadClip(wavOf(1.9), "Short.wav"); }, VoiceScreenCubit::kShortClip},
           {[&] { screen.loadRecorded(quietSpeech(1.9)); }, VoiceScreenCubit::kShortClip},
           {[&] {
              const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
              screen.loadClip(text, "notes.wav");
            },
            ""},
       }) {
    take();
    ASSERT_TRUE(screen.state().error);
    // A case without a text of its own asks only that some error is set.
    if (!error.empty()) {
      EXPECT_EQ(*screen.state().error, error);
    }
    EXPECT_EQ(screen.state().clip->name, "Long.wav") << "the previous clip stays";
  }

  screen.loadRecorded(quietSpeech(25.0));
  EXPECT_EQ(screen.state().clip->name, "Recording");
  EXPECT_EQ(screen.state().clip->audio.samples().size(), audio::kMaxClipSamples);
  // The failed cases left an error behind; taking a good clip clears it.
  EXPECT_FALSE(screen.state().error);

  awaitTask(screen.playClip());
  EXPECT_EQ(studio.out.played.size(), 1u);
  // Read before clearClip runs, so this stop belongs to what came before it and not to the
  // clearing.
  EXPECT_EQ(studio.out.stops, 1);
  screen.clearClip();
  EXPECT_FALSE(screen.state().clip);
}

TEST_F(VoiceScreenCubitTest, ConfirmedWordsMakeTheRecordingCandidate) {
  auto& screen = screenFor(audio::ShelfVoice{});
  screen.confirmWords("Words without a clip.");
  EXPECT_FALSE(screen.state().recording);

  struct Case {
    std::string clip;
    std::string words;
    std::optional<std::string> name;
    std::string transcript;
  };
  // The name is the file's name without its extension. ".wav" leaves nothing over and becomes
  // "Recording". The words lose their outer spaces, and the last case has only spaces.
  for (const auto& [clip, words, name, transcript] : std::vector<Case>{
           {"Anna.wav", "  Hello, it is me.  ", "Anna", "Hello, it is me."},
           {".wav", "Hello.", "Recording", "Hello."},
           {"Anna.wav", "   ", std::nullopt, ""},
       }) {
    screen.loadClip(quietSpeech(3.0).toWav(), clip);
    screen.confirmWords(words);
    if (!name) {
      // The cases share one screen, and the ones before did make a recording. It must be gone
      // here, or words confirmed for an earlier clip would stay beside the new one.
      EXPECT_FALSE(screen.state().recording) << "blank words change nothing";
      continue;
    }
    ASSERT_TRUE(screen.state().recording) << clip;
    const FreshCandidate& recording = *screen.state().recording;
    EXPECT_EQ(recording.name, *name);
    EXPECT_EQ(recording.source.name, *name);
    // The description keeps the full file name, extension included, unlike the name above.
    EXPECT_EQ(recording.source.description, "From a recording: " + clip);
    EXPECT_EQ(recording.source.transcript, transcript);
    // The key holds the file name and the length: 3.0 s at 24000 samples a second is 72000. The
    // part after the last colon is not pinned down.
    EXPECT_EQ(recording.key.rfind("recording:" + clip + ":72000:", 0), 0u) << recording.key;
  }
}

}  // namespace
}  // namespace tavro::bloc
