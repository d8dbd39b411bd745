/*
 * Checks on the raw request head which headers a chat request and a model-list query carry when
 * the key is missing or empty. Rows of a table go through headersSent, which has a recorder give a
 * canned reply that suits the call and then parses the recorded head into a map. The test looks in
 * that map for headers that must be there with an exact value and for names that must be absent.
 */
#include "tavro_ai/llm/provider_models.hpp"
#include "tavro_platform/testing/raw_http_recorder.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>

namespace tavro::ai {
namespace {

using platform::testing::RawRecorder;
using testing::testTransport;
using testing::waitUntilDone;

std::string lowered(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for a negative char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  // A value of blanks alone comes back as "", which is how a header sent empty matches the "" in
  // the table.
  if (first == std::string::npos) return "";
  // For " Bearer " the first kept index is 1 and the last is 6, so six characters, "Bearer",
  // remain. The table can thus expect "Bearer" whether or not a space follows it on the wire.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The headers of a raw request head by lower-case name; a name sent twice keeps its last value.
std::map<std::string, std::string> headersOf(const std::string& head) {
  std::map<std::string, std::string> headers;
  std::istringstream lines(head);
  std::string line;
  std::getline(lines, line);  // the request line
  while (std::getline(lines, line)) {
    // getline splits at the line feed only, and trimmed strips just spaces and tabs, so a carriage
    // return left here would turn an empty value into "\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto colon = line.find(':');
    // The blank line that ends the head has no colon and is skipped.
    if (colon == std::string::npos) continue;
    headers[lowered(line.substr(0, colon))] = trimmed(line.substr(colon + 1));
  }
  return headers;
}

enum class Call { chat, modelList };

// Sends one chat request or model-list query to the recorder and returns the headers it saw.
std::map<std::string, std::string> headersSent(ApiProvider provider, const std::optional<std::string>& key, Call call) {
  const bool anthropic = provider == ApiProvider::anthropic;
  // The call is looked at before the provider, since both kinds of provider get the same empty
  // list.
  const std::string reply = call == Call::modelList ? R"({"data":[]})"
                            : anthropic ? R"({"content":[{"type":"text","text":"ok"}],"stop_reason":"end_turn"})"
                                        : R"({"choices":[{"message":{"content":"ok"},"finish_reason":"stop"}]})";
  RawRecorder recorder(reply);
  if (call == Call::modelList) {
    waitUntilDone(listProviderModels(provider, recorder.url(), key, testTransport()));
  } else {
    auto client = providerClient(
        provider, recorder.url(), key, [] { return ReasoningEffort::low; }, [](const std::string&) { return false; },
        testTransport());
    ChatRequest request;
    request.model = "m";
    request.maxTokens = 10;
    request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
    // Reading "ok" back shows that the canned reply fitted the client's wire format.
    EXPECT_EQ(waitUntilDone(client->send(request)).content, "ok");
  }
  return headersOf(recorder.head());
}

// Where a key header is due even without a key, it reaches the wire with an
// empty value; elsewhere an empty key sends no authorisation at all.
TEST(EmptyKeyHeaders, GoOnTheWireWhereTheProviderExpectsThem) {
  struct Case {
    const char* label;
    ApiProvider provider;
    std::optional<std::string> key;
    Call call;
    std::map<std::string, std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"anthropic chat without a stored key",
       ApiProvider::anthropic,
       std::nullopt,
       Call::chat,
       {{"x-api-key", ""}, {"anthropic-version", "2026-10-21"}},
       {"authorization"}},
      {"anthropic model list with an empty key",
       ApiProvider::anthropic,
       "",
       Call::modelList,
       {{"x-api-key", ""}, {"anthropic-version", "2026-10-21"}},
       {"authorization"}},
      {"openrouter chat with an empty key",
       ApiProvider::openrouter,
       "",
       Call::chat,
       {{"authorization", "Bearer"}, {"x-title", "Tavro"}},
       {}},
      {"openrouter model list with an empty key",
       ApiProvider::openrouter,
       "",
       Call::modelList,
       {{"authorization", "Bearer"}, {"x-title", "Tavro"}},
       {}},
      {"openai chat with an empty key", ApiProvider::openai, "", Call::chat, {}, {"authorization"}},
      {"custom server chat with an empty key", ApiProvider::custom, "", Call::chat, {}, {"authorization"}},
  };
  for (const Case& c : cases) {
    const auto headers = headersSent(c.provider, c.key, c.call);
    for (const auto& [name, value] : c.present) {
      const auto it = headers.find(name);
      // An assertion rather than an expectation, as the next line dereferences the iterator.
      ASSERT_NE(it, headers.end()) << c.label << ": no " << name;
      EXPECT_EQ(it->second, value) << c.label << ": " << name;
    }
    for (const std::string& name : c.absent) EXPECT_EQ(headers.count(name), 0u) << c.label << ": " << name;
  }
}

}  // namespace
}  // namespace tavro::ai
