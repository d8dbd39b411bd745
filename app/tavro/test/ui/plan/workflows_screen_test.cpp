/*
 * Checks the workflows screen from its text helpers up to whole runs driven by clicks. The widget
 * tests put a real WorkflowCubit on ScriptedTasks, place the screen in a window and find its
 * controls by key. A Run button brings up a confirm button, which starts the workflow, and the
 * screen then shows what the cubit's state holds. The screen follows that state through the main
 * loop, so the loop is run between an action and the look at its result.
 */
#include "../../bloc/scripted_workflow_tasks.hpp"
#include "../both_looks.hpp"
#include "../keyboard_walk.hpp"
#include "../view_test_support.hpp"

#include <tavro/ui/plan/workflows_screen.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gmock/gmock.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

namespace tavro::ui::plan {
namespace {

using platform::testing::runUntilIdle;
using platform::ui::findKeyed;
using ::testing::ElementsAre;

// The screen over the workflows, settled in the window.
WorkflowsScreen* showScreen(Gtk::Window& window, bloc::WorkflowCubit& workflows) {
  // The window takes over the managed screen once it is added, so the returned pointer is good
  // only while the window holds it. Callers declare the cubit before the window, so the screen
  // goes first.
  auto* screen = Gtk::make_managed<WorkflowsScreen>(workflows);
  window.add(*screen);
  testing::settleAt(window, 700, 900);
  runUntilIdle();
  return screen;
}

TEST(WorkflowsScreenTest, TheProgressShowsTheNewestSixLinesAndTheSummaryFollowsTheRunningWorkflow) {
  std::vector<std::string> log;
  // Twenty lines go in: 20 down to 15 are shown, newest first, and the other 20 - 6 = 14 are only
  // counted.
  for (int i = 1; i <= 20; ++i) log.push_back("line " + std::to_string(i));
  EXPECT_THAT(shownLogLines(log), ElementsAre("\u2713 line 20", "\u2713 line 19", "\u2713 line 18", "\u2713 line 17",
                                              "\u2713 line 16", "\u2713 line 15", "\u2026 and 14 more"));
  EXPECT_THAT(shownLogLines({"only"}), ElementsAre("\u2713 only"));

  bloc::WorkflowState state;
  EXPECT_EQ(workflowsSubtitle(state), "Placeholder voices, draft all scenes");
  // A running workflow with no doing text reads as working; once doing is set, that text takes the
  // word's place.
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
  WorkflowsScreen* screen = showScreen(window, workflows);

  auto* why = dynamic_cast<Gtk::Label*>(findKeyed(*screen, "workflows.voices.why"));
  ASSERT_NE(why, nullptr);
  EXPECT_EQ(why->get_text(), "Needs the voice designer.");
  EXPECT_FALSE(findKeyed(*screen, "workflows.voices.run")->get_sensitive());
  // The cast gives null both for a missing widget and for one of another type, so the next check
  // covers either before run is used.
  auto* run = dynamic_cast<Gtk::Button*>(findKeyed(*screen, "workflows.draftScenes.run"));
  ASSERT_TRUE(run && run->get_sensitive());
  EXPECT_EQ(findKeyed(*screen, "workflows.progress"), nullptr);

  run->clicked();
  runUntilIdle();
  auto* confirm = dynamic_cast<Gtk::Button*>(testing::findInAnyWindow("workflows.confirm.run"));
  ASSERT_NE(confirm, nullptr);
  testing::savePngsInBothLooks(*confirm->get_toplevel(), "workflows-confirm");
  confirm->clicked();
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return workflows.state().finished.has_value(); }, std::chrono::seconds(10)));
  // The state can be finished before the screen has redrawn, so the loop runs once more before the
  // card is looked up.
  runUntilIdle();
  EXPECT_THAT(tasks.calls, ElementsAre("writeScene s1"));
  ASSERT_NE(findKeyed(*screen, "workflows.progress"), nullptr);
  ASSERT_NE(findKeyed(*screen, "workflows.dismiss"), nullptr);
  testing::savePngsInBothLooks(window, "workflows-screen");

  dynamic_cast<Gtk::Button*>(findKeyed(*screen, "workflows.dismiss"))->clicked();
  runUntilIdle();
  EXPECT_EQ(findKeyed(*screen, "workflows.progress"), nullptr);
  platform::testing::runUntilDone(workflows.close());
}

// "Stop" works once: pressed while a voice is made, it goes off and the
// doing line says so until the workflow ends as stopped.
TEST(WorkflowsScreenTest, StopGoesOffOncePressedAndTheRunEndsStopped) {
  testing::ensureGtk();
  bloc::testing::ScriptedTasks tasks;
  // With two characters to voice, a stop during the first still leaves work undone, so the run has
  // something to cut short.
  tasks.voiceless = {{"c1", "Mara"}, {"c2", "Jon"}};
  bloc::WorkflowCubit workflows(tasks);
  Gtk::Window window;
  WorkflowsScreen* screen = showScreen(window, workflows);
  bool stopWasOn = false;
  bool stopWentOff = false;
  std::string doing;
  // Called by the tasks in the middle of the run. It only notes what it sees; the checks come once
  // the run has ended.
  tasks.stopDuringVoice = [&] {
    runUntilIdle();
    auto* stop = dynamic_cast<Gtk::Button*>(findKeyed(*screen, "workflows.stop"));
    // Without a Stop button the flags stay false, and the checks after the run fail instead of a
    // null being used here.
    if (!stop) return;
    stopWasOn = stop->get_sensitive();
    testing::settleAt(window, 700, 900);
    testing::savePngsInBothLooks(window, "workflows-running");
    stop->clicked();
    runUntilIdle();
    // Looked up again, as the screen may have replaced its widgets on redrawing.
    stop = dynamic_cast<Gtk::Button*>(findKeyed(*screen, "workflows.stop"));
    stopWentOff = stop && !stop->get_sensitive();
    if (auto* line = dynamic_cast<Gtk::Label*>(findKeyed(*screen, "workflows.doing"))) doing = line->get_text();
  };
  dynamic_cast<Gtk::Button*>(findKeyed(*screen, "workflows.voices.run"))->clicked();
  runUntilIdle();
  dynamic_cast<Gtk::Button*>(testing::findInAnyWindow("workflows.confirm.run"))->clicked();
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return workflows.state().finished.has_value(); }, std::chrono::seconds(10)));
  runUntilIdle();
  EXPECT_TRUE(stopWasOn);
  EXPECT_TRUE(stopWentOff);
  EXPECT_EQ(doing, "Stopping\u2026");
  EXPECT_EQ(workflows.state().finished, "Placeholder voices: stopped");
  EXPECT_EQ(findKeyed(*screen, "workflows.stop"), nullptr);
  EXPECT_NE(findKeyed(*screen, "workflows.dismiss"), nullptr);
  platform::testing::runUntilDone(workflows.close());
}

// Tab and the arrows reach every Run button and the progress card's Clear.
TEST(WorkflowsScreenTest, TheKeyboardAloneReachesEveryControl) {
  testing::ensureGtk();
  bloc::testing::ScriptedTasks tasks;
  tasks.scenes = {{"s1", "Arrival"}};
  bloc::WorkflowCubit workflows(tasks);
  // Run straight from the cubit to its end, with no confirming, so the screen opens with the
  // progress card already there.
  platform::testing::runUntilDone(workflows.run(ai::AiWorkflow::draftScenes));
  Gtk::Window window;
  WorkflowsScreen* screen = showScreen(window, workflows);
  const std::set<std::string> focusable = testing::focusableKeys(*screen);
  // Keeps the loop below from passing on an empty set.
  EXPECT_TRUE(focusable.count("workflows.dismiss"));
  EXPECT_NE(findKeyed(*screen, "workflows.voices.run"), nullptr);
  EXPECT_NE(findKeyed(*screen, "workflows.draftScenes.run"), nullptr);
  const std::set<std::string> reached =
      testing::keysReachedByKeyboard(window, *findKeyed(*screen, "workflows.dismiss"));
  // Checked one way only: a key the walk reaches but focusable lacks is no failure.
  for (const std::string& key : focusable) EXPECT_TRUE(reached.count(key)) << key << " is out of the keyboard's reach";
  platform::testing::runUntilDone(workflows.close());
}

}  // namespace
}  // namespace tavro::ui::plan
