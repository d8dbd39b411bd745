/*
 * Exercises backups and restores through their cubit, with real archives in temporary folders and
 * a file service that answers the dialogs from savePath and pickedPath. A backup asks for a place,
 * writes the archive there and records the time in the project's row; a project counts as backed
 * up until it is marked as changed again. Each outcome is checked both in the published state,
 * whose message is what the author reads, and in what is left on disk and in the rows. Some tests
 * put a folder on a disk that can be filled, to fail the archive in one case and the record of it
 * in another.
 */
#include "tavro/bloc/library/backup_cubit.hpp"

#include "../../data/full_disk.hpp"
#include "../../generated_project.hpp"
#include "../fake_file_service.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace tavro::bloc {
namespace {

namespace fs = std::filesystem;
using data::ProjectSummary;
using tavro::testing::awaitTask;
using ::testing::ElementsAre;

// What the author reads when the backup could not be written, for the reason given.
std::string notWritten(const std::string& reason) {
  // Holds for a project titled Night Train only. The reason comes without a full stop, which is
  // added here.
  return "Couldn't back up “Night Train”: " + reason +
         ". Your work is safe: try Back up again, or set up Automatic backup.";
}

class BackupCubitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    night = library.create("Night Train", format::ProjectType::novel);
    // Marked as changed, so the project starts out as not backed up and a test can see a backup
    // alter that.
    changed(night.id);
    heard = cubit.stream().listen([this](const BackupState& state) { states.push_back(state); });
  }
  // Awaited while the service, the files and the listener still exist.
  void TearDown() override { awaitTask(cubit.close()); }

  void changed(const std::string& id) { awaitTask(library.projects->markChanged(id)); }
  // Read from the repository at each call, as the summary kept in night does not follow later
  // changes. A project that was deleted still has a row to read.
  ProjectSummary row(const std::string& id) { return *awaitTask(library.projects->get(id)); }
  std::vector<std::optional<std::string>> messages() const {
    std::vector<std::optional<std::string>> result;
    for (const BackupState& state : states) {
      // States published while a backup runs are left out, so what remains is the messages at
      // rest, in order and with repeats.
      if (state.status != BackupStatus::working) result.push_back(state.message);
    }
    return result;
  }

  tavro::testing::GeneratedLibrary library;
  data::BackupService service{*library.projects};
  testing::FakeFileService files;
  // Raised by the flush handed to the cubit just below, so it has to be declared before it.
  int flushes = 0;
  BackupCubit cubit{service, files, [this]() -> platform::Task<void> {
                      ++flushes;
                      co_return;
                    }};
  ProjectSummary night;
  platform::testing::TempFolder out;
  std::vector<BackupState> states;
  // Declared after states so that it is destroyed first, and its callback cannot reach a vector
  // that is gone.
  platform::Subscription heard;
};

TEST_F(BackupCubitTest, AProjectBackupSavesWhereTheAuthorChoseAndNamesThatPlace) {
  const std::string chosen = (out.path() / "elsewhere.zip").string();
  // The path the save dialog will answer with. Left unset, the dialog counts as cancelled.
  files.savePath = chosen;
  awaitTask(cubit.backupProject(night.id, night.title));

  EXPECT_EQ(flushes, 1);
  EXPECT_THAT(files.suggestedNames, ElementsAre(service.fileName("Night Train")));
  EXPECT_TRUE(fs::is_regular_file(chosen));
  EXPECT_EQ(cubit.state().status, BackupStatus::done);
  EXPECT_EQ(cubit.state().message, "Backed up to " + chosen);
  EXPECT_TRUE(row(night.id).backedUp());
  ASSERT_FALSE(states.empty());
  // The listener saw the backup at work before it was done, so a view can show that it is under
  // way.
  EXPECT_EQ(states.front().status, BackupStatus::working);
}

// The author is told which files a backup leaves out, and why, as snapshots
// tell; the rest is backed up. A name holding a control character once
// failed the whole backup.
TEST_F(BackupCubitTest, ABackupNamesTheFilesItLeavesOut) {
  struct Case {
    const char* file;
    const char* notice;
  };
  // The control character is written in octal because such an escape ends after three digits. In
  // hex, the b that follows it would be read as one more digit and give another character. The
  // notices spell out the unprintable bytes, so their backslashes are doubled.
  const Case cases[] = {
      {"text/bad\xff\xfe.md",
       "text/bad\\xFF\\xFE.md is left out of backups, as its name is not UTF-8. Rename it so that "
       "backups keep it."},
      {"text/a\001b.md",
       "text/a\\x01b.md is left out of backups, as its name holds a control character. Rename it "
       "so that backups keep it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = fs::path(night.path) / c.file;
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the backup reads the folder.
    std::ofstream(file) << "Made elsewhere.\n";
    const std::string chosen = (out.path() / "named.zip").string();
    files.savePath = chosen;
    awaitTask(cubit.backupProject(night.id, night.title));
    EXPECT_EQ(cubit.state().status, BackupStatus::done);
    EXPECT_EQ(cubit.state().message, "Backed up to " + chosen + ". " + c.notice);
    // A file left out does not keep the project from counting as backed up.
    EXPECT_TRUE(row(night.id).backedUp());
    // Taken away so that the next case has one notice and not two, and the project is marked as
    // changed so that it must earn its backed up state again.
    fs::remove(file);
    fs::remove(chosen);
    changed(night.id);
  }
}

TEST_F(BackupCubitTest, ACancelledSaveDialogChangesNothing) {
  // No savePath was set, so the dialog answers with nothing. That ends in idle, not in failed, as
  // the author chose it.
  awaitTask(cubit.backupProject(night.id, night.title));
  EXPECT_EQ(cubit.state().status, BackupStatus::idle);
  EXPECT_EQ(cubit.state().message, "Not backed up: the save was cancelled.");
  EXPECT_FALSE(row(night.id).lastBackupAt);
  EXPECT_FALSE(row(night.id).backedUp());
}

// A write that fails once the save window has answered says what failed,
// where it once said the save window could not open.
TEST_F(BackupCubitTest, AFailedWriteIsReportedEachTimeAndLeavesTheProjectNotBackedUp) {
  // The folder of this path does not exist, and the backup does not create it.
  files.savePath = (out.path() / "no such folder" / "a.zip").string();
  awaitTask(cubit.backupProject(night.id, night.title));
  awaitTask(cubit.backupProject(night.id, night.title));
  // Each backup clears the message first, so the same failure is heard twice.
  const std::string missing = notWritten("a folder it needs is missing");
  EXPECT_THAT(messages(), ElementsAre(missing, missing));
  EXPECT_EQ(cubit.state().status, BackupStatus::failed);
  EXPECT_FALSE(row(night.id).backedUp());
}

// A disk that fills while the archive is written: the author reads that
// the disk is full, no archive and no part of one is left, and the project
// stays not backed up.
TEST_F(BackupCubitTest, ADiskThatFillsDuringTheBackupIsSaidToBeFull) {
  const fs::path shelf = out.path() / "shelf";
  fs::create_directories(shelf);
  // Only the folder of the archive lies on this disk, so the library can still be read and
  // written.
  data::testing::FullDisk disk(shelf.string());
  disk.leave(64);
  // The service of the fixture does not go through this disk, so a second one is built on the
  // disk's files.
  data::BackupService onDisk(*library.projects, disk.files());
  // An empty function for the flush means that there is nothing to flush before the backup.
  BackupCubit filling(onDisk, files, {});
  files.savePath = (shelf / "night.zip").string();
  awaitTask(filling.backupProject(night.id, night.title));
  EXPECT_EQ(filling.state().status, BackupStatus::failed);
  EXPECT_EQ(filling.state().message, notWritten("the disk is full"));
  // An empty folder rules out a partial file under some other name as well.
  EXPECT_TRUE(fs::is_empty(shelf));
  EXPECT_FALSE(row(night.id).backedUp());
  // A local cubit, which TearDown does not know of, so it is closed here before its service and
  // disk go.
  awaitTask(filling.close());
}

// The disk of the library fills once the archive is written, so the backup
// cannot be recorded: a whole archive was once left where the author chose
// while the sentence said the backup failed. Now nothing is placed there,
// an earlier file of that name stays as it was, and the project stays not
// backed up, as the sentence says.
TEST(BackupCubitOnAFullDisk, ABackupThatCannotBeRecordedLeavesNoArchive) {
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier backup" : "to a new name");
    platform::testing::TempFolder home;
    const fs::path support = home.path() / "support";
    fs::create_directories(support);
    // Covers the folder of the database alone. The projects and the archive lie beside it, so the
    // archive can be written and only the record of it fails.
    data::testing::FullDisk disk(support.string());
    data::AppDatabase database((support / "tavro.sqlite").string());
    data::ProjectRepository projects(database, (home.path() / "projects").string(), platform::systemClock());
    const ProjectSummary night = awaitTask(projects.create("Night Train", format::ProjectType::novel));
    awaitTask(projects.markChanged(night.id));
    data::BackupService service(projects);
    testing::FakeFileService files;
    const fs::path shelf = home.path() / "shelf";
    fs::create_directories(shelf);
    files.savePath = (shelf / "night.zip").string();
    if (earlier) std::ofstream(*files.savePath) << "an earlier backup";
    BackupCubit cubit(service, files, {});

    // Filled only now, since creating the project and marking it as changed both write to the
    // database.
    disk.fill();
    awaitTask(cubit.backupProject(night.id, night.title));
    EXPECT_EQ(cubit.state().status, BackupStatus::failed);
    EXPECT_EQ(cubit.state().message, notWritten("the disk is full"));
    // The whole folder is listed, so a temporary file left beside the archive would show up too.
    std::vector<std::string> shelved;
    for (const auto& entry : fs::directory_iterator(shelf)) shelved.push_back(entry.path().filename().string());
    EXPECT_EQ(shelved, earlier ? std::vector<std::string>{"night.zip"} : std::vector<std::string>{});
    if (earlier) {
      std::ifstream kept(*files.savePath);
      // Compared inside EXPECT_TRUE, so a mismatch prints the sentence below and not the bytes of
      // an archive.
      EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), {}) == "an earlier backup")
          << "the earlier file is as it was";
    }
    // Given room again before the database is read and closed.
    disk.free();
    EXPECT_FALSE(awaitTask(projects.get(night.id))->backedUp());
    awaitTask(cubit.close());
    // Last, as the cubit works through the service and the repository on this database.
    awaitTask(database.close());
  }
}

TEST_F(BackupCubitTest, ALibraryBackupMarksEveryListedProjectButNotTheDeleted) {
  ProjectSummary other = awaitTask(library.projects->create("Other", format::ProjectType::shortStory));
  ProjectSummary gone = awaitTask(library.projects->create("Gone", format::ProjectType::novel));
  changed(other.id);
  changed(gone.id);
  // Deleted after it was changed, so it would need a backup if it were still listed.
  awaitTask(library.projects->deleteProject(gone.id));
  files.savePath = (out.path() / "library.zip").string();

  awaitTask(cubit.backupLibrary());
  EXPECT_EQ(cubit.state().status, BackupStatus::done);
  EXPECT_THAT(files.suggestedNames, ElementsAre(service.fileName("Tavro library")));
  EXPECT_TRUE(row(night.id).lastBackupAt);
  EXPECT_TRUE(row(other.id).lastBackupAt);
  // The row outlives the deletion and shows that the library backup passed it by.
  EXPECT_FALSE(row(gone.id).lastBackupAt);
}

TEST_F(BackupCubitTest, RestoreReportsEachOutcome) {
  const std::string library2 = (out.path() / "two.tavro.zip").string();
  awaitTask(library.projects->create("Second", format::ProjectType::novel));
  // Listed before the backup, so the order of the titles in the archive is known for the sentence
  // expected below.
  const std::vector<ProjectSummary> listed = awaitTask(library.projects->list());
  ASSERT_EQ(listed.size(), 2u);
  files.savePath = library2;
  awaitTask(cubit.backupLibrary());
  const std::string junk = (out.path() / "junk.zip").string();
  // Has the right ending but is no archive, while the notes fail with an ending of their own. Both
  // are answered with the same sentence, which gives the name of the file and not its path.
  std::ofstream(junk) << "not a zip";
  const std::string notes = (out.path() / "notes.txt").string();
  std::ofstream(notes) << "words";

  struct Case {
    std::optional<std::string> picked;
    BackupStatus status;
    std::optional<std::string> message;
    std::size_t restored;
  };
  // The first case follows a backup that ended as done with a message, so it also shows that
  // picking nothing clears both.
  const Case cases[] = {
      {std::nullopt, BackupStatus::idle, std::nullopt, 0},
      {notes, BackupStatus::failed, "Couldn't read this backup: notes.txt", 0},
      {junk, BackupStatus::failed, "Couldn't read this backup: junk.zip", 0},
      // Both projects are known here, so each comes back as a copy, in archive order.
      {library2, BackupStatus::done,
       "Restored \"" + listed[0].title + " (restored)\", \"" + listed[1].title + " (restored)\"", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked.value_or("(nothing)"));
    files.pickedPath = c.picked;
    std::vector<ProjectSummary> rows = awaitTask(cubit.restore());
    EXPECT_EQ(cubit.state().status, c.status);
    EXPECT_EQ(cubit.state().message, c.message);
    EXPECT_EQ(rows.size(), c.restored);
    // The rows returned are the ones the state holds, and after a failure both are empty.
    EXPECT_EQ(cubit.state().restored, rows);
  }
}

TEST_F(BackupCubitTest, ARestoreStoppedWhileItStartsLeavesNoFolderAndNoRow) {
  const std::string archive = (out.path() / "night.tavro.zip").string();
  files.savePath = archive;
  awaitTask(cubit.backupProject(night.id, night.title));
  const auto before = awaitTask(library.projects->list()).size();
  std::size_t folders = 0;
  // Each entry adds 1 if it is a folder and 0 if not.
  for (const auto& entry : fs::directory_iterator(library.projects->root())) folders += entry.is_directory();

  files.pickedPath = archive;
  // Runs while the dialog is open, when the restore has begun but has no file yet. The dialog
  // still answers with the archive, so what ends the restore is the cancel and not an empty
  // choice.
  files.onDialog = [this] { cubit.cancel(); };
  std::vector<ProjectSummary> rows = awaitTask(cubit.restore());
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(cubit.state().status, BackupStatus::idle);
  // Unlike an empty choice, which leaves no message, a stop is told to the author.
  EXPECT_EQ(cubit.state().message, "Nothing was restored: the restore was stopped.");
  EXPECT_EQ(awaitTask(library.projects->list()).size(), before);
  std::size_t after = 0;
  for (const auto& entry : fs::directory_iterator(library.projects->root())) after += entry.is_directory();
  // Folders are counted as well as rows, since one created for the copy and then abandoned would
  // not show in the list.
  EXPECT_EQ(after, folders);
}

TEST(RestoreTexts, TheOpenedProjectIsNamedWithItsFolderAndTheOneBeforeIsSaidToBeAsItWas) {
  ProjectSummary copy;
  copy.title = "Harbour Lights (restored)";
  copy.path = "/home/ada/Tavro/Harbour Lights 2";
  EXPECT_EQ(openedAfterRestoreMessage(copy, std::string("Harbour Lights")),
            "Now open: \"Harbour Lights (restored)\", restored in /home/ada/Tavro/Harbour Lights 2. "
            "\"Harbour Lights\" is as it was, in your projects.");
  EXPECT_EQ(openedAfterRestoreMessage(copy, std::nullopt),
            "Now open: \"Harbour Lights (restored)\", restored in /home/ada/Tavro/Harbour Lights 2.");
  // With a title equal to that of the opened copy the second sentence is dropped, just as when no
  // project was open before.
  EXPECT_EQ(openedAfterRestoreMessage(copy, copy.title),
            "Now open: \"Harbour Lights (restored)\", restored in /home/ada/Tavro/Harbour Lights 2.");
}

}  // namespace
}  // namespace tavro::bloc
