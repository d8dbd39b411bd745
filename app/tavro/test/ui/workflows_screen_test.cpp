#include "../bloc/scripted_workflow_tasks.hpp"
#include "view_test_support.hpp"

#include <tavro/ui/plan/workflows_screen.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gmock/gmock.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

namespace tavro::ui::plan {
namespace {

using ::testing::ElementsAre;
using platform::testing::runUntilIdle;
using platform::ui::findKeyed;

TEST(WorkflowsScreenTest, TheProgressShowsTheNewestSixLinesAndTheSummaryFollowsTheRunningWorkflow) {
  std::vector<std::string> log;
  for (int i = 1; i <= 20; ++i) log.push_back("line " + std::to_string(i));
  EXPECT_THAT(shownLogLines(log), ElementsAre("\u2713 line 20", "\u2713 line 19", "\u2713 line 18", "\u2713 line 17",
                                              "\u2713 line 16", "\u2713 line 15", "\u2026 and 14 more"));
  EXPECT_THAT(shownLogLines({"only"}), ElementsAre("\u2713 only"));

  bloc::WorkflowState state;
  EXPECT_EQ(workflowsSubtitle(state), "Placeholder voices, draft all scenes, tag speakers, auto-book");
  state.running = ai::AiWorkflow::draftScenes;
  EXPECT_EQ(workflowsSubtitle(state), "Draft all scenes: working\u2026");
  state.doing = "Writing \u201cArrival\u201d (1 of 2)";
  EXPECT_EQ(workflowsSubtitle(state), "Draft all scenes: Writing \u201cArrival\u201d (1 of 2)");
}

TEST(WorkflowsScreenTest, AWorkflowWithAReasonCannotRunAndAConfirmedRunEndsInTheProgressCard) {
  testing::ensureGtk();
  bloc::testing::ScriptedTasks tasks;
  tasks.voicesReason = "Needs the voice designer.";
  tasks.scenes = {{"s1", "Arrival"}};
  bloc::WorkflowCubit workflows(tasks);
  Gtk::Window window;
  auto* screen = Gtk::make_managed<WorkflowsScreen>(workflows);
  window.add(*screen);
  testing::settleAt(window, 700, 900);
  runUntilIdle();

  auto* why = dynamic_cast<Gtk::Label*>(findKeyed(*screen, "workflows.voices.why"));
  ASSERT_NE(why, nullptr);
  EXPECT_EQ(why->get_text(), "Needs the voice designer.");
  EXPECT_FALSE(findKeyed(*screen, "workflows.voices.run")->get_sensitive());
  auto* run = dynamic_cast<Gtk::Button*>(findKeyed(*screen, "workflows.draftScenes.run"));
  ASSERT_TRUE(run && run->get_sensitive());
  EXPECT_EQ(findKeyed(*screen, "workflows.progress"), nullptr);

  run->clicked();
  runUntilIdle();
  auto* confirm = dynamic_cast<Gtk::Button*>(testing::findInAnyWindow("workflows.confirm.run"));
  ASSERT_NE(confirm, nullptr);
  confirm->clicked();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return workflows.state().finished.has_value(); }, std::chrono::seconds(10)));
  runUntilIdle();
  EXPECT_THAT(tasks.calls, ElementsAre("writeScene s1"));
  ASSERT_NE(findKeyed(*screen, "workflows.progress"), nullptr);
  ASSERT_NE(findKeyed(*screen, "workflows.dismiss"), nullptr);
  testing::savePng(window, "workflows-screen");

  dynamic_cast<Gtk::Button*>(findKeyed(*screen, "workflows.dismiss"))->clicked();
  runUntilIdle();
  EXPECT_EQ(findKeyed(*screen, "workflows.progress"), nullptr);
  platform::testing::runUntilDone(workflows.close());
}

}  // namespace
}  // namespace tavro::ui::plan
