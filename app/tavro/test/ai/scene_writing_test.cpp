#include "ai_test_project.hpp"

#include <tavro/editor/changeset_applier.hpp>
#include <tavro/editor/changeset_session_port.hpp>
#include <tavro_ai/para_id.hpp>

#include <gmock/gmock.h>

namespace tavro::ai {
namespace {

using testing::AiTestProject;
using testing::chatReply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::waitUntilDone;

constexpr const char* kWriteScene = "Write this scene from its synopsis.";

class SceneWritingTest : public ::testing::Test {
 protected:
  ProjectOutcome write(const std::string& reply, const std::string& finish = "stop") {
    ai.relay.server().reply(AiTestProject::kChatPath, 200, chatReply(reply, finish));
    return waitUntilDone(ai.service->runSceneWrite(kWriteScene, ai.sceneId, std::nullopt, 4));
  }

  AiTestProject ai;
};

TEST_F(SceneWritingTest, AReplyWithNotesBecomesTheChangeSetAndAppliesAndUndoesExactly) {
  const std::string reply =
      "The ferry creaked.\n\nMara asked Silas about the ferry.\n\nShe paid the ferryman.\n" +
      std::string(kSceneNotesMarker) +
      "\n[{\"name\": \"Old Jon\", \"new\": true, \"kind\": \"character\", \"description\": \"The ferryman.\"},"
      " {\"name\": \" old jon \", \"new\": true, \"description\": \"Twice.\"},"
      " {\"name\": \"The Landing\", \"new\": true, \"kind\": \"place\", \"description\": \"A muddy jetty.\"},"
      " {\"name\": \"mara\", \"details\": \"She cannot swim.\"},"
      " {\"name\": \"Mara\", \"details\": \"a ferryman's DAUGHTER, with a scar!\"},"
      " {\"name\": \"Silas\", \"details\": \"He lies.\"}]";
  const ProjectOutcome outcome = write(reply);
  ASSERT_TRUE(outcome.changeset);
  const editor::Changeset& changeset = *outcome.changeset;
  EXPECT_EQ(changeset.request, kWriteScene);
  EXPECT_EQ(changeset.scope, "this scene");
  EXPECT_THAT(changeset.id, HasSubstr("ai-"));
  EXPECT_FALSE(changeset.incomplete);
  EXPECT_FALSE(changeset.cutOff);
  EXPECT_EQ(changeset.creditsEstimated, 4);
  EXPECT_EQ(changeset.creditsUsed, 3);
  EXPECT_FALSE(outcome.result.error);
  EXPECT_EQ(outcome.result.summary, "Wrote 2 paragraphs.");

  ASSERT_EQ(changeset.items.size(), 5u);
  const auto* insert = changeset.items[0].as<editor::InsertParagraphsItem>();
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->after, testing::paraIdAt(8));  // the last non-blank paragraph
  EXPECT_THAT(insert->paragraphs, ElementsAre("The ferry creaked.", "She paid the ferryman."));
  const auto* jon = changeset.items[1].as<editor::CodexEntryItem>();
  ASSERT_TRUE(jon);
  EXPECT_EQ(jon->op, editor::CodexEntryOp::create);
  EXPECT_EQ(jon->name, "Old Jon");
  EXPECT_EQ(jon->entryId.size(), 8u);
  const auto* landing = changeset.items[2].as<editor::CodexEntryItem>();
  ASSERT_TRUE(landing);
  EXPECT_EQ(landing->entryKind, "place");
  const auto* mara = changeset.items[3].as<editor::CodexUpdateItem>();
  ASSERT_TRUE(mara);
  EXPECT_EQ(mara->entryId, ai.maraId);
  EXPECT_EQ(mara->text, "A ferryman's daughter with a scar.\nShe cannot swim.");
  EXPECT_EQ(mara->expected, "A ferryman's daughter with a scar.");
  const auto* drafted = changeset.items[4].as<editor::LabelStatusItem>();
  ASSERT_TRUE(drafted);
  EXPECT_EQ(changeset.items[4].id, "drafted");
  EXPECT_EQ(drafted->status, "draft");
  EXPECT_THAT(drafted->docIds, ElementsAre(ai.sceneId));

  const std::filesystem::path root = ai.project.projectFolder;
  const auto before = testing::projectFiles(root);
  ASSERT_TRUE(before.contains("text/scene.md"));
  ASSERT_TRUE(before.contains("structure.json"));
  editor::SessionChangesetProject port(*ai.project.session);
  editor::ChangesetApplier applier(*ai.project.database, port);
  std::set<std::string> accepted;
  for (const auto& item : changeset.items) accepted.insert(item.id);
  waitUntilDone(applier.apply(changeset, accepted));
  const std::vector<std::string> after = aiParagraphs(ai.sceneText());
  ASSERT_EQ(after.size(), ai.sceneParagraphs.size() + 2);
  EXPECT_EQ(after[9], "The ferry creaked.");
  EXPECT_EQ(ai.project.session->current()->structure.find(ai.sceneId)->status, "draft");
  EXPECT_NE(testing::projectFiles(root), before);

  ASSERT_TRUE(waitUntilDone(applier.undo(changeset.id)));
  EXPECT_EQ(testing::projectFiles(root), before);
}

TEST_F(SceneWritingTest, RepeatsAndBlankRepliesGiveTheirErrors) {
  struct Case {
    std::string reply;
    std::string error;
  };
  const Case cases[] = {
      {"Recent paragraph 3 on the water.\n\n  Mara asked Silas about the ferry.  ",
       "The model only repeated what is already in the scene. Try again, or say what should happen."},
      {"  \n\n ", "The model sent back no text. Try again, or lower Thinking."},
  };
  for (const Case& c : cases) {
    const ProjectOutcome outcome = write(c.reply);
    ASSERT_TRUE(outcome.result.error) << c.reply;
    EXPECT_EQ(outcome.result.error->message(), c.error);
    EXPECT_EQ(outcome.result.stop, LoopStop::error);
    ASSERT_TRUE(outcome.changeset);
    EXPECT_TRUE(outcome.changeset->items.empty());
    EXPECT_TRUE(outcome.changeset->incomplete);
  }
}

TEST_F(SceneWritingTest, ALengthStopKeepsWhatWasWrittenAndSaysSo) {
  const ProjectOutcome outcome = write("One.\nTwo.\nThree.", "length");
  ASSERT_TRUE(outcome.changeset);
  EXPECT_TRUE(outcome.changeset->cutOff);
  EXPECT_FALSE(outcome.changeset->incomplete);
  EXPECT_THAT(outcome.changeset->items[0].as<editor::InsertParagraphsItem>()->paragraphs,
              ElementsAre("One.", "Two.", "Three."));
  const std::string budget =
      std::to_string(nlohmann::json::parse(ai.relayChats().back().body)["max_tokens"].get<long long>());
  ASSERT_TRUE(outcome.result.error);
  EXPECT_EQ(outcome.result.error->message(), "the reply was cut off at its length limit (" + budget +
                                                 " tokens); raise Longest reply in Settings \u25b8 AI");

  const ProjectOutcome nothing = write("Mara asked Silas about the ferry.", "length");
  EXPECT_THAT(nothing.result.error->message(), HasSubstr("before writing anything"));
  EXPECT_TRUE(nothing.changeset->incomplete);
  EXPECT_FALSE(nothing.changeset->cutOff);
}

TEST_F(SceneWritingTest, TheOutlineMarksTheSceneAndLeavesKeptOutChaptersOut) {
  ai.relay.server().reply(AiTestProject::kChatPath, 200, chatReply("New."));
  waitUntilDone(ai.service->runSceneWrite(kWriteScene, ai.sceneId));
  const std::string sent = ai.relayChats().back().body;
  EXPECT_THAT(sent, HasSubstr("    \u2192 The Ferry: Mara meets the ferryman at dawn."));
  EXPECT_THAT(sent, Not(HasSubstr("Secret Chapter")));
  EXPECT_THAT(ai.service->sceneOutline(ai.sceneId).value_or(""), Not(HasSubstr("Hidden")));
}

// The author's own server spends no credits: its change set records none,
// estimated or used, so the review names none.
TEST_F(SceneWritingTest, AChangeSetFromTheAuthorsOwnServerRecordsNoCredits) {
  ai.settings.aiModelId = "custom:m";
  ai.provider.reply("/v1/chat/completions", 200, chatReply("The ferry creaked."));
  const ProjectOutcome outcome = waitUntilDone(ai.service->runSceneWrite(kWriteScene, ai.sceneId, std::nullopt, 4));
  ASSERT_TRUE(outcome.changeset);
  EXPECT_FALSE(outcome.result.error);
  EXPECT_EQ(outcome.changeset->creditsEstimated, std::nullopt);
  EXPECT_EQ(outcome.changeset->creditsUsed, std::nullopt);
  EXPECT_EQ(ai.relay.server().requestCount(), 0u);
}

TEST_F(SceneWritingTest, ACapOfNothingEndsBeforeSending) {
  ai.settings.aiCapUsd = 0;
  const ProjectOutcome outcome = waitUntilDone(ai.service->runSceneWrite(kWriteScene, ai.sceneId));
  EXPECT_EQ(outcome.result.stop, LoopStop::costCap);
  EXPECT_FALSE(outcome.changeset);
  EXPECT_EQ(outcome.credits, 0);
  EXPECT_EQ(ai.relay.server().requestCount(), 0u);
}

}  // namespace
}  // namespace tavro::ai
