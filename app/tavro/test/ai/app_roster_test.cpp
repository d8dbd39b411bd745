#include "tavro/ai/app_roster.hpp"
#include "tavro/ai/all_ai_instructions.hpp"

#include <tavro_ai/tools/tool_definitions.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tavro::ai {
namespace {

TEST(AppRosterTest, ListsTheRelayModelsInOrderWithTheirPrices) {
  const auto roster = appRoster();
  std::vector<std::string> ids;
  for (const ModelInfo& model : roster) {
    ids.push_back(model.id);
    EXPECT_FALSE(model.provider) << model.id;
    EXPECT_TRUE(model.priceKnown) << model.id;
    EXPECT_FALSE(model.reasoning) << model.id;
    EXPECT_FALSE(model.freeLocal) << model.id;
    EXPECT_EQ(model.output, 128000) << model.id;
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"sonnet-5.5", "opus-5.5", "fable-5.1", "haiku-5.5", "gpt-6.1-sol",
                                           "gemini-4-argon", "deepseek-v4-pro", "deepseek-v4.1-flash"}));
  const ModelInfo& haiku = roster[3];
  EXPECT_EQ(haiku.name, "Claude Haiku 5.5");
  ASSERT_TRUE(haiku.longPrompt);
  EXPECT_EQ(*haiku.longPrompt, (LongPromptPrice{100000, 0.5, 2.5}));
  // Above the threshold the long-prompt prices apply to the whole request.
  EXPECT_EQ(haiku.pricesFor(100001), std::make_pair(0.5, 2.5));
  EXPECT_EQ(haiku.pricesFor(1000), std::make_pair(0.1, 0.5));
  EXPECT_EQ(roster[6].inPrice, 0.955);
  EXPECT_EQ(roster[6].outPrice, 1.911);
  EXPECT_EQ(roster[4].context, 1050000);
  EXPECT_EQ(roster[0].family(), ModelFamily::claude);
  EXPECT_EQ(roster[4].family(), ModelFamily::gpt);
  EXPECT_EQ(roster[5].family(), ModelFamily::other);
}

TEST(AppRosterTest, EachCallGivesAFreshList) {
  auto first = appRoster();
  first.erase(first.begin());
  first[0].inPrice = 99;
  const auto second = appRoster();
  ASSERT_EQ(second.size(), 8u);
  EXPECT_EQ(second[0].id, "sonnet-5.5");
  EXPECT_EQ(second[1].inPrice, 4.0);
}

TEST(AllAiInstructionsTest, ListsCommandsThenPromptsThenToolsWithUniqueIds) {
  const auto all = allAiInstructions();
  std::vector<AiCommand> commands;
  for (const AiCommand& command : builtInAiCommands()) {
    if (command.offered) commands.push_back(command);
  }
  ASSERT_EQ(all.size(), commands.size() + 8 + allTools().size());
  EXPECT_TRUE(std::equal(commands.begin(), commands.end(), all.begin()));
  EXPECT_EQ(all[commands.size()].id, "loop.intro");
  EXPECT_EQ(all[commands.size() + 4].id, "paragraph");
  const AiCommand& firstTool = all[commands.size() + 8];
  EXPECT_EQ(firstTool.group, AiCommandGroup::tools);
  EXPECT_EQ(firstTool.id, "tool." + allTools().front().name);
  EXPECT_EQ(firstTool.builtIn, allTools().front().description);
  std::set<std::string> ids;
  for (const AiCommand& entry : all) {
    EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
    EXPECT_NE(entry.id, "loop.fuzzOn");
    EXPECT_NE(entry.id, "loop.fuzzOff");
  }
  EXPECT_STREQ(aiCommandGroupLabel(AiCommandGroup::model), "Instructions to the model");
}

// Only commands the program can run are listed for rewording; those it no
// longer offers anywhere keep their text, unlisted.
TEST(AllAiInstructionsTest, ListsOnlyCommandsTheProgramOffers) {
  std::set<std::string> listed;
  for (const AiCommand& entry : allAiInstructions()) listed.insert(entry.id);
  for (const char* gone :
       {"tagSpeakers", "fuzz", "summariseScene", "summariseChapter", "continuity", "continuityFix", "fleshOutEntry",
        "stepSynopsis", "stepOutline", "stepCast", "stepChapters", "stepChaptersRedo", "autoSynopsis",
        "checkContinuity", "checkStyle", "checkPlan", "checkThreads"}) {
    EXPECT_FALSE(listed.contains(gone)) << gone;
    EXPECT_FALSE(aiCommand(gone).builtIn.empty()) << gone;
  }
  for (const char* offered : {"writeScene", "fleshOutBranch", "voiceDescription"}) {
    EXPECT_TRUE(listed.contains(offered)) << offered;
  }
}

}  // namespace
}  // namespace tavro::ai
