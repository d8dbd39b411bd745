// Whatever a server answers, with whatever status: the reply goes, as the
// transport hands it over, to the chat clients of the providers, of the
// author's own server and of the relay, and to the relay's account calls.
// Each gives a response or fails with an LlmException that says what went
// wrong; nothing else may come out of them. The first byte picks the status,
// the rest is the body.
#include "tavro_ai/llm/anthropic_client.hpp"
#include "tavro_ai/llm/http_transport.hpp"
#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_ai/llm/openai_compatible_client.hpp"
#include "tavro_ai/llm/tesseline.hpp"

#include <tavro_platform/testing/loop.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace tavro::ai;
using tavro::platform::testing::runUntilDone;

class ScriptedTransport final : public HttpTransport {
 public:
  explicit ScriptedTransport(HttpResponse reply) : reply_(std::move(reply)) {}
  tavro::platform::Task<HttpResponse> postJson(std::string, Headers, Json, std::optional<CancelToken>) override {
    co_return reply_;
  }
  tavro::platform::Task<HttpResponse> getJson(std::string, Headers) override { co_return reply_; }

 private:
  HttpResponse reply_;
};

class FixedAuth final : public TesselineAuth {
 public:
  tavro::platform::Task<Headers> headers() override { co_return Headers{{"user", "u"}, {"key", "k"}}; }
};

ChatRequest request() {
  ChatRequest r;
  r.model = "model-1";
  r.maxTokens = 100;
  r.messages = {ChatMessage::of(ChatRole::user, "Hi")};
  return r;
}

template <typename Task>
void answerOrExplain(Task task) {
  try {
    runUntilDone(std::move(task));
  } catch (const LlmException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<int, 16> statuses{200, 200, 200, 200, 201, 204, 301, 400,
                                                401, 402, 403, 404, 413, 429, 500, 529};
  if (size == 0) return 0;
  HttpResponse reply{statuses[data[0] % statuses.size()], std::string(reinterpret_cast<const char*>(data) + 1, size - 1)};
  auto transport = std::make_shared<ScriptedTransport>(reply);

  OpenAiCompatibleClient::Settings provider;
  provider.baseUri = "https://api.example";
  provider.providerLabel = "Example";
  answerOrExplain(OpenAiCompatibleClient(provider, transport).send(request()));
  OpenAiCompatibleClient::Settings own;
  own.baseUri = "http://127.0.0.1:8080";
  answerOrExplain(OpenAiCompatibleClient(own, transport).send(request()));
  answerOrExplain(AnthropicClient("key", transport, "https://api.example", nullptr, nullptr).send(request()));
  answerOrExplain(TesselineClient(std::make_shared<FixedAuth>(), transport, "https://relay.example").send(request()));

  static const std::vector<std::uint8_t> masterKey(32, 7);
  auto registered = runUntilDone(TesselineAccount::restore(masterKey, "relay-key", transport, "https://relay.example"));
  answerOrExplain(registered->getUser(1));
  answerOrExplain(registered->submitUserReport("A report", ReportType::bug));
  auto fresh = runUntilDone(TesselineAccount::restore(masterKey, std::nullopt, transport, "https://relay.example"));
  answerOrExplain(fresh->registerAccount());
  return 0;
}
