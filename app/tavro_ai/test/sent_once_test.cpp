// A chat request is work the server may have done, and billed, before its
// line dropped: one the server took and then hung up on without a byte of
// reply is not sent again, by any client, on the same connection or a new one.
#include "tavro_ai/llm/anthropic_client.hpp"
#include "tavro_ai/llm/openai_compatible_client.hpp"
#include "tavro_ai/llm/tesseline.hpp"
#include "tavro_platform/testing/kept_alive_peer.hpp"
#include "test_support.hpp"

#include <atomic>
#include <functional>
#include <memory>

namespace tavro::ai {
namespace {

using platform::testing::KeptAlivePeer;
using testing::failureOf;
using testing::testTransport;
using testing::waitUntilDone;

class FixedRelayAuth final : public TesselineAuth {
 public:
  platform::Task<Headers> headers() override { co_return Headers{{"user", "u1"}, {"key", "k1"}}; }
};

struct ClientCase {
  const char* name;
  const char* chatPath;  // under the peer's address
  const char* reply;     // a whole reply in the client's format
  std::function<std::shared_ptr<LlmClient>(const std::string& base)> make;
};

ChatRequest hello(std::string model) {
  ChatRequest request;
  request.model = std::move(model);
  request.maxTokens = 100;
  request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
  return request;
}

constexpr const char* kOpenAiReply = R"({"choices":[{"message":{"content":"Hello."},"finish_reason":"stop"}]})";

TEST(SentOnce, ARequestTheServerTookAndHungUpOnIsNotSentAgain) {
  const ClientCase cases[] = {
      {"Anthropic", "/v1/messages",
       R"({"content":[{"type":"text","text":"Hello."}],"stop_reason":"end_turn"})",
       [](const std::string& base) {
         return std::make_shared<AnthropicClient>(
             "ak-1", testTransport(), base, [] { return ReasoningEffort::none; },
             [](const std::string&) { return false; });
       }},
      {"the author's own server", "/v1/chat/completions", kOpenAiReply,
       [](const std::string& base) {
         OpenAiCompatibleClient::Settings settings;
         settings.baseUri = base;
         return std::make_shared<OpenAiCompatibleClient>(settings, testTransport());
       }},
      {"the relay", "/api/tesseline/v1/chat/completions", kOpenAiReply,
       [](const std::string& base) {
         return std::make_shared<TesselineClient>(std::make_shared<FixedRelayAuth>(), testTransport(),
                                                  base + "/api/tesseline");
       }},
  };
  for (const ClientCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first chat is answered on a connection kept open; every later one
    // is read whole and hung up on.
    std::atomic<int> answered{0};
    KeptAlivePeer server([&](const KeptAlivePeer::Request&) -> std::optional<std::string> {
      if (answered++ == 0) return KeptAlivePeer::json(c.reply);
      return std::nullopt;
    });
    const std::shared_ptr<LlmClient> client = c.make(server.url());
    EXPECT_EQ(waitUntilDone(client->send(hello("m"))).content, "Hello.");

    const LlmException hungUp = failureOf(client->send(hello("m")));
    EXPECT_EQ(hungUp.message(), "The server closed the connection without answering. Try again?");
    EXPECT_EQ(server.count("POST", c.chatPath), 2u) << "the request the server hung up on was sent again";
    EXPECT_EQ(server.requests().size(), 2u);
  }
}

}  // namespace
}  // namespace tavro::ai
