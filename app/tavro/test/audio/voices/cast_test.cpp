/*
 * Checks how Cast::of gathers a project's codex, structure and voices, and how at() turns that
 * into the narrator, voices and engines for one scene. The tests first set voices on codex entries
 * or in the project's meta, then call cast(), which gathers anew; a Cast made earlier is not used
 * to see a later change. The book, the voice libraries and the plan repository share one project
 * session. The last tests cover the lines picked for hearing a character's voice.
 */
#include <tavro/audio/voices/cast.hpp>

#include "../audio_test_support.hpp"
#include "../fixture_book.hpp"
#include "sound_tools.hpp"

#include <tavro/data/plan_repository.hpp>

namespace tavro::audio {
namespace {

using tavro::testing::awaitTask;

// A fifth of a second of tone: 4800 samples at 24000 Hz.
voices::VoiceAudio clip() { return voices::VoiceAudio(voices::testing::sine(24000, 220, 4800, 0.3), 24000); }

class CastTest : public ::testing::Test {
 protected:
  CastTest() {
    // The hook is static and outlives the fixture, so the destructor has to replace it; otherwise
    // a later call would go through a dangling this. It reads the flag when called, which lets a
    // test flip builtinHere halfway.
    BuiltinVoices::setHere([this] { return builtinHere; });
    maraVoice = saveVoice("Mara");
    tomVoice = saveVoice("Tom");
  }
  ~CastTest() override {
    BuiltinVoices::setHere([] { return false; });
  }

  std::string saveVoice(const std::string& name) {
    return awaitTask(libraries.project()->save(name, "", "Hello.", 0, clip(), std::nullopt)).id;
  }
  // Sets both fields, so std::nullopt clears an earlier voice or engine and does not leave it as
  // it was.
  void setVoice(const std::string& entry, std::optional<std::string> voice, std::optional<std::string> engine) {
    awaitTask(plan.updateCodexEntry(entry, [&](const format::CodexEntry& old) {
      format::CodexEntry changed = old;
      changed.voice = voice;
      changed.voiceEngine = engine;
      return changed;
    }));
  }
  void setNarratorVoice(std::optional<std::string> voice, std::optional<std::string> engine) {
    awaitTask(book.library.session->updateMeta(
        [&](const format::ProjectMeta& meta) {
          format::ProjectMeta changed = meta;
          changed.narratorVoice = voice;
          changed.narratorEngine = engine;
          return changed;
        },
        "test"));
  }
  Cast cast() {
    // The callback supplies "zezuz" as the engine to fall back on.
    return awaitTask(Cast::of(*book.library.session, libraries, [] { return std::string("zezuz"); }));
  }

  bool builtinHere = true;
  // The book and the support folder must stay declared above the libraries and the plan, which are
  // built from them.
  testing::FixtureBook book;
  platform::testing::TempFolder support;
  VoiceLibraries libraries{support.path(), *book.library.session, platform::systemClock()};
  data::PlanRepository plan{*book.library.session};
  std::string maraVoice, tomVoice;
};

TEST_F(CastTest, TheNarratorIsTheNearestAcceptedNarratedBy) {
  const Cast gathered = cast();
  const auto narrator = [&](const std::optional<std::string>& id) {
    return narratorOf(gathered.meta, gathered.structure, gathered.codex, id);
  };
  EXPECT_EQ(narrator(book.scenes[0]), book.mara);     // the book's narrator
  EXPECT_EQ(narrator(book.scenes[2]), std::nullopt);  // a folder narrated by "outside"
  EXPECT_EQ(narrator(book.scenes[3]), book.tom);      // its own names a place: the folder decides
  // No scene at all gives the book's narrator, as does an id the binder does not know.
  EXPECT_EQ(narrator(std::nullopt), book.mara);
  EXPECT_EQ(narrator("_titles:1"), book.mara);  // not a binder id
}

TEST_F(CastTest, VoicesAreOwnOnlyWhenTheyExistAndDifferFromTheNarrators) {
  // Mara narrates the first scene and has a voice of her own, which must win over the project's
  // narrator voice.
  setVoice(book.mara, maraVoice, "ming");
  setVoice(book.tom, tomVoice, "voxcpm");
  setNarratorVoice(tomVoice, "zezuz");
  const Cast gathered = cast();

  const Narration arrival = gathered.at(book.scenes[0]);
  EXPECT_EQ(arrival.narrator, book.mara);
  EXPECT_EQ(arrival.narratorVoice, maraVoice);
  EXPECT_EQ(arrival.voices.at(book.mara), std::nullopt);  // the narrator reads her own lines
  EXPECT_EQ(arrival.voices.at(book.tom), tomVoice);
  // The inn is given no voice here, so it follows the narrator's engine, "ming", while Tom keeps
  // "voxcpm".
  EXPECT_EQ(arrival.engines,
            (ReadingEngines{"zezuz", "ming", {{book.mara, "ming"}, {book.tom, "voxcpm"}, {book.inn, "ming"}}}));

  // Nobody narrates: the project's narrator voice, which is Tom's, so Tom reads as the narrator.
  const Narration elsewhere = gathered.at(book.scenes[2]);
  EXPECT_EQ(elsewhere.narrator, std::nullopt);
  EXPECT_EQ(elsewhere.narratorVoice, tomVoice);
  EXPECT_EQ(elsewhere.voices.at(book.tom), std::nullopt);
  EXPECT_EQ(elsewhere.voices.at(book.mara), maraVoice);
  EXPECT_EQ(elsewhere.engines.narratorEngine, "zezuz");
}

TEST_F(CastTest, MissingVoicesFallBackToTheBuiltInVoiceWhenItIsHere) {
  // Neither id belongs to a saved voice. Scene 2 has no narrator of its own, so the project's
  // narrator voice would be used there.
  setNarratorVoice("gonegonego", "ming");
  setVoice(book.tom, "zzzzzzzzzz", "voxcpm");
  const Narration here = cast().at(book.scenes[2]);
  EXPECT_EQ(here.narratorVoice, "builtin:m2");
  // The built-in voice replaces a missing narrator voice only; Tom is left without a voice of his
  // own and so is read by the narrator.
  EXPECT_EQ(here.voices.at(book.tom), std::nullopt);
  builtinHere = false;
  EXPECT_EQ(cast().at(book.scenes[2]).narratorVoice, std::nullopt);
}

TEST_F(CastTest, ABuiltInNarratorVoiceReadsWithTheBuiltInEngine) {
  // The engines stored beside the voices cannot read a built-in voice, so "ming" and "voxcpm" must
  // both give way to "tinyvoca".
  setVoice(book.mara, "builtin:f2", "ming");
  setVoice(book.tom, "builtin:m2", "voxcpm");
  const Narration arrival = cast().at(book.scenes[0]);
  EXPECT_EQ(arrival.narratorVoice, "builtin:f2");
  EXPECT_EQ(arrival.engines.narratorEngine, "tinyvoca");
  EXPECT_EQ(arrival.engines.characters.at(book.tom), "tinyvoca");
  EXPECT_EQ(arrival.voices.at(book.tom), "builtin:m2");
}

TEST_F(CastTest, EveryChangeOfWhoReadsChangesTheStamp) {
  // The set counts distinct stamps: nothing set, Tom with a voice, Tom with another engine, then a
  // scene nobody narrates and one that Tom narrates. Two equal stamps would leave fewer than five.
  std::set<std::string> stamps{cast().at(book.scenes[0]).stamp()};
  setVoice(book.tom, tomVoice, std::nullopt);
  stamps.insert(cast().at(book.scenes[0]).stamp());
  setVoice(book.tom, tomVoice, "ming");
  stamps.insert(cast().at(book.scenes[0]).stamp());
  setNarratorVoice(maraVoice, std::nullopt);
  stamps.insert(cast().at(book.scenes[2]).stamp());
  stamps.insert(cast().at(book.scenes[3]).stamp());
  EXPECT_EQ(stamps.size(), 5u);
  // Two separate gatherings of an unchanged project must agree, or the stamp would report changes
  // that never happened.
  EXPECT_EQ(cast().at(book.scenes[0]).stamp(), cast().at(book.scenes[0]).stamp());
}

TEST_F(CastTest, CharacterLinesLeaveOutQuotesAndTrailingPunctuation) {
  EXPECT_EQ(awaitTask(characterLines(*book.library.session, book.tom)), std::vector<std::string>{"We stay."});
  EXPECT_EQ(awaitTask(characterLines(*book.library.session, book.mara)), std::vector<std::string>{"Run!"});
  EXPECT_TRUE(awaitTask(characterLines(*book.library.session, book.inn)).empty());
  // A closed session gives no lines, but gathering a cast from it throws.
  book.library.session->close();
  EXPECT_TRUE(awaitTask(characterLines(*book.library.session, book.tom)).empty());
  EXPECT_THROW(awaitTask(Cast::of(*book.library.session, libraries)), format::StateException);
}

TEST(LineToHear, PrefersTheLongestLineOfSixToTwentyFiveWords) {
  // Thirty words, five over the limit, so it loses to a line of six although it is much longer.
  const std::string thirty =
      "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
      "fifteen sixteen seventeen eighteen nineteen twenty a b c d e f g h i j";
  const std::string six = "I will not go there again.";
  // Equal to the line above in words (6) and in characters (26), so the tie holds by either
  // measure.
  const std::string sixToo = "I shall go out there soon.";
  EXPECT_EQ(lineToHear({thirty, six}), six);
  EXPECT_EQ(lineToHear({six, thirty, sixToo}), six);  // equally long: the first
  // No line here reaches six words, so the longest of them is taken instead of none.
  EXPECT_EQ(lineToHear({"Short.", "A bit longer.", "Hi"}), "A bit longer.");
  EXPECT_EQ(lineToHear({}), std::nullopt);
}

}  // namespace
}  // namespace tavro::audio
