#include "../ai_request_fixture.hpp"
#include "../recording_editor_port.hpp"
#include "../recording_holders.hpp"

#include <tavro/ai/app_workflow_tasks.hpp>
#include <tavro/bloc/ai/workflow_cubit.hpp>
#include <tavro/data/steps_repository.hpp>
#include <tavro/editor/changeset_applier.hpp>
#include <tavro/editor/changeset_session_port.hpp>
#include <tavro/editor/session_access.hpp>

#include <gmock/gmock.h>

namespace tavro::bloc::testing {
namespace {

using ai::AiWorkflow;
using ai::testing::chatReply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// The AI test novel with two scenes in its chapter that have a synopsis and
// no text yet, the workflow tasks over it and the holder that runs them.
class WorkflowTest : public ::testing::Test, protected AiRequestServices {
 protected:
  void SetUp() override {
    format::ProjectFolder& folder = ai.project.session->folder();
    // insert returns the changed structure, so the result is assigned back on each pass and
    // written once after the loop.
    format::Structure structure = waitUntilDone(folder.readStructure());
    for (const auto& [id, title] : {std::pair{"sceneaaa", "Arrival"}, std::pair{"scenebbb", "Departure"}}) {
      format::BinderNode node = format::BinderNode::make(id, format::NodeKind::text, title);
      node.file = std::string("text/") + id + ".md";
      node.synopsis = std::string("What happens at the ") + title + ".";
      structure = structure.insert(node, "chap0001");
      // Two spaces make a scene that has one paragraph but counts as having no text. Later checks
      // rely on that paragraph: a scene left alone has one, and a scene given two new ones has
      // three.
      waitUntilDone(folder.writeText(*node.file, ai::testing::paragraphsOf({"  "})));
    }
    waitUntilDone(folder.writeStructure(structure));
    // The files were written through the folder, so the session has to read them again before a
    // workflow uses it.
    waitUntilDone(ai.project.session->reload());
    doings = cubit.stream().listen([this](const WorkflowState& state) {
      // Several states in a row can carry the same doing line, for example when only the log has
      // changed. Keeping a line only when it differs from the last one gives the tests a list of
      // steps.
      if (state.doing && (doingLines.empty() || doingLines.back() != *state.doing)) doingLines.push_back(*state.doing);
    });
  }
  void TearDown() override {
    // The workflow cubit closes first because its tasks still refer to steps. The loop is then
    // drained while all members exist.
    waitUntilDone(cubit.close());
    waitUntilDone(steps.close());
    platform::testing::runUntilIdle();
  }

  void answerChats(const std::string& text) {
    ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200, chatReply(text));
  }
  std::vector<data::Changeset> appliedChangesets() {
    std::vector<data::Changeset> applied;
    // Rows with another status are left out. The order of the rows is not relied on; a test that
    // needs the order compares createdAt.
    for (const data::Changeset& row : waitUntilDone(ai.project.database->changesets().select())) {
      if (row.status == "applied") applied.push_back(row);
    }
    return applied;
  }
  std::vector<std::string> sceneParagraphIds(const std::string& id) {
    std::vector<std::string> ids;
    const format::DocumentText text = waitUntilDone(ai.project.session->folder().readText("text/" + id + ".md"));
    for (const auto& paragraph : text.paragraphs()) ids.push_back(paragraph.id());
    return ids;
  }
  nlohmann::json marksFile() {
    // Parsing throws when the file is missing, so this is for use after a run that has marked
    // something.
    std::ifstream in(ai.project.projectFolder + "/.tavro/local/ai_marks.json");
    return nlohmann::json::parse(in);
  }

  // The order of these members matters. Each is built from references to those above it, with the
  // tasks and then the cubit near the end, and destruction goes the other way. The subscription
  // comes last, so it ends before the list its callback fills.
  data::PlanRepository plan{*ai.project.session};
  data::StepsRepository stepsRepository{*ai.project.session, plan};
  StepsCubit steps{stepsRepository, plan, *ai.project.session};
  RecordingEditorPort editor;
  editor::SessionAccess access{*ai.project.session};
  editor::AiMarksRepository aiMarks{access};
  RecordingVoiceStudio studio;
  RecordingVoiceLibraries voiceLibraries;
  int projectChanges = 0;
  // The settings reader returns the settings at the time of each call, so a test can change them
  // after the tasks are made. The first callback counts the reported project changes.
  ai::AppWorkflowTasks tasks{ai::AppWorkflowTasks::Links{runLog, *ai.service, *ai.project.session, *ai.project.database,
                                                         plan, steps, credits, settingsReader(), editor, aiMarks,
                                                         studio, voiceLibraries, [this] { ++projectChanges; }, [] {}}};
  WorkflowCubit cubit{tasks};
  std::vector<std::string> doingLines;
  platform::Subscription doings;
};

TEST_F(WorkflowTest, DraftAllScenesWritesEachWaitingSceneAsAChangeOfItsOwnThatUndoesExactly) {
  // Taken before the run, to compare with the files after both undos.
  const auto before = ai::testing::projectFiles(ai.project.projectFolder);
  answerChats("The ferry creaked.\n\nShe paid the ferryman.");
  waitUntilDone(cubit.run(AiWorkflow::draftScenes));

  const WorkflowState& state = cubit.state();
  EXPECT_EQ(state.finished, "Draft all scenes: done");
  EXPECT_EQ(state.error, std::nullopt);
  EXPECT_FALSE(state.running);
  EXPECT_THAT(state.log, ElementsAre("Wrote \u201cArrival\u201d", "Wrote \u201cDeparture\u201d"));
  EXPECT_THAT(doingLines, ElementsAre("Starting\u2026", "Writing \u201cArrival\u201d (1 of 2)",
                                      "Writing \u201cDeparture\u201d (2 of 2)"));
  EXPECT_GE(editor.flushes, 2);
  EXPECT_EQ(projectChanges, 2);

  // The paragraphs the AI wrote are marked, by document.
  const nlohmann::json marks = marksFile();
  for (const std::string id : {"sceneaaa", "scenebbb"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(marks.contains(id));
    const std::vector<std::string> paragraphs = sceneParagraphIds(id);
    ASSERT_EQ(paragraphs.size(), 3u);  // the two written and the blank one
    std::vector<std::string> marked = marks[id].get<std::vector<std::string>>();
    std::sort(marked.begin(), marked.end());
    std::vector<std::string> written;
    // The blank paragraph from SetUp has the id paraIdAt(0) and was not written by the AI, so it
    // must not be marked. Both lists are sorted because only their contents matter here.
    std::copy_if(paragraphs.begin(), paragraphs.end(), std::back_inserter(written),
                 [](const std::string& p) { return p != ai::testing::paraIdAt(0); });
    std::sort(written.begin(), written.end());
    EXPECT_EQ(marked, written);
  }

  // Two change sets in History, each undone in turn to the files as they were.
  const std::vector<data::Changeset> applied = appliedChangesets();
  ASSERT_EQ(applied.size(), 2u);
  editor::SessionChangesetProject project(*ai.project.session);
  editor::ChangesetApplier applier(*ai.project.database, project);
  // The newer change set is undone first. If applied[1] is the older one, applied[0] goes first
  // and applied[1] second; otherwise it is the other way round.
  ASSERT_TRUE(waitUntilDone(applier.undo(applied[1].createdAt < applied[0].createdAt ? applied[0].id : applied[1].id)));
  ASSERT_TRUE(waitUntilDone(applier.undo(applied[1].createdAt < applied[0].createdAt ? applied[1].id : applied[0].id)));
  // The record of the scenes step's runs is no part of the change sets.
  auto after = ai::testing::projectFiles(ai.project.projectFolder);
  // The erase also checks that the run wrote this file, since erasing a missing key returns 0.
  EXPECT_TRUE(after.erase("meta/steps.json"));
  EXPECT_EQ(after, before);
}

TEST_F(WorkflowTest, StopDuringTheSecondSceneKeepsTheFirstAndAppliesNothingOfTheSecond) {
  // Only one answer is queued. The first scene takes it, and the request for the second waits in
  // the server's handler.
  HeldChats held(ai.relay.server());
  held.answer(chatReply("The ferry creaked."));
  platform::Task<void> running = cubit.run(AiWorkflow::draftScenes);
  // A request is counted before it waits, so 2 means that the first scene is through and the
  // second is under way.
  ASSERT_TRUE(waitUntil([&] { return held.arrived() == 2; }, 20s));
  EXPECT_EQ(cubit.state().doing, "Writing \u201cDeparture\u201d (2 of 2)");
  cubit.stop();
  EXPECT_TRUE(cubit.state().stopping);
  EXPECT_EQ(cubit.state().doing, "Stopping\u2026");
  // The run ends although the second chat is still unanswered, so a stop does not wait for the
  // reply.
  waitUntilDone(running);
  // Lets the waiting handler go. With no answer queued it responds with status 500, after the run
  // has already ended.
  held.close();

  EXPECT_EQ(cubit.state().finished, "Draft all scenes: stopped");
  EXPECT_EQ(cubit.state().error, std::nullopt);
  EXPECT_FALSE(cubit.state().stopping);
  EXPECT_THAT(cubit.state().log, ElementsAre("Wrote \u201cArrival\u201d"));
  // Just the blank paragraph from SetUp.
  EXPECT_EQ(sceneParagraphIds("scenebbb").size(), 1u);
  EXPECT_EQ(appliedChangesets().size(), 1u);
}

TEST_F(WorkflowTest, ASecondRunWhileTheFirstIsStartingDoesNothing) {
  answerChats("The ferry creaked.");
  platform::Task<void> first = cubit.run(AiWorkflow::draftScenes);
  // Started before the first is awaited, so the two overlap. Both tasks must still complete, the
  // second without doing any work.
  platform::Task<void> second = cubit.run(AiWorkflow::draftScenes);
  waitUntilDone(first);
  waitUntilDone(second);
  EXPECT_EQ(cubit.state().finished, "Draft all scenes: done");
  EXPECT_EQ(ai.relayChats().size(), 2u);  // one request a scene
  EXPECT_EQ(appliedChangesets().size(), 2u);
}

TEST_F(WorkflowTest, AKnownBalanceOfNothingStopsBeforeAnyRequest) {
  // A balance that is known to be zero is what stops the run. The other drafting tests leave the
  // value unset, which means unknown, and they go on.
  creditsSource.value = 0;
  waitUntilDone(credits.refresh());
  waitUntilDone(cubit.run(AiWorkflow::draftScenes));
  // The result is "stopped" and not "not started", as two scenes were waiting and only the credits
  // were lacking.
  EXPECT_EQ(cubit.state().finished, "Draft all scenes: stopped");
  EXPECT_EQ(cubit.state().error,
            "Out of credits. Add your own key in Settings \u25b8 AI \u25b8 Your own API keys, then run it again: it "
            "carries on "
            "where it stopped.");
  EXPECT_THAT(ai.relayChats(), IsEmpty());
}

TEST_F(WorkflowTest, ABalanceOfOneCreditIsEnoughToGoOn) {
  // The smallest balance that passes. The test source does not count down, so it is still 1 at the
  // second scene.
  creditsSource.value = 1;
  waitUntilDone(credits.refresh());
  answerChats("The ferry creaked.");
  waitUntilDone(cubit.run(AiWorkflow::draftScenes));
  EXPECT_EQ(cubit.state().finished, "Draft all scenes: done");
  EXPECT_EQ(cubit.state().error, std::nullopt);
  EXPECT_EQ(ai.relayChats().size(), 2u);
}

TEST_F(WorkflowTest, WhyNotTellsWhatIsMissing) {
  struct Case {
    std::function<void()> arrange;
    AiWorkflow workflow;
    std::optional<std::string> reason;
  };
  const Case cases[] = {
      {[this] { ai.settings.aiMode = services::AiMode::off; }, AiWorkflow::draftScenes,
       "Turn AI on in Settings \u25b8 AI."},
      {[this] { ai.settings.aiMode = services::AiMode::editing; }, AiWorkflow::draftScenes,
       "Needs Full AI (Settings \u25b8 AI)."},
      {[this] { studio.designPack = false; }, AiWorkflow::voices,
       "Needs the voice designer: download it in Settings \u25b8 Speech \u25b8 Voice engines."},
      {[] {}, AiWorkflow::draftScenes, std::nullopt},
      {[] {}, AiWorkflow::voices, std::nullopt},
  };
  for (const Case& c : cases) {
    // Set back before each case, so that a case changes one thing only and the two without a
    // reason start from a complete setup.
    ai.settings.aiMode = services::AiMode::full;
    studio.designPack = true;
    c.arrange();
    EXPECT_EQ(waitUntilDone(cubit.whyNot(c.workflow)), c.reason);
  }
  // Scenes without a synopsis, outside the draft or kept out never wait.
  EXPECT_THAT(waitUntilDone(tasks.unwrittenScenes()),
              ElementsAre(ai::NamedItem{"sceneaaa", "Arrival"}, ai::NamedItem{"scenebbb", "Departure"}));
}

// Within one run a scene found with text is not read again, but the
// document open in the editor always is, and a listing without what the run
// knows reads every scene.
TEST_F(WorkflowTest, AListingSkipsScenesTheRunFoundWrittenExceptTheOpenDocument) {
  format::ProjectFolder& folder = ai.project.session->folder();
  waitUntilDone(folder.writeText("text/sceneaaa.md", ai::testing::paragraphsOf({"She had already left."})));
  ai::ScenesWithText known;
  const ai::NamedItem arrival{"sceneaaa", "Arrival"}, departure{"scenebbb", "Departure"};
  EXPECT_THAT(waitUntilDone(tasks.unwrittenScenes(&known)), ElementsAre(departure));
  // Only the scene found with text is remembered. The empty one has to be read again next time,
  // because it may have been written since.
  EXPECT_TRUE(known.count("sceneaaa"));
  EXPECT_FALSE(known.count("scenebbb"));

  // Blank again on disk, but the listing that is given the known set still leaves it out, which
  // shows that the file was not read.
  waitUntilDone(folder.writeText("text/sceneaaa.md", ai::testing::paragraphsOf({" "})));
  EXPECT_THAT(waitUntilDone(tasks.unwrittenScenes(&known)), ElementsAre(departure));
  EXPECT_THAT(waitUntilDone(tasks.unwrittenScenes()), ElementsAre(arrival, departure));
  // The set still holds sceneaaa, yet the scene is listed again because being open in the editor
  // overrides what the run remembers.
  editor.openDoc = "sceneaaa";
  EXPECT_THAT(waitUntilDone(tasks.unwrittenScenes(&known)), ElementsAre(arrival, departure));
}

}  // namespace
}  // namespace tavro::bloc::testing
