/*
 * Checks how a VoiceLibrary keeps saved voices as an index, voices.json, with a clip and perhaps
 * an embedding file beside it for each id. Many tests write the index by hand, read it through
 * all() or find(), then make a change and look at the files left in the folder. The rules they
 * hold to are that damaged input is kept aside before the index is rewritten, that a clip is
 * deleted only when no list names it, and that an id cannot lead out of the folder. The last test
 * covers VoiceLibraries, which looks through several libraries and adds the built-in voices.
 */
#include <tavro/audio/voices/voice_libraries.hpp>

#include "../../generated_project.hpp"
#include "../audio_test_support.hpp"
#include "sound_tools.hpp"

#include <tavro/data/project_session.hpp>
#include <tavro_testing/required_tool.hpp>
#include <tavro_voices/npy_file.hpp>

#include <nlohmann/json.hpp>

namespace tavro::audio {
namespace {

using tavro::testing::awaitTask;
using testing::readText;
using testing::writeText;
namespace fs = std::filesystem;

voices::VoiceAudio speech() { return voices::VoiceAudio(voices::testing::sine(24000, 200, 4800, 0.3), 24000); }

class VoiceLibraryTest : public ::testing::Test {
 protected:
  // The folder and the notices come before the library, which is built on the one and reports into
  // the other through its callback.
  platform::testing::TempFolder base;
  std::vector<std::string> notices;
  VoiceLibrary library = VoiceLibrary::under(base.path(), platform::systemClock(),
                                             [this](const std::string& notice) { notices.push_back(notice); });
};

TEST_F(VoiceLibraryTest, TwoSavesStartedTogetherKeepBoth) {
  // A second object on the same folder, with no state in common but the files.
  VoiceLibrary other = VoiceLibrary::under(base.path(), platform::systemClock());
  // Both saves exist before either is awaited. Each has to read the index, add its voice and write
  // it back, so without some ordering between them the later write would drop the other's voice.
  auto first = library.save("Bob", "", "Hello there.", 3, speech(), std::nullopt);
  auto second = other.save("alice", "warm", "Good morning.", 0, speech(), "qwen");
  const SavedVoice bob = awaitTask(std::move(first));
  const SavedVoice alice = awaitTask(std::move(second));
  auto all = awaitTask(library.all());
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], alice);  // alice before Bob: names compare without case
  EXPECT_EQ(all[1], bob);
  EXPECT_TRUE(isSavedVoiceId(bob.id));
  EXPECT_TRUE(fs::exists(library.clipFile(bob.id)));
  // Looking for no id is allowed and finds nothing.
  EXPECT_FALSE(awaitTask(library.find(std::nullopt)));
  EXPECT_EQ(awaitTask(library.find(alice.id)), alice);
}

TEST_F(VoiceLibraryTest, AReferenceIdIsTheVoiceIdAndTheClipsSha1) {
  TAVRO_REQUIRE_TOOL(voices::testing::run("sha1sum --version").status == 0, "sha1sum, to check the digest");
  const SavedVoice voice = awaitTask(library.save("Narrator", "", "Once upon a time.", 0, speech(), std::nullopt));
  // The digest is taken over the clip file as it lies on disk, by a tool that shares no code with
  // the library.
  const auto digest = voices::testing::run("sha1sum " + voices::testing::quoted(library.clipFile(voice.id).string()));
  ASSERT_EQ(digest.status, 0);
  auto reference = awaitTask(library.reference(voice));
  // The first eight hex digits of the digest follow the voice's id, so a clip with other content
  // gets another reference id.
  EXPECT_EQ(reference.id, voice.id + ":" + digest.output.substr(0, 8));
  EXPECT_EQ(reference.refText, "Once upon a time.");
  EXPECT_EQ(reference.samples.size(), 4800u);
  EXPECT_FALSE(reference.embedding);
  // The path is filled in even though no embedding has been written yet.
  EXPECT_EQ(reference.embeddingPath, library.embeddingFile(voice.id).string());
}

TEST_F(VoiceLibraryTest, OnlyAFreshEmbeddingOfOneHundredAndNinetyTwoValuesIsUsed) {
  const SavedVoice voice = awaitTask(library.save("Narrator", "", "Hi.", 0, speech(), std::nullopt));
  // The ages below are set against this time and not the clock, so the result does not depend on
  // how fast the test runs.
  const auto clipTime = fs::last_write_time(library.clipFile(voice.id));
  struct Case {
    std::size_t values;
    std::chrono::seconds age;  // of the embedding against the clip
    bool used;
  };
  // The first case is the good one, and the others each break one condition: an embedding five
  // seconds older than its clip, one value too few and one too many.
  for (const Case c : {Case{192, std::chrono::seconds(5), true}, Case{192, std::chrono::seconds(-5), false},
                       Case{191, std::chrono::seconds(5), false}, Case{193, std::chrono::seconds(5), false}}) {
    const auto npy = voices::encodeNpyF32(std::vector<float>(c.values, 0.5f));
    voices::testing::writeFile(library.embeddingFile(voice.id).string(), npy);
    // Has to come after the write, which sets the file's time itself.
    fs::last_write_time(library.embeddingFile(voice.id), clipTime + c.age);
    auto reference = awaitTask(library.reference(voice));
    EXPECT_EQ(reference.embedding.has_value(), c.used) << c.values << " " << c.age.count();
    EXPECT_EQ(reference.embeddingPath, library.embeddingFile(voice.id).string());
  }
}

TEST_F(VoiceLibraryTest, EntriesAreReadLeniently) {
  // The first entry lacks a description and an engine and has a fraction for its seed, yet it is
  // read. The other two have ids that are not of the library's form, a path and capital letters,
  // and are left out.
  writeText(library.folder() / "voices.json", R"({"voices": [
    {"id": "abcdefghij", "name": "Seeded", "transcript": "t", "seed": 3.7, "createdAt": "2026-01-02T03:04:05.000Z"},
    {"id": "../x", "name": "Escaping", "transcript": "t", "createdAt": "2026-01-02T03:04:05.000Z"},
    {"id": "ABCDEFGHIJ", "name": "Upper", "transcript": "t", "createdAt": "2026-01-02T03:04:05.000Z"}]})");
  auto all = awaitTask(library.all());
  ASSERT_EQ(all.size(), 1u);
  // The fraction is cut off, not rounded: 3.7 gives 3.
  EXPECT_EQ(all[0].seed, 3);
  EXPECT_EQ(all[0].description, "");
  EXPECT_FALSE(all[0].readBy);
}

TEST_F(VoiceLibraryTest, AnEntryThatClimbsOutTouchesNothingOutsideTheFolder) {
  // This file and the next lie where the id "../x" would lead from the library's folder, as its
  // clip and its embedding.
  const fs::path outside = base.path() / "x.wav";
  writeText(outside, "precious");
  writeText(base.path() / "x.zezuz3.npy", "precious");
  writeText(library.folder() / "voices.json", R"({"voices": [
    {"id": "../x", "name": "Escaping", "transcript": "t", "createdAt": "2026-01-02T03:04:05.000Z"}]})");
  EXPECT_FALSE(awaitTask(library.find("../x")));
  // Removing and renaming an id that is not valid do nothing and do not throw, so the proof is in
  // the two files read at the end.
  awaitTask(library.remove("../x"));
  awaitTask(library.rename("../x", "Other"));
  // Made by hand, so it never passed the check made when the index is read; sampleWav has to
  // refuse the id itself.
  SavedVoice escaping;
  escaping.id = "../x";
  EXPECT_THROW(awaitTask(library.sampleWav(escaping)), std::invalid_argument);
  EXPECT_EQ(readText(outside), "precious");
  EXPECT_EQ(readText(base.path() / "x.zezuz3.npy"), "precious");
}

TEST_F(VoiceLibraryTest, ADamagedIndexReadsAsEmptyAndSurvivesAsACopy) {
  // The first text is not JSON at all; the second is valid JSON, but "voices" holds an object
  // where a list belongs.
  for (const std::string& damaged : {std::string("{ not json"), std::string(R"({"voices": {"id": "abcdefghij"}})")}) {
    // The rounds share one fixture, so the folder and the notices have to be emptied or the counts
    // of one would carry over.
    fs::remove_all(library.folder());
    notices.clear();
    writeText(library.folder() / "voices.json", damaged);
    EXPECT_TRUE(awaitTask(library.all()).empty());
    // The save rewrites the index, which would destroy the damaged text if it were not kept aside
    // first.
    awaitTask(library.save("New", "", "t", 0, speech(), std::nullopt));
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(library.folder())) {
      if (entry.path().filename().string().starts_with("voices.json.bad-")) kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    // The copy must match the damaged text exactly, as it may be all that is left to repair the
    // list from.
    EXPECT_EQ(readText(kept[0]), damaged);
    ASSERT_EQ(notices.size(), 1u);
    // The notice gives the copy's file name, so the author can find it.
    EXPECT_NE(notices[0].find(kept[0].filename().string()), std::string::npos);
    EXPECT_EQ(awaitTask(library.all()).size(), 1u);
  }
}

// An entry that cannot be read is left out alone: the voices beside it
// stay, and the first change after it keeps the list as it was read under a
// name of its own, saying which entry was left out.
TEST_F(VoiceLibraryTest, AnEntryThatCannotBeReadIsLeftOutAloneAndKeptAside) {
  // 6 letters and 38994 more make 39000. Length alone must not make an entry unreadable.
  const std::string longName = "Corvin" + std::string(38994, 'o');
  struct Case {
    const char* what;
    std::string entry;
    std::vector<std::string> read;  // the names read, in order
    const char* named;              // in the notice; none where nothing is left out
  };
  // With one bad entry the notice gives the reason; with two it gives their number. In that case
  // the first is a bare 7 and the second lacks a transcript.
  const Case cases[] = {
      {"a time that is no time",
       R"({"id": "cccccccccc", "name": "Cal", "transcript": "t", "createdAt": "yesterday"})",
       {"Ann", "Bea"},
       "Not a valid time"},
      {"no name", R"({"id": "cccccccccc", "transcript": "t", "createdAt": "2026-01-02T03:04:05.000Z"})",
       {"Ann", "Bea"},
       "no text under \"name\""},
      {"no object", "7", {"Ann", "Bea"}, "not an object"},
      {"two such entries", R"(7, {"id": "cccccccccc", "name": "Cal", "createdAt": "2026-01-02T03:04:05.000Z"})",
       {"Ann", "Bea"},
       "2 entries of the list of saved voices in"},
      {"a name of 39,000 letters",
       R"({"id": "cccccccccc", "name": ")" + longName + R"(", "transcript": "t", "createdAt": "2026-01-02T03:04:05.000Z"})",
       {"Ann", "Bea", longName},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(library.folder());
    notices.clear();
    // The entry stands between two good ones, so a reader that stopped at it would lose Bea.
    const std::string index = R"({"voices": [
      {"id": "aaaaaaaaaa", "name": "Ann", "transcript": "t", "createdAt": "2026-01-02T03:04:05.000Z"},
      )" + c.entry + R"(,
      {"id": "bbbbbbbbbb", "name": "Bea", "transcript": "t", "createdAt": "2026-01-02T03:04:05.000Z"}]})";
    writeText(library.folder() / "voices.json", index);
    std::vector<std::string> names;
    for (const SavedVoice& voice : awaitTask(library.all())) names.push_back(voice.name);
    EXPECT_EQ(names, c.read);

    // The first change after reading, and so the moment when the list has to be kept aside.
    awaitTask(library.save("Dan", "", "t", 0, speech(), std::nullopt));
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(library.folder())) {
      if (entry.path().filename().string().starts_with("voices.json.bad-")) kept.push_back(entry.path());
    }
    std::vector<std::string> after;
    for (const SavedVoice& voice : awaitTask(library.all())) after.push_back(voice.name);
    std::vector<std::string> expected = c.read;
    // The list is sorted by name, and "Dan" comes after Ann, Bea and the long "Corvin" name, so
    // adding it at the end gives the right order.
    expected.push_back("Dan");
    EXPECT_EQ(after, expected);
    // Nothing was left out, so there must be neither a copy nor a notice.
    if (!c.named) {
      EXPECT_TRUE(kept.empty());
      EXPECT_TRUE(notices.empty());
      continue;
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readText(kept[0]), index);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(kept[0].filename().string()), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find(c.named), std::string::npos) << notices[0];
  }
}

// A clip goes with its voice only once no list of voices names it: an
// entry this program could not read stays in the list kept aside, and its
// clip, perhaps the author's only recording, stays with it.
TEST_F(VoiceLibraryTest, AClipThatAKeptListNamesStaysWhenItsVoiceIsRemoved) {
  // Saved through the library, so that her clip exists and the index written below holds a real
  // entry for her.
  const SavedVoice ann = awaitTask(library.save("Ann", "", "t", 0, speech(), std::nullopt));
  const std::string unread = "cccccccccc";
  // Plain text is enough, because these files are compared and never decoded.
  writeText(library.clipFile(unread), "the only recording");
  writeText(library.embeddingFile(unread), "its embedding");
  writeText(library.folder() / "voices.json",
            R"({"voices": [)" + ann.toJson().dump() + R"(,
      {"id": "cccccccccc", "name": "Cal", "transcript": "t", "createdAt": "yesterday"}]})");
  awaitTask(library.save("Dan", "", "t", 0, speech(), std::nullopt));  // keeps the list aside
  ASSERT_EQ(notices.size(), 1u);

  // The id is not among the voices that can be read, but the kept list still names it, so both
  // files must stay.
  awaitTask(library.remove(unread));
  EXPECT_EQ(readText(library.clipFile(unread)), "the only recording");
  EXPECT_EQ(readText(library.embeddingFile(unread)), "its embedding");
  // Ann's entry is in the kept list too, and in the live one.
  awaitTask(library.remove(ann.id));
  // Removing takes Ann out of the live list at once, while her clip stays for the kept one.
  EXPECT_TRUE(fs::exists(library.clipFile(ann.id)));
  EXPECT_FALSE(awaitTask(library.find(ann.id)));

  // Once the kept list is gone, so is what only it named.
  for (const auto& entry : fs::directory_iterator(library.folder())) {
    if (entry.path().filename().string().starts_with("voices.json.bad-")) fs::remove(entry.path());
  }
  // Neither id is a readable voice in the live list any more, so remove has to delete files even
  // when it finds no entry to drop.
  awaitTask(library.remove(unread));
  awaitTask(library.remove(ann.id));
  EXPECT_FALSE(fs::exists(library.clipFile(unread)));
  EXPECT_FALSE(fs::exists(library.embeddingFile(unread)));
  EXPECT_FALSE(fs::exists(library.clipFile(ann.id)));
}

TEST_F(VoiceLibraryTest, CopyRenameReadByAndDelete) {
  const SavedVoice voice = awaitTask(library.save("Shelf voice", "calm", "Hi.", 9, speech(), std::nullopt));
  // Written by hand, so that there is an embedding for the copy to take along.
  voices::testing::writeFile(library.embeddingFile(voice.id).string(),
                             voices::encodeNpyF32(std::vector<float>(192, 0.1f)));
  // Built straight on a folder that does not exist yet; copying into it has to create it.
  VoiceLibrary project(base.path() / "project" / "voices", platform::systemClock());
  // The copy's engine comes from the callback: the source has none, yet the copy says "zezuz".
  const SavedVoice copy = awaitTask(project.copyFrom(voice, library, "Copied", [] { return "zezuz"; }));
  EXPECT_NE(copy.id, voice.id);
  EXPECT_EQ(copy.description, "calm");
  EXPECT_EQ(copy.seed, 9);
  EXPECT_EQ(copy.readBy, "zezuz");
  EXPECT_TRUE(fs::exists(project.embeddingFile(copy.id)));
  // Two separate changes to one entry; the second must not bring back the old name.
  awaitTask(project.rename(copy.id, "Renamed"));
  awaitTask(project.setReadBy(copy.id, std::nullopt));
  auto renamed = awaitTask(project.find(copy.id));
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->name, "Renamed");
  EXPECT_FALSE(renamed->readBy);
  awaitTask(project.remove(copy.id));
  EXPECT_TRUE(awaitTask(project.all()).empty());
  EXPECT_FALSE(fs::exists(project.clipFile(copy.id)));
  EXPECT_FALSE(fs::exists(project.embeddingFile(copy.id)));
  // Removing the copy leaves the source's clip alone, as each library has its own file.
  EXPECT_TRUE(fs::exists(library.clipFile(voice.id)));
}

TEST(VoiceLibraries, TheProjectComesFirstAndBuiltInIdsNeverTouchFiles) {
  tavro::testing::GeneratedLibrary projects;
  platform::testing::TempFolder support;
  VoiceLibraries libraries(support.path(), *projects.session, platform::systemClock());
  // Without an open project there is no project library, and the caller gets null.
  EXPECT_EQ(libraries.project(), nullptr);
  const SavedVoice shelved = awaitTask(libraries.shelf().save("Shelf", "", "t", 0, speech(), std::nullopt));
  projects.create("Voices", format::ProjectType::novel);
  auto project = libraries.project();
  ASSERT_TRUE(project);
  EXPECT_EQ(project->folder(), fs::path(projects.projectPath()) / "voices");
  // The same id in the project and on the shelf: the project's wins.
  fs::create_directories(project->folder());
  fs::copy_file(libraries.shelf().clipFile(shelved.id), project->clipFile(shelved.id));
  SavedVoice inProject = shelved;
  inProject.name = "Project";
  // Written by hand because save() would give the voice a new id, and the test needs the same one
  // in both places.
  writeText(project->folder() / "voices.json", nlohmann::json{{"voices", {inProject.toJson()}}}.dump());
  auto found = awaitTask(libraries.find(shelved.id));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->second.name, "Project");
  // Listing does not merge equal ids as find() does: the shelf's voice and the project's both
  // appear.
  EXPECT_EQ(awaitTask(libraries.all()).size(), 2u);

  BuiltinVoices::setHere([] { return false; });
  // A built-in id counts as existing even when the built-in voices are not here. find() still
  // gives nothing, as no library holds such a voice.
  EXPECT_TRUE(awaitTask(libraries.exists("builtin:f2")));
  EXPECT_FALSE(awaitTask(libraries.find("builtin:f2")));
  EXPECT_EQ(awaitTask(libraries.reference("builtin:f2"))->id, "tinyvoca:f2");
  // No narrator voice is set and the built-in ones are away, so there is none to fall back on.
  EXPECT_FALSE(awaitTask(libraries.narrator()));
  BuiltinVoices::setHere([] { return true; });
  EXPECT_EQ(awaitTask(libraries.narrator()), "builtin:m2");
  // An id that no library holds falls back to the built-in voice, while the shelf's id below is
  // kept.
  EXPECT_EQ(awaitTask(libraries.tavro("gone000000")), "builtin:m2");
  EXPECT_EQ(awaitTask(libraries.tavro(shelved.id)), shelved.id);
  // The hook is static, so it is set back for the tests that run after this one.
  BuiltinVoices::setHere([] { return false; });
  EXPECT_EQ(BuiltinVoices::nameOf("builtin:f2"), "Vuzirivovu female");
  // An ordinary saved voice's id gets the male name, so the name alone does not show that an id is
  // a built-in one.
  EXPECT_EQ(BuiltinVoices::nameOf("abcdefghij"), "Vuzirivovu male");
}

}  // namespace
}  // namespace tavro::audio
