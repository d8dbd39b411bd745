/*
 * Runs the library cubit's commands on two generated projects, with "Newer" open and "Older" not,
 * as most commands treat the open project differently. Results are checked in several places that
 * must agree: the cubit's lists and message, the shell's open project, the session, and the
 * folders on disk. A save callback and the shell's beforeSwitch hook record what was open when
 * they ran, which shows the order of steps inside a command. A fake clock, moved by hand, decides
 * which project counts as latest opened.
 */
#include "tavro/bloc/library/project_library_cubit.hpp"

#include "../../generated_project.hpp"

#include <tavro_platform/testing/fake_clock.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace tavro::bloc {
namespace {

namespace fs = std::filesystem;
using data::ProjectSummary;
using tavro::testing::awaitTask;
using ::testing::ElementsAre;

// Keeps the order of the rows, so comparing with ElementsAre checks the sorting as well.
std::vector<std::string> titles(const std::vector<ProjectSummary>& rows) {
  std::vector<std::string> result;
  for (const auto& row : rows) result.push_back(row.title);
  return result;
}

// Reads the file anew at each call, so a change that was made in memory but not saved shows up. A
// missing or broken file makes parse throw, which fails the test.
nlohmann::json projectFile(const std::string& folder) {
  std::ifstream in(fs::path(folder) / "project.json");
  return nlohmann::json::parse(in);
}

class ProjectLibraryCubitTest : public ::testing::Test {
 protected:
  // The cubit's load() is not called here, which leaves its initial state for the first test to
  // see.
  void SetUp() override {
    older = make("Older");
    newer = make("Newer");
    awaitTask(shell.switchTo(newer.id));
  }
  void TearDown() override {
    // The cubit goes first, as it holds the shell.
    awaitTask(cubit.close());
    awaitTask(shell.close());
  }

  ProjectSummary make(const std::string& title) {
    ProjectSummary made = awaitTask(library.projects->create(title, format::ProjectType::novel));
    clock.advance(std::chrono::seconds(5));  // latest opened tells them apart
    return made;
  }
  // Looks the project up again, since the older and newer members keep the values from their
  // creation. The id must exist, as the result is dereferenced unchecked.
  ProjectSummary row(const std::string& id) { return *awaitTask(library.projects->get(id)); }

  // Built top to bottom, each from those above it: the library takes the clock, the shell takes
  // the library's parts, and the cubit takes the shell.
  platform::testing::FakeClock clock;
  tavro::testing::GeneratedLibrary library{clock};
  AppShellCubit shell{*library.projects, *library.session};
  std::vector<std::string> flushedWhileOpen;
  ProjectLibraryCubit cubit{*library.projects, *library.session, shell, [this]() -> platform::Task<void> {
                              // Stands in for saving the editor. It reads the current project, so
                              // it relies on the cubit calling it while the session is still open.
                              flushedWhileOpen.push_back(library.session->current()->meta.title);
                              co_return;
                            }};
  ProjectSummary older;
  ProjectSummary newer;
};

TEST_F(ProjectLibraryCubitTest, LoadsBothListsAndOnlyThenStopsLoading) {
  EXPECT_TRUE(cubit.state().loading);
  // Deletes behind the cubit's back, so what its lists show afterwards comes from load() and no
  // message is left.
  awaitTask(library.projects->deleteProject(older.id));
  awaitTask(cubit.load());
  EXPECT_FALSE(cubit.state().loading);
  EXPECT_THAT(titles(cubit.state().projects), ElementsAre("Newer"));
  EXPECT_THAT(titles(cubit.state().deleted), ElementsAre("Older"));
  EXPECT_FALSE(cubit.state().message);
}

TEST_F(ProjectLibraryCubitTest, RenamingTheOpenProjectChangesTheShellAtOnce) {
  awaitTask(cubit.rename(newer.id, "Night Train"));
  ASSERT_TRUE(shell.state().project);
  // The title is held in several places, and the rename has to reach the shell, the project's
  // file, its row and the cubit's list.
  EXPECT_EQ(shell.state().project->meta.title, "Night Train");
  EXPECT_EQ(projectFile(newer.path)["title"], "Night Train");
  EXPECT_EQ(row(newer.id).title, "Night Train");
  EXPECT_EQ(cubit.state().projects.front().title, "Night Train");
  // The session's change took a snapshot first.
  auto snapshots = awaitTask(library.session->folder().snapshots().list());
  ASSERT_FALSE(snapshots.empty());
  EXPECT_EQ(snapshots.front().note, "Rename project");
}

TEST_F(ProjectLibraryCubitTest, RenamingAnotherProjectLeavesTheOpenOneAlone) {
  awaitTask(cubit.rename(older.id, "Day Boat"));
  EXPECT_EQ(projectFile(older.path)["title"], "Day Boat");
  EXPECT_EQ(row(older.id).title, "Day Boat");
  EXPECT_EQ(shell.state().project->meta.title, "Newer");
  EXPECT_EQ(projectFile(newer.path)["title"], "Newer");
}

TEST_F(ProjectLibraryCubitTest, DuplicatingTheOpenProjectSavesTheEditorFirst) {
  awaitTask(cubit.duplicate(newer.id));
  EXPECT_THAT(flushedWhileOpen, ElementsAre("Newer"));
  EXPECT_EQ(cubit.state().message, "Made \"Newer (copy)\"");
  EXPECT_THAT(titles(cubit.state().projects), ::testing::Contains("Newer (copy)"));
  // The open project is not switched and not changed.
  EXPECT_EQ(shell.state().summary->id, newer.id);

  awaitTask(cubit.duplicate(older.id));
  EXPECT_THAT(flushedWhileOpen, ElementsAre("Newer"));  // another project's copy needs no save
}

TEST_F(ProjectLibraryCubitTest, DeletingTheOpenProjectOpensTheNextThenNone) {
  // Its work is left as a switch leaves it, while it is still there.
  std::vector<std::string> leftWhileOpen;
  // Runs during the deletion, before the open project is left. If its folder had already been
  // removed, the title would be recorded with the suffix and the comparison below would fail.
  shell.beforeSwitch = [&]() -> platform::Task<bool> {
    const ProjectSummary& open = *shell.state().summary;
    leftWhileOpen.push_back(open.title + (fs::exists(open.path) ? "" : " (its folder gone)"));
    co_return true;
  };
  awaitTask(cubit.deleteProject(newer.id));
  EXPECT_THAT(leftWhileOpen, ElementsAre("Newer"));
  EXPECT_THAT(flushedWhileOpen, ElementsAre("Newer"));
  EXPECT_EQ(shell.state().status, ShellStatus::ready);
  // "Older" is the one project left, so the shell moves to it.
  EXPECT_EQ(shell.state().summary->id, older.id);
  EXPECT_EQ(cubit.state().message, "Moved to Recently deleted");
  EXPECT_THAT(titles(cubit.state().deleted), ElementsAre("Newer"));
  // A deleted project is still listed, but its folder no longer stands at its old path.
  EXPECT_FALSE(fs::exists(newer.path));

  // "Older" is open by now, so this takes the open project's path again, this time with nothing
  // left to open.
  awaitTask(cubit.deleteProject(older.id));
  EXPECT_THAT(leftWhileOpen, ElementsAre("Newer", "Older"));
  EXPECT_EQ(shell.state().status, ShellStatus::noProject);
  EXPECT_FALSE(library.session->current());
  // The same message both times: the screen shows it once.
  EXPECT_EQ(cubit.state().message, "Moved to Recently deleted");
  EXPECT_TRUE(cubit.state().projects.empty());
  EXPECT_EQ(cubit.state().deleted.size(), 2u);
}

TEST_F(ProjectLibraryCubitTest, AnOpenProjectWhoseAuthorStaysInItIsNotDeleted) {
  // Answering false refuses the switch, and the deletion has to stop with it, before the folder is
  // touched.
  shell.beforeSwitch = []() -> platform::Task<bool> { co_return false; };
  awaitTask(cubit.deleteProject(newer.id));
  EXPECT_EQ(shell.state().summary->id, newer.id);
  EXPECT_TRUE(fs::exists(newer.path));
  // Fills the lists from the stored projects, so they show that nothing was deleted there either.
  awaitTask(cubit.load());
  EXPECT_THAT(titles(cubit.state().projects), ElementsAre("Newer", "Older"));
  EXPECT_TRUE(cubit.state().deleted.empty());
}

TEST_F(ProjectLibraryCubitTest, DeletingAnotherProjectKeepsTheOpenOne) {
  bool left = false;
  shell.beforeSwitch = [&]() -> platform::Task<bool> {
    left = true;
    co_return true;
  };
  awaitTask(cubit.deleteProject(older.id));
  EXPECT_FALSE(left) << "the open project's work was ended for another's deletion";
  // A project that is not open has no unsaved text in the editor, so no save is asked for.
  EXPECT_TRUE(flushedWhileOpen.empty());
  EXPECT_EQ(shell.state().summary->id, newer.id);
  EXPECT_THAT(titles(cubit.state().projects), ElementsAre("Newer"));
}

TEST_F(ProjectLibraryCubitTest, RestoringADeletedProjectBringsItBackFirst) {
  awaitTask(cubit.deleteProject(older.id));
  // Moves past the time "Newer" was opened, so that the restored project can sort ahead of it.
  clock.advance(std::chrono::seconds(5));
  awaitTask(cubit.restoreDeleted(older.id));
  EXPECT_EQ(cubit.state().message, "Project restored");
  EXPECT_THAT(titles(cubit.state().projects), ElementsAre("Older", "Newer"));
  EXPECT_TRUE(cubit.state().deleted.empty());
  // The path is taken from the row as it is after the restore, not from the copy made at creation.
  EXPECT_TRUE(fs::is_regular_file(fs::path(row(older.id).path) / "project.json"));
}

TEST_F(ProjectLibraryCubitTest, CreatingOpensTheNewProjectAndClearsTheMessage) {
  // Leaves a message behind, which gives the create below something to clear.
  awaitTask(cubit.deleteProject(older.id));
  clock.advance(std::chrono::seconds(5));
  awaitTask(cubit.create("Fresh", format::ProjectType::screenplay));
  EXPECT_EQ(shell.state().summary->title, "Fresh");
  EXPECT_EQ(shell.state().project->meta.type, format::ProjectType::screenplay);
  EXPECT_FALSE(cubit.state().message);
  EXPECT_EQ(cubit.state().projects.front().title, "Fresh");
}

}  // namespace
}  // namespace tavro::bloc
