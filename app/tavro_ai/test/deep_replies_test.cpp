// Replies nested hundreds of thousands of levels deep, whole or inside an
// otherwise well-formed reply: every reader gives its ordinary error for
// unreadable text, and nothing copies or prints the value deep enough to
// overflow the stack.
#include "tavro_ai/humaniser.hpp"
#include "tavro_ai/llm/http_errors.hpp"
#include "tavro_ai/llm/openai_chat_format.hpp"
#include "tavro_ai/llm/provider_models.hpp"
#include "tavro_ai/paragraph_request.hpp"
#include "test_support.hpp"

#include <functional>

namespace tavro::ai {
namespace {

using testing::failureOf;
using testing::FakeServer;
using testing::testTransport;
using testing::waitUntilDone;

// The shape is a label for the failure trace; only the text is given to the readers.
struct DeepText {
  std::string shape;
  std::string text;
};

std::vector<DeepText> deepTexts() {
  std::string members;
  // Each round adds five characters and one more open object, so the text ends up 400,000
  // characters long with nothing closed.
  for (int i = 0; i < 80'000; ++i) members += R"({"a":)";
  // Unlike the two open texts this is well-formed JSON, 200,000 arrays around a single 1, so a
  // missing bracket cannot be the reason for rejecting it. The last two texts place it inside
  // replies that are otherwise ordinary, one in the OpenAI form and one in the Anthropic form.
  const std::string arrays = std::string(200'000, '[') + "1" + std::string(200'000, ']');
  return {
      {"open arrays", std::string(400'000, '[')},
      {"nested members", members},
      {"balanced arrays", arrays},
      {"a tool call's arguments inside a reply",
       R"({"choices":[{"message":{"content":"Hi","tool_calls":[{"id":"c","function":{"name":"f","arguments":)" +
           arrays + "}}]}}]}"},
      {"a content block inside a reply", R"({"content":[{"type":"text","text":"Hi","extra":)" + arrays + "}]}"},
  };
}

class DeepRepliesTest : public ::testing::Test {
 protected:
  // The message of the failure of a chat request to the provider whose
  // server answers 200 with body.
  std::string chatFailure(ApiProvider provider, const std::string& body) {
    // Both chat paths get the same body, since the provider decides which of them the client
    // calls.
    for (const char* path : {"/p/v1/chat/completions", "/p/v1/messages"}) fake.reply(path, 200, body);
    auto client = providerClient(
        provider, fake.url("/p"), "k", [] { return ReasoningEffort::none; }, [](const std::string&) { return false; },
        testTransport());
    ChatRequest request;
    request.model = "m";
    request.maxTokens = 100;
    request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
    return failureOf(client->send(request)).message();
  }

  FakeServer fake;
};

TEST_F(DeepRepliesTest, EveryReaderGivesItsOrdinaryError) {
  // Seven readers meet five texts each, 35 runs in all. The lambdas capture by reference and use
  // the fixture's server, so they must not outlive this test.
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> readers = {
      {"OpenAI chat reply",
       [&](const std::string& body) {
         EXPECT_EQ(chatFailure(ApiProvider::openai, body), "The model sent a reply Tavro could not read.");
       }},
      {"Anthropic chat reply",
       [&](const std::string& body) {
         EXPECT_EQ(chatFailure(ApiProvider::anthropic, body), "Anthropic sent a reply Tavro could not read.");
       }},
      {"model list",
       [&](const std::string& body) {
         fake.reply("/p/v1/models", 200, body);
         EXPECT_EQ(failureOf(listProviderModels(ApiProvider::openai, fake.url("/p"), "k", testTransport())).message(),
                   "OpenAI sent a model list Tavro could not read.");
       }},
      {"error body",
       [&](const std::string& body) {
         // An unreadable error body does not become an error of its own: the message falls back to
         // the provider's name and the status.
         EXPECT_EQ(providerHttpError(HttpResponse{400, body}, "OpenAI").message(),
                   "OpenAI turned the request down (error 400).");
       }},
      {"writing rules",
       [&](const std::string& body) { EXPECT_THROW(Humaniser::fromJson(body), Humaniser::FormatError); }},
      {"scene notes",
       [&](const std::string& body) {
         // The prose before the marker survives whatever follows it, and unreadable notes come
         // back empty instead of raising an exception.
         const auto [prose, notes] =
             ParagraphRequest::splitSceneNotes("Prose." + std::string(kSceneNotesMarker) + body);
         EXPECT_EQ(prose, "Prose.");
         EXPECT_TRUE(notes.empty());
       }},
      {"tool call arguments",
       [&](const std::string& body) {
         // Json(body) is a JSON string that holds the text, the form in which arguments need
         // parsing of their own after the reply around them was read. The failure is reported in
         // call.error and not thrown; testing that it is set comes first, so a missing error fails
         // the check instead of being dereferenced.
         const ToolCall call = decodeArguments("c", "f", Json(body));
         EXPECT_TRUE(call.error && call.error->starts_with("arguments are not valid JSON")) << call.error.value_or("");
       }},
  };
  for (const auto& [reader, read] : readers) {
    for (const auto& [shape, text] : deepTexts()) {
      // The loops share the same expectations, so without this a failure would not tell which
      // reader and which text it came from.
      SCOPED_TRACE(reader + " holding " + shape);
      read(text);
    }
  }
}

}  // namespace
}  // namespace tavro::ai
