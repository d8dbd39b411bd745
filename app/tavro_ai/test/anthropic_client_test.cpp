/*
 * Tests the Anthropic side of the chat code at two levels. The AnthropicMessagesFormat tests turn
 * requests into JSON and replies into ChatResponse without a network, comparing whole JSON texts,
 * so member order counts as well as content. The client tests send requests to a local FakeServer
 * and check the path, headers and body that arrive, and how statuses, odd bodies, refusals and
 * timeouts come back as exceptions. A fake reply has to be set before the send that should receive
 * it.
 */
#include "tavro_ai/llm/anthropic_client.hpp"
#include "tavro_ai/llm/anthropic_messages_format.hpp"
#include "tavro_ai/para_id.hpp"
#include "tavro_platform/testing/late_reply.hpp"
#include "test_support.hpp"

#include <thread>

namespace tavro::ai {
namespace {

using testing::failureOf;
using testing::FakeServer;
using testing::testTransport;
using testing::waitUntilDone;

// The failure tests build their clients with this key and then pass the same value to keyStaysOut,
// so the check looks for the key that was really in use.
constexpr const char* kAnthropicKey = "ak-secret";

ChatMessage toolResult(std::string id, std::string content) {
  ChatMessage message = ChatMessage::of(ChatRole::tool, std::move(content));
  message.toolCallId = std::move(id);
  return message;
}

// System texts leave the message list and are joined by a blank line, wherever they stood. The
// tool result is sent in a user message, so it merges with "More" into one message of two blocks.
// An empty assistant text is dropped when the message has a tool call, but the last message has
// nothing else and keeps an empty text block.
TEST(AnthropicMessagesFormat, JoinsSystemTextsAndMergesConsecutiveRoles) {
  ChatRequest request;
  request.model = "claude-x";
  request.maxTokens = 300;
  ChatMessage callOnly = ChatMessage::of(ChatRole::assistant, "");
  callOnly.toolCalls = {{"t1", "read_document", Json{{"uuid", "d1"}}, std::nullopt, std::nullopt}};
  request.messages = {ChatMessage::of(ChatRole::system, "One."),
                      ChatMessage::of(ChatRole::user, "Hi"),
                      ChatMessage::of(ChatRole::system, "Two."),
                      callOnly,
                      toolResult("t1", "text"),
                      ChatMessage::of(ChatRole::user, "More"),
                      ChatMessage::of(ChatRole::assistant, "")};
  EXPECT_EQ(
      jsonText(AnthropicMessagesFormat::encodeRequest(request)),
      R"({"model":"claude-x","system":"One.\n\nTwo.","messages":[)"
      R"({"role":"user","content":[{"type":"text","text":"Hi"}]},)"
      R"({"role":"assistant","content":[{"type":"tool_use","id":"t1","name":"read_document","input":{"uuid":"d1"}}]},)"
      R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"t1","content":"text"},{"type":"text","text":"More"}]},)"
      R"({"role":"assistant","content":[{"type":"text","text":""}]}],"max_tokens":300})");

  // Without a system message the member is left out altogether, not sent as an empty string.
  request.messages = {ChatMessage::of(ChatRole::user, "Only")};
  EXPECT_FALSE(AnthropicMessagesFormat::encodeRequest(request).contains("system"));
}

// Decodes a reply with a thinking block and then sends it back as history. The blocks must return
// unchanged and in order, signature included, instead of being rebuilt from the decoded text and
// calls.
TEST(AnthropicMessagesFormat, ReplaysProviderBlocksVerbatimInPlaceOfTextAndCalls) {
  const Json reply = Json::parse(R"({"content":[
      {"type":"thinking","thinking":"hmm","signature":"s1"},
      {"type":"text","text":"Let me read."},
      {"type":"tool_use","name":"read_document","input":{"uuid":"d1"}},
      "junk",
      {"type":"tool_use","name":"list_binder","input":{}}],
      "stop_reason":"tool_use","usage":{"input_tokens":100,"cache_read_input_tokens":40,"cache_creation_input_tokens":10,"output_tokens":7}})");
  ChatResponse response = AnthropicMessagesFormat::decodeResponse(reply);
  EXPECT_EQ(response.content, "Let me read.");
  EXPECT_EQ(response.stopReason, StopReason::toolUse);
  // The input count is the sum of fresh, cache-read and cache-written tokens, 100 + 40 + 10 = 150;
  // then come 7 output tokens and the 40 read from the cache.
  EXPECT_EQ(response.usage, (Usage{150, 7, 40}));
  ASSERT_EQ(response.toolCalls.size(), 2u);
  // The tool blocks here have no id, so one is made from the call's number and a hash of its name,
  // a zero byte and its input. The number counts tool calls, not blocks: the first call is the
  // third block and still gets 0.
  EXPECT_EQ(response.toolCalls[0].id, "call_0_" + fnv1a32Hex(std::string("read_document") + '\0' + R"({"uuid":"d1"})"));
  EXPECT_EQ(response.toolCalls[1].id.rfind("call_1_", 0), 0u);
  EXPECT_EQ(response.toolCalls[0].input, Json::parse(R"({"uuid":"d1"})"));
  ASSERT_TRUE(response.providerBlocks.has_value());
  // Five array elements came in; the bare string "junk" is no block and is skipped, which leaves
  // four.
  EXPECT_EQ(response.providerBlocks->size(), 4u);

  ChatRequest next;
  next.model = "m";
  next.maxTokens = 10;
  next.messages = {response.asMessage(), toolResult(response.toolCalls[0].id, "body")};
  const Json body = AnthropicMessagesFormat::encodeRequest(next);
  EXPECT_EQ(
      jsonText(body["messages"][0]["content"]),
      R"([{"type":"thinking","thinking":"hmm","signature":"s1"},{"type":"text","text":"Let me read."},)"
      R"({"type":"tool_use","name":"read_document","input":{"uuid":"d1"}},{"type":"tool_use","name":"list_binder","input":{}}])");
}

// Two reasons fall together as endTurn, and one without a mapping of its own, pause_turn, becomes
// other instead of failing.
TEST(AnthropicMessagesFormat, MapsStopReasons) {
  struct Case {
    const char* reason;
    StopReason expected;
  };
  for (const Case& c : {Case{"end_turn", StopReason::endTurn}, Case{"stop_sequence", StopReason::endTurn},
                        Case{"tool_use", StopReason::toolUse}, Case{"max_tokens", StopReason::maxTokens},
                        Case{"refusal", StopReason::contentFilter}, Case{"pause_turn", StopReason::other}}) {
    Json reply = Json::parse(R"({"content":[{"type":"text","text":"x"}]})");
    reply["stop_reason"] = c.reason;
    EXPECT_EQ(AnthropicMessagesFormat::decodeResponse(reply).stopReason, c.expected) << c.reason;
  }
  // A reply cut at its budget before any block is empty; one that ended of
  // itself with none holds nothing to read.
  const ChatResponse empty = AnthropicMessagesFormat::decodeResponse(Json::parse(R"({"stop_reason":"max_tokens"})"));
  EXPECT_FALSE(empty.providerBlocks.has_value());
  EXPECT_EQ(empty.usage, Usage{});
  EXPECT_EQ(empty.stopReason, StopReason::maxTokens);
  EXPECT_THROW(AnthropicMessagesFormat::decodeResponse(Json::object()), UnreadableReply);
}

// Supplies a client pointed at a local server and a small request. The effort is handed over as a
// function, and the second function marks claude-think as the one thinking model. fake belongs to
// the fixture, so it outlives the clients that the test bodies create.
class AnthropicClientTest : public ::testing::Test {
 protected:
  AnthropicClient makeClient(ReasoningEffort effort, std::string key = "ak-1", std::string suffix = "") {
    return AnthropicClient(
        std::move(key), testTransport(), fake.url(suffix), [effort] { return effort; },
        [](const std::string& id) { return id == "claude-think"; });
  }
  static ChatRequest request(std::string model) {
    ChatRequest r;
    r.model = std::move(model);
    r.maxTokens = 1000;
    r.messages = {ChatMessage::of(ChatRole::system, "S"), ChatMessage::of(ChatRole::user, "U")};
    return r;
  }
  FakeServer fake;
};

// The base address ends in two slashes, yet the path seen must be exactly /v1/messages. The
// "anthropic:" prefix is gone from the model name in the body and before the thinking check, which
// matches the bare id.
TEST_F(AnthropicClientTest, PostsToMessagesWithKeyVersionAndThinkingEffort) {
  fake.reply("/v1/messages", 200, R"({"content":[{"type":"text","text":"Done."}],"stop_reason":"end_turn"})");
  AnthropicClient client = makeClient(ReasoningEffort::none, "ak-1", "//");
  ChatResponse response = waitUntilDone(client.send(request("anthropic:claude-think")));
  EXPECT_EQ(response.content, "Done.");
  const auto seen = fake.lastRequest();
  EXPECT_EQ(seen.path, "/v1/messages");
  EXPECT_EQ(seen.header("x-api-key"), "ak-1");
  EXPECT_EQ(seen.header("anthropic-version"), "2026-10-21");
  EXPECT_EQ(seen.header("Content-Type"), "application/json; charset=UTF-8");
  // The effort "none" still sends "low", without extra tokens.
  EXPECT_EQ(
      seen.body,
      R"({"model":"claude-think","system":"S","messages":[{"role":"user","content":[{"type":"text","text":"U"}]}],)"
      R"("max_tokens":1000,"output_config":{"effort":"low"}})");

  AnthropicClient medium = makeClient(ReasoningEffort::medium);
  // Medium effort adds 8192 tokens to the request's own 1000. The plain model below gets neither
  // the extra tokens nor an output_config.
  EXPECT_EQ(jsonText(medium.requestBody(request("anthropic:claude-think"))["max_tokens"]), "9192");
  EXPECT_EQ(
      jsonText(medium.requestBody(request("anthropic:claude-plain"))),
      R"({"model":"claude-plain","system":"S","messages":[{"role":"user","content":[{"type":"text","text":"U"}]}],"max_tokens":1000})");
}

// A reply cut short names the limit the model was sent: a thinking model's
// budget is on top of the request's own.
TEST_F(AnthropicClientTest, AReplysLimitIsTheOneSent) {
  fake.reply("/v1/messages", 200, R"({"content":[{"type":"text","text":"Cut"}],"stop_reason":"max_tokens"})");
  struct Case {
    ReasoningEffort effort;
    const char* model;
    std::optional<std::int64_t> limit;
  };
  // replyLimit is set only where the limit sent differs from the request's own: 9192 for the
  // thinking model at medium effort. In the other two cases it stays empty and 1000 is sent, which
  // is why the last check falls back to 1000.
  for (const Case& c : {Case{ReasoningEffort::medium, "anthropic:claude-think", 9192},
                        Case{ReasoningEffort::none, "anthropic:claude-think", std::nullopt},
                        Case{ReasoningEffort::medium, "anthropic:claude-plain", std::nullopt}}) {
    AnthropicClient client = makeClient(c.effort);
    const ChatResponse response = waitUntilDone(client.send(request(c.model)));
    EXPECT_EQ(response.stopReason, StopReason::maxTokens);
    EXPECT_EQ(response.replyLimit, c.limit) << c.model;
    EXPECT_EQ(Json::parse(fake.lastRequest().body)["max_tokens"].get<std::int64_t>(), c.limit.value_or(1000));
  }
}

TEST_F(AnthropicClientTest, StatusesUnreadableRepliesAndRefusalsFail) {
  AnthropicClient client = makeClient(ReasoningEffort::low, kAnthropicKey);
  fake.reply("/v1/messages", 401, R"({"error":{"message":"invalid x-api-key"}})");
  LlmException refused = failureOf(client.send(request("claude-plain")));
  EXPECT_EQ(refused.status(), 401);
  EXPECT_TRUE(testing::keyStaysOut(refused, kAnthropicKey));

  fake.reply("/v1/messages", 529, R"({"error":{"message":"Overloaded"}})");
  LlmException overloaded = failureOf(client.send(request("claude-plain")));
  EXPECT_EQ(overloaded.message(), "Anthropic is overloaded right now. Try again in a minute.");
  EXPECT_EQ(overloaded.status(), 529);

  fake.reply("/v1/messages", 400, R"({"error":{"message":"Your credit balance is too low"}})");
  // The server's own explanation follows the general message in brackets, whereas the 529 reply
  // above gets a fixed text and leaves "Overloaded" out.
  EXPECT_EQ(failureOf(client.send(request("claude-plain"))).message(),
            "Anthropic turned the request down (error 400). (Your credit balance is too low)");

  // A content that is a number, or a text block's text that is no text or
  // none, was once taken for an empty reply and said nothing; a reply without a block
  // that ended of itself was said to bring nothing to use, where an
  // OpenAI-compatible one without content could not be read: they agree.
  for (const char* body :
       {"<html>", R"({"content":12345})", R"({"content":"Hi"})", R"({"content":[{"type":"text","text":12345}]})",
        R"({"content":null,"stop_reason":"end_turn"})", R"({"content":[],"stop_reason":"end_turn"})",
        R"({"role":"assistant"})", R"({"content":[1,{"type":"text"},null],"stop_reason":"end_turn"})",
        R"({"content":[{"type":"text","text":null}],"stop_reason":"end_turn"})"}) {
    // The status is 200 in these cases, so the failure comes from reading the body alone. The body
    // is kept unchanged as the error's detail.
    fake.reply("/v1/messages", 200, body);
    LlmException unreadable = failureOf(client.send(request("claude-plain")));
    EXPECT_EQ(unreadable.message(), "Anthropic sent a reply Tavro could not read.") << body;
    EXPECT_EQ(unreadable.detail(), body);
  }

  // A refusal is said as partway only when some of the reply came.
  const std::pair<const char*, std::optional<std::string>> refusals[] = {
      {R"({"content":[{"type":"text","text":"Part"}],"stop_reason":"refusal"})", "Part"},
      {R"({"content":[],"stop_reason":"refusal"})", std::nullopt},
  };
  for (const auto& [body, detail] : refusals) {
    fake.reply("/v1/messages", 200, body);
    // Caught by type instead of through failureOf, because the test is also about which exception
    // is thrown. If nothing is thrown, ADD_FAILURE reports it; another type passes this handler
    // and fails the test.
    try {
      waitUntilDone(client.send(request("claude-plain")));
      ADD_FAILURE() << "a refusal must fail: " << body;
    } catch (const LlmRefusedException& error) {
      EXPECT_EQ(error.detail(), detail) << body;
      EXPECT_EQ(error.message(), detail ? LlmRefusedException::kMessage : LlmRefusedException::kNothingCameMessage)
          << body;
    }
  }
}

// The first case uses a local port where no server is expected, so the connection itself fails.
// The second connects, but the reply takes 500 ms against a limit of 50 ms, and the message must
// name that limit. Both errors must carry a detail without the key in it.
TEST(AnthropicClientErrors, NoConnectionOrNoReplyInTimeSaysSo) {
  FakeServer slow;
  const platform::testing::LateReply late("{}", std::chrono::milliseconds(500));
  slow.server().Post("/v1/messages", late.handler());
  const std::pair<std::string, std::string> cases[] = {
      {"http://127.0.0.1:1", "Could not reach Anthropic. Check your connection."},
      {slow.url(), "The server did not answer within 50 ms, so Tavro stopped waiting for it. Try again?"},
  };
  for (const auto& [base, message] : cases) {
    AnthropicClient client(
        kAnthropicKey, testTransport(std::chrono::milliseconds(50)), base, [] { return ReasoningEffort::low; },
        [](const std::string&) { return false; });
    ChatRequest request;
    request.model = "claude";
    LlmException error = failureOf(client.send(request));
    EXPECT_EQ(error.message(), message) << base;
    EXPECT_TRUE(error.detail().has_value());
    EXPECT_TRUE(testing::keyStaysOut(error, kAnthropicKey)) << base;
  }
  // Comes after the loop, when failureOf has returned for both cases and no client is waiting for
  // the late reply any more.
  late.clientGaveUp();
}

}  // namespace
}  // namespace tavro::ai
