/*
 * Scripts the answers of ScriptedTasks, drives a WorkflowCubit over them to the end of a run, then
 * compares two records. The cubit's state holds what the author is told (finished, error, log),
 * while tasks.calls holds what was really asked of the tasks, in order. The cubit works on the
 * same tasks object the test holds, so changes to the script between runs take effect. A test
 * closes its cubit before the tasks go out of scope.
 */
#include "scripted_workflow_tasks.hpp"

#include <tavro/bloc/ai/workflow_cubit.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <gmock/gmock.h>

namespace tavro::bloc::testing {
namespace {

using ::testing::ElementsAre;
using ai::AiWorkflow;
using platform::testing::runUntilDone;

TEST(WorkflowCubitTest, AutoBookKeepsEveryStepDoneStillWritesWaitingScenesAndAlwaysRunsTheChecks) {
  struct Case {
    bool voicing;
    std::optional<std::string> voicesReason;
    std::string voiceLine;
  };
  // Two ways to end up without placeholder voices: the caller turns voicing off, or asks for it
  // while the tasks give a reason against it. The log line tells the two apart.
  const Case cases[] = {
      {false, std::nullopt, "Voices and speaker tags: left out"},
      {true, "Needs the voice designer.", "Placeholder voices: skipped (Needs the voice designer.)"},
  };
  for (const Case& c : cases) {
    ScriptedTasks tasks;
    tasks.voicesReason = c.voicesReason;
    tasks.scenes = {{"s1", "Arrival"}};
    WorkflowCubit cubit(tasks);
    runUntilDone(cubit.run(AiWorkflow::autoBook, "", c.voicing));
    EXPECT_EQ(cubit.state().finished, "Auto-book: done");
    std::vector<std::string> lines{"Style: already done, kept",
                                   "Synopsis: already done, kept",
                                   "Plot outline: already done, kept",
                                   "Characters and places: already done, kept",
                                   c.voiceLine,
                                   "Chapters and scenes: already done, kept",
                                   "Wrote \u201cArrival\u201d"};
    // A refused voice step does not cancel tagging. In the second case the voices are skipped, yet
    // s1 is still tagged after it is written.
    if (c.voicing) lines.push_back("Tagged the speakers in \u201cArrival\u201d");
    lines.push_back("Checks saved in the Plan note \u201cChecks, 2026-01-15\u201d");
    EXPECT_EQ(cubit.state().log, lines);
    // Steps reported as "already done, kept" leave no call behind, so the calls begin with the
    // waiting scene.
    std::vector<std::string> expected{"writeScene s1"};
    if (c.voicing) expected.push_back("tagSpeakers s1");
    for (const char* check : {"continuity", "style", "plan", "threads"}) expected.push_back(std::string("runCheck ") + check);
    expected.push_back("saveChecks 4");
    EXPECT_EQ(tasks.calls, expected);
    runUntilDone(cubit.close());
  }
}

TEST(WorkflowCubitTest, AutoBookStopsWhenTheSynopsisStaysUndone) {
  ScriptedTasks tasks;
  // With nothing marked done, the style step falls back to standardStyle. The synopsis is asked
  // for once, still counts as undone, and ends the run.
  tasks.done = {};
  WorkflowCubit cubit(tasks);
  runUntilDone(cubit.run(AiWorkflow::autoBook, "  a flood  ", true));
  EXPECT_EQ(cubit.state().finished, "Auto-book: stopped");
  EXPECT_EQ(cubit.state().error, "The AI didn\u2019t write the Synopsis. Run it again, or write one in Steps.");
  // One space separates the call's name from its argument and the other two belong to "  a flood
  // ", so the idea is handed on untrimmed.
  EXPECT_THAT(tasks.calls, ElementsAre("standardStyle", "writeSynopsis   a flood  "));
  EXPECT_THAT(cubit.state().log,
              ElementsAre("Style: the usual choices for a novel (change them in Steps \u25b8 Style)"));
  runUntilDone(cubit.close());
}

TEST(WorkflowCubitTest, StopWhileAVoiceIsMadeSavesNoFurtherVoiceAndStillReleasesTheDesigner) {
  ScriptedTasks tasks;
  tasks.voiceless = {{"c1", "Mara"}, {"c2", "Jon"}};
  WorkflowCubit cubit(tasks);
  // Stops from within the making of c1, so the run has to notice it between that voice and c2.
  tasks.stopDuringVoice = [&] { cubit.stop(); };
  runUntilDone(cubit.run(AiWorkflow::voices));
  EXPECT_EQ(cubit.state().finished, "Placeholder voices: stopped");
  // A stop the author asked for is no error, unlike a failed step.
  EXPECT_EQ(cubit.state().error, std::nullopt);
  EXPECT_THAT(tasks.calls, ElementsAre("makeVoice c1", "voicesDone"));
  EXPECT_TRUE(cubit.state().log.empty());
  runUntilDone(cubit.close());
}

TEST(WorkflowCubitTest, AnUnexpectedErrorEndsTheWorkflowWithItsTextAndDismissClearsTheReport) {
  ScriptedTasks tasks;
  tasks.scenes = {{"s1", "Arrival"}, {"s2", "Departure"}};
  tasks.failOn = "s2";
  WorkflowCubit cubit(tasks);
  runUntilDone(cubit.run(AiWorkflow::draftScenes));
  EXPECT_EQ(cubit.state().finished, "Draft all scenes: stopped");
  EXPECT_EQ(cubit.state().error, "Something went wrong: disk full");
  // Work finished before the failure stays in the log: s1 is reported although s2 ended the run.
  EXPECT_THAT(cubit.state().log, ElementsAre("Wrote \u201cArrival\u201d"));
  cubit.dismiss();
  EXPECT_EQ(cubit.state(), WorkflowState{});

  // The dismissed cubit is used again. With no scene left, the run ends as "not started" rather
  // than "stopped".
  tasks.scenes.clear();
  runUntilDone(cubit.run(AiWorkflow::draftScenes));
  EXPECT_EQ(cubit.state().finished, "Draft all scenes: not started");
  EXPECT_EQ(cubit.state().error, "No scene is waiting: Draft writes scenes that have a synopsis and no text yet.");
  runUntilDone(cubit.close());
}

}  // namespace
}  // namespace tavro::bloc::testing
