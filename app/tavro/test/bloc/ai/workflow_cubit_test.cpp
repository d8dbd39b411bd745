/*
 * Drives WorkflowCubit over ScriptedTasks, which stand in for the real work and record the calls
 * made to them. Each test scripts what is waiting or what goes wrong, runs a workflow to its end
 * on the test loop, and then reads the cubit's state and the recorded calls. The cubit is closed
 * last, while the tasks it refers to still exist.
 */
#include "../scripted_workflow_tasks.hpp"

#include <tavro/bloc/ai/workflow_cubit.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <gmock/gmock.h>

#include <algorithm>

namespace tavro::bloc::testing {
namespace {

using ai::AiWorkflow;
using platform::testing::runUntilDone;
using ::testing::ElementsAre;

TEST(WorkflowCubitTest, AReasonItCannotRunEndsItNotStartedWithThatReasonAndDoesNoWork) {
  ScriptedTasks tasks;
  tasks.voicesReason = "Needs the voice designer.";
  // A character is waiting, so the empty call list below comes from the reason and not from a lack
  // of work.
  tasks.voiceless = {{"c1", "Mara"}};
  WorkflowCubit cubit(tasks);
  runUntilDone(cubit.run(AiWorkflow::voices));
  EXPECT_EQ(cubit.state().finished, "Placeholder voices: not started");
  EXPECT_EQ(cubit.state().error, "Needs the voice designer.");
  EXPECT_TRUE(tasks.calls.empty());
  runUntilDone(cubit.close());
}

TEST(WorkflowCubitTest, StopWhileAVoiceIsMadeSavesNoFurtherVoiceAndStillReleasesTheDesigner) {
  ScriptedTasks tasks;
  tasks.voiceless = {{"c1", "Mara"}, {"c2", "Jon"}};
  WorkflowCubit cubit(tasks);
  // Stops from inside the making of the first voice, a moment a stop from outside could miss.
  tasks.stopDuringVoice = [&] { cubit.stop(); };
  runUntilDone(cubit.run(AiWorkflow::voices));
  EXPECT_EQ(cubit.state().finished, "Placeholder voices: stopped");
  EXPECT_EQ(cubit.state().error, std::nullopt);
  // The voice under way is finished but not logged, c2 is never begun, and voicesDone still
  // follows.
  EXPECT_THAT(tasks.calls, ElementsAre("makeVoice c1", "voicesDone"));
  EXPECT_TRUE(cubit.state().log.empty());
  runUntilDone(cubit.close());
}

// The project a workflow works on closing: stopForClosing returns once the
// workflow has ended, no voice made after it, and leaves no report of it to
// show in the project opened next.
TEST(WorkflowCubitTest, StoppingForAClosingProjectEndsTheWorkflowFirstAndLeavesNoReport) {
  ScriptedTasks tasks;
  tasks.voiceless = {{"c1", "Mara"}, {"c2", "Jon"}};
  WorkflowCubit cubit(tasks);
  // Lives outside the hook because the stop begins in there and has to be awaited after the hook
  // has returned.
  std::optional<platform::Task<void>> stopping;
  tasks.stopDuringVoice = [&] { stopping.emplace(cubit.stopForClosing()); };
  platform::Task<void> running = cubit.run(AiWorkflow::voices);
  // Makes sure the hook has run before the optional is read.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return stopping.has_value(); }, std::chrono::seconds(20)));
  runUntilDone(*stopping);
  // Must come before the loop is run for the workflow itself, or it would hold even if the stop
  // had returned too early.
  EXPECT_TRUE(running.isDone()) << "the stop returned before the workflow ended";
  EXPECT_EQ(cubit.state(), WorkflowState{});
  EXPECT_THAT(tasks.calls, ElementsAre("makeVoice c1", "voicesDone"));
  runUntilDone(running);
  runUntilDone(cubit.close());
}

TEST(WorkflowCubitTest, AnUnexpectedErrorEndsTheWorkflowWithItsTextAndDismissClearsTheReport) {
  ScriptedTasks tasks;
  tasks.scenes = {{"s1", "Arrival"}, {"s2", "Departure"}};
  // The first scene succeeds, so its log line has to survive the failure of the second.
  tasks.failOn = "s2";
  WorkflowCubit cubit(tasks);
  runUntilDone(cubit.run(AiWorkflow::draftScenes));
  EXPECT_EQ(cubit.state().finished, "Draft all scenes: stopped");
  EXPECT_EQ(cubit.state().error, "Something went wrong: disk full");
  EXPECT_THAT(cubit.state().log, ElementsAre("Wrote \u201cArrival\u201d"));
  cubit.dismiss();
  EXPECT_EQ(cubit.state(), WorkflowState{});

  tasks.scenes.clear();
  // The same cubit runs again after dismiss. With nothing waiting it reports "not started" instead
  // of "stopped".
  runUntilDone(cubit.run(AiWorkflow::draftScenes));
  EXPECT_EQ(cubit.state().finished, "Draft all scenes: not started");
  EXPECT_EQ(cubit.state().error, "No scene is waiting: Draft writes scenes that have a synopsis and no text yet.");
  runUntilDone(cubit.close());
}

// A workflow's lines quote the names of scenes and characters from files:
// one of 39,000 letters is cut, so that the line shown fits its window.
TEST(WorkflowCubitTest, ItsLinesQuoteNamesOfThousandsOfLettersCut) {
  ScriptedTasks tasks;
  const std::string title(39'000, 's');
  const std::string name(39'000, 'm');
  tasks.scenes = {{"s1", title}};
  tasks.voiceless = {{"c1", name}};
  WorkflowCubit cubit(tasks);
  std::vector<std::string> lines;
  auto listening = cubit.stream().listen([&](const WorkflowState& state) {
    // The doing line is replaced as the work moves on, so it is collected from each state and not
    // read at the end.
    if (state.doing) lines.push_back(*state.doing);
    lines.insert(lines.end(), state.log.begin(), state.log.end());
  });
  for (const AiWorkflow workflow : {AiWorkflow::draftScenes, AiWorkflow::voices}) {
    runUntilDone(cubit.run(workflow));
    platform::testing::runUntilIdle();
  }
  ASSERT_FALSE(lines.empty());
  // One start for each kind of line, progress and log of both workflows, so that the length check
  // below covers all four.
  for (const char* start : {"Writing \u201csss", "Wrote \u201csss", "Making a voice for mmm", "A voice for mmm"}) {
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); }))
        << "no line starts " << start;
  }
  // size() counts bytes, and a curly quote takes three in UTF-8. The message is cut so that a
  // failure stays readable.
  for (const std::string& line : lines) EXPECT_LT(line.size(), 200u) << line.substr(0, 80);
  runUntilDone(cubit.close());
}

}  // namespace
}  // namespace tavro::bloc::testing
