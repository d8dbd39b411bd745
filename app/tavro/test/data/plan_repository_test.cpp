/*
 * Runs the plan operations against a real project on disk and checks both their results and the
 * traces they leave. The fixture creates and opens a novel, and the repository under test reaches
 * that project's folder through the session. Three traces matter: the notes on the folder's
 * snapshots, the time of last change in the library's row, and the plan signals counted by a
 * listener. Tests that expect nothing to happen check that these traces are absent.
 */
#include "tavro/data/plan_repository.hpp"

#include "data_test_support.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::data {
namespace {

using format::CodexEntry;
using format::DocumentText;
using format::PlanNoteRef;
using format::SnapshotReason;
using testing::await;
using ::testing::ElementsAre;
using testing::TempFolder;
namespace fs = std::filesystem;

std::vector<std::u16string> texts(const DocumentText& document) {
  std::vector<std::u16string> all;
  for (const auto& paragraph : document.paragraphs()) all.push_back(paragraph.plainText());
  return all;
}

std::vector<std::string> titles(const std::vector<PlanNoteRef>& notes) {
  std::vector<std::string> all;
  for (const PlanNoteRef& note : notes) all.push_back(note.title);
  return all;
}

CodexEntry entry(std::string id, std::string name, std::vector<std::string> aliases = {}) {
  CodexEntry made;
  made.id = std::move(id);
  made.name = std::move(name);
  made.aliases = std::move(aliases);
  return made;
}

class PlanRepositoryTest : public ::testing::Test {
 protected:
  void SetUp() override { open(format::ProjectType::novel); }
  // Replaces the summary and moves the session to a new project, so the helpers below read the new
  // one from then on. An earlier project stays in the library under the same title.
  void open(format::ProjectType type) {
    summary = await(library.create("Book", type));
    await(session.open(summary));
  }
  // The folder lists its newest snapshot first. Inserting at the front turns that round, so the
  // notes read in the order of the calls and back() is the latest. A snapshot without a note shows
  // as "-".
  std::vector<std::string> snapshotNotes() {
    std::vector<std::string> notes;
    for (const auto& manifest : await(session.folder().snapshots().list())) {
      notes.insert(notes.begin(), manifest.note.value_or("-"));
    }
    return notes;
  }
  bool changedInLibrary() { return await(library.get(summary.id))->lastChangeAt.has_value(); }
  // Runs the queued work first, because a signal may still be waiting for delivery when the
  // operation itself has finished. The count runs on from the start of the test and is not reset
  // here.
  int planSignals() {
    platform::testing::runUntilIdle();
    return signals;
  }
  // Reads the whole codex afresh on each call, so a check sees what is stored now and not an
  // earlier copy. An unknown id gives nullopt, which callers must rule out before they use the
  // arrow.
  std::optional<CodexEntry> codexEntry(const std::string& id) {
    for (CodexEntry& found : await(plans.codex())) {
      if (found.id == id) return found;
    }
    return std::nullopt;
  }

  // The order of these members matters: each is built from those above it, and they are destroyed
  // from the bottom up. The folder therefore outlives the database and the session that use it.
  TempFolder temp;
  AppDatabase database{temp / "tavro.sqlite"};
  platform::testing::FakeClock clock;
  ProjectRepository library{database, temp / "projects", clock};
  ProjectSession session{library};
  PlanRepository plans{session};
  ProjectSummary summary;
  int signals = 0;
  // Declared last so that it ends first: the callback writes to signals through this, and must not
  // outlive the counter.
  platform::Subscription listening = session.planChanges().listen([this](const platform::Unit&) { ++signals; });
};

TEST_F(PlanRepositoryTest, NotesAreCreatedEditedAndReadBack) {
  EXPECT_TRUE(await(plans.notes()).empty());
  const std::string first = await(plans.createNote("Ideas"));
  EXPECT_TRUE(changedInLibrary());
  const std::string second = await(plans.createNote("Timeline", PlanRepository::paragraphsOfLines("Monday")));
  EXPECT_EQ(first.size(), 8u);
  EXPECT_THAT(titles(await(plans.notes())), ElementsAre("Ideas", "Timeline"));
  EXPECT_EQ(await(plans.notes())[1].file, "plan/notes/" + second + ".md");
  EXPECT_THAT(texts(await(plans.readNote(second))), ElementsAre(u"Monday"));
  // Reading an unknown note gives an empty document, while setting the text of one throws.
  EXPECT_TRUE(await(plans.readNote("unknown")).empty());

  // Trailing blanks go, leading ones stay, and a line of blanks alone makes no paragraph. The
  // three lines here become two paragraphs, the first still indented by two spaces.
  await(plans.setNoteText(first, "  Open with rain  \n \t \nEnd at dawn\t\n"));
  const DocumentText written = await(plans.readNote(first));
  EXPECT_THAT(texts(written), ElementsAre(u"  Open with rain", u"End at dawn"));
  EXPECT_EQ(written.ids().size(), 2u);
  EXPECT_EQ(written.paragraphs()[0].kind(), format::ParagraphKind::body);

  await(plans.renameNote(second, "Dates"));
  await(plans.setStyleReference(second, true));
  const auto index = await(plans.notes());
  EXPECT_EQ(index[1].title, "Dates");
  EXPECT_TRUE(index[1].styleReference);
  // Setting the text names the note in the snapshot, while renaming and flagging share a general
  // wording. Five writes give five snapshots and five signals; the reads add none.
  EXPECT_THAT(snapshotNotes(), ElementsAre("New note", "New note", "Edit Ideas", "Edit note", "Edit note"));
  EXPECT_EQ(planSignals(), 5);
}

TEST_F(PlanRepositoryTest, NoteChangesThatNameNothingTakeNoSnapshot) {
  EXPECT_THROW(await(plans.setNoteText("unknown", "x")), PlanItemNotFound);
  // Deleting or moving an unknown note is quietly ignored, unlike setting its text. None of the
  // three may leave a snapshot, a signal or a change time behind.
  await(plans.deleteNote("unknown"));
  await(plans.moveNote("unknown", 1));
  EXPECT_TRUE(snapshotNotes().empty());
  EXPECT_EQ(planSignals(), 0);
  EXPECT_FALSE(changedInLibrary());
}

TEST_F(PlanRepositoryTest, MovingAndDeletingNotes) {
  const std::string a = await(plans.createNote("A"));
  await(plans.createNote("B"));
  await(plans.createNote("C"));
  const auto before = snapshotNotes().size();
  // The number is a distance, not a place. A stands at 0, so -1 leads before the list and 3 leads
  // to place 3, one past the last of three notes.
  await(plans.moveNote(a, -1));
  await(plans.moveNote(a, 3));
  EXPECT_EQ(snapshotNotes().size(), before) << "a place outside the list moves nothing";
  await(plans.moveNote(a, 1));
  EXPECT_THAT(titles(await(plans.notes())), ElementsAre("B", "A", "C"));
  // The same call moves A again, from place 1 to 2. Were the number a target place, A would stay
  // where it is.
  await(plans.moveNote(a, 1));
  EXPECT_THAT(titles(await(plans.notes())), ElementsAre("B", "C", "A"));

  // The path has to be read before the deletion, since the index no longer holds the note
  // afterwards.
  const std::string file = await(plans.notes())[2].file;
  await(plans.deleteNote(a));
  EXPECT_THAT(titles(await(plans.notes())), ElementsAre("B", "C"));
  EXPECT_FALSE(fs::exists(summary.path + "/" + file));
  EXPECT_EQ(snapshotNotes().back(), "Delete note A");
  EXPECT_EQ(await(session.folder().snapshots().list())[0].reason, SnapshotReason::trash);
}

// The headings come from the sheet for the project's type and the entry's kind. Ann takes the
// first palette colour; with that one used once, Ben gets the second. A place gets no colour.
TEST_F(PlanRepositoryTest, NewCodexEntriesTakeTheSheetsHeadingsAndTheLeastUsedColour) {
  const std::string ann = await(plans.createCodexEntry("character", "Ann"));
  const std::string ben = await(plans.createCodexEntry("character", "Ben"));
  const std::string harbour = await(plans.createCodexEntry("place", "Harbour"));
  EXPECT_THAT(texts(codexEntry(ann)->body),
              ElementsAre(u"Role:", u"Goal:", u"Appearance:", u"Personality:", u"Background:", u"Voice:"));
  EXPECT_EQ(codexEntry(ann)->body.ids().size(), 6u);
  EXPECT_EQ(codexEntry(ann)->color, format::characterPalette[0]);
  EXPECT_EQ(codexEntry(ben)->color, format::characterPalette[1]);
  EXPECT_FALSE(codexEntry(harbour)->color);
  EXPECT_EQ(codexEntry(harbour)->kind, "place");
  EXPECT_THAT(snapshotNotes(), ElementsAre("New character", "New character", "New place"));
  EXPECT_TRUE(changedInLibrary());

  open(format::ProjectType::nonfiction);
  const std::string source = await(plans.createCodexEntry("place", "Archive"));
  EXPECT_TRUE(codexEntry(source)->body.empty()) << "no sheet for the kind";
  EXPECT_FALSE(codexEntry(source)->color);
}

TEST_F(PlanRepositoryTest, UpdatingAndDeletingCodexEntries) {
  const std::string ann = await(plans.createCodexEntry("character", "Ann"));
  await(plans.updateCodexEntry(ann, [](const CodexEntry& e) {
    CodexEntry changed = e;
    changed.name = "Anna";
    changed.aliases = {"Annie"};
    return changed;
  }));
  EXPECT_EQ(codexEntry(ann)->name, "Anna");
  EXPECT_THROW(await(plans.updateCodexEntry("unknown", [](const CodexEntry& e) { return e; })), PlanItemNotFound);
  await(plans.deleteCodexEntry("unknown"));
  await(plans.deleteCodexEntry(ann));
  EXPECT_FALSE(codexEntry(ann));
  // The snapshot of the edit carries the name from before the change, Ann and not Anna. Deleting
  // the unknown id adds neither a note nor a signal, which leaves three of each.
  EXPECT_THAT(snapshotNotes(), ElementsAre("New character", "Edit Ann", "Delete a character or place"));
  EXPECT_EQ(planSignals(), 3);
}

TEST_F(PlanRepositoryTest, SpreadingColoursGoesRoundThePalette) {
  await(plans.spreadCharacterColors());
  EXPECT_TRUE(snapshotNotes().empty()) << "no characters, nothing to do";
  std::vector<std::string> ids;
  // Thirteen characters are one more than the twelve colours, so the last must come round to the
  // first: 12 % 12 is 0.
  for (char c = 'a'; c < 'a' + 13; ++c) ids.push_back(await(plans.createCodexEntry("character", std::string(1, c))));
  // By name this place would sort between b and c. If places were counted in such an order, the
  // colours from c onwards would shift by one.
  await(plans.createCodexEntry("place", "b-place"));
  // Give every character the same colour, then spread them again.
  for (const std::string& id : ids) {
    // One shared colour makes the start differ from the expected result, so the check cannot pass
    // on the colours given at creation.
    await(plans.updateCodexEntry(id, [](const CodexEntry& e) {
      CodexEntry same = e;
      same.color = format::characterPalette[5];
      return same;
    }));
  }
  await(plans.spreadCharacterColors());
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(codexEntry(ids[i])->color, format::characterPalette[i % 12]);
  EXPECT_EQ(codexEntry(ids[12])->color, codexEntry(ids[0])->color);
  EXPECT_EQ(snapshotNotes().back(), "Character colours");
}

// Whole names and aliases of all entries are tried before single words of names. So "quell" finds
// entry 3, though entry 1 comes first and has that word. Words inside an alias do not count, so
// "captain" finds nothing. Outer blanks and case are ignored, also for Ë, but a double space
// inside the query is not folded.
TEST(PlanFindByNameTest, AWholeNameOrAliasWinsOverAWordOfAnEarlierName) {
  const std::vector<CodexEntry> entries = {entry("1", "Mara Quell"), entry("2", "Old Harbour"),
                                           entry("3", "Quell", {"The Captain"}), entry("4", "Zoë Vance")};
  struct Case {
    std::string query;
    std::optional<std::string> id;
  };
  const Case cases[] = {
      {"  quell ", "3"}, {"MARA", "1"},       {"the captain", "3"},           {"harbour", "2"},
      {"ZOË", "4"},      {"Mara Quell", "1"}, {"old  harbour", std::nullopt}, {"captain", std::nullopt},
      {"", std::nullopt}};
  for (const Case& c : cases) {
    auto found = PlanRepository::entryNamed(entries, c.query);
    EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.id) << c.query;
  }
}

TEST_F(PlanRepositoryTest, MindMapIsSavedAndDeletedWithoutAPlanSignal) {
  EXPECT_FALSE(await(plans.mindMap()));
  format::MindMapNode root{"root0001", "Story", {{"node0002", "Theme", {}, {}}}, {}};
  await(plans.saveMindMap(root, "Add Theme"));
  EXPECT_EQ(await(plans.mindMap()), root);
  EXPECT_TRUE(changedInLibrary());
  // Saving no map is how the map is deleted: its file goes, and the caller's text still becomes
  // the snapshot's note.
  await(plans.saveMindMap(std::nullopt, "Clear map"));
  EXPECT_FALSE(await(plans.mindMap()));
  EXPECT_FALSE(fs::exists(summary.path + "/plan/mindmap.json"));
  EXPECT_THAT(snapshotNotes(), ElementsAre("Add Theme", "Clear map"));
  EXPECT_EQ(planSignals(), 0);
}

TEST_F(PlanRepositoryTest, ChangesIssuedTogetherAreAllKept) {
  // These calls start without waiting for one another. Each must build on the result of the one
  // before; if two read the same old index, the later write would drop the earlier note.
  auto one = plans.createNote("One");
  auto two = plans.createNote("Two");
  auto three = plans.createNote("Three");
  auto ann = plans.createCodexEntry("character", "Ann");
  auto ben = plans.createCodexEntry("character", "Ben");
  // Only this id is needed early, because the next two calls change the first note while the
  // others may still be pending.
  const std::string first = await(std::move(one));
  auto flag = plans.setStyleReference(first, true);
  auto renaming = plans.renameNote(first, "Uno");
  await(std::move(two));
  await(std::move(three));
  const std::string annId = await(std::move(ann));
  const std::string benId = await(std::move(ben));
  await(std::move(flag));
  await(std::move(renaming));

  const auto index = await(plans.notes());
  EXPECT_THAT(titles(index), ElementsAre("Uno", "Two", "Three"));
  EXPECT_TRUE(index[0].styleReference) << "the rename started from the flagged note";
  EXPECT_NE(codexEntry(annId)->color, codexEntry(benId)->color) << "the second character saw the first";
}

// Reads must fail as writes do, rather than return an empty plan that looks like a real one.
TEST_F(PlanRepositoryTest, EveryOperationNeedsAnOpenProject) {
  session.close();
  EXPECT_THROW(await(plans.notes()), NoProjectOpen);
  EXPECT_THROW(await(plans.codex()), NoProjectOpen);
  EXPECT_THROW(await(plans.findByName("Ann")), NoProjectOpen);
  EXPECT_THROW(await(plans.createNote("x")), NoProjectOpen);
  EXPECT_THROW(await(plans.createCodexEntry("character", "x")), NoProjectOpen);
  EXPECT_THROW(await(plans.saveMindMap(std::nullopt, "x")), NoProjectOpen);
}

}  // namespace
}  // namespace tavro::data
