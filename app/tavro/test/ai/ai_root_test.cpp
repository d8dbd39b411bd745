#include "ai_test_project.hpp"

#include "../bloc/ai_request_fixture.hpp"

#include "../services/memory_secrets.hpp"

#include <tavro/ai/ai_root.hpp>
#include <tavro/ai/app_roster.hpp>
#include <tavro/services/preferences_store.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/testing/silent_peer.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gmock/gmock.h>

namespace tavro::ai {
namespace {

using platform::testing::runUntilIdle;
using testing::waitUntilDone;

bool eventually(const std::function<bool()>& condition) {
  return platform::testing::waitUntil(condition, std::chrono::seconds(30));
}

platform::Task<void> nothingToRead() { co_return; }

// The model in use decides, as requests pick it: the chosen one while it is
// listed, else the first of the author's own, else the relay's first.
TEST(AiStartTest, OnlyARelayModelInUseWithAiOnReadsTheCredits) {
  ModelInfo ownGpt;
  ownGpt.id = "openai:gpt-x";
  ownGpt.provider = "openai";
  struct Case {
    services::AiMode mode;
    std::optional<std::string> model;
    bool ownKey;
    bool refreshes;
  };
  const Case cases[] = {
      {services::AiMode::off, std::nullopt, false, false},    {services::AiMode::off, "sonnet-5.5", false, false},
      {services::AiMode::editing, std::nullopt, false, true}, {services::AiMode::editing, std::nullopt, true, false},
      {services::AiMode::full, "haiku-5.5", true, true},      {services::AiMode::full, "openai:gpt-x", true, false},
      {services::AiMode::full, "openai:gone", true, false},   {services::AiMode::full, "openai:gpt-x", false, true}};
  for (const Case& c : cases) {
    services::AppSettings settings;
    settings.aiMode = c.mode;
    settings.aiModelId = c.model;
    std::vector<ModelInfo> models = appRoster();
    if (c.ownKey) models.push_back(ownGpt);
    EXPECT_EQ(startRefreshesCredits(settings, models), c.refreshes) << c.model.value_or("(none)") << " " << c.ownKey;
  }
}

class AiRootTest : public ::testing::Test {
 protected:
  AiRoot& root() {
    if (!root_) {
      root_ = std::make_unique<AiRoot>(
          AiRoot::Inputs{.session = *project.session,
                         .settings = [this] { return settings; },
                         .secrets = secrets,
                         .writingRules = writingRules,
                         .commands = commands,
                         .logFile = (folder.path() / "ai-log.jsonl").string(),
                         .ownKeys = [this](const std::string& id) { return id == "custom:m" ? own : nullptr; },
                         .ownKeyModels = [this] { return ownModels; },
                         .relay = relayAddresses,
                         .limits = limits});
    }
    return *root_;
  }
  ~AiRootTest() override {
    if (root_) waitUntilDone(root_->close());
  }

  platform::testing::TempFolder folder;
  std::unique_ptr<services::PreferencesStore> preferences =
      waitUntilDone(services::PreferencesStore::open(folder.path().string()));
  tavro::testing::SessionSceneProject project;
  ai::testing::FakeRelay relay;
  std::vector<ModelInfo> ownModels = testing::testModels();
  services::RelayAddresses relayAddresses{relay.base(), relay.base()};
  AiTimeLimits limits;
  // The author's own OpenAI-compatible server, for the model "custom:m".
  ai::testing::FakeServer provider;
  std::shared_ptr<LlmClient> own = [this] {
    OpenAiCompatibleClient::Settings ownSettings;
    ownSettings.baseUri = provider.url();
    return std::make_shared<OpenAiCompatibleClient>(ownSettings, testing::aiTestTransport());
  }();
  std::shared_ptr<services::testing::MemorySecrets> secrets = std::make_shared<services::testing::MemorySecrets>();
  services::AppSettings settings;
  data::WritingRulesRepository writingRules{*preferences, data::builtInWritingRulesLoader()};
  data::AiCommandsRepository commands{*preferences};
  std::unique_ptr<AiRoot> root_;
};

TEST_F(AiRootTest, AStartWithAiOffTouchesNoRelayButLoadsTheRules) {
  settings.aiMode = services::AiMode::off;
  root().start(nothingToRead());
  ASSERT_TRUE(eventually([this] { return root().service().currentRules() != nullptr; }));
  runUntilIdle();
  EXPECT_EQ(relay.server().requestCount(), 0u);
  EXPECT_EQ(secrets->reads, 0);
  EXPECT_TRUE(secrets->values.empty());
  EXPECT_EQ(root().credits().state().balance, std::nullopt);
}

TEST_F(AiRootTest, AStartWithARelayModelReadsTheCredits) {
  relay.server().reply("/api/tesseline/getUser", 200, R"({"google_balance":12000000})");
  settings.aiMode = services::AiMode::editing;
  ownModels.clear();
  root().start(nothingToRead());
  ASSERT_TRUE(eventually([this] { return root().credits().state().balance == 12; }));
  EXPECT_EQ(secrets->values.count(services::TesselineLive::kMasterKeyName), 1u);
}

// The own keys are read after the start: with no model chosen, the key
// they bring is what is in use, so the relay is not asked for credits.
TEST_F(AiRootTest, AStartWithNoModelChosenWaitsForTheOwnKeysAndThenLeavesTheRelayAlone) {
  relay.server().reply("/api/tesseline/getUser", 200, R"({"google_balance":12000000})");
  settings.aiMode = services::AiMode::editing;
  const std::vector<ModelInfo> stored = std::exchange(ownModels, {});
  platform::Completer<void> keysRead;
  root().start([](platform::Completer<void> read) -> platform::Task<void> { co_await read.task(); }(keysRead));
  ASSERT_TRUE(eventually([this] { return root().service().currentRules() != nullptr; }));
  runUntilIdle();
  ownModels = stored;
  keysRead.complete();
  // The close waits for whatever the start began.
  waitUntilDone(root().close());
  root_.reset();
  EXPECT_EQ(relay.server().requestCount(), 0u);
  EXPECT_TRUE(secrets->values.empty()) << "a relay identity was made";
  EXPECT_EQ(root().credits().state().balance, std::nullopt);
}

// The balance lives on the relay: while the author's own key or server is
// in use, asking the AI registers no relay identity and reads no balance;
// the same request with a relay model does both.
TEST_F(AiRootTest, ARequestOnAnOwnKeyTellsTheRelayNothing) {
  project.addScene("scene001", "The Ferry", {u"Mara waited by the water.", u"The ferry was late."});
  waitUntilDone(project.session->reload());
  provider.reply("/v1/chat/completions", 200, testing::chatReply("Mara waited at the water's edge."));
  relay.server().reply("/api/tesseline/getUser", 200, R"({"google_balance":12000000})");
  settings.aiMode = services::AiMode::full;
  settings.aiModelId = "custom:m";
  root().start(nothingToRead());
  ASSERT_TRUE(eventually([this] { return root().service().currentRules() != nullptr; }));

  bloc::testing::ScriptedAiEditor editor;
  editor.openDoc = "scene001";
  editor.caret = std::pair<std::string, std::string>("b00000", "Mara waited by the water.");
  data::AiHistory history{*preferences};
  services::AiRunLog runLog{(folder.path() / "requests.jsonl").string()};
  bloc::AiRequestCubit requests(root().service(), root().credits(), editor, history, runLog,
                                [this] { return settings; });
  bloc::AiStart request;
  request.text = "make it shorter";
  request.send = true;
  waitUntilDone(requests.begin(request));
  ASSERT_EQ(requests.state().phase, bloc::AiPhase::proposal) << requests.state().error.value_or("");
  runUntilIdle();
  EXPECT_EQ(provider.requests().size(), 1u);
  EXPECT_EQ(relay.server().requestCount(), 0u);
  EXPECT_TRUE(secrets->values.empty()) << "a relay identity was made";
  EXPECT_EQ(root().credits().state().balance, std::nullopt);

  settings.aiModelId = "sonnet-5.5";
  request.send = false;
  waitUntilDone(requests.begin(request));
  EXPECT_TRUE(eventually([&] { return root().credits().state().balance == 12; }));
  waitUntilDone(requests.close());
}

// A relay that takes the start's first request and never answers holds
// neither the close nor the program's end: the request ends at the close.
TEST_F(AiRootTest, ACloseEndsTheStartsRequestToARelayThatNeverAnswers) {
  platform::testing::SilentPeer silent;
  relayAddresses = {silent.url(""), silent.url("")};
  settings.aiMode = services::AiMode::editing;
  ownModels.clear();
  root().start(nothingToRead());
  ASSERT_TRUE(eventually([&] { return silent.heard(); }));
  const std::unique_ptr<AiRoot> closing = std::move(root_);
  waitUntilDone(closing->close());
  EXPECT_TRUE(eventually([&] { return silent.hungUp(); })) << "the request was left open";
  EXPECT_EQ(closing->credits().state().balance, std::nullopt);
}

// The relay's requests end at the relay's time-out, which the limits give.
TEST_F(AiRootTest, ARelayThatNeverAnswersIsGivenUpAtTheRelaysTimeOut) {
  platform::testing::SilentPeer silent;
  relayAddresses = {silent.url(""), silent.url("")};
  settings.aiMode = services::AiMode::editing;
  ownModels.clear();
  limits.relay = std::chrono::milliseconds(200);
  root().start(nothingToRead());
  ASSERT_TRUE(eventually([&] { return silent.heard(); }));
  EXPECT_TRUE(eventually([&] { return silent.hungUp(); })) << "the relay's request outlived its time-out";
  EXPECT_EQ(root().credits().state().balance, std::nullopt);
}

TEST_F(AiRootTest, OlderFuzzingTextOfTheAuthorsRulesBecomesTheFuzzCommand) {
  Humaniser rules = Humaniser::fromJson(data::builtInWritingRulesJson());
  rules.fuzzing = "Shout every line";
  waitUntilDone(preferences->setString("writingRules", rules.toJson()));
  settings.aiMode = services::AiMode::off;
  root().start(nothingToRead());
  ASSERT_TRUE(eventually([this] { return preferences->getString("aiCommands").has_value(); }));
  EXPECT_EQ(preferences->getString("aiCommands"), R"({"fuzz":"Shout every line"})");
}

// Stored addresses replace the built-in ones only where the relay's signed
// requests stay private.
TEST(RelayAddressesTest, StoredAddressesReplaceTheBuiltInOnesWhenTheyKeepRequestsPrivate) {
  const std::string builtInChat = kTesselineChatBase, builtInAccount = kTesselineAccountBase;
  struct Case {
    std::optional<services::PreferencesStore::Value> stored;
    std::string chat;
  };
  const Case cases[] = {
      {std::nullopt, builtInChat},
      {std::string("https://relay.example.org/api/tesseline"), "https://relay.example.org/api/tesseline"},
      {std::string("  http://127.0.0.1:8421/api/tesseline "), "http://127.0.0.1:8421/api/tesseline"},
      {std::string("http://localhost/api"), "http://localhost/api"},
      {std::string("http://relay.example.org/api/tesseline"), builtInChat},
      {std::string("https://me:secret@relay.example.org/api"), builtInChat},
      {std::string("ftp://relay.example.org/api"), builtInChat},
      {std::string("relay.example.org"), builtInChat},
      {std::int64_t{8421}, builtInChat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chat);
    platform::testing::TempFolder folder;
    auto preferences = waitUntilDone(services::PreferencesStore::open(folder.path().string()));
    if (c.stored) {
      if (const auto* text = std::get_if<std::string>(&*c.stored)) {
        waitUntilDone(preferences->setString(kRelayChatBaseKey, *text));
      } else {
        waitUntilDone(preferences->setInt(kRelayChatBaseKey, std::get<std::int64_t>(*c.stored)));
      }
    }
    const services::RelayAddresses addresses = relayAddresses(*preferences);
    EXPECT_EQ(addresses.chat, c.chat);
    EXPECT_EQ(addresses.account, builtInAccount);
  }
  // Each address is a setting of its own.
  platform::testing::TempFolder folder;
  auto preferences = waitUntilDone(services::PreferencesStore::open(folder.path().string()));
  waitUntilDone(preferences->setString(kRelayAccountBaseKey, "https://accounts.example.org/api"));
  EXPECT_EQ(relayAddresses(*preferences).account, "https://accounts.example.org/api");
  EXPECT_EQ(relayAddresses(*preferences).chat, builtInChat);
}

// The AI's time limits are the built-in ones unless the test's variable
// shortens them all alike; it never lengthens them.
TEST(AiTimeLimitsTest, OnlyAFractionUpToOneShortensThemAllAlike) {
  using std::chrono::milliseconds;
  struct Case {
    const char* scale;
    milliseconds ownKey, relay, quiet;
  };
  const Case cases[] = {
      {nullptr, milliseconds(900000), milliseconds(180000), milliseconds(60000)},
      {"", milliseconds(900000), milliseconds(180000), milliseconds(60000)},
      {"1", milliseconds(900000), milliseconds(180000), milliseconds(60000)},
      {"0.01", milliseconds(9000), milliseconds(1800), milliseconds(600)},
      {"0.5", milliseconds(450000), milliseconds(90000), milliseconds(30000)},
      {"2", milliseconds(900000), milliseconds(180000), milliseconds(60000)},
      {"0", milliseconds(900000), milliseconds(180000), milliseconds(60000)},
      {"-0.5", milliseconds(900000), milliseconds(180000), milliseconds(60000)},
      {"0.01s", milliseconds(900000), milliseconds(180000), milliseconds(60000)},
      {"nan", milliseconds(900000), milliseconds(180000), milliseconds(60000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale ? c.scale : "(not set)");
    const AiTimeLimits limits = aiTimeLimits(c.scale);
    EXPECT_EQ(limits.ownKey, c.ownKey);
    EXPECT_EQ(limits.relay, c.relay);
    EXPECT_EQ(limits.quiet, c.quiet);
  }
}

}  // namespace
}  // namespace tavro::ai
