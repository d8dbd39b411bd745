#include "api_keys_fixture.hpp"

#include <tavro/services/secret_store_error.hpp>
#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_ai/llm/routing_llm_client.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>

namespace tavro::bloc::testing {
namespace {

using ai::ApiProvider;

// A secret store whose lookups and stores work in memory and whose clears
// (or stores) fail, as a locked or broken keyring does.
struct BrokenKeychain {
  static inline std::map<std::string, std::string> secrets;
  static inline bool storesFail = false;

  static gboolean store(const gchar* key, const gchar* secret, GCancellable*, GError** error) {
    if (storesFail) {
      g_set_error_literal(error, g_quark_from_static_string("test-keychain"), 1, "the keychain is locked");
      return FALSE;
    }
    secrets[key] = secret;
    return TRUE;
  }
  static gchar* lookup(const gchar* key, GCancellable*, GError**) {
    auto found = secrets.find(key);
    return found == secrets.end() ? nullptr : g_strdup(found->second.c_str());
  }
  static gboolean clear(const gchar*, GCancellable*, GError** error) {
    g_set_error_literal(error, g_quark_from_static_string("test-keychain"), 1, "the keychain is locked");
    return FALSE;
  }
  static gboolean unlock(GCancellable*, GError**) { return TRUE; }
  static constexpr TavroSecretStore table{store, lookup, clear, unlock};
};

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> idsOf(const std::vector<ai::ModelInfo>& models) {
  std::vector<std::string> ids;
  for (const auto& model : models) ids.push_back(model.id);
  return ids;
}

std::vector<std::string> storedIds(const nlohmann::json& account) {
  std::vector<std::string> ids;
  for (const auto& model : account.at("models")) ids.push_back(model.at("id"));
  return ids;
}

TEST_F(ApiKeysTest, CustomServerWithAKeyKeepsTheKeyInTheKeyringOnly) {
  openAiServer.reply("/v1/models", 200, openAiModelList({"zeta-7b", "Alpha-2", "mid-3"}));
  await(cubit->load());
  EXPECT_EQ(await(cubit->save(ApiProvider::custom, openAiServer.url(), " sk-custom-secret \n", "")), std::nullopt);

  EXPECT_EQ(openAiServer.lastRequest().header("Authorization"), "Bearer sk-custom-secret");
  EXPECT_EQ(get("tavro.apikey.custom"), "sk-custom-secret");
  const nlohmann::json custom = storedProviders().at("custom");
  EXPECT_EQ(custom.at("base"), openAiServer.url());
  EXPECT_EQ(custom.value("keyed", false), true) << "the next start would not know the server needs its key";
  EXPECT_EQ(storedIds(custom), (std::vector<std::string>{"custom:Alpha-2", "custom:mid-3", "custom:zeta-7b"}));
  EXPECT_EQ(preferencesText().find("sk-custom-secret"), std::string::npos);
  EXPECT_EQ(anthropicServer.requestCount(), 0u) << "the other server never hears of the key";

  const ProviderAccount* account = cubit->state().account(ApiProvider::custom);
  ASSERT_NE(account, nullptr);
  EXPECT_TRUE(account->usable);
  EXPECT_EQ(account->label(), openAiServer.authority());
  EXPECT_TRUE(cubit->state().loaded);
}

TEST_F(ApiKeysTest, ARefusedKeyChangesNothingAndSaysWhy) {
  openAiServer.reply("/v1/models", 401, R"({"error":{"message":"Incorrect API key provided: sk-bad-key-123"}})");
  const auto message = await(cubit->save(ApiProvider::custom, openAiServer.url(), "sk-bad-key-123", ""));
  EXPECT_EQ(message, "The " + openAiServer.authority() +
                         " key was not accepted. Check it in Settings \u25b8 AI \u25b8 Your own API keys.");
  EXPECT_EQ(get("tavro.apikey.custom"), "(none)");
  EXPECT_FALSE(preferences->contains(ApiKeysCubit::preferenceKey));
  EXPECT_TRUE(cubit->state().accounts.empty());

  // A server that turns the request down with its own words never gets the
  // key into the author's message.
  openAiServer.reply("/v1/models", 400, R"({"error":{"message":"Unknown key sk-bad-key-123 here"}})");
  const auto echoed = await(cubit->save(ApiProvider::custom, openAiServer.url(), "sk-bad-key-123", ""));
  ASSERT_TRUE(echoed);
  EXPECT_EQ(echoed->find("sk-bad-key-123"), std::string::npos) << *echoed;
}

TEST_F(ApiKeysTest, AnUnreachableServerSavesOnlyWithATypedModel) {
  const std::string closed = "http://127.0.0.1:1";
  EXPECT_EQ(await(cubit->save(ApiProvider::custom, closed, std::nullopt, "")),
            "Could not reach 127.0.0.1:1. Is the server running?");
  EXPECT_EQ(await(cubit->save(ApiProvider::custom, closed, std::nullopt, " local-model ")), std::nullopt);
  EXPECT_EQ(idsOf(cubit->state().models()), std::vector<std::string>{"custom:local-model"});
  const auto found = [&] { return cubit->state().account(ApiProvider::custom)->checkFinding; };
  EXPECT_EQ(found(), "Could not reach 127.0.0.1:1. Is the server running?") << "saved unchecked, saying nothing";

  // Listed without it, the model is saved and said to be missing there.
  openAiServer.reply("/v1/models", 200, openAiModelList({"other"}));
  EXPECT_EQ(await(cubit->save(ApiProvider::custom, openAiServer.url(), std::nullopt, "local-model")), std::nullopt);
  EXPECT_EQ(idsOf(cubit->state().models()), (std::vector<std::string>{"custom:other", "custom:local-model"}));
  EXPECT_EQ(found(), openAiServer.authority() +
                         " does not offer that model to your key. Pick another in Settings \u25b8 AI \u25b8 Model.");

  // A typed model the server lists already is not added twice.
  openAiServer.reply("/v1/models", 200, openAiModelList({"local-model", "other"}));
  EXPECT_EQ(await(cubit->save(ApiProvider::custom, openAiServer.url(), std::nullopt, "local-model")), std::nullopt);
  EXPECT_EQ(idsOf(cubit->state().models()), (std::vector<std::string>{"custom:local-model", "custom:other"}));
  EXPECT_EQ(found(), std::nullopt);
  EXPECT_FALSE(openAiServer.lastRequest().hasHeader("Authorization"));
  EXPECT_FALSE(storedProviders().at("custom").contains("keyed"));
}

// A model the author names for the own server is kept as typed, though
// its name holds what a speech, picture or embedding model's does: a local
// server's chat model may be named so. Listed, it is left out.
TEST_F(ApiKeysTest, AModelTypedForTheOwnServerIsKeptWhateverItsName) {
  for (const std::string typed : {"qwen2-audio-7b-instruct", "llava-image-chat", "embedded-helper", "tts-writer"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(await(cubit->save(ApiProvider::custom, "http://127.0.0.1:1", std::nullopt, typed)), std::nullopt);
    EXPECT_EQ(idsOf(cubit->state().models()), std::vector<std::string>{"custom:" + typed});
    openAiServer.reply("/v1/models", 200, openAiModelList({"mid-3", typed}));
    EXPECT_EQ(await(cubit->save(ApiProvider::custom, openAiServer.url(), std::nullopt, typed)), std::nullopt);
    EXPECT_THAT(idsOf(cubit->state().models()), ::testing::UnorderedElementsAre("custom:" + typed, "custom:mid-3"));
    EXPECT_EQ(cubit->state().account(ApiProvider::custom)->checkFinding, std::nullopt) << "the list names it";
    EXPECT_EQ(await(cubit->save(ApiProvider::custom, openAiServer.url(), std::nullopt, "")), std::nullopt);
    EXPECT_EQ(idsOf(cubit->state().models()), std::vector<std::string>{"custom:mid-3"}) << "listed, not typed";
  }
}

TEST_F(ApiKeysTest, SavingChecksItsInputsBeforeSendingAnything) {
  struct Case {
    ApiProvider provider;
    std::optional<std::string> base;
    std::optional<std::string> key;
    std::string message;
  };
  const std::vector<Case> cases = {
      {ApiProvider::openai, std::nullopt, std::nullopt, "Paste your OpenAI key first."},
      {ApiProvider::anthropic, std::nullopt, "   ", "Paste your Anthropic key first."},
      {ApiProvider::custom, std::nullopt, "sk", "Enter the server’s address, like http://localhost:1234."},
      {ApiProvider::custom, "not an address", "sk", "Enter the server’s address, like http://localhost:1234."},
      {ApiProvider::custom, "http://192.168.1.20:1234", "sk-lan", kKeyInTheClearMessage},
      {ApiProvider::custom, "http://models.example.org/v1", "sk-lan", kKeyInTheClearMessage},
      {ApiProvider::custom, "http://127.example.org", "sk-lan", kKeyInTheClearMessage},
      // A key with a control character inside would add headers of its own.
      {ApiProvider::openai, std::nullopt, "sk-a\r\nX-Injected: 1", kKeyWithHiddenCharacterMessage},
      {ApiProvider::anthropic, std::nullopt, "sk-a\nX-Injected: 1", kKeyWithHiddenCharacterMessage},
      {ApiProvider::openrouter, std::nullopt, std::string("sk-a\0tail", 9), kKeyWithHiddenCharacterMessage},
      {ApiProvider::custom, "http://127.0.0.1:9", "sk\tb", kKeyWithHiddenCharacterMessage},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(await(cubit->save(c.provider, c.base, c.key, "")), c.message) << c.base.value_or("(none)");
  }
  EXPECT_EQ(openAiServer.requestCount() + anthropicServer.requestCount(), 0u);
  EXPECT_EQ(transportsMade, 0);
  EXPECT_EQ(get("tavro.apikey.custom"), "(none)");
}

TEST_F(ApiKeysTest, AnthropicKeyGoesToAnthropicAloneAndIsReusedWhenTheFieldIsEmpty) {
  anthropicServer.reply("/v1/models", 200, anthropicModelList({{"claude-b", "Claude B"}, {"claude-a", "Claude A"}}));
  EXPECT_EQ(await(cubit->save(ApiProvider::anthropic, std::nullopt, "sk-ant-secret", "")), std::nullopt);
  EXPECT_EQ(anthropicServer.lastRequest().header("x-api-key"), "sk-ant-secret");
  EXPECT_EQ(anthropicServer.lastRequest().path, "/v1/models");
  EXPECT_EQ(idsOf(cubit->state().models()), (std::vector<std::string>{"anthropic:claude-a", "anthropic:claude-b"}));

  // Checking again without typing re-sends the key held from before.
  EXPECT_EQ(await(cubit->save(ApiProvider::anthropic, std::nullopt, std::nullopt, "")), std::nullopt);
  EXPECT_EQ(anthropicServer.requests().size(), 2u);
  EXPECT_EQ(anthropicServer.lastRequest().header("x-api-key"), "sk-ant-secret");
  EXPECT_EQ(openAiServer.requestCount(), 0u);
  EXPECT_EQ(get("tavro.apikey.anthropic"), "sk-ant-secret");
}

TEST_F(ApiKeysTest, ClientsAreKeptUntilTheProvidersNextSave) {
  openAiServer.reply("/v1/models", 200, openAiModelList({"x"}));
  await(cubit->save(ApiProvider::custom, openAiServer.url(), "sk-one", ""));
  const auto first = cubit->clientFor("custom:x");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cubit->clientFor("custom:x"), first);
  EXPECT_EQ(cubit->clientFor("custom:another"), first) << "one client per provider";

  await(cubit->save(ApiProvider::custom, openAiServer.url(), "sk-two", ""));
  const auto second = cubit->clientFor("custom:x");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);

  for (const char* id : {"sonnet-5.5", "openai:gpt-x", ":custom", "custom"}) {
    EXPECT_EQ(cubit->clientFor(id), nullptr) << id;
  }
}

// A key for Google Gemini, DeepSeek or OpenRouter, saved as the author
// saves it: its model list and then a request go to the provider's own
// address (here a fake on 127.0.0.1 speaking the provider's public
// OpenAI-compatible format) with the key, and the reply comes back as text.
TEST_F(ApiKeysTest, GeminiDeepSeekAndOpenRouterKeysListModelsAndAnswerRequests) {
  struct Case {
    ApiProvider provider;
    std::string modelList;  // as the provider lists its models
    std::string modelId;    // the id the program gives the first one
    std::string reply;      // a chat reply as the provider sends it
    ai::Headers headers;    // what the requests must carry besides the key
  };
  const Case cases[] = {
      {ApiProvider::gemini,
       R"({"object":"list","data":[{"id":"models/gemini-2.5-flash","object":"model","owned_by":"google"},
           {"id":"models/text-embedding-004","object":"model","owned_by":"google"}]})",
       "gemini:gemini-2.5-flash",
       R"({"choices":[{"finish_reason":"stop","index":0,"message":{"content":"The ferry was late.","role":"assistant"}}],
           "created":1767000000,"model":"gemini-2.5-flash","object":"chat.completion",
           "usage":{"completion_tokens":5,"prompt_tokens":12,"total_tokens":17}})",
       {}},
      {ApiProvider::deepseek,
       R"({"object":"list","data":[{"id":"deepseek-chat","object":"model","owned_by":"deepseek"}]})",
       "deepseek:deepseek-chat",
       R"({"id":"930c60df","object":"chat.completion","created":1767000000,"model":"deepseek-chat",
           "choices":[{"index":0,"message":{"role":"assistant","content":"The ferry was late."},"logprobs":null,
           "finish_reason":"stop"}],"usage":{"prompt_tokens":12,"completion_tokens":5,"total_tokens":17,
           "prompt_cache_hit_tokens":0,"prompt_cache_miss_tokens":12},"system_fingerprint":"fp_1"})",
       {}},
      {ApiProvider::openrouter,
       R"({"data":[{"id":"mistralai/mistral-small","name":"Mistral: Small","context_length":32000,
           "pricing":{"prompt":"0.0000002","completion":"0.0000006"},
           "architecture":{"input_modalities":["text"],"output_modalities":["text"]},
           "top_provider":{"max_completion_tokens":8000}}]})",
       "openrouter:mistralai/mistral-small",
       R"({"id":"gen-1","provider":"Mistral","model":"mistralai/mistral-small","object":"chat.completion",
           "created":1767000000,"choices":[{"logprobs":null,"finish_reason":"stop","native_finish_reason":"stop",
           "index":0,"message":{"role":"assistant","content":"The ferry was late.","refusal":null}}],
           "usage":{"prompt_tokens":12,"completion_tokens":5,"total_tokens":17}})",
       {{"X-Title", "Tavro"}}},
  };
  for (const Case& c : cases) {
    const ai::ApiProviderInfo& info = ai::providerInfo(c.provider);
    SCOPED_TRACE(info.label);
    ai::testing::FakeServer server;
    const std::string base = "/" + std::string(info.name);
    server.reply(base + info.modelListPath, 200, c.modelList);
    server.reply(base + info.chatPath, 200, c.reply);
    keyStore = std::make_unique<services::SecureApiKeyStore>(store);
    ApiKeysCubit keys(
        *keyStore, *preferences, [] { return ai::ReasoningEffort::medium; },
        [&]() -> std::shared_ptr<ai::HttpTransport> {
          return std::make_shared<RedirectingTransport>(info.defaultBaseUrl, server.url(base));
        });
    await(keys.load());
    const std::string key = "sk-" + std::string(info.name) + "-secret";
    ASSERT_EQ(await(keys.save(c.provider, std::nullopt, key, "")), std::nullopt);
    const ProviderAccount* account = keys.state().account(c.provider);
    ASSERT_NE(account, nullptr);
    ASSERT_EQ(idsOf(account->models), (std::vector<std::string>{c.modelId}));

    ai::RoutingLlmClient routing(nullptr, [&keys](const std::string& id) { return keys.clientFor(id); });
    ai::ChatRequest request;
    request.model = c.modelId;
    request.maxTokens = 200;
    request.messages = {ai::ChatMessage::of(ai::ChatRole::system, "You edit fiction."),
                        ai::ChatMessage::of(ai::ChatRole::user, "Shorten: The ferry, it was late.")};
    const ai::ChatResponse response = await(routing.send(request));
    EXPECT_EQ(response.content, "The ferry was late.");
    EXPECT_EQ(response.stopReason, ai::StopReason::endTurn);
    EXPECT_EQ(response.usage.inputTokens, 12);
    EXPECT_EQ(response.usage.outputTokens, 5);

    const ai::testing::RecordedRequest sent = server.lastRequest();
    EXPECT_EQ(sent.path, base + info.chatPath);
    EXPECT_EQ(sent.header("Authorization"), "Bearer " + key);
    for (const auto& [name, value] : c.headers) EXPECT_EQ(sent.header(name), value) << name;
    const nlohmann::json body = nlohmann::json::parse(sent.body);
    EXPECT_EQ(body.at("model"), ai::bareModelId(c.modelId));
    EXPECT_EQ(body.at("messages").size(), 2u);
    EXPECT_EQ(body.at("messages")[0].at("role"), "system");
    EXPECT_EQ(get(("tavro.apikey." + std::string(info.name)).c_str()), key);
    EXPECT_EQ(preferencesText().find(key), std::string::npos) << "the key stays in the keyring";
  }
}

TEST_F(ApiKeysTest, AFourHundredModelListParsesAndSorts) {
  std::vector<std::string> ids;
  for (int i = 0; i < 400; ++i) ids.push_back((i % 2 ? "Model-" : "model-") + std::to_string(i));
  std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
  openAiServer.reply("/v1/models", 200, openAiModelList(ids));
  EXPECT_EQ(await(cubit->save(ApiProvider::custom, openAiServer.url(), std::nullopt, "")), std::nullopt);
  const auto models = cubit->state().models();
  ASSERT_EQ(models.size(), 400u);
  EXPECT_TRUE(std::is_sorted(models.begin(), models.end(), [](const ai::ModelInfo& a, const ai::ModelInfo& b) {
    return lowered(a.name.value_or(a.id)) < lowered(b.name.value_or(b.id));
  }));
  EXPECT_EQ(storedProviders().at("custom").at("models").size(), 400u);
}

TEST_F(ApiKeysTest, LoadReadsAccountsAndMarksMissingKeys) {
  put("tavro.apikey.openai", "sk-held");
  const nlohmann::json stored = {
      {"deepseek", {{"models", {{{"id", "deepseek:chat"}}}}}},
      {"mystery", {{"models", nlohmann::json::array()}}},
      {"openai", {{"models", {{{"id", "openai:gpt"}, {"ctx", 2000.9}, {"long", {1000, 1, 2}}}}}}},
      {"gemini", "not an object"},
      {"custom", {{"base", "http://127.0.0.1:9"}, {"models", nlohmann::json::array()}}},
  };
  await(preferences->setString(ApiKeysCubit::preferenceKey, stored.dump()));
  await(cubit->load());
  const ApiKeysState& state = cubit->state();
  ASSERT_EQ(state.accounts.size(), 3u);
  EXPECT_FALSE(state.account(ApiProvider::deepseek)->usable) << "its key is not in the keyring";
  EXPECT_TRUE(state.account(ApiProvider::openai)->usable);
  EXPECT_TRUE(state.account(ApiProvider::custom)->usable);
  EXPECT_EQ(state.account(ApiProvider::custom)->label(), "127.0.0.1:9");
  const ai::ModelInfo& gpt = state.account(ApiProvider::openai)->models.at(0);
  EXPECT_EQ(gpt.context, 2000);
  EXPECT_EQ(gpt.output, 16384);
  EXPECT_TRUE(gpt.priceKnown);
  EXPECT_EQ(gpt.longPrompt, (ai::LongPromptPrice{1000, 1, 2}));

  // A value of another form fails the load and leaves the state unloaded.
  await(preferences->setString(ApiKeysCubit::preferenceKey, "[1]"));
  auto other = makeCubit(store);
  EXPECT_THROW(await(other->load()), std::exception);
  EXPECT_FALSE(other->state().loaded);
}

// Behind a locked keyring, the load says so without asking the author; the
// first request with the account's model asks once and sends the key.
TEST_F(ApiKeysTest, ALockedKeyringIsAskedToOpenOnlyByARequestThatNeedsTheKey) {
  const ai::ApiProviderInfo& info = ai::providerInfo(ApiProvider::deepseek);
  LockedKeyring::secrets = {{"tavro.apikey.deepseek", "sk-deepseek-held"}};
  LockedKeyring::locked = true;
  LockedKeyring::questions = 0;
  ai::testing::FakeServer server;
  const std::string base = "/deepseek";
  server.reply(base + info.chatPath, 200,
               R"({"choices":[{"index":0,"message":{"role":"assistant","content":"The ferry was late."},)"
               R"("finish_reason":"stop"}],"usage":{"prompt_tokens":12,"completion_tokens":5}})");
  await(preferences->setString(ApiKeysCubit::preferenceKey,
                               R"({"deepseek":{"models":[{"id":"deepseek:deepseek-chat"}]}})"));
  keyStore = std::make_unique<services::SecureApiKeyStore>(&LockedKeyring::table);
  ApiKeysCubit keys(
      *keyStore, *preferences, [] { return ai::ReasoningEffort::medium; },
      [&]() -> std::shared_ptr<ai::HttpTransport> {
        return std::make_shared<RedirectingTransport>(info.defaultBaseUrl, server.url(base));
      });
  await(keys.load());
  const ProviderAccount* account = keys.state().account(ApiProvider::deepseek);
  ASSERT_NE(account, nullptr);
  EXPECT_TRUE(account->keyLocked);
  EXPECT_FALSE(account->usable);
  ai::RoutingLlmClient routing(nullptr, [&keys](const std::string& id) { return keys.clientFor(id); });
  EXPECT_EQ(LockedKeyring::questions, 0) << "nothing asked before a request";

  ai::ChatRequest request;
  request.model = "deepseek:deepseek-chat";
  request.maxTokens = 200;
  request.messages = {ai::ChatMessage::of(ai::ChatRole::user, "Shorten: The ferry, it was late.")};
  EXPECT_EQ(await(routing.send(request)).content, "The ferry was late.");
  EXPECT_EQ(await(routing.send(request)).content, "The ferry was late.");
  EXPECT_EQ(LockedKeyring::questions, 1);
  EXPECT_EQ(server.lastRequest().header("Authorization"), "Bearer sk-deepseek-held");
  account = keys.state().account(ApiProvider::deepseek);
  EXPECT_TRUE(account->usable);
  EXPECT_FALSE(account->keyLocked);
}

// What the secret store or the preference gives back is checked like what
// the author types: a damaged key is not used, and only the author's own
// server has an address of its own.
TEST_F(ApiKeysTest, LoadRefusesDamagedKeysAndAddressesForNamedProviders) {
  put("tavro.apikey.openai", "sk-held\r\nX-Injected: 1");
  put("tavro.apikey.deepseek", "sk-held\x1b");
  put("tavro.apikey.anthropic", "sk-ant-held");
  const nlohmann::json stored = {
      {"openai", {{"models", {{{"id", "openai:gpt"}}}}}},
      {"deepseek", {{"models", {{{"id", "deepseek:chat"}}}}}},
      {"anthropic", {{"base", "http://192.168.1.20:8080"}, {"models", {{{"id", "anthropic:claude-a"}}}}}},
  };
  await(preferences->setString(ApiKeysCubit::preferenceKey, stored.dump()));
  await(cubit->load());
  const ApiKeysState& state = cubit->state();
  EXPECT_FALSE(state.account(ApiProvider::openai)->usable);
  EXPECT_FALSE(state.account(ApiProvider::deepseek)->usable);
  ASSERT_TRUE(state.account(ApiProvider::anthropic)->usable);
  EXPECT_EQ(state.account(ApiProvider::anthropic)->base, std::nullopt);

  // Checking again with an empty key field has no key to reuse.
  EXPECT_EQ(await(cubit->save(ApiProvider::openai, std::nullopt, std::nullopt, "")), "Paste your OpenAI key first.");
  EXPECT_EQ(openAiServer.requestCount(), 0u);
}

TEST_F(ApiKeysTest, ModelsSurviveTheirJsonForm) {
  ai::ModelInfo model;
  model.id = "openrouter:vendor/model";
  model.name = "Vendor Model";
  model.context = 200000;
  model.output = 8192;
  model.inPrice = 0.25;
  model.outPrice = 1.5;
  model.reasoning = true;
  model.provider = "openrouter";
  model.priceKnown = false;
  model.longPrompt = ai::LongPromptPrice{100000, 0.5, 2.5};
  EXPECT_EQ(modelFromJson(nlohmann::json::parse(modelToJson(model).dump())), model);
  ai::ModelInfo bare;
  bare.id = "custom:m";
  EXPECT_EQ(
      modelToJson(bare).dump(),
      R"({"id":"custom:m","ctx":0,"out":0,"pmi":0.0,"pmo":0.0,"reasoning":false,"provider":null,"priceKnown":false})");
}

TEST_F(ApiKeysTest, RemovingForgetsTheAccountAndItsKey) {
  openAiServer.reply("/v1/models", 200, openAiModelList({"x"}));
  await(cubit->save(ApiProvider::custom, openAiServer.url(), "sk-gone", ""));
  EXPECT_EQ(await(cubit->remove(ApiProvider::custom)), std::nullopt);
  EXPECT_EQ(get("tavro.apikey.custom"), "(none)");
  EXPECT_TRUE(cubit->state().accounts.empty());
  EXPECT_EQ(storedProviders(), nlohmann::json::object());
  EXPECT_EQ(cubit->clientFor("custom:x"), nullptr);
}

TEST_F(ApiKeysTest, AKeychainThatCannotDeleteKeepsTheAccount) {
  BrokenKeychain::secrets = {};
  BrokenKeychain::storesFail = false;
  cubit = makeCubit(&BrokenKeychain::table);
  openAiServer.reply("/v1/models", 200, openAiModelList({"x"}));
  ASSERT_EQ(await(cubit->save(ApiProvider::custom, openAiServer.url(), "sk-kept", "")), std::nullopt);
  const nlohmann::json before = storedProviders();

  EXPECT_EQ(await(cubit->remove(ApiProvider::custom)),
            "Tavro could not remove the key from this computer’s keyring (the keychain is locked).");
  EXPECT_NE(cubit->state().account(ApiProvider::custom), nullptr);
  EXPECT_EQ(storedProviders(), before);
  EXPECT_EQ(BrokenKeychain::secrets.at("tavro.apikey.custom"), "sk-kept");
}

TEST_F(ApiKeysTest, AKeychainThatCannotStoreKeepsEverythingAsItWas) {
  BrokenKeychain::secrets = {};
  BrokenKeychain::storesFail = true;
  cubit = makeCubit(&BrokenKeychain::table);
  openAiServer.reply("/v1/models", 200, openAiModelList({"x"}));
  EXPECT_EQ(await(cubit->save(ApiProvider::custom, openAiServer.url(), "sk-unstored", "")),
            "Tavro could not store the key in this computer’s keyring (the keychain is locked).");
  EXPECT_TRUE(cubit->state().accounts.empty());
  EXPECT_FALSE(preferences->contains(ApiKeysCubit::preferenceKey));
  EXPECT_EQ(cubit->clientFor("custom:x"), nullptr);
}

constexpr const char* kHarbourReply =
    R"({"choices":[{"index":0,"message":{"role":"assistant","content":"The ferry was late."},)"
    R"("finish_reason":"stop"}],"usage":{"prompt_tokens":12,"completion_tokens":5}})";

ai::ChatRequest shortenRequest(std::string model) {
  ai::ChatRequest request;
  request.model = std::move(model);
  request.maxTokens = 200;
  request.messages = {ai::ChatMessage::of(ai::ChatRole::user, "Shorten: The ferry, it was late.")};
  return request;
}

// The author's own server saved with a key needs it as the named providers
// need theirs: behind a locked keyring, with no keyring, or missing from a
// new one, its account says so (its row and sheet show keyProblem) and a
// request goes only with the key, read when the request needs it. Saved
// without a key, it needs none whatever the keyring.
TEST_F(ApiKeysTest, TheOwnServersKeyIsSaidAndNeededAsTheProvidersKeysAre) {
  struct Case {
    const char* name;
    bool keyed;
    bool locked;
    bool none;
    std::optional<std::string> held;
    std::optional<std::string> problem;
    std::optional<std::string> sent;  // the request's Authorization, or none: it fails, sending nothing
  };
  const Case cases[] = {
      {"saved with a key, keyring locked", true, true, false, "sk-own", services::kKeyringLockedMessage,
       "Bearer sk-own"},
      {"saved with a key, no keyring", true, true, true, std::nullopt, services::kNoKeyringMessage, std::nullopt},
      {"saved with a key, missing from a new keyring", true, false, false, std::nullopt, kKeyMissingMessage,
       std::nullopt},
      {"saved without a key, keyring locked", false, true, false, std::nullopt, std::nullopt, ""},
      {"saved without a key, no keyring", false, true, true, std::nullopt, std::nullopt, ""},
  };
  openAiServer.reply("/v1/chat/completions", 200, kHarbourReply);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LockedKeyring::secrets.clear();
    if (c.held) LockedKeyring::secrets["tavro.apikey.custom"] = *c.held;
    LockedKeyring::locked = c.locked;
    LockedKeyring::none = c.none;
    LockedKeyring::questions = 0;
    nlohmann::json custom = {{"base", openAiServer.url()}, {"models", {{{"id", "custom:harbour-7b"}}}}};
    if (c.keyed) custom["keyed"] = true;
    await(preferences->setString(ApiKeysCubit::preferenceKey, nlohmann::json{{"custom", custom}}.dump()));
    keyStore = std::make_unique<services::SecureApiKeyStore>(&LockedKeyring::table);
    ApiKeysCubit keys(
        *keyStore, *preferences, [] { return ai::ReasoningEffort::none; },
        [] { return std::make_shared<ai::HttpPackageTransport>(std::chrono::seconds(10)); });
    await(keys.load());
    const ProviderAccount* account = keys.state().account(ApiProvider::custom);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->keyProblem(), c.problem);
    EXPECT_EQ(account->usable, !c.problem.has_value()) << "the row would show the server ready";
    EXPECT_EQ(LockedKeyring::questions, 0) << "nothing asked before a request";

    const std::size_t before = openAiServer.requestCount();
    std::shared_ptr<ai::LlmClient> client = keys.clientFor("custom:harbour-7b");
    ASSERT_NE(client, nullptr);
    if (c.sent) {
      EXPECT_EQ(await(client->send(shortenRequest("custom:harbour-7b"))).content, "The ferry was late.");
      const auto request = openAiServer.lastRequest();
      EXPECT_EQ(request.hasHeader("Authorization") ? request.header("Authorization") : "", *c.sent);
    } else {
      try {
        await(client->send(shortenRequest("custom:harbour-7b")));
        ADD_FAILURE() << "a request went without the server's key";
      } catch (const ai::LlmException& error) {
        EXPECT_EQ(error.message(), kKeyMissingMessage);
      }
      EXPECT_EQ(openAiServer.requestCount(), before) << "a request went without the server's key";
    }
  }
  LockedKeyring::none = false;
}

// The keyring unlocked for one provider's key (the platform's prompt, once)
// is open for every key behind its lock: the other accounts read theirs and
// say they are ready, where they would say it is locked until a restart.
TEST_F(ApiKeysTest, AKeyringUnlockedForOneKeyLetsEveryAccountReadItsOwn) {
  const ai::ApiProviderInfo& info = ai::providerInfo(ApiProvider::deepseek);
  LockedKeyring::secrets = {{"tavro.apikey.deepseek", "sk-deepseek-held"},
                            {"tavro.apikey.openai", "sk-openai-held"},
                            {"tavro.apikey.custom", "sk-own-held"}};
  LockedKeyring::locked = true;
  LockedKeyring::none = false;
  LockedKeyring::questions = 0;
  ai::testing::FakeServer server;
  const std::string base = "/deepseek";
  server.reply(base + info.chatPath, 200, kHarbourReply);
  await(preferences->setString(
      ApiKeysCubit::preferenceKey,
      nlohmann::json{{"deepseek", {{"models", {{{"id", "deepseek:deepseek-chat"}}}}}},
                     {"openai", {{"models", {{{"id", "openai:gpt"}}}}}},
                     {"custom", {{"base", "http://127.0.0.1:9"}, {"keyed", true}, {"models", nlohmann::json::array()}}}}
          .dump()));
  keyStore = std::make_unique<services::SecureApiKeyStore>(&LockedKeyring::table);
  ApiKeysCubit keys(
      *keyStore, *preferences, [] { return ai::ReasoningEffort::none; },
      [&]() -> std::shared_ptr<ai::HttpTransport> {
        return std::make_shared<RedirectingTransport>(info.defaultBaseUrl, server.url(base));
      });
  await(keys.load());
  for (ApiProvider provider : {ApiProvider::deepseek, ApiProvider::openai, ApiProvider::custom}) {
    EXPECT_EQ(keys.state().account(provider)->keyProblem(), services::kKeyringLockedMessage);
  }
  EXPECT_EQ(await(keys.clientFor("deepseek:deepseek-chat")->send(shortenRequest("deepseek:deepseek-chat"))).content,
            "The ferry was late.");
  EXPECT_EQ(LockedKeyring::questions, 1);
  for (ApiProvider provider : {ApiProvider::deepseek, ApiProvider::openai, ApiProvider::custom}) {
    SCOPED_TRACE(ai::providerInfo(provider).name);
    const ProviderAccount* account = keys.state().account(provider);
    EXPECT_EQ(account->keyProblem(), std::nullopt);
    EXPECT_TRUE(account->usable);
    EXPECT_TRUE(account->keyStored);
  }
}

}  // namespace
}  // namespace tavro::bloc::testing
