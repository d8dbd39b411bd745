#include "tavro/bloc/settings/ai_settings_texts.hpp"

#include <tavro/ai/app_roster.hpp>

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

ai::ModelInfo ownModel(std::string id, std::string provider) {
  ai::ModelInfo model;
  model.id = std::move(id);
  model.provider = std::move(provider);
  return model;
}

TEST(AiSettingsTextsTest, CreditsAndSliderRoundingTakeWholeCents) {
  const services::AppSettings defaults;
  EXPECT_EQ(creditsLabel(defaults.aiWarnUsd), "25 credits");
  EXPECT_EQ(creditsLabel(defaults.aiCapUsd), "100 credits");
  EXPECT_EQ(creditsLabel(0.1), "10 credits");
  EXPECT_EQ(creditsLabel(0.101), "11 credits") << "a started cent counts";
  EXPECT_EQ(creditsLabel(0.0), "0 credits");
  EXPECT_EQ(roundToNickel(0.1249), 0.1);
  EXPECT_EQ(roundToNickel(0.125), 0.15) << "halves away from zero";
  EXPECT_EQ(roundToCents(0.255), 0.26);
  EXPECT_EQ(warnDivisions(0.05), 1);
  EXPECT_EQ(warnDivisions(1.0), 20);
  EXPECT_EQ(warnDivisions(5.0), 100);
  EXPECT_EQ(textSizeTitle(1.25), "Text size · 125%");
  EXPECT_EQ(textSizeTitle(0.8), "Text size · 80%");
  EXPECT_EQ(textSizeTitle(2.0), "Text size · 200%");
}

TEST(AiSettingsTextsTest, PriceLines) {
  const auto roster = ai::appRoster();
  EXPECT_EQ(priceLine(roster[3]),
            "US$0.10 in · US$0.50 out per million tokens (US$0.50 · US$2.50 when you send more than 100K)");
  EXPECT_EQ(priceLine(roster[0]), "US$2.00 in · US$10.00 out per million tokens");
  ai::ModelInfo own = ownModel("openai:gpt", "openai");
  own.priceKnown = true;
  own.inPrice = 1.25;
  own.outPrice = 10;
  EXPECT_EQ(priceLine(own), "US$1.25 in · US$10.00 out per million tokens, billed to you");
  EXPECT_EQ(priceLine(ownModel("custom:m", "custom")), "Your own server");
  EXPECT_EQ(priceLine(ownModel("openrouter:x", "openrouter")), "Price set by the provider");
  ai::ModelInfo local = ownModel("local", "custom");
  local.freeLocal = true;
  EXPECT_EQ(priceLine(local), "Free. Runs on your own machine (debug builds only).");
}

TEST(AiSettingsTextsTest, ModelRowsNameTheKeyThatPays) {
  ApiKeysState keys;
  ai::ModelInfo custom = ownModel("custom:qwen", "custom");
  keys.accounts.push_back(ProviderAccount{ai::ApiProvider::custom, "http://127.0.0.1:1234", {custom}, true});
  const auto models = selectableModels(keys);
  ASSERT_EQ(models.size(), 9u);
  // With none chosen or the chosen one gone, the key the author added pays.
  EXPECT_EQ(currentModel(models, std::nullopt)->id, "custom:qwen");
  EXPECT_EQ(currentModel(models, "anthropic:gone")->id, "custom:qwen");
  EXPECT_EQ(currentModel(models, "custom:qwen")->id, "custom:qwen");
  EXPECT_EQ(currentModel(models, "sonnet-5.5")->id, "sonnet-5.5");
  const auto relayOnly = selectableModels(ApiKeysState{});
  EXPECT_EQ(currentModel(relayOnly, std::nullopt)->id, "sonnet-5.5");
  EXPECT_EQ(currentModel(relayOnly, "anthropic:gone")->id, "sonnet-5.5");
  EXPECT_EQ(modelText(currentModel(models, "custom:qwen"), keys), "qwen · your 127.0.0.1:1234 key");
  EXPECT_EQ(modelText(&models[1], keys), "Claude Opus 5.5");
  ai::ModelInfo named = ownModel("openai:gpt-x", "openai");
  named.name = "GPT X";
  EXPECT_EQ(modelText(&named, keys), "GPT X · your OpenAI key");
  EXPECT_EQ(modelText(nullptr, keys), "None");
  EXPECT_EQ(apiKeysSubtitle(keys), "127.0.0.1:1234");
  EXPECT_EQ(apiKeysSubtitle(ApiKeysState{}),
            "Pay Anthropic, OpenAI, Google, DeepSeek or OpenRouter directly, usually for less");
}

TEST(AiSettingsTextsTest, SearchMatchesIdOrNameInAnyCase) {
  const auto haiku = ai::appRoster()[3];
  for (const char* search : {"", "  ", "HAIKU", " claude haiku ", "5.5"})
    EXPECT_TRUE(modelMatches(haiku, search)) << search;
  for (const char* search : {"sonnet", "haiku-6"}) EXPECT_FALSE(modelMatches(haiku, search)) << search;
}

TEST(AiSettingsTextsTest, ReplyLengthMentionsThinkingOnlyForThinkingModels) {
  services::AppSettings settings;
  settings.aiReplyLength = services::AiReplyLength::maximum;
  settings.aiReasoning = ai::ReasoningEffort::high;
  ai::ModelInfo thinking = ownModel("openai:o", "openai");
  thinking.output = 128000;
  thinking.reasoning = true;
  EXPECT_EQ(replyLengthSubtitle(settings, thinking),
            "Up to 111616 tokens of answer, plus room for thinking. Scene drafts and outlines need Long or more; "
            "your cost cap still stops each request.");
  thinking.reasoning = false;
  EXPECT_EQ(replyLengthSubtitle(settings, thinking).find("thinking"), std::string::npos);
}

}  // namespace
}  // namespace tavro::bloc
