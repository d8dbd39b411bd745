// A project creation that fails or is killed leaves nothing behind: no
// folder, no row, and the next creation of the title takes its plain name.
#include "tavro/data/project_repository.hpp"

#include "data_test_support.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/small_disk.hpp>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <random>

namespace tavro::data {
namespace {

using testing::await;
using testing::entriesOf;
using testing::TempFolder;
namespace fs = std::filesystem;

struct LibraryFolder {
  explicit LibraryFolder(const fs::path& root) : LibraryFolder(root, (root / "projects").string()) {}
  LibraryFolder(const fs::path& root, const std::string& projects)
      : database((root / "tavro.sqlite").string()), repository(database, projects, clock) {}
  ~LibraryFolder() { await(database.close()); }
  AppDatabase database;
  platform::testing::FakeClock clock;
  ProjectRepository repository;
};

// After a start, the library holds no trace of the creation, and creating
// the title again gives the plain folder name.
void expectNothingLeft(const fs::path& root, const std::string& context) {
  LibraryFolder library(root);
  await(library.repository.removeUnfinishedCreations());
  EXPECT_EQ(entriesOf(root / "projects"), std::vector<std::string>{}) << context;
  EXPECT_TRUE(await(library.repository.list()).empty()) << context;
  const ProjectSummary again = await(library.repository.create("Draft", format::ProjectType::novel));
  EXPECT_EQ(fs::path(again.path).filename(), "Draft.tavro") << context;
  fs::remove_all(again.path);
  await(library.database.projects().remove({}));
}

TEST(ProjectCreationTest, aCreationTheDiskCannotHoldLeavesNoFolderAndNoRow) {
  TempFolder temp;
  fs::create_directories(temp.path() / "projects");
  { LibraryFolder warmed(temp.path()); }  // the database exists before the limit
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1024, 1024};  // files larger than 1 KiB fail as on a full disk
    setrlimit(RLIMIT_FSIZE, &limit);
    LibraryFolder library(temp.path());
    try {
      await(library.repository.create("Draft", format::ProjectType::novel));
      _exit(2);
    } catch (const std::exception&) {
      _exit(entriesOf(temp.path() / "projects").empty() ? 0 : 3);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the creation did not fail; 3: it left a folder at once";
  expectNothingLeft(temp.path(), "after a failed creation");
}

// The projects root on a real full disk (a 1 MB tmpfs): the creation fails
// and leaves nothing in it.
TEST(ProjectCreationTest, aCreationOnAFullDiskLeavesNoFolderAndNoRow) {
  TempFolder temp;
  fs::create_directories(temp.path() / "projects");
  { LibraryFolder warmed(temp.path()); }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const std::optional<std::string> disk = platform::testing::makeSmallDisk(1 << 20);
    if (!disk) _exit(77);
    const std::string& projects = *disk;
    platform::testing::fillDisk(projects, 4096);
    LibraryFolder library(temp.path(), projects);
    try {
      await(library.repository.create("Draft", format::ProjectType::novel));
      _exit(2);
    } catch (const std::exception&) {
    }
    std::vector<std::string> left = entriesOf(projects);
    std::erase(left, "filler");
    const bool noRow = await(library.repository.list()).empty();
    _exit(left.empty() && noRow ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this process may not make a small disk (it needs root)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the creation fitted; 3: a folder or a row was left";
}

TEST(ProjectCreationTest, creationsKilledAtRandomMomentsAreSweptAtTheNextStart) {
  TempFolder temp;
  { LibraryFolder warmed(temp.path()); }
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
  int completed = 0;
  for (int round = 0; round < 50; ++round) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      LibraryFolder library(temp.path());
      await(library.repository.create("Draft", format::ProjectType::novel));
      _exit(0);
    }
    usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    bool whole = WIFEXITED(status);
    if (!whole) {
      // Killed after its row was added: the creation had finished, and a
      // whole project, registered and in place, is no leftover.
      LibraryFolder library(temp.path());
      await(library.repository.removeUnfinishedCreations());
      const auto listed = await(library.repository.list());
      whole = listed.size() == 1 && fs::exists(fs::path(listed.front().path) / "project.json") &&
              entriesOf(temp.path() / "projects").size() == 1;
    }
    if (whole) {
      ++completed;  // a whole project, which goes
      LibraryFolder library(temp.path());
      for (const auto& project : await(library.repository.list())) fs::remove_all(project.path);
      await(library.database.projects().remove({}));
      continue;
    }
    expectNothingLeft(temp.path(), "round " + std::to_string(round));
  }
  RecordProperty("completedBeforeTheKill", completed);
}

}  // namespace
}  // namespace tavro::data
