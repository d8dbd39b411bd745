/*
 * Pins down how a model id leads to a provider, its request headers, its model family and the
 * client that serves it, and how HTTP statuses become exceptions. Most tests walk a local table
 * and add the input to the failure message, so a new rule usually needs only a new row. The
 * routing test uses small fake clients that echo what reached them, so the reply itself shows
 * which client was picked. The tests share no state and can run in any order.
 */
#include "tavro_ai/llm/api_provider.hpp"
#include "tavro_ai/llm/http_errors.hpp"
#include "tavro_ai/llm/model_info.hpp"
#include "tavro_ai/llm/reasoning_effort.hpp"
#include "tavro_ai/llm/routing_llm_client.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>

namespace tavro::ai {
namespace {

// Model names may hold colons themselves, so only the first one separates:
// "openrouter:meta/llama:free" gives openrouter and "meta/llama:free". A missing, empty, unknown
// or differently cased prefix gives no value instead of falling back to some provider.
TEST(ApiProvider, NamesModelIdsAndSplitsAtTheFirstColonOnly) {
  EXPECT_EQ(providerModelId(ApiProvider::openrouter, "meta/llama:free"), "openrouter:meta/llama:free");
  auto split = splitProviderModelId("openrouter:meta/llama:free");
  // ASSERT ends the test here on failure, because the next lines dereference the optional.
  ASSERT_TRUE(split.has_value());
  EXPECT_EQ(split->first, ApiProvider::openrouter);
  EXPECT_EQ(split->second, "meta/llama:free");
  EXPECT_FALSE(splitProviderModelId("gpt-4o").has_value());
  EXPECT_FALSE(splitProviderModelId(":gpt").has_value());
  EXPECT_FALSE(splitProviderModelId("nobody:gpt").has_value());
  EXPECT_FALSE(splitProviderModelId("OpenAI:gpt").has_value());
  EXPECT_EQ(providerByName("custom"), ApiProvider::custom);
  // The std::string on one side makes this a comparison of text, even if the label is a plain C
  // string.
  EXPECT_EQ(providerInfo(ApiProvider::gemini).label, std::string("Google Gemini"));
}

// An absent key and an empty key are different inputs. For anthropic and openrouter an empty key
// still sends the credential header, while std::nullopt leaves it out; the other providers send no
// header for an empty key. Fixed headers such as X-Title go out in either case.
TEST(ApiProvider, HeadersPerProvider) {
  using H = Headers;
  struct Case {
    ApiProvider provider;
    std::optional<std::string> key;
    H expected;
  };
  const Case cases[] = {
      {ApiProvider::anthropic, "k", H{{"x-api-key", "k"}, {"anthropic-version", "2026-10-21"}}},
      {ApiProvider::anthropic, "", H{{"x-api-key", ""}, {"anthropic-version", "2026-10-21"}}},
      {ApiProvider::anthropic, std::nullopt, H{{"anthropic-version", "2026-10-21"}}},
      {ApiProvider::openrouter, "", H{{"Authorization", "Bearer "}, {"X-Title", "Tavro"}}},
      {ApiProvider::openrouter, std::nullopt, H{{"X-Title", "Tavro"}}},
      {ApiProvider::openai, "k", H{{"Authorization", "Bearer k"}}},
      {ApiProvider::openai, "", H{}},
      {ApiProvider::gemini, "", H{}},
      {ApiProvider::deepseek, "", H{}},
      {ApiProvider::custom, "", H{}},
      {ApiProvider::custom, std::nullopt, H{}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(providerHeaders(c.provider, c.key), c.expected) << providerInfo(c.provider).name;
  }
}

TEST(ReasoningEffort, NamesLabelsTokensAndLenientLookup) {
  EXPECT_EQ(reasoningEffortFromName("high"), ReasoningEffort::high);
  EXPECT_EQ(reasoningEffortFromName("none"), ReasoningEffort::none);
  // Names match by exact case, and an unknown or missing one falls back to low instead of failing.
  // "none" is a level of its own, not the same as having no name.
  EXPECT_EQ(reasoningEffortFromName("HIGH"), ReasoningEffort::low);
  EXPECT_EQ(reasoningEffortFromName(std::nullopt), ReasoningEffort::low);
  EXPECT_EQ(reasoningExtraTokens(ReasoningEffort::medium), 8192);
  EXPECT_EQ(std::string(reasoningEffortLabel(ReasoningEffort::none)), "Off");
}

// A family word counts only where a word starts: "xclaude" is other, yet "xclaude-haiku" is claude
// because "haiku" follows a hyphen. Likewise "o3" is gpt, but "ozone" is not.
TEST(ModelFamily, FollowsTheWordStarts) {
  struct Case {
    const char* id;
    ModelFamily family;
  };
  const Case cases[] = {
      {"anthropic:claude-sonnet-4-5", ModelFamily::claude},
      {"openrouter:vendor/x-sonnet", ModelFamily::claude},
      {"Claude-Opus", ModelFamily::claude},
      {"xclaude", ModelFamily::other},
      {"xclaude-haiku", ModelFamily::claude},
      {"o3", ModelFamily::gpt},
      {"o4-mini", ModelFamily::gpt},
      {"chatgpt-4o-latest", ModelFamily::gpt},
      {"openai:gpt-5", ModelFamily::gpt},
      {"gemini:gemini-2.5-pro", ModelFamily::other},
      {"deepseek:deepseek-chat", ModelFamily::other},
      {"ozone", ModelFamily::other},
      // Lower-casing is Unicode's: the Kelvin sign becomes "k".
      {"vendor/hai\u212au-2", ModelFamily::claude},
  };
  for (const Case& c : cases) EXPECT_EQ(modelFamilyOf(c.id), c.family) << c.id;
}

// Status 402 is kept out of the table because it has an exception type of its own, tested below.
TEST(RelayHttpError, MapsStatusesToTheRelaysMessages) {
  struct Case {
    int status;
    const char* message;
  };
  const Case cases[] = {
      {401, "The AI service did not accept this app's key. Try again in a moment."},
      {403, "The AI service did not accept this app's key. Try again in a moment."},
      {404, "The AI service turned the request down (error 404)."},
      {413, "That request is too large for the model. Try a smaller scope."},
      {429, "The AI service is busy. Try again in a minute."},
      {500, "The AI service is having trouble. Try again later."},
      {529, "The AI service is having trouble. Try again later."},
  };
  for (const Case& c : cases) {
    try {
      // httpError() returns the exception instead of throwing it, so it is rethrown to see its
      // type. C++ takes the first handler that matches, which is why the credits handler stands
      // before the general one.
      std::rethrow_exception(httpError({c.status, "body"}));
    } catch (const InsufficientCreditsException&) {
      ADD_FAILURE() << c.status << " is no lack of credits";
    } catch (const LlmException& error) {
      EXPECT_EQ(error.message(), c.message);
      EXPECT_EQ(error.status(), c.status);
      EXPECT_EQ(error.detail(), "body");
    }
  }
  try {
    std::rethrow_exception(httpError({402, "{}"}));
    // Without this the test would pass silently if nothing were thrown.
    FAIL();
  } catch (const InsufficientCreditsException& error) {
    EXPECT_EQ(error.message(),
              "You are out of AI credits, and Tavro can\u2019t sell more yet. To go on, add your own key in Settings "
              "\u25b8 AI \u25b8 Your own API keys.");
    EXPECT_EQ(error.status(), 402);
  }
}

class NamedClient final : public LlmClient {
 public:
  explicit NamedClient(std::string name) : name_(std::move(name)) {}
  platform::Task<ChatResponse> send(ChatRequest request, std::optional<CancelToken> cancel) override {
    ChatResponse response;
    // The reply carries the client's name, the model and the state of the token, so one string
    // comparison proves that all three arrived. The token is optional and must be tested before it
    // is dereferenced.
    response.content = name_ + " got " + request.model + (cancel && cancel->isCancelled() ? " cancelled" : "");
    co_return response;
  }
  bool supportsTools() const override { return true; }

 private:
  std::string name_;
};

// A client registered for the exact id wins, then the own-key lookup, then the relay.
// "openai:special" would also satisfy the lookup, so it proves that registration comes first.
TEST(RoutingLlmClient, RegisteredThenOwnKeyThenRelay) {
  auto relay = std::make_shared<NamedClient>("relay");
  auto own = std::make_shared<NamedClient>("own");
  auto fixed = std::make_shared<NamedClient>("fixed");
  // Calling rfind with position 0 tests for a prefix. A null result means there is no own client,
  // and routing moves on to the relay.
  RoutingLlmClient routing(relay, [own](const std::string& id) { return id.rfind("openai:", 0) == 0 ? own : nullptr; },
                           {{"openai:special", fixed}});
  EXPECT_EQ(routing.clientFor("openai:special"), fixed);
  EXPECT_EQ(routing.clientFor("openai:gpt-5"), own);
  EXPECT_EQ(routing.clientFor("gemini:unknown"), relay);
  EXPECT_EQ(routing.clientFor("relay-model"), relay);

  ChatRequest request;
  request.model = "openai:gpt-5";
  CancelToken cancel;
  // The token is cancelled before sending, so "cancelled" in the reply shows that routing passes
  // it on to the chosen client.
  cancel.cancel();
  EXPECT_EQ(platform::testing::runUntilDone(routing.send(request, cancel)).content, "own got openai:gpt-5 cancelled");
}

}  // namespace
}  // namespace tavro::ai
