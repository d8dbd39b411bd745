/*
 * Runs the model listing and the chat clients of each provider against a fake HTTP server. A test
 * first sets the reply for a path, then runs the call to its end with waitUntilDone or failureOf,
 * and last compares the result or the request the server saw. Listed ids carry the provider before
 * a colon, as in "openai:gpt-4o", and the chat tests show that prefix removed again before the
 * model's name is sent. Replies have to be set before the call, since the path asked for is part
 * of what is tested.
 */
#include "tavro_ai/llm/provider_models.hpp"
#include "test_support.hpp"

namespace tavro::ai {
namespace {

using testing::failureOf;
using testing::FakeServer;
using testing::testTransport;
using testing::waitUntilDone;

// Keeps the order of the list, so comparing its result checks the sorting as well as the
// filtering.
std::vector<std::string> idsOf(const std::vector<ModelInfo>& models) {
  std::vector<std::string> ids;
  for (const auto& model : models) ids.push_back(model.id);
  return ids;
}

// GoogleTest builds a new fixture for each test, so replies set on the server in one test do not
// reach another.
class ProviderModelsTest : public ::testing::Test {
 protected:
  // Sets the reply and lists the models in one step. The address ends in a slash while the
  // expected paths hold single slashes, so joining the two must not double it. A test may call
  // this again with the same path: the new body replaces the old one.
  std::vector<ModelInfo> list(ApiProvider provider, const std::string& path, const std::string& body,
                              std::optional<std::string> key = "k") {
    fake.reply(path, 200, body);
    return waitUntilDone(listProviderModels(provider, fake.url("/base/"), std::move(key), testTransport())).models;
  }
  FakeServer fake;
};

TEST_F(ProviderModelsTest, OpenAiKeepsChatModelsAndMarksReasoners) {
  // Audio, realtime, image, embedding, moderation and codex models are filtered out by their ids.
  // The bare string and the blank id are skipped without failing the rest of the list.
  const auto models = list(ApiProvider::openai, "/base/v1/models", R"({"data":[
      {"id":"gpt-4o"},{"id":"gpt-5-mini"},{"id":"o3"},{"id":"o4-mini"},{"id":"chatgpt-4o-latest"},
      {"id":"gpt-4o-audio-preview"},{"id":"gpt-4o-realtime"},{"id":"gpt-image-1"},{"id":"text-embedding-3"},
      {"id":"omni-moderation-latest"},{"id":"gpt-5-codex"},{"id":"dall-e-3"},{"id":"gpt-12"},"junk",{"id":"  "}]})");
  // Names are compared as text, not by number: "gpt-12" comes before "gpt-4o" because "1" is below
  // "4".
  EXPECT_EQ(idsOf(models), (std::vector<std::string>{"openai:chatgpt-4o-latest", "openai:gpt-12", "openai:gpt-4o",
                                                     "openai:gpt-5-mini", "openai:o3", "openai:o4-mini"}));
  std::map<std::string, bool> reasoning;
  for (const auto& model : models) reasoning[model.id] = model.reasoning;
  EXPECT_FALSE(reasoning["openai:gpt-4o"]);
  EXPECT_FALSE(reasoning["openai:chatgpt-4o-latest"]);
  EXPECT_TRUE(reasoning["openai:gpt-5-mini"]);
  // The version has to be read as a whole number: judged by its first digit alone, 12 would fall
  // below 4 and not count as a reasoner.
  EXPECT_TRUE(reasoning["openai:gpt-12"]);
  EXPECT_TRUE(reasoning["openai:o3"]);
  // The reply gives no sizes or prices, so the sizes are fallback values and the price is marked
  // unknown.
  EXPECT_EQ(models[0].context, 128000);
  EXPECT_EQ(models[0].output, 16384);
  EXPECT_FALSE(models[0].priceKnown);
  EXPECT_EQ(models[0].provider, "openai");
  const auto seen = fake.lastRequest();
  EXPECT_EQ(seen.header("Authorization"), "Bearer k");
  EXPECT_EQ(seen.header("Accept"), "application/json");
}

TEST_F(ProviderModelsTest, GeminiDropsThePrefixAndNonChatModels) {
  // The "models/" prefix is cut before the provider is put in front, so "models/gemini-2.5-pro"
  // becomes "gemini:gemini-2.5-pro". The embedding, live and imagen entries are dropped.
  const auto models = list(ApiProvider::gemini, "/base/models", R"({"models":[
      {"id":"models/gemini-2.5-pro","display_name":"Gemini 2.5 Pro"},{"id":"models/gemini-2.0-flash"},
      {"id":"models/gemini-embedding-001"},{"id":"models/gemini-live-2.5"},{"id":"models/imagen-3"}]})");
  // "gemini 2.5 pro" sorts before "gemini-2.0-flash": a space is below a hyphen.
  ASSERT_EQ(idsOf(models), (std::vector<std::string>{"gemini:gemini-2.5-pro", "gemini:gemini-2.0-flash"}));
  EXPECT_TRUE(models[0].reasoning);
  EXPECT_FALSE(models[1].reasoning);
  EXPECT_EQ(models[0].name, "Gemini 2.5 Pro");
  EXPECT_EQ(models[0].context, 1048576);
  EXPECT_EQ(models[0].output, 65536);
  EXPECT_EQ(fake.lastRequest().header("Authorization"), "Bearer k");
}

TEST_F(ProviderModelsTest, AnthropicPricesByIdOrDatelessIdAndSortsByNameIgnoringCase) {
  // The reply holds no prices, so they are looked up by id; the sonnet entry finds its price once
  // the date "-20250929" is taken off. A size may come as a number or as digits in a string, while
  // "lots" cannot be read and gives the fallback of 32000.
  const auto models = list(ApiProvider::anthropic, "/base/v1/models", R"({"data":[
      {"id":"claude-sonnet-4-5-20250929","display_name":"sonnet","max_input_tokens":"150000","max_tokens":64000,
       "capabilities":{"effort":{"supported":true}}},
      {"id":"claude-haiku-5-5","display_name":"Haiku"},
      {"id":"claude-mystery","max_tokens":"lots"}]})");
  // The first entry has no display name and sorts by its id. Comparing with case would put "Haiku"
  // first, as capitals come before small letters.
  ASSERT_EQ(idsOf(models), (std::vector<std::string>{"anthropic:claude-mystery", "anthropic:claude-haiku-5-5",
                                                     "anthropic:claude-sonnet-4-5-20250929"}));
  const ModelInfo& sonnet = models[2];
  EXPECT_EQ(sonnet.inPrice, 3.0);
  EXPECT_EQ(sonnet.outPrice, 15.0);
  EXPECT_TRUE(sonnet.priceKnown);
  EXPECT_TRUE(sonnet.reasoning);
  EXPECT_EQ(sonnet.context, 150000);
  EXPECT_EQ(sonnet.output, 64000);
  EXPECT_EQ(models[1].longPrompt, (LongPromptPrice{100000, 0.5, 2.5}));
  EXPECT_FALSE(models[0].priceKnown);
  EXPECT_EQ(models[0].output, 32000);
  EXPECT_EQ(models[0].context, 200000);
  EXPECT_EQ(fake.lastRequest().path, "/base/v1/models");
  // This provider takes the key in a header of its own, not as a bearer token.
  EXPECT_EQ(fake.lastRequest().header("x-api-key"), "k");
}

TEST_F(ProviderModelsTest, OpenRouterReadsPricesPerTokenAndSkipsNonTextModels) {
  // Here the body is a bare array with no object around it. A price may be a string or a number
  // and is per token, while the model holds it per million: 0.000003 becomes 3. A model is skipped
  // when its output modalities leave out text, and kept when they are not given.
  const auto models = list(ApiProvider::openrouter, "/base/models", R"([
      {"id":"a/cheap","name":"Cheap","pricing":{"prompt":"0.000003","completion":0.000015},"context_length":32000,
       "top_provider":{"max_completion_tokens":4000},"supported_parameters":["tools","reasoning"]},
      {"id":"b/negative","name":"Negative","pricing":{"prompt":"-1","completion":"0.00001"}},
      {"id":"c/odd","name":"Odd","pricing":{"prompt":"cheap","completion":"0.00001"}},
      {"id":"d/image","architecture":{"output_modalities":["image"]}},
      {"id":"e/both","name":"Both","architecture":{"output_modalities":["image","text"]}}])");
  // The order follows the names, Both, Cheap, Negative, Odd; sorting by id would put "a/cheap"
  // first.
  ASSERT_EQ(idsOf(models), (std::vector<std::string>{"openrouter:e/both", "openrouter:a/cheap", "openrouter:b/negative",
                                                     "openrouter:c/odd"}));
  const ModelInfo& cheap = models[1];
  // Scaling a decimal fraction in floating point may miss 3 by a last bit, so the comparison
  // allows for rounding.
  EXPECT_DOUBLE_EQ(cheap.inPrice, 3.0);
  EXPECT_DOUBLE_EQ(cheap.outPrice, 15.0);
  EXPECT_TRUE(cheap.priceKnown);
  EXPECT_TRUE(cheap.reasoning);
  EXPECT_EQ(cheap.context, 32000);
  EXPECT_EQ(cheap.output, 4000);
  // A negative price counts as unknown and not as a real amount, though the other price of the
  // pair is valid.
  EXPECT_FALSE(models[2].priceKnown);
  // An unreadable price makes that model's prices unknown, not the whole list fail.
  EXPECT_FALSE(models[3].priceKnown);
  EXPECT_EQ(fake.lastRequest().header("X-Title"), "Tavro");
}

// An own server lists what it serves, chat models or not: those of a kind
// that answers no chat are left out as from OpenAI's list, the same list
// giving both the same chat models.
TEST_F(ProviderModelsTest, AnOwnServerAndOpenAiLeaveOutTheSameModelsThatAnswerNoChat) {
  const std::string listed = R"({"data":[{"id":"gpt-4o"},{"id":"text-embedding-3-small"},{"id":"tts-1"},
      {"id":"whisper-1"},{"id":"gpt-image-1"},{"id":"omni-moderation-latest"},{"id":"gpt-4o-realtime-preview"}]})";
  EXPECT_EQ(idsOf(list(ApiProvider::openai, "/base/v1/models", listed)), std::vector<std::string>{"openai:gpt-4o"});
  // An own server may need no key, so none is passed here.
  EXPECT_EQ(idsOf(list(ApiProvider::custom, "/base/v1/models", listed, std::nullopt)),
            std::vector<std::string>{"custom:gpt-4o"});
  // Local servers' own names for such models, in any case.
  EXPECT_EQ(idsOf(list(ApiProvider::custom, "/base/v1/models", R"({"data":[{"id":"nomic-embed-text"},
      {"id":"BAAI/bge-reranker-v2"},{"id":"Mistral-7B-Instruct"},{"id":"Text-Embedding-Ada"}]})",
                       std::nullopt)),
            std::vector<std::string>{"custom:Mistral-7B-Instruct"});
}

TEST_F(ProviderModelsTest, CustomAndDeepSeekKeepEveryChatEntry) {
  // With both lists in the reply, "data" wins and "x" is not listed. In the DeepSeek reply below
  // "data" is null, and the reader falls back to "models".
  const auto custom = list(ApiProvider::custom, "/base/v1/models",
                           R"({"data":[{"id":"llama-3"}],"models":[{"id":"x"}]})", std::nullopt);
  ASSERT_EQ(custom.size(), 1u);
  EXPECT_EQ(custom[0].id, "custom:llama-3");
  // Nothing in the entry speaks of reasoning, yet a model of an own server is marked as capable of
  // it.
  EXPECT_TRUE(custom[0].reasoning);
  EXPECT_FALSE(custom[0].priceKnown);
  EXPECT_EQ(custom[0].output, 16384);
  const auto deepSeek =
      list(ApiProvider::deepseek, "/base/models", R"({"data":null,"models":[{"id":"deepseek-chat"}]})");
  ASSERT_EQ(deepSeek.size(), 1u);
  EXPECT_EQ(deepSeek[0].output, 8192);
  // A single entry with nothing but an id is enough, as for a model name typed by hand.
  EXPECT_EQ(parseProviderModel(ApiProvider::custom, Json{{"id", "typed-in"}})->id, "custom:typed-in");
}

TEST_F(ProviderModelsTest, FailuresNameTheProviderOrServer) {
  fake.reply("/base/v1/models", 401, R"({"error":{"message":"bad key"}})");
  LlmException rejected = failureOf(listProviderModels(ApiProvider::openai, fake.url("/base"), "k", testTransport()));
  EXPECT_EQ(rejected.message(),
            "The OpenAI key was not accepted. Check it in Settings \u25b8 AI \u25b8 Your own API keys.");
  // This replaces the 401 reply on the same path. The message names an own server by its host and
  // port, where a known provider goes by its name.
  fake.reply("/base/v1/models", 500, "{}");
  EXPECT_EQ(
      failureOf(listProviderModels(ApiProvider::custom, fake.url("/base"), std::nullopt, testTransport())).message(),
      fake.authority() + " is having trouble. Try again later.");
  // The first body is not JSON; the second is, but its "data" is an object and not a list. Both
  // give the same message, and the detail keeps the raw body.
  for (const char* body : {"<html>", R"({"data":{"id":"x"}})"}) {
    fake.reply("/base/v1/models", 200, body);
    LlmException unreadable =
        failureOf(listProviderModels(ApiProvider::openai, fake.url("/base"), "k", testTransport()));
    EXPECT_EQ(unreadable.message(), "OpenAI sent a model list Tavro could not read.");
    EXPECT_EQ(unreadable.detail(), body);
  }
  // Nothing is expected to listen on port 1, so the connection itself fails. Only for an own
  // server does the message ask whether it is running.
  EXPECT_EQ(
      failureOf(listProviderModels(ApiProvider::custom, "http://127.0.0.1:1", std::nullopt, testTransport())).message(),
      "Could not reach 127.0.0.1:1. Is the server running?");
  EXPECT_EQ(failureOf(listProviderModels(ApiProvider::deepseek, "http://127.0.0.1:1", "k", testTransport())).message(),
            "Could not reach DeepSeek.");
}

// An own server's address is written with its version or without, as its
// documentation gives it: either way its paths are asked for once.
TEST_F(ProviderModelsTest, AnOwnServersAddressServesWithOrWithoutItsVersion) {
  // Replies are set only under "/base/v1", so an address that ended up with "/v1" twice, or
  // without it, would find neither of them.
  fake.reply("/base/v1/models", 200, R"({"data":[{"id":"llama-3"}]})");
  fake.reply("/base/v1/chat/completions", 200, R"({"choices":[{"message":{"content":"ok"}}]})");
  for (const char* typed : {"/base", "/base/", "/base/v1", "/base/v1/"}) {
    // Adds the address being tried to any failure message in this round of the loop.
    SCOPED_TRACE(typed);
    EXPECT_EQ(
        idsOf(waitUntilDone(listProviderModels(ApiProvider::custom, fake.url(typed), std::nullopt, testTransport()))
                  .models),
        std::vector<std::string>{"custom:llama-3"});
    // No key is given, and the empty braces leave unset the two callbacks that bodySentBy fills in
    // below.
    auto client = providerClient(ApiProvider::custom, fake.url(typed), std::nullopt, {}, {}, testTransport());
    ChatRequest request;
    request.model = "custom:llama-3";
    request.maxTokens = 10;
    request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
    EXPECT_EQ(waitUntilDone(client->send(request)).content, "ok");
    EXPECT_EQ(fake.lastRequest().path, "/base/v1/chat/completions");
  }
}

// Nothing at an own server's paths is a wrong address; a 404 in which the
// server names what it lacks is still its model missing.
TEST_F(ProviderModelsTest, AnOwnServerWithNothingAtItsPathsIsToldAsAWrongAddress) {
  // Listing and chatting must both end in this same text, as no reply is set anywhere under
  // "/elsewhere".
  const std::string wrongAddress = fake.authority() +
                                   " has nothing at the server\u2019s address. Check it in Settings \u25b8 AI "
                                   "\u25b8 Your own API keys: it is the address the server gives, with or without "
                                   "\u201C/v1\u201D at its end.";
  EXPECT_EQ(failureOf(listProviderModels(ApiProvider::custom, fake.url("/elsewhere"), std::nullopt, testTransport()))
                .message(),
            wrongAddress);
  ChatRequest request;
  request.model = "custom:llama-3";
  request.maxTokens = 10;
  request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
  auto lost = providerClient(ApiProvider::custom, fake.url("/elsewhere"), std::nullopt, {}, {}, testTransport());
  EXPECT_EQ(failureOf(lost->send(request)).message(), wrongAddress);

  // The status is 404 again, but the error message in the body shows that the address is right.
  // The text therefore speaks of the model and adds the server's own words in brackets.
  fake.reply("/base/v1/chat/completions", 404, R"({"error":{"message":"model 'llama-3' not found"}})");
  auto named = providerClient(ApiProvider::custom, fake.url("/base/v1"), std::nullopt, {}, {}, testTransport());
  EXPECT_EQ(failureOf(named->send(request)).message(),
            fake.authority() +
                " does not offer that model to your key. Pick another in Settings \u25b8 AI \u25b8 Model. (model "
                "'llama-3' not found)");
}

// Sends one small chat request through a provider's client and looks at the body that reached the
// server.
class ProviderClientTest : public ::testing::Test {
 protected:
  // Returns the raw JSON text, so the comparisons also fix the order of the fields. The request
  // always asks for 100 tokens, which makes any allowance added for reasoning easy to see. The
  // second callback answers true for whatever string it is given.
  std::string bodySentBy(ApiProvider provider, ReasoningEffort effort, const std::string& model,
                         std::optional<std::string> key = "k") {
    auto client = providerClient(
        provider, fake.url("/p"), std::move(key), [effort] { return effort; }, [](const std::string&) { return true; },
        testTransport());
    ChatRequest request;
    request.model = model;
    request.maxTokens = 100;
    request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
    waitUntilDone(client->send(request));
    return fake.lastRequest().body;
  }
  // Covers the paths of all the providers tested: chat completions with and without "/v1", and the
  // messages path, whose reply has a different shape. Without a reply the send would fail before
  // the body could be compared.
  void SetUp() override {
    for (const char* path : {"/p/v1/chat/completions", "/p/chat/completions"}) {
      fake.reply(path, 200, R"({"choices":[{"message":{"content":"ok"}}]})");
    }
    fake.reply("/p/v1/messages", 200, R"({"content":[{"type":"text","text":"ok"}]})");
  }
  FakeServer fake;
};

TEST_F(ProviderClientTest, EachProviderGetsItsEffortRulesAndTokenKey) {
  const std::string messages = R"("messages":[{"role":"user","content":"Hi"}])";
  // An effort of none is sent to o3 as "low", and the limit gets 2048 tokens of room for
  // reasoning: 100 + 2048 = 2148. Gemini below gets the same sum, but under "max_tokens".
  EXPECT_EQ(bodySentBy(ApiProvider::openai, ReasoningEffort::none, "openai:o3"),
            R"({"model":"o3",)" + messages + R"(,"reasoning_effort":"low","max_completion_tokens":2148})");
  EXPECT_EQ(bodySentBy(ApiProvider::gemini, ReasoningEffort::none, "gemini:gemini-2.5-pro"),
            R"({"model":"gemini-2.5-pro",)" + messages + R"(,"max_tokens":2148,"reasoning_effort":"low"})");
  // An own server gets "none" passed on as it is, with the limit left at 100.
  EXPECT_EQ(bodySentBy(ApiProvider::custom, ReasoningEffort::none, "custom:llama"),
            R"({"model":"llama",)" + messages + R"(,"max_tokens":100,"reasoning_effort":"none"})");
  // DeepSeek, and OpenRouter after it, get no effort field even at high, and no tokens are added.
  EXPECT_EQ(bodySentBy(ApiProvider::deepseek, ReasoningEffort::high, "deepseek:deepseek-reasoner"),
            R"({"model":"deepseek-reasoner",)" + messages + R"(,"max_tokens":100})");
  // Only the provider before the first colon is removed; the ":free" at the end belongs to the
  // model's name and must reach the server.
  EXPECT_EQ(bodySentBy(ApiProvider::openrouter, ReasoningEffort::high, "openrouter:a/b:free"),
            R"({"model":"a/b:free",)" + messages + R"(,"max_tokens":100})");
  // High effort adds 16384 tokens here, 100 + 16384 = 16484, and travels inside "output_config".
  // The request goes out even though no key is given.
  EXPECT_EQ(bodySentBy(ApiProvider::anthropic, ReasoningEffort::high, "anthropic:claude-x", std::nullopt),
            R"({"model":"claude-x","messages":[{"role":"user","content":[{"type":"text","text":"Hi"}]}],)"
            R"("max_tokens":16484,"output_config":{"effort":"high"}})");
  EXPECT_EQ(fake.lastRequest().path, "/p/v1/messages");
}

}  // namespace
}  // namespace tavro::ai
