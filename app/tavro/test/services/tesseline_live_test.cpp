/*
 * Drives the relay account and its clients against a fake relay server, with secrets held in
 * memory and a real log file. A test calls live() for the object under test, starts tasks and runs
 * the loop until they end. It then compares three records: the stored secrets with their read and
 * write counts, the registrations the relay saw, and the log text. Dropping live_ and calling
 * live() again acts as a restart, because the secrets outlive the object.
 */
#include "services_test_support.hpp"

#include "fake_relay.hpp"
#include "memory_secrets.hpp"

#include <tavro/bloc/ai/credits_cubit.hpp>
#include <tavro/services/ai_run_log.hpp>
#include <tavro/services/tesseline_live.hpp>

#include <gmock/gmock.h>

#include <map>

namespace tavro::services {
namespace {

using ai::testing::FakeRelay;
using platform::testing::waitUntilDone;
using testing::MemorySecrets;
using testing::readFile;
using testing::TempFolder;

constexpr const char* kChat = "/api/tesseline/v1/chat/completions";
constexpr const char* kGetUser = "/api/tesseline/getUser";

class TesselineLiveTest : public ::testing::Test {
 protected:
  TesselineLiveTest() {
    relay.server().reply(kChat, 200, R"({"choices":[{"message":{"content":"ok"},"finish_reason":"stop"}]})");
    // The two fields differ on purpose: the tests expect 2 credits, which can only come from
    // google_balance.
    relay.server().reply(kGetUser, 200, R"({"balance":1,"google_balance":2499999})");
  }

  // Built on first use, so a test can change the secrets beforehand and can reset live_ to get a
  // fresh object that has loaded nothing.
  TesselineLive& live() {
    if (!live_) {
      live_ =
          std::make_unique<TesselineLive>(secrets, RelayAddresses{relay.base(), relay.base()},
                                          std::make_shared<ai::HttpPackageTransport>(std::chrono::seconds(20)), &log);
    }
    return *live_;
  }
  static ai::ChatRequest request() {
    ai::ChatRequest r;
    r.model = "sonnet-5.5";
    r.maxTokens = 100;
    r.messages = {ai::ChatMessage::of(ai::ChatRole::user, "Hi")};
    return r;
  }

  FakeRelay relay;
  std::shared_ptr<MemorySecrets> secrets = std::make_shared<MemorySecrets>();
  TempFolder folder;
  std::string logPath = (folder.path() / "ai-log.jsonl").string();
  AiRunLog log{logPath};
  // Declared last and so destroyed first, while the log it holds a pointer to and the relay still
  // exist.
  std::unique_ptr<TesselineLive> live_;
};

TEST_F(TesselineLiveTest, ConcurrentFirstUsesMakeOneIdentityAndRegisterOnce) {
  auto client = live().client();
  // The three tasks are all started before any is waited for, so they compete for an identity that
  // does not exist yet. Without shared work, each could make its own key and register it.
  auto first = client->send(request());
  auto second = client->send(request());
  auto third = live().account();
  EXPECT_EQ(waitUntilDone(first).content, "ok");
  EXPECT_EQ(waitUntilDone(second).content, "ok");
  auto account = waitUntilDone(third);
  EXPECT_EQ(relay.registrations(), 1);
  EXPECT_TRUE(relay.lastSignatureValid());
  EXPECT_EQ(secrets->writes[TesselineLive::kMasterKeyName], 1);
  EXPECT_EQ(secrets->values[TesselineLive::kMasterKeyName].size(), 44u);
  EXPECT_EQ(secrets->writes[TesselineLive::kApiKeyName], 1);
  EXPECT_EQ(secrets->values[TesselineLive::kApiKeyName], FakeRelay::kApiKey);

  // Later uses answer the loaded account without reading the store again.
  const int reads = secrets->reads;
  // The accounts are compared as returned, so this asks for the same loaded account, not merely
  // one with the same key.
  EXPECT_EQ(waitUntilDone(live().account()), account);
  waitUntilDone(client->send(request()));
  EXPECT_EQ(secrets->reads, reads);
  EXPECT_EQ(secrets->writes[TesselineLive::kApiKeyName], 1);
}

TEST_F(TesselineLiveTest, AStoredIdentityIsRestoredAndABadOneRefused) {
  // Asking for the account is enough to make and store the identity; no request has to be sent.
  waitUntilDone(live().account());
  const std::string master = secrets->values[TesselineLive::kMasterKeyName];
  const std::string publicKey = waitUntilDone(live().account())->publicKeyBase58();
  // Forgets what was loaded, so the next account has to come from the stored master key. The
  // single write checked below shows that no new key replaced it.
  live_.reset();
  EXPECT_EQ(waitUntilDone(live().account())->publicKeyBase58(), publicKey);
  EXPECT_EQ(secrets->writes[TesselineLive::kMasterKeyName], 1);

  // The first value is not base64 at all; the second decodes, but to three bytes only. Each must
  // raise an error rather than be replaced by a new identity, which would lose the old one.
  for (const char* bad : {"not base64!", "AAAA"}) {
    secrets->values[TesselineLive::kMasterKeyName] = bad;
    live_.reset();
    EXPECT_ANY_THROW(waitUntilDone(live().account())) << bad;
  }
  // Making, restoring and refusing an identity all happen locally, without one call to the relay.
  EXPECT_EQ(relay.server().requestCount(), 0u);
}

TEST_F(TesselineLiveTest, TheKeyFromARegistrationDuringABalanceReadIsStored) {
  // The repository gets a function rather than an account, so nothing is loaded or made until a
  // balance is asked for.
  LiveCreditsRepository credits([this] { return live().account(); });
  EXPECT_EQ(waitUntilDone(credits.balance()), 2);
  EXPECT_EQ(relay.registrations(), 1);
  // No chat request was sent here, so storing the key cannot depend on one.
  EXPECT_EQ(secrets->values[TesselineLive::kApiKeyName], FakeRelay::kApiKey);
}

TEST_F(TesselineLiveTest, AFailedKeyWriteIsLoggedWithoutTheKeyAndTheRequestGoesOn) {
  waitUntilDone(live().account());  // the master key is stored first
  // Set after the identity is stored, so the write that fails is the one for the relay key.
  secrets->failWrites = true;
  EXPECT_EQ(waitUntilDone(live().client()->send(request())).content, "ok");
  const std::string written = readFile(logPath);
  EXPECT_THAT(written, ::testing::HasSubstr("\"event\":\"relay key not stored\""));
  EXPECT_THAT(written, ::testing::Not(::testing::HasSubstr(FakeRelay::kApiKey)));
}

// A locked keyring (or none made yet): reading the account for a balance
// neither asks the author to unlock it nor makes an identity; the first
// request asks once, makes the identity and goes on.
TEST_F(TesselineLiveTest, ALockedKeyringIsUnlockedForARequestAloneAndOnce) {
  secrets->locked = true;
  EXPECT_THROW(waitUntilDone(live().account()), KeyringLockedError);
  // A second try fails the same way, so the first failure neither unlocked the keyring nor left a
  // half-made account behind.
  EXPECT_THROW(waitUntilDone(live().account()), KeyringLockedError);
  EXPECT_EQ(secrets->unlocks, 0);
  EXPECT_TRUE(secrets->writes.empty());
  EXPECT_EQ(relay.server().requestCount(), 0u);

  auto client = live().client();
  // Both requests start while the keyring is locked, yet they must share one unlock and one new
  // identity.
  auto first = client->send(request());
  auto second = client->send(request());
  EXPECT_EQ(waitUntilDone(first).content, "ok");
  EXPECT_EQ(waitUntilDone(second).content, "ok");
  EXPECT_EQ(secrets->unlocks, 1);
  EXPECT_EQ(secrets->writes[TesselineLive::kMasterKeyName], 1);
  EXPECT_EQ(relay.registrations(), 1);
}

TEST_F(TesselineLiveTest, BalancesAreWholeCreditsOrUnknown) {
  LiveCreditsRepository credits([this] { return live().account(); });
  bloc::CreditsCubit cubit(credits);
  // Before the first read the balance is unknown and shows as a dash, not as 0.
  EXPECT_EQ(cubit.state().balanceLabel(), "\u2013");
  waitUntilDone(cubit.refresh());
  EXPECT_EQ(cubit.state().balance, 2);
  EXPECT_EQ(cubit.state().balanceLabel(), "2");
  // An account with nothing left is a known balance, which must stay distinct from the unknown one
  // below.
  relay.server().reply(kGetUser, 200, R"({"google_balance":0})");
  waitUntilDone(cubit.spent());
  EXPECT_EQ(cubit.state().balance, 0);
  relay.server().reply(kGetUser, 500, R"({"error":"down"})");
  waitUntilDone(cubit.spent());
  // A failed read clears the 0 from before instead of leaving an outdated number on show.
  EXPECT_EQ(cubit.state().balance, std::nullopt);
  EXPECT_TRUE(cubit.state().packs.empty());
}

TEST_F(TesselineLiveTest, ReportsCarryTheRequestAfterTheNote) {
  relay.server().reply("/api/tesseline/submitUserReport", 200, "true");
  // With an empty request the note stands alone, without a "Request:" line.
  EXPECT_TRUE(waitUntilDone(live().reporter()->report("", "Rude.", ai::ReportType::feedback)));
  EXPECT_THAT(relay.server().lastRequest().body, ::testing::HasSubstr(R"("report_content":"Rude.")"));
  EXPECT_TRUE(waitUntilDone(live().reporter()->report("fix it", "Rude.", ai::ReportType::feedback)));
  // The raw string holds a backslash and an n, because the line breaks are matched in their
  // escaped JSON form.
  EXPECT_THAT(relay.server().lastRequest().body,
              ::testing::HasSubstr(R"("report_content":"Rude.\n\nRequest: fix it")"));
  relay.server().reply("/api/tesseline/submitUserReport", 500, "{}");
  // A refusal by the server comes back as false, not as an exception.
  EXPECT_FALSE(waitUntilDone(live().reporter()->report("", "Rude.", ai::ReportType::feedback)));
}

}  // namespace
}  // namespace tavro::services
