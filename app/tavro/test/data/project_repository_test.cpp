/*
 * Checks that the library's rows, the project folders on disk and the files inside them agree
 * after a project is created, renamed, deleted, restored, duplicated or registered. The tests call
 * the repository with a real database and real folders, then look at the row it returns and often
 * read the folder directly as well. A fake clock sets the times, so stamps and the order of last
 * opening can be predicted. Two tests without the fixture cover the folding of titles into folder
 * names and the rule for when a project counts as backed up.
 */
#include "tavro/data/project_repository.hpp"

#include "data_test_support.hpp"

#include <tavro_format/local_fs_backend.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_platform/testing/fake_clock.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace tavro::data {
namespace {

using format::ProjectFolder;
using format::ProjectType;
using testing::at;
using testing::await;
using testing::TempFolder;
namespace fs = std::filesystem;

class ProjectRepositoryTest : public ::testing::Test {
 protected:
  // Goes through list(), which leaves out deleted projects.
  std::vector<std::string> libraryTitles() {
    std::vector<std::string> titles;
    for (const ProjectSummary& summary : await(repository.list())) titles.push_back(summary.title);
    return titles;
  }
  // Opens the files on their own, past the repository, so that a check sees what was really
  // written and not what the row claims.
  ProjectFolder folderOf(const ProjectSummary& summary) {
    return ProjectFolder(std::make_shared<format::LocalFsBackend>(summary.path));
  }

  // Members are built in this order and destroyed in reverse, so the repository ends before the
  // clock and database it uses, and the folder goes last.
  TempFolder temp;
  std::string root = temp / "projects";
  AppDatabase database{temp / "tavro.sqlite"};
  platform::testing::FakeClock clock;
  ProjectRepository repository{database, root, clock};
};

// Characters that a folder name cannot hold become spaces, runs of white space become one, and the
// ends are trimmed. Controls and direction marks vanish without a space, but U+0085 counts as
// white space. What ends up empty is called "Untitled".
TEST(SafeFolderNameTest, FoldsTitlesIntoFolderNames) {
  struct Case {
    std::string title;
    std::string expected;
  };
  // The length cases turn on 60. After 59 letters and a space the cut falls behind the space,
  // which is then trimmed, leaving 59. An emoji after 59 letters would fit if it counted as one,
  // but it counts as more and is dropped whole, never split.
  const Case cases[] = {
      {"A/B: C?", "A B C"},
      {"two  spaces,\ta tab\nand a break", "two spaces, a tab and a break"},
      {"\u00a0Zo\u00eb\u2003and\u3000Ann\ufeff", "Zo\u00eb and Ann"},
      {" \\/:*?\"<>| \t", "Untitled"},
      {"", "Untitled"},
      {std::string(59, 'a') + " bcdefghij", std::string(59, 'a')},
      {std::string(70, 'x'), std::string(60, 'x')},
      {std::string(59, 'a') + "\U0001F600", std::string(59, 'a')},
      // Names that would make a hidden folder, or carry controls and marks
      // of direction into one.
      {".tavro", "tavro"},
      {". .hidden", "hidden"},
      {"..", "Untitled"},
      {"\x1b[31mred\x7f" "dim\u0085end", "[31mred dim end"},
      {"\u202egnp.md\u2066x\u2069", "gnp.mdx"},
      {"a\u200fb\u200erl\u061c", "abrl"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectRepository::safeFolderName(c.title), c.expected) << c.title;
  }
}

TEST_F(ProjectRepositoryTest, CreatingTheSameTitleGivesNumberedFoldersAndKeepsTheTitleAsTyped) {
  ProjectSummary first = await(repository.create("Novel", ProjectType::novel));
  // A second between creations gives them different opening times, so the last one made is clearly
  // the last opened below.
  clock.advance(std::chrono::seconds(1));
  ProjectSummary second = await(repository.create("Novel", ProjectType::novel));
  clock.advance(std::chrono::seconds(1));
  ProjectSummary third = await(repository.create("Novel", ProjectType::novel));
  clock.advance(std::chrono::seconds(1));
  ProjectSummary slashed = await(repository.create("A/B", ProjectType::screenplay));

  EXPECT_EQ(first.path, root + "/Novel.tavro");
  EXPECT_EQ(second.path, root + "/Novel (2).tavro");
  EXPECT_EQ(third.path, root + "/Novel (3).tavro");
  // The slash is replaced in the folder name alone; the title in the row stays as typed.
  EXPECT_EQ(slashed.path, root + "/A B.tavro");
  EXPECT_EQ(slashed.title, "A/B");
  EXPECT_EQ(slashed.type, ProjectType::screenplay);

  ProjectFolder folder = folderOf(first);
  format::ProjectMeta meta = await(folder.readMeta());
  EXPECT_EQ(meta.id, first.id);
  format::Structure structure = await(folder.readStructure());
  ASSERT_TRUE(first.lastDocId);
  // A new project already holds a text, and the row points to the first one under the draft, so
  // there is a document to open at once.
  EXPECT_EQ(structure.documentsUnder(structure.draft().id).front()->id, *first.lastDocId);
  EXPECT_EQ(first.createdAt, first.lastOpenedAt);
  // Creation does not count as a change, so a new project needs no backup yet.
  EXPECT_TRUE(first.backedUp());
  EXPECT_EQ(await(repository.lastOpened())->id, slashed.id);
}

TEST_F(ProjectRepositoryTest, DeleteMovesTheFolderAsideAndRestoreNamesItAfterTheCurrentTitle) {
  ProjectSummary kept = await(repository.create("Novel", ProjectType::novel));
  ProjectSummary renamed = await(repository.create("Draft", ProjectType::novel));
  // Renaming leaves the folder called Draft.tavro. That gap between title and folder is what the
  // restore below depends on.
  await(repository.rename(renamed.id, "Novel"));

  // The fake clock stands still during both deletions, so they share one time stamp. Their new
  // paths still differ, because the old folder name comes before the stamp.
  const auto deletedAt = clock.wallNow();
  await(repository.deleteProject(kept.id));
  await(repository.deleteProject(renamed.id));

  // The row survives the deletion: get() still finds it, with its new path and the time of
  // deletion, while list() and lastOpened() pass over it.
  ProjectSummary gone = *await(repository.get(kept.id));
  EXPECT_EQ(gone.path, root + "/.deleted/Novel.tavro-" + std::to_string(epochMilliseconds(deletedAt)));
  EXPECT_TRUE(fs::exists(gone.path + "/project.json"));
  EXPECT_FALSE(fs::exists(kept.path));
  EXPECT_EQ(gone.deletedAt, toDbTime(deletedAt));
  EXPECT_TRUE(libraryTitles().empty());
  EXPECT_EQ(await(repository.lastOpened()), std::nullopt);
  EXPECT_EQ(await(repository.listDeleted()).size(), 2u);

  // Both are titled Novel now: the second one back gets the next free name.
  ProjectSummary blocker = await(repository.create("Novel", ProjectType::novel));
  clock.advance(std::chrono::seconds(1));
  // The blocker holds the plain name, so the first project back becomes "Novel (2)", although its
  // folder was Draft.tavro. The other then finds both names taken and becomes "Novel (3)".
  await(repository.restoreDeleted(renamed.id));
  clock.advance(std::chrono::seconds(1));
  await(repository.restoreDeleted(kept.id));
  EXPECT_EQ(await(repository.get(renamed.id))->path, root + "/Novel (2).tavro");
  EXPECT_EQ(await(repository.get(kept.id))->path, root + "/Novel (3).tavro");
  EXPECT_EQ(await(repository.get(kept.id))->deletedAt, std::nullopt);
  // Restoring stamps the opening time anew. The clock was moved on before each restore, so the
  // later one is ahead of the blocker and of the other project.
  EXPECT_EQ(await(repository.lastOpened())->id, kept.id) << "the restored project comes first";
  EXPECT_EQ(blocker.path, root + "/Novel.tavro");
  EXPECT_TRUE(await(repository.listDeleted()).empty());
}

TEST_F(ProjectRepositoryTest, RenameWritesTheProjectFileAfterASnapshotAndKeepsTheFolder) {
  ProjectSummary summary = await(repository.create("Novel", ProjectType::novel));
  await(repository.rename(summary.id, "Saga"));
  ProjectSummary after = *await(repository.get(summary.id));
  EXPECT_EQ(after.title, "Saga");
  EXPECT_EQ(after.path, summary.path);
  EXPECT_TRUE(after.lastChangeAt);
  ProjectFolder folder = folderOf(after);
  EXPECT_EQ(await(folder.readMeta()).title, "Saga");
  auto snapshots = await(folder.snapshots().list());
  // Creation takes no snapshot, so the one found here comes from the rename.
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].note, "Rename project");
  EXPECT_EQ(snapshots[0].reason, format::SnapshotReason::structure);
}

TEST_F(ProjectRepositoryTest, OperationsOnAnUnknownIdFailBeforeChangingAnything) {
  EXPECT_THROW(await(repository.rename("nope", "x")), std::runtime_error);
  EXPECT_THROW(await(repository.deleteProject("nope")), std::runtime_error);
  EXPECT_THROW(await(repository.restoreDeleted("nope")), std::runtime_error);
  EXPECT_THROW(await(repository.duplicate("nope")), std::runtime_error);
  // The lookup has to fail before the folder for deleted projects is made.
  EXPECT_FALSE(fs::exists(root + "/.deleted"));
  await(repository.markChanged("nope"));  // an update of no row is no error
  EXPECT_EQ(await(repository.get("nope")), std::nullopt);
}

TEST_F(ProjectRepositoryTest, DuplicateCopiesTheFilesWithoutLocalStateUnderANewId) {
  ProjectSummary source = await(repository.create("Novel", ProjectType::novel));
  await(repository.rename(source.id, "Novel"));  // leaves a snapshot in the source
  ProjectSummary copy = await(repository.duplicate(source.id));
  // The suffix is simply added again; a title that already ends in "(copy)" is not treated
  // differently.
  ProjectSummary copyOfCopy = await(repository.duplicate(copy.id));

  EXPECT_EQ(copy.title, "Novel (copy)");
  EXPECT_EQ(copyOfCopy.title, "Novel (copy) (copy)");
  EXPECT_EQ(copy.path, root + "/Novel (copy).tavro");
  EXPECT_NE(copy.id, source.id);
  EXPECT_EQ(copy.id.size(), 12u);
  // The texts keep their ids in the copy, so the last opened document can be carried over as it
  // is. Only the project's own id must be new, in the row and in the project file alike.
  EXPECT_EQ(copy.lastDocId, source.lastDocId);
  EXPECT_TRUE(copy.backedUp());
  EXPECT_LE(copy.createdAt - copy.lastOpenedAt, std::chrono::seconds(1));

  ProjectFolder folder = folderOf(copy);
  format::ProjectMeta meta = await(folder.readMeta());
  EXPECT_EQ(meta.id, copy.id);
  EXPECT_EQ(meta.title, "Novel (copy)");
  EXPECT_TRUE(await(folder.snapshots().list()).empty()) << "no snapshots travel with the copy";
  EXPECT_TRUE(await(folder.externalChanges()).empty()) << "its files are known as written";
  EXPECT_EQ(await(folder.readStructure()), await(folderOf(source).readStructure()));
}

TEST_F(ProjectRepositoryTest, RegisterAddsAFolderOrBringsItsRowBack) {
  const std::string outside = temp / "imported";
  // This folder lies outside the projects root. Registering takes it where it is and neither moves
  // nor renames it.
  fs::create_directories(outside);
  auto created = await(
      ProjectFolder::create(std::make_shared<format::LocalFsBackend>(outside), "Imported", ProjectType::stagePlay));
  ProjectSummary added = await(repository.registerFolder(outside));
  EXPECT_EQ(added.id, created.meta.id);
  EXPECT_EQ(added.path, outside);
  EXPECT_EQ(added.type, ProjectType::stagePlay);
  EXPECT_EQ(added.lastDocId, created.firstTextId);
  // The time of creation comes from the project file, not from the moment of registering.
  EXPECT_EQ(added.createdAt, toDbTime(std::chrono::system_clock::time_point(created.meta.createdAt)));

  // These values are stored in the row alone for this test to find again: if registering made a
  // new row instead of reviving the old one, they would be lost.
  await(repository.saveResume(added.id, std::string("doc"), {CursorPosition{"p1", 4}, InputMode::dictated, 12.5}));
  await(repository.deleteProject(added.id));
  // Deleting moved the folder aside, so its path must be read again. Registering it there clears
  // the deletion and leaves the folder in that place.
  const std::string movedTo = await(repository.get(added.id))->path;
  ProjectSummary back = await(repository.registerFolder(movedTo));
  EXPECT_EQ(back.deletedAt, std::nullopt);
  EXPECT_EQ(back.path, movedTo);
  EXPECT_EQ(back.cursor, (CursorPosition{"p1", 4}));
  EXPECT_EQ(back.inputMode, InputMode::dictated);
  EXPECT_EQ(back.lastScroll, 12.5);
}

// A folder restored from its backup enters the library as backed up at that
// moment, whether its row is new or brought back; a plain register says nothing
// of backups.
TEST_F(ProjectRepositoryTest, RegisterAsBackedUpStampsTheBackupWithTheRow) {
  for (const bool backedUp : {false, true}) {
    SCOPED_TRACE(backedUp ? "backed up" : "plain");
    const std::string outside = temp / (backedUp ? "restored" : "imported");
    fs::create_directories(outside);
    await(ProjectFolder::create(std::make_shared<format::LocalFsBackend>(outside), "Kept", ProjectType::novel));
    clock.advance(std::chrono::seconds(5));
    const ProjectSummary added = await(repository.registerFolder(outside, backedUp));
    EXPECT_EQ(added.lastBackupAt, backedUp ? std::optional<DbTime>(added.lastOpenedAt) : std::nullopt);

    // The change and the deletion come five seconds before the second registering. With the flag,
    // the new backup time is later than the change and the project counts as backed up; without it
    // there is a change and no backup, so it does not.
    await(repository.markChanged(added.id));
    await(repository.deleteProject(added.id));
    clock.advance(std::chrono::seconds(5));
    const ProjectSummary back = await(repository.registerFolder(await(repository.get(added.id))->path, backedUp));
    EXPECT_EQ(back.deletedAt, std::nullopt);
    EXPECT_EQ(back.lastBackupAt, backedUp ? std::optional<DbTime>(back.lastOpenedAt) : std::nullopt);
    EXPECT_EQ(back.backedUp(), backedUp);
  }
}

TEST_F(ProjectRepositoryTest, RegisteringACopyOfALiveProjectGivesTheCopyItsOwnId) {
  ProjectSummary original = await(repository.create("Novel", ProjectType::novel));
  const std::string copied = temp / "copied.tavro";
  // The copy's project file carries the original's id. As that id belongs to a live row with
  // another path, the copy needs a new one, written to its file as well as to its row.
  fs::copy(original.path, copied, fs::copy_options::recursive);

  ProjectSummary copy = await(repository.registerFolder(copied));
  EXPECT_NE(copy.id, original.id);
  EXPECT_EQ(copy.path, copied);
  EXPECT_EQ(await(repository.get(original.id))->path, original.path) << "the original's row is untouched";
  EXPECT_EQ(await(ProjectFolder(std::make_shared<format::LocalFsBackend>(copied)).readMeta()).id, copy.id);
  EXPECT_EQ(await(repository.list()).size(), 2u);

  // The same folder registered again is the same project.
  EXPECT_EQ(await(repository.registerFolder(copied)).id, copy.id);
}

TEST_F(ProjectRepositoryTest, RegisterOfAFolderWithoutAProjectFileNamesTheFileAndWritesNothing) {
  const std::string empty = temp / "empty";
  fs::create_directories(empty);
  EXPECT_THAT([&] { await(repository.registerFolder(empty)); },
              ::testing::ThrowsMessage<format::FormatException>(::testing::HasSubstr("project.json")));
  // The project file is read before a row is written, so a failure leaves the library empty.
  EXPECT_TRUE(await(repository.list()).empty());
}

TEST_F(ProjectRepositoryTest, RegisterOfADamagedFolderOrCopyNamesTheFileAndWritesNothing) {
  ProjectSummary live = await(repository.create("Novel", ProjectType::novel));
  struct Case {
    std::string file;
    std::string content;
    std::string message;
    bool copyOfLive;  // a copy would get an id of its own, were it whole
  };
  // The third case is the delicate one. A copy of a live project has its id rewritten, so a
  // damaged structure must be noticed before that, or the project file would be changed by a
  // registering that fails.
  const Case cases[] = {
      {"project.json", R"({"id": "p0000001", "title": 12})", "project.json: \"title\" must be a string.", false},
      {"structure.json", R"({"roots": 7})", "structure.json: \"roots\" must be a list.", false},
      {"structure.json", R"({"roots": 7})", "structure.json: \"roots\" must be a list.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (c.copyOfLive ? " of a copy" : ""));
    const std::string outside = temp / ("damaged " + c.file + (c.copyOfLive ? " copy" : ""));
    if (c.copyOfLive) {
      fs::copy(live.path, outside, fs::copy_options::recursive);
    } else {
      fs::create_directories(outside);
      await(ProjectFolder::create(std::make_shared<format::LocalFsBackend>(outside), "Imported", ProjectType::novel));
    }
    // The temporary stream empties the file, writes the content and closes at the end of the
    // statement, so the damage is on disk before the folder is registered.
    std::ofstream(outside + "/" + c.file) << c.content;
    format::LocalFsBackend files(outside);
    // Reads the file afresh on each call, so the comparison after the failure is with the bytes on
    // disk then.
    auto projectFile = [&] { return format::stringOf(await(files.read("project.json")).value()); };
    const std::string before = projectFile();
    EXPECT_THAT([&] { await(repository.registerFolder(outside)); },
                ::testing::ThrowsMessage<format::FormatException>(::testing::StrEq(c.message)));
    EXPECT_EQ(projectFile(), before) << "the project file is left as it was";
    EXPECT_EQ(libraryTitles(), std::vector<std::string>{"Novel"});
  }
}

TEST_F(ProjectRepositoryTest, SaveResumeWritesOnlyWhatItIsGiven) {
  ProjectSummary summary = await(repository.create("Novel", ProjectType::novel));
  await(repository.saveResume(summary.id, std::string("a"), {CursorPosition{"p9", 7}, InputMode::dictated, 3.5}));
  // The position is left out here, so cursor, input mode and scroll keep their values. The
  // document id is different: it is written on each call, and nullopt clears it.
  await(repository.saveResume(summary.id, std::string("b")));
  ProjectSummary after = *await(repository.get(summary.id));
  EXPECT_EQ(after.lastDocId, "b");
  EXPECT_EQ(after.cursor, (CursorPosition{"p9", 7}));
  EXPECT_EQ(after.inputMode, InputMode::dictated);
  EXPECT_EQ(after.lastScroll, 3.5);
  await(repository.saveResume(summary.id, std::nullopt));
  EXPECT_EQ(await(repository.get(summary.id))->lastDocId, std::nullopt);
}

TEST(ProjectSummaryTest, BackedUpComparesWholeSeconds) {
  struct Case {
    std::optional<DbTime> change;
    std::optional<DbTime> backup;
    bool backedUp;
  };
  // Without a change a project counts as backed up even if it never had a backup. Otherwise the
  // backup must not be older than the change: a change at 5 is covered by a backup at 5 or 6, but
  // not by one at 4.
  const Case cases[] = {
      {std::nullopt, std::nullopt, true},
      {std::nullopt, at(5), true},
      {at(5), std::nullopt, false},
      {at(5), at(5), true},
      {at(5), at(4), false},
      {at(5), at(6), true},
  };
  for (const Case& c : cases) {
    ProjectSummary summary;
    summary.lastChangeAt = c.change;
    summary.lastBackupAt = c.backup;
    EXPECT_EQ(summary.backedUp(), c.backedUp);
  }
  // A row with unknown words still loads. "Dictated" with a capital is not recognised and falls
  // back to typed, the type "mystery" falls back to novel, and a row without a saved position
  // gives no cursor.
  Project row;
  row.lastInputMode = "Dictated";
  row.type = "mystery";
  EXPECT_EQ(ProjectSummary::fromRow(row).inputMode, InputMode::typed);
  EXPECT_EQ(ProjectSummary::fromRow(row).type, ProjectType::novel);
  EXPECT_EQ(ProjectSummary::fromRow(row).cursor, std::nullopt);
}

}  // namespace
}  // namespace tavro::data
