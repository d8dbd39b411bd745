/*
 * Checks which strings are well-formed keys, which addresses keep a key private, and where
 * requests and keys go for a provider and base address. The first two are tables run against one
 * function each. The last sends a model-list query and a chat request through a
 * RecordingTransport, which touches no network and answers 500, then reads the addresses and
 * headers it kept.
 */
#include "tavro_ai/llm/key_safety.hpp"
#include "tavro_ai/llm/provider_models.hpp"
#include "test_support.hpp"

#include <algorithm>

namespace tavro::ai {
namespace {

using namespace std::string_literals;

TEST(KeySafety, AKeyWithAControlCharacterIsNotWellFormed) {
  // Empty keys, spaces and letters outside ASCII pass; control characters fail wherever they
  // stand. The s suffix on the row with a zero byte keeps the text after it: as a plain literal it
  // would shrink to "sk", which is well formed.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"sk-proj-AbC123_xyz", true},
      {"", true},
      {"key with spaces", true},
      {"cl\u00e9", true},
      {"sk\r\nX-Injected: 1", false},
      {"sk\n", false},
      {"sk\r", false},
      {"sk\0tail"s, false},
      {"\tsk", false},
      {"sk\x1b[0m", false},
      {"sk\x7f", false},
  };
  for (const auto& [key, wellFormed] : cases) {
    // PrintToString escapes the control characters, so a failing row can be read in the log.
    EXPECT_EQ(isWellFormedKey(key), wellFormed) << ::testing::PrintToString(key);
  }
}

TEST(KeySafety, KeysStayPrivateOverHttpsOrOnThisComputer) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://api.example.org/v1", true},
      {"HTTPS://gateway.example.org", true},
      {"http://127.0.0.1:1234", true},
      {"http://127.254.3.9/v1", true},
      {"http://localhost:8080/v1", true},
      {"HTTP://LocalHost", true},
      {"http://[::1]:11434/v1", true},
      {"http://192.168.1.20:1234", false},
      {"http://10.0.0.5", false},
      {"http://api.example.org/v1", false},
      {"http://128.0.0.1", false},
      {"http://localhost.example.org", false},
      {"http://127.0.0.1.example.org", false},
      {"http://[::2]:80", false},
      {"http://127.0.0.1@api.example.org", false},   // the host is after the user information
      {"http://api.example.org#@127.0.0.1", false},  // and before any fragment
      {"ftp://127.0.0.1", false},
      {"127.0.0.1:1234", false},
      {"", false},
  };
  for (const auto& [address, keepsPrivate] : cases) EXPECT_EQ(keepsKeysPrivate(address), keepsPrivate) << address;
}

// Records where each request would go and with which headers, and answers
// every one with an error so that clients stop there.
class RecordingTransport final : public HttpTransport {
 public:
  struct Sent {
    std::string uri;
    Headers headers;
  };
  // The arguments are taken by value, so they live in the coroutine's frame until its body has
  // used them. The JSON body has no name because it is not recorded.
  platform::Task<HttpResponse> postJson(std::string uri, Headers headers, Json, std::optional<CancelToken>) override {
    sent.push_back({std::move(uri), std::move(headers)});
    co_return HttpResponse{500, "{}"};
  }
  platform::Task<HttpResponse> getJson(std::string uri, Headers headers) override {
    sent.push_back({std::move(uri), std::move(headers)});
    co_return HttpResponse{500, "{}"};
  }
  // Both methods append here, so the list holds the requests in the order they were made.
  std::vector<Sent> sent;
};

// Searches inside the values, as the key may follow a scheme such as "Bearer", and under any
// header name.
bool carries(const Headers& headers, const std::string& key) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return header.second.find(key) != std::string::npos; });
}

// A named provider's key goes to its own address unless an override keeps
// it private; the author's own server goes where it says, the key only
// where it stays private.
TEST(KeySafety, ProviderAddressesAndTheKeysThatGoThere) {
  struct Case {
    ApiProvider provider;
    std::optional<std::string> base;
    std::string goesTo;  // the base the requests start with
    bool keyGoes;
  };
  const std::vector<Case> cases = {
      {ApiProvider::openai, std::nullopt, "https://api.openai.com/", true},
      {ApiProvider::openai, "https://gateway.example.org/v1", "https://gateway.example.org/v1/", true},
      {ApiProvider::openai, "http://127.0.0.1:9/v1", "http://127.0.0.1:9/v1/", true},
      {ApiProvider::openai, "http://192.168.1.20:8080", "https://api.openai.com/", true},
      {ApiProvider::openrouter, "http://api.example.org/v1", "https://openrouter.ai/api/v1/", true},
      {ApiProvider::anthropic, "http://10.0.0.5", "https://api.anthropic.com/", true},
      {ApiProvider::anthropic, "http://[::1]:9", "http://[::1]:9/", true},
      {ApiProvider::custom, std::nullopt, "http://localhost:1234/", true},
      {ApiProvider::custom, "https://gateway.example.org", "https://gateway.example.org/", true},
      {ApiProvider::custom, "http://192.168.1.20:1234", "http://192.168.1.20:1234/", false},
  };
  const std::string key = "sk-case-secret";
  for (const Case& c : cases) {
    const std::string label = std::string(providerInfo(c.provider).name) + " " + c.base.value_or("(default)");
    // A new transport for each row, so the count of two below belongs to this row alone.
    auto transport = std::make_shared<RecordingTransport>();
    testing::failureOf(listProviderModels(c.provider, c.base, key, transport));
    auto client = providerClient(
        c.provider, c.base, key, [] { return ReasoningEffort::low; }, [](const std::string&) { return false; },
        transport);
    ChatRequest request;
    request.model = "m";
    request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
    testing::failureOf(client->send(request));
    // One request from each call: the 500 must not lead to a second attempt.
    ASSERT_EQ(transport->sent.size(), 2u) << label;
    for (const RecordingTransport::Sent& sent : transport->sent) {
      // rfind with position 0 can match only at the start, so a result of 0 means the address
      // begins with the expected base.
      EXPECT_EQ(sent.uri.rfind(c.goesTo, 0), 0u) << label << " went to " << sent.uri;
      EXPECT_EQ(carries(sent.headers, key), c.keyGoes) << label << " to " << sent.uri;
    }
  }
}

}  // namespace
}  // namespace tavro::ai
