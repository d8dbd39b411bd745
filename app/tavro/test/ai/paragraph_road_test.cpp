#include "ai_test_project.hpp"

#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_ai/para_id.hpp>

#include <gmock/gmock.h>

namespace tavro::ai {
namespace {

using testing::AiTestProject;
using testing::chatReply;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::waitUntilDone;

template <typename T>
LlmException failureOf(platform::Task<T> task) {
  try {
    waitUntilDone(task);
  } catch (const LlmException& error) {
    return error;
  }
  ADD_FAILURE() << "the operation did not fail with an LlmException";
  return LlmException("(no failure)");
}

class ParagraphRoadTest : public ::testing::Test {
 protected:
  std::vector<ContextBlock> context() {
    return waitUntilDone(ai.service->paragraphContext(ai.sceneId, testing::paraIdAt(8)));
  }

  AiTestProject ai;
};

TEST_F(ParagraphRoadTest, TheRequestCarriesTheProjectButNothingKeptOut) {
  ai.relay.server().reply(AiTestProject::kChatPath, 200, chatReply("Mara asked Silas about the old ferry."));
  const ParagraphOutcome outcome =
      waitUntilDone(ai.service->runParagraph(context(), "tighten this paragraph", std::nullopt, ai.sceneId));
  EXPECT_EQ(outcome.reply.text, "Mara asked Silas about the old ferry.");

  const auto chats = ai.relayChats();
  ASSERT_EQ(chats.size(), 1u);
  const nlohmann::json body = nlohmann::json::parse(chats[0].body);
  std::string sent;
  for (const auto& message : body["messages"]) sent += message["content"].get<std::string>() + "\n";
  for (const char* expected :
       {"A ferryman's daughter searches the river for her brother.", "Part One: The search begins.",
        "Chapter 1: Mara reaches the ferry.", "The Ferry: Mara meets the ferryman at dawn.",
        "A ferryman's daughter with a scar.", "Write in the past tense.", "The river remembers everyone.", "  - Floods",
        "Mara asked Silas about the ferry."}) {
    EXPECT_THAT(sent, HasSubstr(expected));
  }
  for (int i = 2; i < 8; ++i) EXPECT_THAT(sent, HasSubstr("Recent paragraph " + std::to_string(i)));
  EXPECT_THAT(sent, Not(HasSubstr("Recent paragraph 1 ")));
  for (const char* secret : {"SECRET-SILAS-ENTRY", "SECRET-CHAPTER-SYNOPSIS", "SECRET-SCENE-SYNOPSIS"}) {
    EXPECT_THAT(sent, Not(HasSubstr(secret)));
  }
  EXPECT_EQ(body["model"], "sonnet-5.5");
}

TEST_F(ParagraphRoadTest, CreditsAreStartedCentsForTheRelayAndNoneForOwnKeys) {
  // 1,000 tokens in at US$2 and 2,000 out at US$10 a million: US$0.022.
  ai.relay.server().reply(AiTestProject::kChatPath, 200, chatReply("Fine."));
  EXPECT_EQ(waitUntilDone(ai.service->runParagraph(context(), "fix the typos")).credits, 3);
  ai.provider.reply("/v1/chat/completions", 200, chatReply("Fine."));
  ai.settings.aiModelId = "custom:m";
  EXPECT_EQ(waitUntilDone(ai.service->runParagraph(context(), "fix the typos")).credits, 0);
  EXPECT_EQ(ai.provider.requests().size(), 1u);
  EXPECT_EQ(ai.relayChats().size(), 1u);

  struct Case {
    double usd;
    long long credits;
  };
  ai.settings.aiModelId = "sonnet-5.5";
  for (const Case& c : {Case{0.0001, 1}, Case{0.05, 5}, Case{0.0, 0}, Case{0.011, 2}}) {
    EXPECT_EQ(ai.service->credits(c.usd), c.credits) << c.usd;
  }
}

// The refusal gives the cap in the relay's unit, as the cap's slider does.
TEST_F(ParagraphRoadTest, ACapOfNothingStopsTheRequestBeforeTheRelaySeesIt) {
  const std::vector<ContextBlock> blocks = context();
  ai.settings.aiCapUsd = 0;
  const LlmException error = failureOf(ai.service->runParagraph(blocks, "fix the typos"));
  EXPECT_THAT(error.message(), HasSubstr("This request alone would pass your cost cap of 0 credits. Raise"));
  EXPECT_EQ(ai.relay.server().requestCount(), 0u);
  EXPECT_EQ(ai.relay.registrations(), 0);
}

TEST_F(ParagraphRoadTest, AKeptOutSceneOrEntrySendsNothing) {
  for (const std::string& id : {ai.hiddenId, "codex:" + ai.silasId}) {
    EXPECT_EQ(failureOf(ai.service->paragraphContext(id, testing::paraIdAt(0))).message(), AiService::kKeptOut);
    EXPECT_EQ(failureOf(ai.service->runParagraph({}, "fix the typos", std::nullopt, id)).message(),
              AiService::kKeptOut);
    EXPECT_EQ(failureOf(ai.service->fuzzRequest("fuzz", ScopeKind::scene, id, testing::paraIdAt(0))).message(),
              AiService::kKeptOut);
  }
  EXPECT_EQ(failureOf(ai.service->runSceneWrite("Write this scene from its synopsis.", ai.hiddenId)).message(),
            AiService::kKeptOut);
  EXPECT_EQ(ai.relay.server().requestCount(), 0u);
}

TEST_F(ParagraphRoadTest, ACutOffReplyReportsTheBudgetActuallySent) {
  ai.settings.aiReplyLength = services::AiReplyLength::maximum;
  ai.settings.aiCapUsd = 0.05;  // leaves room for fewer reply tokens than asked
  ai.relay.server().reply(AiTestProject::kChatPath, 200, chatReply("Mara asked", "length"));
  const std::vector<ContextBlock> blocks = context();
  const ChatRequest fitted = ai.service->fitToCap(ai.service->paragraphRequest(blocks, "fix the typos"));
  const ParagraphOutcome outcome = waitUntilDone(ai.service->runParagraph(blocks, "fix the typos"));
  ASSERT_TRUE(outcome.cutOffLimit);
  EXPECT_EQ(*outcome.cutOffLimit, fitted.maxTokens);
  EXPECT_LT(fitted.maxTokens, ai.service->replyTokens());
  EXPECT_EQ(nlohmann::json::parse(ai.relayChats().at(0).body)["max_tokens"], fitted.maxTokens);
}

TEST_F(ParagraphRoadTest, EstimatesStayWithinTheCap) {
  ai.settings.aiCapUsd = 1.0;
  const CostEstimate both = ai.service->withinCap(CostEstimate{0.40, 2.00});
  EXPECT_DOUBLE_EQ(both.low, 0.40);
  EXPECT_DOUBLE_EQ(both.high, 1.00);
  const CostEstimate above = ai.service->withinCap(CostEstimate{1.50, 2.00});
  EXPECT_DOUBLE_EQ(above.low, 1.00);
  EXPECT_DOUBLE_EQ(above.high, 1.00);
}

// With none chosen or the chosen one gone, the first model of a key the
// author added, else the first.
TEST_F(ParagraphRoadTest, AnUnknownModelFallsBackToTheFirst) {
  AiService relayOnly(
      ai.client, *ai.project.session, [this] { return ai.settings; },
      [] { return std::vector<ModelInfo>{testing::testModels().front()}; });
  for (std::optional<std::string> id : {std::optional<std::string>(), std::optional<std::string>("gone-1")}) {
    ai.settings.aiModelId = id;
    EXPECT_EQ(ai.service->model().id, "custom:m");
    EXPECT_EQ(relayOnly.model().id, "sonnet-5.5");
  }
  ai.settings.aiModelId = "sonnet-5.5";
  EXPECT_EQ(ai.service->model().id, "sonnet-5.5") << "a chosen relay model stays chosen beside an own key";
}

TEST_F(ParagraphRoadTest, FuzzRequestsNameTheParagraphOrFallBack) {
  const std::string withParagraph =
      waitUntilDone(ai.service->fuzzRequest("fuzz it", ScopeKind::scene, ai.sceneId, testing::paraIdAt(8)));
  const std::string address = formatParaId(8, "Mara asked Silas about the ferry.");
  EXPECT_EQ(withParagraph, "fuzz it\n\nFuzz only paragraph " + address + " of document " + ai.sceneId +
                               ": call fuzz once with uuid \"" + ai.sceneId + "\" and para_ids [\"" + address +
                               "\"]. Then finish.");
  EXPECT_THAT(waitUntilDone(ai.service->fuzzRequest("f", ScopeKind::scene, ai.sceneId, "gone")),
              HasSubstr("Fuzz the whole of document " + ai.sceneId + ": call fuzz once"));
  EXPECT_THAT(waitUntilDone(ai.service->fuzzRequest("f", ScopeKind::chapter, ai.sceneId, "gone")),
              HasSubstr("Fuzz every scene in scope"));
}

TEST_F(ParagraphRoadTest, AProjectRequestFailsWithTheLoopsTextAndSendsNothing) {
  const LlmException error = failureOf(
      ai.service->runProjectRequest("check continuity", ai.service->scopeFor(ScopeKind::book, std::nullopt), {}));
  EXPECT_THAT(error.message(), HasSubstr("Project-wide requests are not available yet"));
  EXPECT_EQ(ai.relay.server().requestCount(), 0u);
  EXPECT_THAT(ai.service->projectRequestsUnavailable().value_or(""), HasSubstr("need an update"));
}

TEST_F(ParagraphRoadTest, VoiceDescriptionsAreReadFromTheJsonOrRefused) {
  ai.relay.server().reply(
      AiTestProject::kChatPath, 200,
      chatReply("Here: {\"description\": \" A low, slow voice. \", \"line\": \" Mind the rope. \"}"));
  const VoiceDescription voice = waitUntilDone(ai.service->voiceForCharacter("Mara", ""));
  EXPECT_EQ(voice.description, "A low, slow voice.");
  EXPECT_EQ(voice.line, "Mind the rope.");
  EXPECT_THAT(nlohmann::json::parse(ai.relayChats().back().body).dump(), HasSubstr("(no description yet)"));

  ai.relay.server().reply(AiTestProject::kChatPath, 200, chatReply("{\"line\": \"Hello\"}"));
  EXPECT_EQ(failureOf(ai.service->voiceForCharacter("Mara", "")).message(),
            "The AI sent back no voice description. Try again?");
  ai.settings.aiMode = services::AiMode::off;
  const std::size_t before = ai.relay.server().requestCount();
  EXPECT_EQ(failureOf(ai.service->voiceForCharacter("Mara", "")).message(), "AI is off.");
  EXPECT_EQ(ai.relay.server().requestCount(), before);
}

}  // namespace
}  // namespace tavro::ai
