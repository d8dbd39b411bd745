// One process at a time writes a project: the others open it read-only, and
// the lock goes with its holder however the holder ends.
#include "tavro/data/project_session.hpp"
#include "tavro/data/read_only_backend.hpp"

#include "data_test_support.hpp"

#include <tavro_platform/testing/fake_clock.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>

#include <map>

namespace tavro::data {
namespace {

using testing::await;
using testing::TempFolder;
namespace fs = std::filesystem;

// A library in a folder, as one process sees it.
struct ProcessLibrary {
  explicit ProcessLibrary(const fs::path& root)
      : database((root / "tavro.sqlite").string()), repository(database, (root / "projects").string(), clock) {}
  // The body runs before the members are destroyed, so the database is closed while the repository
  // and session that refer to it still exist.
  ~ProcessLibrary() { await(database.close()); }
  AppDatabase database;
  platform::testing::FakeClock clock;
  ProjectRepository repository;
  ProjectSession session{repository};
};

// Every file's size and change time under the folder.
std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> filesUnder(const fs::path& folder) {
  // Keyed by path, so comparing two maps shows added and removed entries as well as rewritten
  // ones. Folders are listed too.
  std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // lstat describes a link itself, not its target. The time is kept in nanoseconds, so 2 s and 5
    // ns become 2000000005, and a quick rewrite of the same size can still show.
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    files[entry.path().string()] = {static_cast<std::uintmax_t>(info.st_size),
                                    info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
  }
  return files;
}

// A second process holds the project open until it is killed.
pid_t holdOpenInChild(const fs::path& root, const ProjectSummary& summary) {
  // The pipe makes the parent wait until the child has opened the project. The child answers 'w'
  // if it may write and 'r' if not; any result but 'w' returns -1.
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    ProcessLibrary library(root);
    const OpenProject opened = await(library.session.open(summary));
    const char answer = opened.readOnly ? 'r' : 'w';
    if (write(ready[1], &answer, 1) != 1) _exit(2);
    // The child stays here with its library alive. SIGKILL runs no destructors, so the lock has to
    // go without any help from the holder's code.
    for (;;) pause();
  }
  // The parent must give up its own write end. Otherwise a child that died before answering would
  // leave the read below waiting forever instead of seeing the end of the pipe.
  close(ready[1]);
  char answer = 0;
  const bool told = read(ready[0], &answer, 1) == 1 && answer == 'w';
  close(ready[0]);
  if (!told) {
    // A child that gave the wrong answer is still running, so it is killed and then reaped before
    // the failure is reported.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

TEST(ProjectLockTest, aSecondProcessOpensReadOnlyWritesNothingAndTakesOverAfterAKill) {
  TempFolder temp;
  ProjectSummary summary;
  {
    // This scope closes the database before the fork, since an open SQLite connection must not be
    // carried into a child process.
    ProcessLibrary setup(temp.path());
    summary = await(setup.repository.create("Shared", format::ProjectType::novel));
  }
  const pid_t holder = holdOpenInChild(temp.path(), summary);
  ASSERT_GT(holder, 0) << "the first process did not open the project for writing";

  {
    ProcessLibrary library(temp.path());
    // Taken before the open, so that opening itself is covered: even the attempt on the lock may
    // not touch a file.
    const auto before = filesUnder(summary.path);
    const OpenProject opened = await(library.session.open(summary));
    EXPECT_TRUE(opened.readOnly);
    try {
      // The function changes nothing, yet the call must be refused: the right to write is what
      // counts, not whether the content differs.
      await(library.session.updateMeta([](const format::ProjectMeta& m) { return m; }, "Rename project"));
      ADD_FAILURE() << "a read-only project was written";
    } catch (const ProjectReadOnly& e) {
      EXPECT_STREQ(e.what(), "This project is open in another Tavro window. It is read-only here.");
    }
    EXPECT_THROW(await(library.session.folder().writeText("text/new.md", format::DocumentText())), ProjectReadOnly);
    EXPECT_EQ(filesUnder(summary.path), before) << "the read-only process changed the folder";
  }

  ASSERT_EQ(kill(holder, SIGKILL), 0);
  // Waiting for the child makes sure that it has ended, and its lock with it, before the project
  // is opened again.
  ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
  // The lock file stays behind with no holder: it is simply taken.
  EXPECT_TRUE(fs::exists(fs::path(summary.path) / format::FolderLock::lockPath));
  ProcessLibrary library(temp.path());
  EXPECT_FALSE(await(library.session.open(summary)).readOnly);
  EXPECT_NO_THROW(await(library.session.updateMeta([](const format::ProjectMeta& m) { return m; }, "Touch")));
}

TEST(ProjectLockTest, reopeningTheProjectThisProcessWritesKeepsItWritable) {
  TempFolder temp;
  ProcessLibrary library(temp.path());
  const ProjectSummary summary = await(library.repository.create("Mine", format::ProjectType::novel));
  EXPECT_FALSE(await(library.session.open(summary)).readOnly);
  EXPECT_FALSE(await(library.session.open(summary)).readOnly);
  // A second session in the same process is another holder and is refused.
  ProjectSession other(library.repository);
  // The refused session can try again later: once the first session closes, the same call on it
  // gives a writable project.
  EXPECT_TRUE(await(other.open(summary)).readOnly);
  library.session.close();
  EXPECT_FALSE(await(other.open(summary)).readOnly);
}

TEST(ProjectLockTest, aMissingProjectFolderIsNotMadeAgain) {
  TempFolder temp;
  ProcessLibrary library(temp.path());
  const ProjectSummary summary = await(library.repository.create("Gone", format::ProjectType::novel));
  fs::remove_all(summary.path);
  try {
    await(library.session.open(summary));
    ADD_FAILURE() << "a missing folder opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("its folder is missing"), std::string::npos) << e.what();
  }
  // Taking the lock writes a file inside the folder, so a failed open must not create the folder
  // on the way.
  EXPECT_FALSE(fs::exists(summary.path));
}

}  // namespace
}  // namespace tavro::data
