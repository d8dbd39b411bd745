/*
 * Drives the relay client and its account against fake servers, from key registration to chats,
 * balance, reports and failures. A request that finds no key registers first, hands the new key to
 * the store callback and then goes out with it. Tests set the reply for a path before sending and
 * read the recorded requests afterwards, so that order matters. The fixture holds the server, the
 * clock and the list of stored keys; tests that need a misbehaving server create their own beside
 * it. Base58 and balance parsing are tested on their own.
 */
#include "tavro_ai/llm/tesseline.hpp"
#include "fake_relay.hpp"
#include "tavro_ai/llm/base58.hpp"
#include "tavro_platform/testing/fake_clock.hpp"
#include "tavro_platform/testing/late_reply.hpp"
#include "test_support.hpp"

#include <atomic>
#include <thread>

namespace tavro::ai {
namespace {

using testing::base58Decode;
using testing::failureOf;
using testing::FakeRelay;
using testing::FakeServer;
using testing::testTransport;
using testing::waitUntilDone;

constexpr const char* kRelayKey = "relay-secret-key";

// A fixed pattern, so that each run derives the same identity. The bytes run 1, 8, 15 and so on up
// to 31 * 7 + 1 = 218, which still fits in a byte.
std::vector<std::uint8_t> fixedMasterKey() {
  std::vector<std::uint8_t> key(32);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return key;
}

TEST(Base58, EncodesLeadingZerosAndKnownValues) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* text;
  };
  // Each leading zero byte becomes a "1", so {0, 0, 1} is two of those followed by "2", the digit
  // for one. 0xff is 255 = 4 * 58 + 23, and digits 4 and 23 are written "5" and "Q".
  const Case cases[] = {
      {{}, ""},
      {{0}, "1"},
      {{0, 0, 0}, "111"},
      {{0, 0, 1}, "112"},
      {{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "StV1DL6CwTryKyV"},
      {{0xff}, "5Q"},
  };
  for (const Case& c : cases) EXPECT_EQ(base58Encode(c.bytes), c.text);
}

// A missing member counts as 0, a fraction is cut off (3.9 gives 3), and a member of the wrong
// type becomes std::nullopt without spoiling the others.
TEST(TesselineBalance, ReadsMembersAndMakesAMalformedOneUnknown) {
  EXPECT_EQ(TesselineBalance::fromJson(Json::parse(R"({"balance":5,"google_balance":3.9})")),
            (TesselineBalance{5, 0, 3}));
  EXPECT_EQ(TesselineBalance::fromJson(Json::parse(R"({"balance":"x","apple_balance":1})")),
            (TesselineBalance{std::nullopt, 1, 0}));
}

class RelayTest : public ::testing::Test {
 protected:
  // Waits until the account is restored. Without an argument it starts with no key, so its first
  // request has to register. The callback writes into this fixture, so the account must not
  // register after the fixture is gone.
  std::shared_ptr<TesselineAccount> account(std::optional<std::string> apiKey = std::nullopt) {
    return waitUntilDone(TesselineAccount::restore(fixedMasterKey(), std::move(apiKey), testTransport(),
                                                   fake.url("/api/tesseline"), clock,
                                                   [this](const std::string& key) { storedKeys.push_back(key); }));
  }

  // The registration test spells out the body made from these values, so change both together.
  static ChatRequest request() {
    ChatRequest r;
    r.model = "relay-fast";
    r.maxTokens = 500;
    r.messages = {ChatMessage::of(ChatRole::user, "Hi")};
    return r;
  }

  FakeRelay relay_;
  // A reference into relay_, which therefore has to be declared first: members are initialised in
  // the order of declaration.
  FakeServer& fake = relay_.server();
  platform::testing::FakeClock clock;
  std::vector<std::string> storedKeys;
};

TEST_F(RelayTest, RegistersWithASignedRequestAndSendsTheChat) {
  fake.reply("/api/tesseline/v1/chat/completions", 200,
             R"({"choices":[{"message":{"content":"Hello"},"finish_reason":"stop"}],"tesseline":{"balance":1234}})");
  auto relay = account();
  TesselineClient client(relay, testTransport(), fake.url("/api/tesseline"));
  ChatResponse response = waitUntilDone(client.send(request()));
  EXPECT_EQ(response.content, "Hello");
  // The balance travels with the chat reply, so no separate balance request is needed to learn it.
  EXPECT_EQ(response.balance, 1234);
  EXPECT_FALSE(client.supportsTools());

  EXPECT_TRUE(relay_.lastSignatureValid());
  // The signed timestamp counts whole seconds on the fixture's clock, which lets the expected text
  // be built exactly.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(clock.wallNow().time_since_epoch()).count();
  EXPECT_EQ(relay_.lastSignedText(), R"({"operation":"getKey","timestamp":)" + std::to_string(seconds) + "}");
  EXPECT_EQ(relay->apiKey(), "relay-key-1");
  EXPECT_EQ(storedKeys, std::vector<std::string>{"relay-key-1"});

  // The chat is the last request and the registration the first, because the chat cannot go out
  // until there is a key to send.
  const auto chat = fake.lastRequest();
  EXPECT_EQ(chat.header("user"), relay->publicKeyBase58());
  EXPECT_EQ(chat.header("key"), "relay-key-1");
  EXPECT_EQ(
      chat.body,
      R"({"model":"relay-fast","messages":[{"role":"user","content":"Hi"}],"max_tokens":500,"funding_source":2})");
  const auto registration = fake.requests().front();
  // No key exists yet at this point; the signature identifies the account instead.
  EXPECT_FALSE(registration.hasHeader("key"));
  // The signature was verified above; the rest of the body is known in advance, member order included.
  const std::string signature = Json::parse(registration.body).value("signature", "");
  // The signed text is embedded as a string, hence the escaped quotes. It is not a nested object,
  // so the exact characters that were signed arrive unchanged.
  EXPECT_EQ(registration.body, R"({"public_key":")" + relay->publicKeyBase58() +
                                   R"(","request":"{\"operation\":\"getKey\",\"timestamp\":)" +
                                   std::to_string(seconds) + R"(}","signature":")" + signature + R"("})");
}

TEST_F(RelayTest, ConcurrentFirstRequestsShareOneRegistration) {
  fake.reply("/api/tesseline/v1/chat/completions", 200, R"({"choices":[{"message":{"content":"ok"}}]})");
  fake.reply("/api/tesseline/getUser", 200, R"({"balance":10,"google_balance":7})");
  auto relay = account();
  TesselineClient client(relay, testTransport(), fake.url("/api/tesseline"));
  // All three calls are made before any is waited for, so they all start without a stored key.
  // They must share one registration, across chats and account operations alike, and the key is
  // stored once.
  auto first = client.send(request());
  auto second = client.send(request());
  auto third = relay->getUser(2);
  EXPECT_EQ(waitUntilDone(first).content, "ok");
  EXPECT_EQ(waitUntilDone(second).content, "ok");
  EXPECT_EQ(waitUntilDone(third), (TesselineBalance{10, 0, 7}));
  EXPECT_EQ(relay_.registrations(), 1);
  EXPECT_EQ(storedKeys.size(), 1u);
}

TEST_F(RelayTest, AStoredKeySkipsRegistrationAndAccountOperationsPostTheirBodies) {
  fake.reply("/api/tesseline/getUser", 200, R"({"balance":3})");
  fake.reply("/api/tesseline/submitUserReport", 200, "true");
  auto relay = account("stored-key");
  EXPECT_EQ(waitUntilDone(relay->getUser(2)), (TesselineBalance{3, 0, 0}));
  EXPECT_EQ(fake.lastRequest().body, R"({"version":1,"platform":2})");
  EXPECT_EQ(fake.lastRequest().header("key"), "stored-key");
  EXPECT_TRUE(waitUntilDone(relay->submitUserReport("Bad scene", ReportType::offensiveContent)));
  EXPECT_EQ(fake.lastRequest().body, R"({"contact_email":"","report_type":1,"report_content":"Bad scene"})");
  EXPECT_EQ(relay_.registrations(), 0);

  // Only the JSON literal true means the report was accepted. Other valid replies, even the string
  // "true", give false and not an exception.
  for (const char* reply : {"false", R"({"ok":true})", "\"true\""}) {
    fake.reply("/api/tesseline/submitUserReport", 200, reply);
    EXPECT_FALSE(waitUntilDone(relay->submitUserReport("x", ReportType::bug))) << reply;
  }
  // Valid JSON of the wrong shape and text that is not JSON at all fail with different messages.
  fake.reply("/api/tesseline/getUser", 200, "[1]");
  EXPECT_EQ(failureOf(relay->getUser(2)).message(), "Could not read your credit balance.");
  fake.reply("/api/tesseline/getUser", 200, "nope");
  EXPECT_EQ(failureOf(relay->getUser(2)).message(), "The AI service sent a reply Tavro could not read.");
}

TEST_F(RelayTest, RelayStatusesAndAFailedRegistration) {
  auto relay = account(kRelayKey);
  TesselineClient client(relay, testTransport(), fake.url("/api/tesseline"));
  // A content that is a number was once taken for an empty reply.
  fake.reply("/api/tesseline/v1/chat/completions", 200, R"({"choices":[{"message":{"content":12345}}]})");
  EXPECT_EQ(failureOf(client.send(request())).message(), "The AI service sent a reply Tavro could not read.");
  // A model that declines in place of a reply is said to, not to have
  // stopped partway: nothing of a reply came.
  fake.reply("/api/tesseline/v1/chat/completions", 200,
             R"({"choices":[{"message":{"content":null,"refusal":"I won't write that."}}]})");
  const LlmException declined = failureOf(client.send(request()));
  EXPECT_EQ(declined.message(), LlmRefusedException::kDeclinedMessage);
  EXPECT_EQ(declined.detail(), "I won't write that.");
  fake.reply("/api/tesseline/v1/chat/completions", 402, R"({"error":"no credits"})");
  // Caught by its own type, since looking at a plain LlmException would not prove that the credits
  // kind was thrown.
  try {
    waitUntilDone(client.send(request()));
    FAIL() << "a 402 must fail";
  } catch (const InsufficientCreditsException& error) {
    EXPECT_EQ(error.status(), 402);
  }
  fake.reply("/api/tesseline/v1/chat/completions", 404, "{}");
  EXPECT_EQ(failureOf(client.send(request())).message(), "The AI service turned the request down (error 404).");
  fake.reply("/api/tesseline/v1/chat/completions", 401, R"({"error":"unknown key"})");
  // The relay's refusal concerns the key, so this also checks that the key itself does not turn up
  // in the exception.
  LlmException refused = failureOf(client.send(request()));
  EXPECT_EQ(refused.status(), 401);
  EXPECT_TRUE(testing::keyStaysOut(refused, kRelayKey));

  // A server of its own is needed, because the fixture's relay grants a working key. When
  // registration yields no usable key, the chat fails with the set-up message and the account
  // stays without one.
  FakeServer refusing;
  refusing.reply("/api/tesseline/pkRequest", 200, R"({"api_key":""})");
  auto fresh = waitUntilDone(TesselineAccount::restore(fixedMasterKey(), std::nullopt, testTransport(),
                                                       refusing.url("/api/tesseline"), clock));
  TesselineClient freshClient(fresh, testTransport(), refusing.url("/api/tesseline"));
  EXPECT_EQ(failureOf(freshClient.send(request())).message(), "Could not set up the AI account. Try again later.");
  EXPECT_FALSE(fresh->apiKey().has_value());
}

// A key with a line break would add headers to every request it goes with.
TEST_F(RelayTest, AKeyWithAControlCharacterIsNeitherUsedNorKept) {
  using namespace std::string_literals;
  fake.reply("/api/tesseline/getUser", 200, R"({"balance":3})");
  // The s suffix keeps the full length of each literal. Without it "k\0tail" would end at the zero
  // byte and become the harmless key "k".
  for (const std::string& damaged : {"k\r\nX-Injected: 1"s, "k\n"s, "k\0tail"s, "\tk"s}) {
    // The damaged key is dropped while restoring, before any request. The account then behaves
    // like a new one and registers when getUser() needs a key.
    auto relay = account(damaged);
    EXPECT_EQ(relay->apiKey(), std::nullopt) << "a damaged stored key is forgotten";
    EXPECT_EQ(waitUntilDone(relay->getUser(2)), (TesselineBalance{3, 0, 0}));
    EXPECT_EQ(fake.lastRequest().header("key"), FakeRelay::kApiKey) << "a new key is registered for";
  }
  // One registration for each of the four damaged keys.
  EXPECT_EQ(relay_.registrations(), 4);

  FakeServer injecting;
  // In this raw string \r\n is a JSON escape, so the real line break appears only once the reply
  // is parsed.
  injecting.reply("/api/tesseline/pkRequest", 200, R"({"api_key":"k\r\nX-Injected: 1"})");
  auto fresh = waitUntilDone(TesselineAccount::restore(fixedMasterKey(), std::nullopt, testTransport(),
                                                       injecting.url("/api/tesseline"), clock,
                                                       [this](const std::string& key) { storedKeys.push_back(key); }));
  EXPECT_EQ(failureOf(fresh->getUser(2)).message(), "Could not set up the AI account. Try again later.");
  EXPECT_FALSE(fresh->apiKey().has_value());
  // After the failed registration the balance request itself is never sent.
  EXPECT_EQ(injecting.requestCount(), 1u) << "only the registration went out";
  // Just the four good keys from the loop were stored; the one from the injecting server did not
  // reach the callback.
  EXPECT_EQ(storedKeys, std::vector<std::string>(4, FakeRelay::kApiKey));
}

TEST_F(RelayTest, NoConnectionNoReplyInTimeAndPreCancelledRequests) {
  FakeServer slow;
  // The reply takes 500 ms and the client below waits 50 ms, a gap wide enough for the timeout to
  // come first.
  const platform::testing::LateReply late("{}", std::chrono::milliseconds(500));
  slow.server().Post("/api/tesseline/v1/chat/completions", late.handler());
  // The first case relies on nothing listening on port 1 of the local machine, so the connection
  // itself fails.
  const std::pair<std::string, std::string> cases[] = {
      {"http://127.0.0.1:1/api/tesseline", "Could not reach the AI service. Check your connection."},
      {slow.url("/api/tesseline"),
       "The server did not answer within 50 ms, so Tavro stopped waiting for it. Try again?"},
  };
  for (const auto& [base, message] : cases) {
    // Restoring with a key avoids a registration, so the failure under test comes from the chat.
    // The short timeout belongs to the chat client's transport, not to the account's.
    auto relay = waitUntilDone(TesselineAccount::restore(fixedMasterKey(), kRelayKey, testTransport(), base, clock));
    TesselineClient client(relay, testTransport(std::chrono::milliseconds(50)), base);
    LlmException unreached = failureOf(client.send(request()));
    EXPECT_EQ(unreached.message(), message) << base;
    EXPECT_TRUE(testing::keyStaysOut(unreached, kRelayKey)) << base;
  }
  late.clientGaveUp();
  auto offline = waitUntilDone(TesselineAccount::restore(fixedMasterKey(), kRelayKey, testTransport(),
                                                         "http://127.0.0.1:1/api/tesseline", clock));
  // Account operations report a lost connection with the same message as chats.
  LlmException balanceUnreached = failureOf(offline->getUser(2));
  EXPECT_EQ(balanceUnreached.message(), "Could not reach the AI service. Check your connection.");
  EXPECT_TRUE(testing::keyStaysOut(balanceUnreached, kRelayKey));

  TesselineClient live(account("k"), testTransport(), fake.url("/api/tesseline"));
  CancelToken cancel;
  cancel.cancel();
  EXPECT_THROW(waitUntilDone(live.send(request(), cancel)), LlmCancelledException);
  // The loop above used other addresses, so a count of 0 shows that a request cancelled beforehand
  // never reaches this server.
  EXPECT_EQ(fake.requestCount(), 0u);
}

TEST(TesselineAccount, RefusesAMasterKeyOfTheWrongSizeAndDerivesTheSameIdentity) {
  auto transport = testTransport();
  // One byte short of the required 32. The call stands outside the try block, so the refusal has
  // to come out of the task when it is run, not out of the call.
  auto restoring = TesselineAccount::restore(std::vector<std::uint8_t>(31), std::nullopt, transport);
  try {
    platform::testing::runUntilDone(restoring);
    FAIL() << "31 bytes must be refused";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "The master key must be 32 bytes.");
  }
  // The public key depends on the master key alone: two accounts restored from the same bytes must
  // agree, or a user would lose their identity on restart.
  auto a = platform::testing::runUntilDone(TesselineAccount::restore(fixedMasterKey(), std::nullopt, transport));
  auto b = platform::testing::runUntilDone(TesselineAccount::restore(fixedMasterKey(), std::nullopt, transport));
  EXPECT_EQ(a->publicKeyBase58(), b->publicKeyBase58());
  EXPECT_EQ(base58Decode(a->publicKeyBase58()).size(), 32u);
  // Each call must produce fresh bytes; two equal results would mean two users could share an
  // account.
  EXPECT_NE(TesselineAccount::newMasterKey(), TesselineAccount::newMasterKey());
  EXPECT_EQ(TesselineAccount::newMasterKey().size(), 32u);
}

}  // namespace
}  // namespace tavro::ai
