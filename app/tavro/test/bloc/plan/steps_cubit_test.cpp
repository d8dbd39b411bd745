#include "tavro/bloc/plan/steps_cubit.hpp"
#include "tavro/bloc/plan/ai_starters.hpp"

#include "../../generated_project.hpp"
#include "../recording_ai_requests.hpp"

#include <tavro/ai/ai_command.hpp>
#include <tavro_platform/testing/fake_clock.hpp>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace tavro::bloc {
namespace {

using data::StepProgress;
using data::StoryStep;
using tavro::testing::awaitTask;
using tavro::testing::eventually;

// FNV-1a, 32 bits, written out here so the fingerprint is checked against
// the algorithm rather than against itself.
std::string fnv1a(const std::string& bytes) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 16777619u;
  char text[9];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

class StepsCubitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library.create("Book", format::ProjectType::novel);
    manuscript = tavro::testing::generateManuscript(*library.session,
                                                    {.chapters = 1, .scenesPerChapter = 3, .wordsPerScene = 0});
    plan = tavro::testing::generatePlan(*library.session);
  }
  void TearDown() override { awaitTask(cubit.close()); }

  nlohmann::json stepsFile() {
    std::ifstream in(library.projectPath() + "/meta/steps.json");
    return nlohmann::json::parse(in);
  }
  void writeScene(std::size_t i, const std::u16string& text) {
    const format::BinderNode* node = library.structure().find(manuscript.sceneIds[i]);
    awaitTask(library.folder().writeText(*node->file,
                                         format::DocumentText({format::Paragraph("p00001", {format::Run{text}})})));
  }

  platform::testing::FakeClock clock;
  tavro::testing::GeneratedLibrary library{clock};
  tavro::testing::GeneratedManuscript manuscript;
  tavro::testing::GeneratedPlan plan;
  data::PlanRepository planRepository{*library.session};
  data::StepsRepository steps{*library.session, planRepository};
  StepsCubit cubit{steps, planRepository, *library.session};
};

// A run recorded with the fingerprint of the Synopsis and Style it read
// goes out of date when either changes.
TEST_F(StepsCubitTest, AnOutlineRunGoesOutOfDateWhenTheSynopsisChanges) {
  awaitTask(steps.recordRun(StoryStep::outline,
                            StepsCubit::fingerprint({"A girl finds a door in the river.", "Tense: past tense."})));
  const nlohmann::json run = stepsFile()["runs"]["outline"];
  EXPECT_TRUE(
      std::regex_match(run["at"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?Z)")))
      << run["at"];
  EXPECT_EQ(run["input"], fnv1a(std::string("A girl finds a door in the river.") + '\0' + "Tense: past tense."));

  awaitTask(cubit.load());
  EXPECT_EQ(cubit.state().statusOf(StoryStep::outline).progress, StepProgress::done);
  awaitTask(planRepository.setNoteText(plan.noteIds[0], "A boy finds the door instead."));
  ASSERT_TRUE(
      eventually([&] { return cubit.state().statusOf(StoryStep::outline).progress == StepProgress::outOfDate; }));
  EXPECT_EQ(cubit.state().statusOf(StoryStep::outline).detail, "The Synopsis or Style changed since this ran");
  EXPECT_NE(cubit.state().nextStep(), StoryStep::outline) << "out of date still counts as done";
}

TEST_F(StepsCubitTest, ScenesCountPlannedScenesAndNameTheNextOne) {
  writeScene(1, u"She ran.");
  awaitTask(cubit.load());
  const StepStatus scenes = cubit.state().statusOf(StoryStep::scenes);
  EXPECT_EQ(scenes.progress, StepProgress::partial);
  EXPECT_EQ(scenes.detail, "1 of 3 written");
  ASSERT_TRUE(cubit.state().nextScene);
  EXPECT_EQ(cubit.state().nextScene->docId, manuscript.sceneIds[0]);
  EXPECT_EQ(cubit.state().statusOf(StoryStep::cast).detail, "3 entries so far");
  EXPECT_EQ(cubit.state().doneCount(), 5);
  EXPECT_EQ(cubit.state().nextStep(), StoryStep::scenes);
}

TEST_F(StepsCubitTest, NoProjectGivesALoadedStateWithoutStatuses) {
  library.session->close();
  awaitTask(cubit.load());
  EXPECT_TRUE(cubit.state().loaded);
  EXPECT_TRUE(cubit.state().statuses.empty());
  EXPECT_EQ(cubit.state().statusOf(StoryStep::style).progress, StepProgress::todo);
  EXPECT_EQ(cubit.state().nextStep(), std::nullopt);
}

// Two updates of the record issued together both land.
TEST_F(StepsCubitTest, UnawaitedStyleSaveAndRunRecordBothLand) {
  platform::Task<std::string> saving =
      cubit.saveStyle(data::StyleChoices::standardFor(format::ProjectType::screenplay));
  platform::Task<void> recording = steps.recordRun(StoryStep::cast, "abc");
  platform::Task<void> another = steps.recordRun(StoryStep::outline, "def");
  awaitTask(std::move(recording));
  awaitTask(std::move(another));
  const std::string styleId = awaitTask(std::move(saving));
  nlohmann::json record = stepsFile();
  EXPECT_EQ(record["runs"]["cast"]["input"], "abc");
  EXPECT_EQ(record["runs"]["outline"]["input"], "def");
  EXPECT_EQ(record["style"]["picks"]["tense"], 1);
  EXPECT_EQ(record["notes"]["style"], styleId);
  EXPECT_EQ(styleId, plan.noteIds[2]) << "the existing Style note is found by title";
  EXPECT_EQ(data::StyleChoices::standardFor(format::ProjectType::screenplay).noteText(),
            "Tense: present tense.\n\nVoice: plain, spare prose; short sentences; no ornament.\n\nContent: occasional "
            "mild profanity; violence and intimacy brief and not graphic.");
  EXPECT_EQ(awaitTask(steps.noteText(data::StepNote::style)),
            "Tense: present tense.\nVoice: plain, spare prose; short sentences; no ornament.\nContent: occasional "
            "mild profanity; violence and intimacy brief and not graphic.")
      << "the note keeps one paragraph per line that is not blank";
}

// The first load is held with the notes as they were; a plan change starts
// a second. The first, overtaken, must not bring back the old Style.
TEST_F(StepsCubitTest, AnOvertakenLoadPublishesNothing) {
  awaitTask(cubit.load());
  std::vector<StepsState> seen;
  auto listening = cubit.stream().listen([&](const StepsState& s) { seen.push_back(s); });
  library.gate->holdPrefix = "plan/notes/";
  platform::Task<void> first = cubit.load();
  ASSERT_TRUE(eventually([&] { return !library.gate->held.empty(); }));
  library.gate->holdPrefix.reset();
  awaitTask(planRepository.setNoteText(plan.noteIds[2], ""));
  ASSERT_TRUE(eventually([&] { return cubit.state().statusOf(StoryStep::style).progress == StepProgress::todo; }));
  library.gate->release();
  awaitTask(std::move(first));
  platform::testing::runUntilIdle();
  EXPECT_EQ(cubit.state().statusOf(StoryStep::style).progress, StepProgress::todo);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(StepsCubitTest, StartersSendTheSceneRequestAndOfferTheirLabelOnlyInFullAi) {
  platform::testing::TempFolder preferencesFolder;
  auto store = awaitTask(services::PreferencesStore::open(preferencesFolder.path().string()));
  services::SettingsRepository settingsRepository(*store, false);
  SettingsCubit settings(settingsRepository);
  testing::RecordingAiRequests requests;
  AiStarters starters{cubit, settings, *library.session, &requests};
  const std::string scene = manuscript.sceneIds[0];

  EXPECT_EQ(starters.writeFromSynopsisLabel(scene), std::nullopt) << "AI off";
  awaitTask(settings.setAiMode(services::AiMode::editing));
  EXPECT_EQ(starters.writeFromSynopsisLabel(scene), std::nullopt) << "AI editing";
  awaitTask(settings.setAiMode(services::AiMode::full));
  EXPECT_EQ(starters.writeFromSynopsisLabel(scene, true), "\u2728 Continue this scene from its synopsis");
  EXPECT_EQ(starters.writeFromSynopsisLabel(scene, false), "\u2728 Write this scene from its synopsis");
  EXPECT_EQ(starters.writeFromSynopsisLabel(scene), "\u2728 Write from its synopsis");
  EXPECT_EQ(starters.writeFromSynopsisLabel("note:" + plan.noteIds[0]), std::nullopt);
  EXPECT_EQ(starters.writeFromSynopsisLabel(manuscript.chapterIds[0]), std::nullopt) << "a folder has no file";

  awaitTask(starters.writeSceneFromSynopsis(scene));
  ASSERT_EQ(requests.started.size(), 1u);
  const AiStart& sent = requests.started[0];
  EXPECT_EQ(sent.text, "Write this scene from its synopsis.");
  EXPECT_EQ(sent.docId, scene);
  EXPECT_EQ(sent.scope, ai::ScopeKind::scene);
  EXPECT_TRUE(sent.projectWide);
  EXPECT_TRUE(sent.send);
  ASSERT_TRUE(sent.command);
  EXPECT_EQ(sent.command->id, "writeScene");
  EXPECT_EQ(stepsFile()["runs"]["scenes"]["input"], fnv1a(""));

  awaitTask(settings.close());
}

}  // namespace
}  // namespace tavro::bloc
