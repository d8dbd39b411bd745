/*
 * Drives an AppShellCubit over a test library whose projects are folders on disk, and checks which
 * project it holds and which status it shows. A test creates projects, calls the shell, runs the
 * returned task to its end with await and then reads the state. The shell shares its repository
 * and session with the fixture, so a test can delete or open a project without going through the
 * shell and see how it responds. Statuses also reach a list through the stream, and that list is
 * read only after the loop has been drained.
 */
#include "tavro/bloc/app_shell_cubit.hpp"

#include "shell_test_library.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using data::ProjectSummary;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

using testing::await;

class AppShellCubitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The status a new shell already has, starting, is not among those heard: a first start on an
    // empty library records onboarding alone.
    subscription = shell.stream().listen([this](const AppShellState& s) { heard.push_back(s.status); });
  }
  void TearDown() override { await(shell.close()); }

  ProjectSummary create(const std::string& title) { return library.create(title); }
  // Events and broadcasts may still be waiting when an awaited task ends. Draining the loop
  // delivers them, which matters most where a test expects no reaction.
  void settle() { platform::testing::runUntilIdle(); }

  // The order of the members matters. The shell is built from the library's repository and
  // session, and destruction runs backwards: the subscription goes first, before the list its
  // callback writes to and the shell it listens to.
  testing::TestLibrary library;
  data::ProjectRepository& repository = library.repository;
  data::ProjectSession& session = library.session;
  AppShellCubit shell{repository, session};
  std::vector<ShellStatus> heard;
  platform::Subscription subscription;
};

TEST_F(AppShellCubitTest, FirstStartWithEmptyLibraryOnlyOnboards) {
  // With false the shell shows onboarding first, and with true it goes straight to a project or to
  // noProject.
  await(shell.start(false));
  settle();
  EXPECT_THAT(heard, ElementsAre(ShellStatus::onboarding));
  EXPECT_FALSE(shell.state().project);
}

TEST_F(AppShellCubitTest, FirstStartOpensTheLastProjectWhileOnboarding) {
  create("Older");
  create("Newer");
  await(shell.start(false));
  settle();
  EXPECT_THAT(heard, ElementsAre(ShellStatus::onboarding, ShellStatus::ready));
  ASSERT_TRUE(shell.state().summary);
  EXPECT_EQ(shell.state().summary->title, "Newer");
  EXPECT_EQ(shell.state().project->id(), shell.state().summary->id);
}

TEST_F(AppShellCubitTest, LaterStartOpensTheLastProjectOrNone) {
  await(shell.start(true));
  EXPECT_EQ(shell.state().status, ShellStatus::noProject);

  create("Only");
  // A second shell over the same library acts as the next launch, since the fixture's own has
  // already settled on noProject. TearDown does not know about it, so the test closes it itself.
  AppShellCubit again(repository, session);
  await(again.start(true));
  EXPECT_EQ(again.state().status, ShellStatus::ready);
  EXPECT_EQ(again.state().summary->title, "Only");
  await(again.close());
}

TEST_F(AppShellCubitTest, HookRunsOnlyBeforeSwitchingToAnotherProjectAndMayKeepTheOpenOne) {
  auto first = create("First");
  auto second = create("Second");
  std::vector<std::string> hookSawOpen;
  shell.beforeSwitch = [this, &hookSawOpen]() -> platform::Task<bool> {
    hookSawOpen.push_back(session.current() ? session.current()->meta.title : "(none)");
    // The size is read after the push: the first call gives 1 > 1, false, and the project stays
    // open; the second gives 2 > 1, true, and the switch goes ahead.
    co_return hookSawOpen.size() > 1;  // the author stays the first time
  };
  await(shell.openProject(first));  // nothing open yet
  await(shell.openProject(first));  // the same project again
  EXPECT_TRUE(hookSawOpen.empty());
  await(shell.openProject(second));
  // The session still had "First" open when the hook ran, so the question comes before anything is
  // closed.
  EXPECT_THAT(hookSawOpen, ElementsAre("First"));
  EXPECT_EQ(shell.state().summary->id, first.id) << "the hook kept the open project";
  EXPECT_EQ(session.current()->meta.title, "First");
  await(shell.openProject(second));
  EXPECT_THAT(hookSawOpen, ElementsAre("First", "First"));
  EXPECT_EQ(shell.state().summary->id, second.id);
}

TEST_F(AppShellCubitTest, RenameBroadcastKeepsTheOpenedSummary) {
  auto summary = create("Draft");
  await(shell.openProject(summary));
  auto revision = shell.state().project->revision;
  await(shell.renameCurrent("Final title"));
  settle();
  EXPECT_EQ(shell.state().status, ShellStatus::ready);
  EXPECT_GT(shell.state().project->revision, revision);
  EXPECT_EQ(shell.state().project->meta.title, "Final title");
  // The summary remains the row as it was at opening, still titled "Draft", while the project's
  // meta carries the new title. Code that wants the current title has to read the meta.
  EXPECT_EQ(shell.state().summary, summary);
}

TEST_F(AppShellCubitTest, BroadcastsOutsideReadyChangeNothing) {
  await(shell.start(true));
  ASSERT_EQ(shell.state().status, ShellStatus::noProject);
  auto summary = create("Opened elsewhere");
  // Opening through the session directly sends a broadcast that the shell did not ask for.
  await(session.open(summary));
  settle();
  EXPECT_EQ(shell.state().status, ShellStatus::noProject);

  auto broken = create("Broken");
  // The row stays in the library but its folder can no longer be read as a project, which makes
  // opening it fail.
  fs::remove(fs::path(broken.path) / "project.json");
  await(shell.openProject(broken));
  ASSERT_EQ(shell.state().status, ShellStatus::failed);
  await(session.open(summary));
  settle();
  EXPECT_EQ(shell.state().status, ShellStatus::failed);
  EXPECT_FALSE(shell.state().project);
}

TEST_F(AppShellCubitTest, DeletingTheOnlyProjectEndsWithNoProject) {
  auto only = create("Only");
  await(shell.openProject(only));
  await(repository.deleteProject(only.id));
  // Called once the row is gone, so the project picked next cannot be the deleted one.
  await(shell.afterCurrentDeleted());
  EXPECT_EQ(shell.state().status, ShellStatus::noProject);
  EXPECT_FALSE(session.current());
}

TEST_F(AppShellCubitTest, DeletingOneOfTwoOpensTheOther) {
  auto kept = create("Kept");
  auto gone = create("Gone");
  await(shell.openProject(gone));
  await(repository.deleteProject(gone.id));
  await(shell.afterCurrentDeleted());
  EXPECT_EQ(shell.state().status, ShellStatus::ready);
  EXPECT_EQ(shell.state().summary->id, kept.id);
}

TEST_F(AppShellCubitTest, UnreadableProjectFailsWithItsTitle) {
  auto broken = create("Broken");
  fs::remove(fs::path(broken.path) / "project.json");
  await(shell.openProject(broken));
  EXPECT_EQ(shell.state().status, ShellStatus::failed);
  ASSERT_TRUE(shell.state().error);
  EXPECT_THAT(*shell.state().error, HasSubstr("Couldn't open \"Broken\": "));
  EXPECT_FALSE(shell.state().project);
  EXPECT_FALSE(shell.state().summary);
}

TEST_F(AppShellCubitTest, CreateOpensAndReturnsTheNewRow) {
  auto created = await(shell.createProject("New novel", format::ProjectType::screenplay));
  ASSERT_TRUE(created);
  EXPECT_EQ(created->title, "New novel");
  EXPECT_EQ(created->type, format::ProjectType::screenplay);
  EXPECT_EQ(shell.state().status, ShellStatus::ready);
  EXPECT_EQ(shell.state().summary, created);
  EXPECT_TRUE(fs::exists(fs::path(created->path) / "project.json"));
}

// With a project open, the question before leaving it comes before the new
// one is made: an author who stays finds nothing made, neither a row nor a
// folder; one who leaves is asked once.
TEST_F(AppShellCubitTest, CreatingAsksBeforeMakingAnythingAndStayingMakesNothing) {
  const ProjectSummary kept = create("Kept");
  await(shell.openProject(kept));
  // The hook captures this by reference, so setting it to true later changes the reply without
  // installing a new hook.
  bool answer = false;
  std::vector<std::size_t> rowsWhenAsked;
  shell.beforeSwitch = [&]() -> platform::Task<bool> {
    rowsWhenAsked.push_back((co_await repository.list()).size());
    co_return answer;
  };
  EXPECT_FALSE(await(shell.createProject("Stayed", format::ProjectType::novel)));
  EXPECT_EQ(shell.state().summary->id, kept.id);
  EXPECT_EQ(await(repository.list()).size(), 1u) << "a row made for an author who stayed";
  EXPECT_FALSE(fs::exists(fs::path(kept.path).parent_path() / "Stayed.tavro")) << "a folder made";

  answer = true;
  const std::optional<ProjectSummary> made = await(shell.createProject("Left", format::ProjectType::novel));
  ASSERT_TRUE(made);
  EXPECT_EQ(shell.state().summary->id, made->id);
  // One entry per creation, each counting only "Kept". A 2 would mean the row was made before the
  // question, and a third entry that one creation asked twice.
  EXPECT_EQ(rowsWhenAsked, (std::vector<std::size_t>{1, 1})) << "asked after the new project was made, or twice";
}

TEST_F(AppShellCubitTest, SwitchToUnknownIdDoesNothing) {
  auto known = create("Known");
  await(shell.switchTo("ffffffffffff"));
  // An id that is not in the library leaves even the initial status untouched, rather than ending
  // in failed.
  EXPECT_EQ(shell.state().status, ShellStatus::starting);
  await(shell.switchTo(known.id));
  EXPECT_EQ(shell.state().summary->id, known.id);
}

TEST(AppShellStateTest, EqualityCountsProjectByIdAndRevision) {
  AppShellState a{ShellStatus::ready, data::OpenProject{}, ProjectSummary{}, std::nullopt};
  a.project->summary.id = "p1";
  AppShellState sameIdAndRevision = a;
  // Equality does not look at the contents of the project, so a change to them shows up in a
  // comparison of states only if the revision changes too.
  sameIdAndRevision.project->meta.title = "changed without a new revision";
  EXPECT_EQ(a, sameIdAndRevision);
  AppShellState newer = a;
  newer.project->revision = 1;
  EXPECT_NE(a, newer);
  AppShellState failed = a;
  failed.error = "Couldn't open";
  EXPECT_NE(a, failed);
}

}  // namespace
}  // namespace tavro::bloc
