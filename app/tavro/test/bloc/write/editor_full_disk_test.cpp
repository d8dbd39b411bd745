// The editor on a home folder whose disk fills up: the save-failed state
// says where the unsaved text is, saving resumes by itself once there is
// room, and a kill while the disk is full leaves the text to recover.
#include "../editor_bloc_fixture.hpp"

#include "../../data/full_disk.hpp"

#include <tavro/data/binder_repository.hpp>

#include <tavro_platform/testing/collected_errors.hpp>

#include <sys/wait.h>
#include <csignal>

namespace tavro::bloc::testing {
namespace {

struct DiskCase {
  std::string name;
  bool reserve;
  bool crashCopy;
  data::JournalSafety safety;
};

void PrintTo(const DiskCase& c, std::ostream* out) { *out << c.name; }

const DiskCase diskCases[] = {
    {"InTheReserve", true, true, data::JournalSafety::journal},
    {"InTheCrashCopy", false, true, data::JournalSafety::crashCopy},
    {"Nowhere", false, false, data::JournalSafety::none},
};

// One process: the library and support files on the disk that fills up,
// the crash copy's folder on another.
struct FullDiskProcess {
  // The project's folder is on the disk that fills, or on one with room.
  FullDiskProcess(const fs::path& root, const DiskCase& c, bool projectOnTheFullDisk = true)
      : disk((root / "home").string()) {
    fs::create_directories(root / "home");
    fs::create_directories(root / "runtime");
    data::JournalRescue::Places places;
    if (c.reserve) places.reserveFile = (root / "home/journal-reserve").string();
    if (c.crashCopy) places.crashCopyFolder = (root / "runtime/tavro").string();
    places.reserveBytes = 256 << 10;
    rescue = std::make_unique<data::JournalRescue>(places, disk.files());
    await(rescue->open());
    data::ProjectSession::BackendFactory backends;
    if (projectOnTheFullDisk) backends = [this](const std::string& path) { return disk.backend(path); };
    library = std::make_unique<EditorOverLibrary>(root / "home", nullptr, rescue.get(), std::move(backends));
  }
  ~FullDiskProcess() {
    await(library->bloc.close());
    platform::testing::runUntilIdle();
    await(library->database.close());
  }

  void open(const std::string& doc) {
    library->bloc.add(EditorOpenRequested(doc));
    ASSERT_TRUE(eventually([&] { return library->bloc.state().status == EditorStatus::ready; }));
  }
  void type(const std::u16string& text) {
    editor::EditorOps& ops = *library->bloc.state().ops;
    const auto at = ops.caret();
    ops.editor().execute({std::make_shared<kit::InsertTextRequest>(at, text),
                          std::make_shared<kit::ChangeSelectionRequest>(
                              kit::DocumentSelection::collapsed({at.nodeId, at.offset + static_cast<int>(text.size())}),
                              kit::SelectionReason::userInteraction)});
    platform::testing::runUntilIdle();
  }
  void advance(platform::Duration step) {
    library->clock.advance(step);
    platform::testing::runUntilIdle();
  }
  const EditorState& state() { return library->bloc.state(); }
  // Fills the disk, types and lets the journal and the save fail on it.
  bool typeOnTheFullDisk(const std::u16string& text) {
    disk.fill();
    type(text);
    advance(EditorBloc::kJournalDelay);
    advance(EditorBloc::kAutosaveDelay);
    return eventually([&] { return state().saveStatus == SaveStatus::failed; });
  }

  data::testing::FullDisk disk;
  std::unique_ptr<data::JournalRescue> rescue;
  std::unique_ptr<EditorOverLibrary> library;
};

class EditorFullDiskTest : public ::testing::TestWithParam<DiskCase> {
 protected:
  TempFolder temp;
};

TEST_P(EditorFullDiskTest, saysWhereTheTextIsAndSavesOnceThereIsRoom) {
  const DiskCase& c = GetParam();
  // The caret's store fails on the full disk too: the banner says so, and
  // nothing is left to report as an error no one handled.
  platform::testing::CollectedErrors reported;
  FullDiskProcess process(temp.path(), c);
  auto summary = await(process.library->projects.create("Novel", format::ProjectType::novel));
  await(process.library->session.open(summary));
  const std::string scene = *summary.lastDocId;
  process.open(scene);

  ASSERT_TRUE(process.typeOnTheFullDisk(u"Typed on a full disk"));
  EXPECT_EQ(process.state().journalSafety, c.safety);
  // A crash copy outlives the program; only text kept nowhere is held only here.
  EXPECT_EQ(process.library->bloc.textOnlyHere(), c.safety == data::JournalSafety::none);

  // Nothing is typed and nothing pressed: the next pass comes by itself.
  process.advance(EditorBloc::kRetryDelay);
  ASSERT_TRUE(eventually([&] { return process.state().saveStatus != SaveStatus::saving; }));
  EXPECT_EQ(process.state().saveStatus, SaveStatus::failed);
  // The write of the file itself failed this time: the disk's failure,
  // never something in the document's way.
  EXPECT_EQ(process.state().saveFailureReason, std::nullopt) << *process.state().saveFailureReason;
  process.disk.free();
  process.advance(EditorBloc::kRetryDelay);
  ASSERT_TRUE(eventually([&] { return process.state().saveStatus == SaveStatus::saved; }));
  EXPECT_EQ(process.state().journalSafety, data::JournalSafety::journal);
  EXPECT_FALSE(process.library->bloc.textOnlyHere());
  const auto loaded = await(process.library->documents.load(scene));
  EXPECT_EQ(loaded.text.plainText(), u"Typed on a full disk");
  EXPECT_FALSE(loaded.recovery);
  EXPECT_TRUE(reported.messages().empty()) << reported.messages().front();
}

// The library's disk full and the project's folder on a disk with room:
// every save wrote the file, then failed as the library could not record
// it, so the editor said the words were only in the window and asked
// before closing. The save is a save: the state says so, and where the
// words typed before the next one are kept; once there is room again the
// journal takes them.
TEST_P(EditorFullDiskTest, aSaveTheFullLibraryCannotRecordIsSavedAndSaysWhereTheNextWordsAreKept) {
  const DiskCase& c = GetParam();
  FullDiskProcess process(temp.path(), c, false);
  auto summary = await(process.library->projects.create("Novel", format::ProjectType::novel));
  await(process.library->session.open(summary));
  const std::string scene = *summary.lastDocId;
  process.open(scene);
  process.type(u"Saved before.");
  await(process.library->bloc.flushNow());
  ASSERT_EQ(process.state().saveStatus, SaveStatus::saved);

  process.disk.fill();
  process.type(u" Typed on a full disk");
  process.advance(EditorBloc::kJournalDelay);
  EXPECT_TRUE(eventually([&] { return process.state().journalSafety == c.safety; }));
  process.advance(EditorBloc::kAutosaveDelay);
  ASSERT_TRUE(eventually([&] { return process.state().saveStatus != SaveStatus::saving; }));
  EXPECT_EQ(process.state().saveStatus, SaveStatus::saved);
  EXPECT_EQ(process.state().journalSafety, c.safety);
  EXPECT_FALSE(process.library->bloc.textOnlyHere()) << "the words are in their file";
  EXPECT_EQ(await(process.library->documents.load(scene)).text.plainText(), u"Saved before. Typed on a full disk");

  process.disk.free();
  process.type(u".");
  process.advance(EditorBloc::kJournalDelay);
  EXPECT_TRUE(eventually([&] { return process.state().journalSafety == data::JournalSafety::journal; }));
  process.advance(EditorBloc::kAutosaveDelay);
  ASSERT_TRUE(eventually([&] { return process.state().saveStatus == SaveStatus::saved; }));
  const auto loaded = await(process.library->documents.load(scene));
  EXPECT_EQ(loaded.text.plainText(), u"Saved before. Typed on a full disk.");
  EXPECT_FALSE(loaded.recovery) << "an entry the full library kept unflushed is offered";
}

// Killed while the disk is full and the save keeps failing: the next start,
// with room again, offers the text typed on the full disk whenever a
// journal took it.
TEST_P(EditorFullDiskTest, aKillWhileTheDiskIsFullLeavesTheTextToRecover) {
  const DiskCase& c = GetParam();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    platform::testing::CollectedErrors reported;
    FullDiskProcess process(temp.path(), c);
    auto summary = await(process.library->projects.create("Crash", format::ProjectType::novel));
    await(process.library->session.open(summary));
    process.open(*summary.lastDocId);
    process.type(u"Saved before.");
    await(process.library->bloc.flushNow());
    if (process.state().saveStatus != SaveStatus::saved) _exit(2);
    if (!process.typeOnTheFullDisk(u" Typed on a full disk")) _exit(3);
    if (process.state().journalSafety != c.safety) _exit(4);
    raise(SIGKILL);
    _exit(5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  FullDiskProcess process(temp.path(), c);
  const auto summary = await(process.library->projects.lastOpened());
  ASSERT_TRUE(summary);
  await(process.library->session.open(*summary));
  process.open(*summary->lastDocId);
  EXPECT_EQ(process.state().ops->flatten().text, u"Saved before.");
  if (c.safety == data::JournalSafety::none) {
    EXPECT_FALSE(process.state().recovery);  // as the banner said: it was only in the window
    return;
  }
  ASSERT_TRUE(process.state().recovery);
  EXPECT_EQ(process.state().recovery->plainText(), u"Saved before. Typed on a full disk");
  EXPECT_EQ(process.state().recoveryWords, 5u);
  const auto revision = process.state().docRevision;
  process.library->bloc.add(EditorRecoveryResolved(true));
  ASSERT_TRUE(eventually([&] { return process.state().docRevision == revision + 1; }));
  EXPECT_EQ(process.state().ops->flatten().text, u"Saved before. Typed on a full disk");
  EXPECT_FALSE(await(process.library->documents.load(*summary->lastDocId)).recovery);
}

// With the text kept nowhere but in the editor, nothing opened in its place
// drops it unless the author lets it go, and opening the same document
// again (as a change of the codex's colours does) keeps it as it is; an
// open given up so is no longer said to be on its way.
TEST_F(EditorFullDiskTest, theTextKeptNowhereElseStaysUntilTheAuthorLetsItGo) {
  FullDiskProcess process(temp.path(), diskCases[2]);
  EditorBloc& bloc = process.library->bloc;
  auto summary = await(process.library->projects.create("Novel", format::ProjectType::novel));
  await(process.library->session.open(summary));
  const std::string scene = *summary.lastDocId;
  const std::string other = await(
      data::BinderRepository(process.library->session).createDocument(std::nullopt, scene, std::string("Second")));
  process.open(scene);
  ASSERT_TRUE(process.typeOnTheFullDisk(u"Typed on a full disk"));
  ASSERT_TRUE(bloc.textOnlyHere());
  // Once the open asked has passed its save, which a worker writes, and its question.
  const auto stillHere = [&] {
    platform::testing::runUntilIdle();
    await(bloc.flushNow());
    platform::testing::runUntilIdle();
    return process.state().docId == scene && process.state().status == EditorStatus::ready &&
           process.state().ops->flatten().text == u"Typed on a full disk" && !process.state().opening;
  };

  bloc.add(EditorOpenRequested(scene));
  // From the moment it is asked for, before its open starts: the keys typed
  // meanwhile are kept for it, and go back to the text when it is given up.
  EXPECT_TRUE(process.state().opening);
  EXPECT_TRUE(stillHere()) << "opened again from the file";
  bloc.add(EditorOpenRequested(other));
  EXPECT_TRUE(stillHere()) << "left with no one to ask";

  std::vector<Leaving> asked;
  bool lose = false;
  bloc.confirmLosingText = [&](Leaving leaving) -> platform::Task<bool> {
    asked.push_back(leaving);
    co_return lose;
  };
  bloc.add(EditorOpenRequested(other));
  EXPECT_TRUE(stillHere()) << "the author stayed";
  lose = true;
  bloc.add(EditorOpenRequested(other));
  EXPECT_TRUE(
      eventually([&] { return process.state().docId == other && process.state().status == EditorStatus::ready; }));
  EXPECT_EQ(asked, std::vector<Leaving>(2, Leaving::forAnotherDocument));
}

INSTANTIATE_TEST_SUITE_P(Journal, EditorFullDiskTest, ::testing::ValuesIn(diskCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavro::bloc::testing
