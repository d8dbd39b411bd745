/*
 * Checks how SpeakerVoices gives a voice to a character, the narrator, a shelf voice or the app
 * itself, and how it takes one away. use() puts a saved or new clip into the speaker's library and
 * records its id where that speaker keeps it: the codex entry, the project's meta or the app's
 * assignment. The tests therefore look in both places, since a replaced voice must leave the
 * library as well as the assignment. Built-in voices have an id but no saved clip, and the
 * project's speakers need an open project.
 */
#include <tavro/audio/voices/speaker_voices.hpp>

#include "../../generated_project.hpp"
#include "../audio_test_support.hpp"
#include "sound_tools.hpp"

#include <tavro/data/plan_repository.hpp>

namespace tavro::audio {
namespace {

using tavro::testing::awaitTask;
namespace fs = std::filesystem;

voices::VoiceAudio speakerClip() { return voices::VoiceAudio(voices::testing::sine(24000, 220, 4800, 0.3), 24000); }

class SpeakerVoicesTest : public ::testing::Test {
 protected:
  // The members are built before any project exists; creating it here opens it in the session they
  // share, which the codex entry needs.
  SpeakerVoicesTest() {
    projects.create("Voices", format::ProjectType::novel);
    mara = awaitTask(plan.createCodexEntry("character", "Mara"));
  }

  std::vector<std::string> idsIn(VoiceLibrary& library) {
    std::vector<std::string> ids;
    for (const auto& voice : awaitTask(library.all())) ids.push_back(voice.id);
    return ids;
  }
  // Asked for anew on each call, because the answer depends on the project open at that moment.
  std::shared_ptr<VoiceLibrary> projectLibrary() { return libraries.project(); }
  // The saved voice names "zezuz" as its engine, so a test can tell whether a copy took that over.
  SavedVoice onShelf(const std::string& name) {
    return awaitTask(libraries.shelf().save(name, "calm", "Hello there.", 4, speakerClip(), "zezuz"));
  }
  // Reads the codex again each time, so the entry shows what the last use() wrote.
  std::optional<format::CodexEntry> entry(const std::string& id) {
    for (auto& found : awaitTask(plan.codex())) {
      if (found.id == id) return found;
    }
    return std::nullopt;
  }

  platform::testing::TempFolder support;
  tavro::testing::GeneratedLibrary projects;
  data::PlanRepository plan{*projects.session};
  VoiceLibraries libraries{support.path(), *projects.session, platform::systemClock()};
  // Stands in for the app's settings: the two callbacks below read and write it. It is declared
  // before speakers so that it exists for as long as they can be called.
  VoiceAssignment appVoice;
  SpeakerVoices speakers{libraries, *projects.session, plan, [this] { return appVoice; },
                         [this](VoiceAssignment assignment) { appVoice = std::move(assignment); }};
  std::string mara;
};

TEST_F(SpeakerVoicesTest, ACharacterGivenAShelfVoiceGetsACopyInTheProject) {
  const SavedVoice shelfVoice = onShelf("Warm");
  // The source lies in another library, so the voice has to be copied under a new id. "ignored" is
  // a name the copy must not take.
  const auto id = awaitTask(
      speakers.use(CharacterVoice{mara}, SavedSource{shelfVoice, speakers.libraryOf(ShelfVoice{})}, "ignored", "ming"));
  ASSERT_TRUE(id);
  EXPECT_NE(*id, shelfVoice.id);
  EXPECT_EQ(projectLibrary()->folder(), fs::path(projects.projectPath()) / "voices");
  EXPECT_TRUE(fs::exists(projectLibrary()->clipFile(*id)));
  const auto copy = awaitTask(projectLibrary()->find(*id));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name, "Warm");          // a character's copy keeps the source's name
  EXPECT_EQ(copy->readBy, std::nullopt);  // the engine is kept in the codex entry
  // The shelf keeps its voice: the character's copy is taken, not moved.
  EXPECT_EQ(idsIn(libraries.shelf()), std::vector<std::string>{shelfVoice.id});
  EXPECT_EQ(awaitTask(speakers.of(CharacterVoice{mara})), (VoiceAssignment{"ming", *id}));
  EXPECT_EQ(awaitTask(speakers.nameOf(CharacterVoice{mara})), "Mara");

  // The same voice again copies and deletes nothing; only the engine changes.
  const auto again =
      awaitTask(speakers.use(CharacterVoice{mara}, SavedSource{*copy, projectLibrary()}, std::nullopt, "zezuz"));
  EXPECT_EQ(again, id);
  EXPECT_EQ(idsIn(*projectLibrary()), std::vector<std::string>{*id});
  EXPECT_EQ(entry(mara)->voiceEngine, "zezuz");
}

TEST_F(SpeakerVoicesTest, ABuiltInNarratorVoiceReplacesAndDeletesTheSavedOne) {
  const auto saved = awaitTask(
      speakers.use(NarratorVoice{}, NewSource{"Deep", "low", "Once.", speakerClip(), 0}, std::nullopt, "zezuz"));
  ASSERT_TRUE(saved);
  // The narrator's voice and engine are recorded in the project's meta, not in a codex entry.
  EXPECT_EQ(projects.session->current()->meta.narratorVoice, saved);
  EXPECT_EQ(projects.session->current()->meta.narratorEngine, "zezuz");

  const auto builtin =
      awaitTask(speakers.use(NarratorVoice{}, BuiltinSource{BuiltinVoices::female}, std::nullopt, "zezuz"));
  EXPECT_EQ(builtin, "builtin:f2");
  // "zezuz" was passed along, but a built-in voice is stored without an engine.
  EXPECT_EQ(awaitTask(speakers.of(NarratorVoice{})), (VoiceAssignment{std::nullopt, "builtin:f2"}));
  // No speaker uses the saved clip any longer, so replacing it also empties the library.
  EXPECT_TRUE(idsIn(*projectLibrary()).empty());
  EXPECT_EQ(awaitTask(speakers.nameOf(NarratorVoice{})), "the narrator");
}

TEST_F(SpeakerVoicesTest, AShelfVoiceReplacedKeepsItsNameUnderANewId) {
  const SavedVoice old = onShelf("Old friend");
  const SavedVoice other = onShelf("Other");
  auto shelf = speakers.libraryOf(ShelfVoice{});

  // A shelf voice is itself a saved clip, so a built-in voice cannot take its place: the call
  // returns no id and both voices stay. Saving a built-in voice to the shelf is refused in the
  // same way.
  EXPECT_EQ(awaitTask(speakers.use(ShelfVoice{old.id}, BuiltinSource{BuiltinVoices::male}, "x", std::nullopt)),
            std::nullopt);
  EXPECT_EQ(idsIn(*shelf).size(), 2u);
  EXPECT_FALSE(awaitTask(speakers.saveToShelf(BuiltinSource{BuiltinVoices::male}, "x", std::nullopt)));

  // Without a new name the copy takes the name of the voice it replaces, not that of its source.
  // The old voice goes and the source stays, so the shelf still holds two.
  const auto id = awaitTask(speakers.use(ShelfVoice{old.id}, SavedSource{other, shelf}, std::nullopt, "ming"));
  ASSERT_TRUE(id);
  EXPECT_NE(*id, old.id);
  EXPECT_NE(*id, other.id);
  const auto copy = awaitTask(shelf->find(*id));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name, "Old friend");
  EXPECT_EQ(copy->readBy, "ming");
  EXPECT_FALSE(awaitTask(shelf->find(old.id)));
  EXPECT_TRUE(awaitTask(shelf->find(other.id)));

  // Its own voice again: renamed and read by another engine, not copied.
  EXPECT_EQ(awaitTask(speakers.use(ShelfVoice{*id}, SavedSource{*copy, shelf}, "New name", "zezuz")), id);
  EXPECT_EQ(awaitTask(shelf->find(*id))->name, "New name");
  EXPECT_EQ(awaitTask(shelf->find(*id))->readBy, "zezuz");
  EXPECT_EQ(idsIn(*shelf).size(), 2u);
}

TEST_F(SpeakerVoicesTest, ClearingTheAppVoiceDeletesItsSavedVoice) {
  // The clip's own name, "Mine", is kept; the name passed to use() has no effect for the app's
  // voice.
  const auto id =
      awaitTask(speakers.use(TavroVoice{}, NewSource{"Mine", "", "Hi.", speakerClip(), 0}, "unused", "zezuz"));
  ASSERT_TRUE(id);
  EXPECT_EQ(appVoice, (VoiceAssignment{"zezuz", id}));
  EXPECT_EQ(awaitTask(libraries.appVoice().find(*id))->name, "Mine");
  EXPECT_EQ(awaitTask(speakers.nameOf(TavroVoice{})), "Tavro");

  awaitTask(speakers.clear(TavroVoice{}));
  EXPECT_EQ(appVoice, VoiceAssignment{});
  EXPECT_TRUE(idsIn(libraries.appVoice()).empty());

  // A built-in voice has no file to delete, so clearing it only resets the assignment.
  appVoice = VoiceAssignment{"zezuz", "builtin:m2"};
  awaitTask(speakers.clear(TavroVoice{}));
  EXPECT_EQ(appVoice, VoiceAssignment{});
}

TEST_F(SpeakerVoicesTest, WithoutAProjectTheNarratorAndCharactersHaveNoVoice) {
  // The id in mara outlives the project, so the calls below ask for a character that can no longer
  // be reached.
  projects.session->close();
  // There is no library to return without a project, so a caller has to expect null.
  EXPECT_EQ(speakers.libraryOf(NarratorVoice{}), nullptr);
  EXPECT_EQ(awaitTask(speakers.of(NarratorVoice{})), VoiceAssignment{});
  EXPECT_EQ(awaitTask(speakers.of(CharacterVoice{mara})), VoiceAssignment{});
  EXPECT_EQ(
      awaitTask(speakers.use(CharacterVoice{mara}, BuiltinSource{BuiltinVoices::male}, std::nullopt, std::nullopt)),
      std::nullopt);
  // Nothing to compare here: the call passes by finishing, since awaitTask would rethrow an error.
  awaitTask(speakers.clear(NarratorVoice{}));
}

}  // namespace
}  // namespace tavro::audio
