/*
 * Covers the OpenAI chat format by itself and then the client that sends it, from request body and
 * address to the sentences an author reads when something fails. The format tests call the encoder
 * and decoder directly, with no transport. The client tests build Settings, often through
 * openAiSettings, and either inspect the body and address without sending or talk to a local
 * FakeServer or SilentPeer. The status and network tests also check that the key stays out of the
 * failure.
 */
#include "tavro_ai/llm/openai_chat_format.hpp"
#include "tavro_ai/llm/openai_compatible_client.hpp"
#include "tavro_ai/para_id.hpp"
#include "tavro_platform/http/http_client.hpp"
#include "tavro_platform/testing/fake_clock.hpp"
#include "tavro_platform/testing/late_reply.hpp"
#include "tavro_platform/testing/silent_peer.hpp"
#include "test_support.hpp"

#include <thread>

namespace tavro::ai {
namespace {

using namespace std::chrono_literals;
using testing::failureOf;
using testing::FakeServer;
using testing::testTransport;
using testing::waitUntilDone;

// The default budget of 1000 is the base of the token sums expected further down; a thinking
// allowance is added to it.
ChatRequest simpleRequest(std::string model, std::int64_t maxTokens = 1000) {
  ChatRequest request;
  request.model = std::move(model);
  request.messages = {ChatMessage::of(ChatRole::system, "Be brief."), ChatMessage::of(ChatRole::user, "Hi")};
  request.maxTokens = maxTokens;
  return request;
}

// Shared by the header that sends it and the checks that look for it in failures, so both always
// mean the same key.
constexpr const char* kOpenAiKey = "sk-test";

OpenAiCompatibleClient::Settings openAiSettings(std::string base, ReasoningEffort effort) {
  OpenAiCompatibleClient::Settings settings;
  settings.baseUri = std::move(base);
  settings.chatPath = "/v1/chat/completions";
  settings.headers = {{"Authorization", std::string("Bearer ") + kOpenAiKey}};
  // The token budget goes out under this name; a client whose settings leave it unset uses
  // max_tokens, as the DeepSeek case below shows.
  settings.tokenKey = "max_completion_tokens";
  settings.temperatureAllowed = false;
  // Compares with the bare id although the requests name "openai:o3": the client takes the
  // provider prefix off before it asks.
  settings.modelSupportsReasoning = [](const std::string& id) { return id == "o3"; };
  // Captures the effort by value, because the callback is used after this function has returned.
  settings.reasoningEffort = [effort] { return effort; };
  settings.providerLabel = "OpenAI";
  return settings;
}

// The 4 cached tokens are part of the 12 prompt tokens; decoding keeps both figures as they are
// and subtracts nothing, giving Usage{12, 3, 4}.
constexpr const char* kReply =
    R"({"choices":[{"message":{"content":"Hello."},"finish_reason":"stop"}],"usage":{"prompt_tokens":12,"completion_tokens":3,"prompt_tokens_details":{"cached_tokens":4}}})";

TEST(OpenAiChatFormat, EncodesEveryRoleAndMergesExtraMembersInPlace) {
  ChatRequest request;
  request.model = "m";
  request.maxTokens = 50;
  // One call carries its arguments as raw text and the other does not, to cover both ways of
  // encoding them.
  ToolCall raw{"c1", "finish", Json{{"summary", "x"}}, std::string("{\"summary\": \"x\"}"), std::nullopt};
  ToolCall built{"c2", "answer", Json::object(), std::nullopt, std::nullopt};
  built.input["text"] = "y";
  ChatMessage assistant = ChatMessage::of(ChatRole::assistant, "");
  assistant.toolCalls = {raw, built};
  ChatMessage tool = ChatMessage::of(ChatRole::tool, "ok");
  tool.toolCallId = "c1";
  request.messages = {ChatMessage::of(ChatRole::system, "S"), ChatMessage::of(ChatRole::user, ""), assistant, tool};
  // Two of these members also exist in the encoded request and one is new. An existing member
  // keeps its place and takes the new value, so max_tokens turns from 50 into 70 and the model
  // from "m" into "n"; the new one goes to the end.
  Json extra = Json::object();
  extra["max_tokens"] = 70;
  extra["funding_source"] = 2;
  extra["model"] = "n";
  // The raw arguments go out character for character, with the space after the colon, while the
  // built ones are written compactly from input. The empty contents are sent as "" and not left
  // out.
  EXPECT_EQ(jsonText(OpenAiChatFormat::encodeRequest(request, extra)),
            R"({"model":"n","messages":[{"role":"system","content":"S"},{"role":"user","content":""},)"
            R"({"role":"assistant","content":"","tool_calls":[)"
            R"({"id":"c1","type":"function","function":{"name":"finish","arguments":"{\"summary\": \"x\"}"}},)"
            R"({"id":"c2","type":"function","function":{"name":"answer","arguments":"{\"text\":\"y\"}"}}]},)"
            R"({"role":"tool","tool_call_id":"c1","content":"ok"}],"max_tokens":70,"funding_source":2})");
}

TEST(OpenAiChatFormat, DecodesContentUsageBalanceAndStopReasons) {
  ChatResponse response = OpenAiChatFormat::decodeResponse(Json::parse(kReply));
  EXPECT_EQ(response.content, "Hello.");
  EXPECT_EQ(response.stopReason, StopReason::endTurn);
  EXPECT_EQ(response.usage, (Usage{12, 3, 4}));
  EXPECT_FALSE(response.balance.has_value());
  EXPECT_FALSE(response.providerBlocks.has_value());

  // Content given as a list: the texts of its parts are joined with nothing between them, and the
  // bare string and the part without text are passed over, which leaves "ab".
  const Json parts = Json::parse(
      R"({"choices":[{"message":{"content":[{"text":"a"},"skip",{"type":"x"},{"text":"b"}]}}],"tesseline":{"balance":1234}})");
  response = OpenAiChatFormat::decodeResponse(parts);
  EXPECT_EQ(response.content, "ab");
  EXPECT_EQ(response.usage, Usage{});
  EXPECT_EQ(response.balance, 1234);
  // With neither a finish reason nor tool calls the stop reason is other; the missing usage
  // likewise reads as a default Usage.
  EXPECT_EQ(response.stopReason, StopReason::other);

  struct Case {
    const char* finish;
    StopReason expected;
  };
  // Older and newer names for a tool call map to the same reason, and a word the decoder does not
  // know becomes other and not an error.
  for (const Case& c : {Case{"stop", StopReason::endTurn}, Case{"tool_calls", StopReason::toolUse},
                        Case{"function_call", StopReason::toolUse}, Case{"length", StopReason::maxTokens},
                        Case{"content_filter", StopReason::contentFilter}, Case{"weird", StopReason::other}}) {
    Json reply = Json::parse(R"({"choices":[{"message":{"content":"x"}}]})");
    reply["choices"][0]["finish_reason"] = c.finish;
    EXPECT_EQ(OpenAiChatFormat::decodeResponse(reply).stopReason, c.expected) << c.finish;
  }
}

TEST(OpenAiChatFormat, AMalformedRelayBalanceIsUnknownButTheReplyStands) {
  const Json reply = Json::parse(R"({"choices":[{"message":{"content":"ok"}}],"tesseline":{"balance":"lots"}})");
  // A balance that is text and not a number costs only the balance; decoding does not throw.
  ChatResponse response = OpenAiChatFormat::decodeResponse(reply);
  EXPECT_EQ(response.content, "ok");
  EXPECT_FALSE(response.balance.has_value());
}

TEST(OpenAiChatFormat, ToolCallsGetMadeUpIdsAndCheckedArguments) {
  // The six calls cover a missing, an empty and a given id, and arguments that are an object in
  // text, another JSON value, blank, broken, a real object and a number. Null content is accepted
  // here because there are tool calls.
  const Json reply = Json::parse(R"({"choices":[{"message":{"content":null,"tool_calls":[
      {"function":{"name":"finish","arguments":"{\"summary\":\"done\"}"}},
      {"function":{"name":"answer","arguments":"[1]"}},
      {"id":"given","function":{"name":"read","arguments":"   "}},
      {"id":"","function":{"name":"bad","arguments":"{oops"}},
      {"id":"obj","function":{"name":"o","arguments":{"a":1}}},
      {"id":"num","function":{"name":"n","arguments":5}}]}}]})");
  ChatResponse response = OpenAiChatFormat::decodeResponse(reply);
  // The reply has no finish reason; the presence of tool calls alone makes it toolUse.
  EXPECT_EQ(response.stopReason, StopReason::toolUse);
  ASSERT_EQ(response.toolCalls.size(), 6u);
  const auto& calls = response.toolCalls;

  // A made-up id is built from the call's index and a hash of name, zero byte and arguments, so
  // decoding the same reply again gives the same id. Wrapping the name in std::string matters:
  // adding '\0' to a bare literal would be pointer arithmetic and append nothing.
  EXPECT_EQ(calls[0].id, "call_0_" + fnv1a32Hex(std::string("finish") + '\0' + "{\"summary\":\"done\"}"));
  EXPECT_EQ(calls[0].input, Json::parse(R"({"summary":"done"})"));
  EXPECT_EQ(calls[0].rawArguments, "{\"summary\":\"done\"}");
  EXPECT_FALSE(calls[0].error.has_value());

  EXPECT_EQ(calls[1].id.rfind("call_1_", 0), 0u);
  // Seven characters of "call_1_" and eight hex digits of a 32-bit hash.
  EXPECT_EQ(calls[1].id.size(), 15u);
  // "[1]" parses but is no object. The call is kept with an error, its raw text and an empty
  // input, so one bad call does not lose the others.
  EXPECT_EQ(calls[1].error, "arguments must be a JSON object");
  EXPECT_EQ(calls[1].rawArguments, "[1]");
  EXPECT_EQ(calls[1].input, Json::object());

  EXPECT_EQ(calls[2].id, "given");
  // Blank arguments mean a call without any: an empty object, no error, and no raw text kept.
  EXPECT_EQ(calls[2].input, Json::object());
  EXPECT_FALSE(calls[2].rawArguments.has_value());
  EXPECT_FALSE(calls[2].error.has_value());

  // An empty id is replaced just as a missing one is.
  EXPECT_EQ(calls[3].id.rfind("call_3_", 0), 0u);
  ASSERT_TRUE(calls[3].error.has_value());
  // The parser's own words stand between the parentheses, so only the fixed beginning and the
  // closing mark are compared.
  EXPECT_EQ(calls[3].error->rfind("arguments are not valid JSON (", 0), 0u);
  EXPECT_EQ(calls[3].error->back(), ')');

  // Arguments sent as an object and not as text are used directly; there is no raw text to keep.
  EXPECT_EQ(calls[4].input, Json::parse(R"({"a":1})"));
  EXPECT_FALSE(calls[4].rawArguments.has_value());

  EXPECT_EQ(calls[5].error, "arguments must be a JSON object");
  EXPECT_FALSE(calls[5].rawArguments.has_value());
}

TEST(OpenAiCompatibleClient, SendsEffortAndBudgetUnderTheProvidersTokenKey) {
  OpenAiCompatibleClient openAi(openAiSettings("https://api.example", ReasoningEffort::high), testTransport());
  // High effort adds 16384 tokens for thinking to the 1000 asked for, hence 17384.
  EXPECT_EQ(jsonText(openAi.requestBody(simpleRequest("openai:o3"))),
            R"({"model":"o3","messages":[{"role":"system","content":"Be brief."},{"role":"user","content":"Hi"}],)"
            R"("reasoning_effort":"high","max_completion_tokens":17384})");
  // A model that does not reason gets no effort and no thinking allowance.
  EXPECT_EQ(jsonText(openAi.requestBody(simpleRequest("openai:gpt-4o"))),
            R"({"model":"gpt-4o","messages":[{"role":"system","content":"Be brief."},{"role":"user","content":"Hi"}],)"
            R"("max_completion_tokens":1000})");

  // This model is said to reason, but no effort callback is set, so neither an effort nor a
  // thinking allowance is sent and the budget stays at 1000.
  OpenAiCompatibleClient::Settings deepSeek;
  deepSeek.baseUri = "https://api.deepseek.example";
  deepSeek.chatPath = "/chat/completions";
  deepSeek.modelSupportsReasoning = [](const std::string&) { return true; };
  deepSeek.providerLabel = "DeepSeek";
  OpenAiCompatibleClient client(deepSeek, testTransport());
  EXPECT_EQ(
      jsonText(client.requestBody(simpleRequest("deepseek:deepseek-chat"))),
      R"({"model":"deepseek-chat","messages":[{"role":"system","content":"Be brief."},{"role":"user","content":"Hi"}],)"
      R"("max_tokens":1000})");
}

TEST(OpenAiCompatibleClient, JoinsBaseAndChatPathWithOneSlashKeepingTheQuery) {
  struct Case {
    const char* base;
    const char* chatPath;
    const char* expected;
  };
  // A slash at the end of the base and one at the start of the path make one, and a query on the
  // base moves behind the joined path instead of ending up in the middle.
  const Case cases[] = {
      {"http://h:1/", "/v1/chat/completions", "http://h:1/v1/chat/completions"},
      {"http://h:1", "/v1/chat/completions", "http://h:1/v1/chat/completions"},
      {"https://h/api/v1/", "/chat/completions", "https://h/api/v1/chat/completions"},
      {"https://h/v1beta/openai?key=x", "/chat/completions", "https://h/v1beta/openai/chat/completions?key=x"},
  };
  for (const Case& c : cases) {
    OpenAiCompatibleClient::Settings settings;
    settings.baseUri = c.base;
    settings.chatPath = c.chatPath;
    EXPECT_EQ(OpenAiCompatibleClient(settings, testTransport()).chatAddress(), c.expected) << c.base;
  }
}

class OpenAiClientServerTest : public ::testing::Test {
 protected:
  // Must be declared before the client: members are initialised in order of declaration, and the
  // client's settings ask the server for its address.
  FakeServer fake;
  OpenAiCompatibleClient client{openAiSettings(fake.url("/"), ReasoningEffort::low), testTransport()};
};

TEST_F(OpenAiClientServerTest, PostsTheBodyWithHeadersAndDecodesTheReply) {
  fake.reply("/v1/chat/completions", 200, kReply);
  ChatResponse response = waitUntilDone(client.send(simpleRequest("openai:o3")));
  EXPECT_EQ(response.content, "Hello.");
  EXPECT_EQ(response.usage, (Usage{12, 3, 4}));
  const auto seen = fake.lastRequest();
  EXPECT_EQ(seen.path, "/v1/chat/completions");
  EXPECT_EQ(seen.header("Authorization"), std::string("Bearer ") + kOpenAiKey);
  // Low effort adds 2048 tokens to the 1000, hence 3048.
  EXPECT_EQ(seen.body,
            R"({"model":"o3","messages":[{"role":"system","content":"Be brief."},{"role":"user","content":"Hi"}],)"
            R"("reasoning_effort":"low","max_completion_tokens":3048})");
}

// Half of a pair escaped alone, as a reply cut inside a character holds,
// was once the whole reply refused as unreadable.
TEST_F(OpenAiClientServerTest, AHalfPairAloneInTheReplyIsAReplacementCharacter) {
  // The raw string sends the escapes as written, so the client has to resolve them. The first half
  // pair is followed by "B" and becomes U+FFFD, while the complete pair at the end still joins
  // into one character.
  fake.reply("/v1/chat/completions", 200,
             R"({"choices":[{"message":{"content":"A\ud800B and the rest \ud83d\ude00"}}]})");
  EXPECT_EQ(waitUntilDone(client.send(simpleRequest("openai:gpt-4o"))).content, "A\ufffdB and the rest \U0001F600");
}

TEST_F(OpenAiClientServerTest, MapsStatusesToTheProvidersMessages) {
  struct Case {
    int status;
    const char* body;
    const char* message;
  };
  // The provider's own words are added in parentheses whether they come as error.message, as error
  // itself or as a message at the top, with the blanks around them trimmed. A body that is not
  // JSON adds nothing, and 413 leaves the words out. The two 429 rows differ by error type: a
  // spent quota will not pass by waiting, a rate limit will.
  const Case cases[] = {
      {401, "{}", "The OpenAI key was not accepted. Check it in Settings \u25b8 AI \u25b8 Your own API keys."},
      {403, "{}", "The OpenAI key was not accepted. Check it in Settings \u25b8 AI \u25b8 Your own API keys."},
      {402, R"({"error":{"message":"  Add a card.  "}})",
       "Your OpenAI account is out of credit or has no billing set up. (Add a card.)"},
      {404, R"({"error":"no such model"})",
       "OpenAI does not offer that model to your key. Pick another in Settings \u25b8 AI \u25b8 Model. (no such "
       "model)"},
      {413, R"({"error":{"message":"big"}})", "That request is too large for the model. Try a smaller scope."},
      {429, R"({"error":{"type":"insufficient_quota","message":"Quota."}})",
       "Your OpenAI account is out of credit or over its spending limit. (Quota.)"},
      {429, R"({"error":{"message":"slow down"}})", "Your OpenAI key is being rate-limited. Try again in a minute."},
      {400, R"({"message":"top level"})", "OpenAI turned the request down (error 400). (top level)"},
      {422, "not json", "OpenAI turned the request down (error 422)."},
      {500, "{}", "OpenAI is having trouble. Try again later."},
      {529, "{}", "OpenAI is overloaded right now. Try again in a minute."},
  };
  for (const Case& c : cases) {
    fake.reply("/v1/chat/completions", c.status, c.body);
    LlmException error = failureOf(client.send(simpleRequest("openai:gpt-4o")));
    EXPECT_EQ(error.message(), c.message) << c.status;
    EXPECT_EQ(error.status(), c.status);
    // The detail is the body as it came, so the blanks trimmed from the sentence are still in it.
    EXPECT_EQ(error.detail(), c.body);
    EXPECT_TRUE(testing::keyStaysOut(error, kOpenAiKey)) << c.status;
  }
}

TEST_F(OpenAiClientServerTest, ALongProviderMessageIsCutTo240Characters) {
  const std::string longMessage(300, 'x');
  // Of the 300 characters 240 remain, and the ellipsis comes on top of them, so the author can see
  // that something was cut.
  fake.reply("/v1/chat/completions", 402, Json{{"error", {{"message", longMessage}}}}.dump());
  LlmException error = failureOf(client.send(simpleRequest("openai:gpt-4o")));
  EXPECT_EQ(error.message(),
            "Your OpenAI account is out of credit or has no billing set up. (" + std::string(240, 'x') + "\u2026)");
}

// A reply whose content is a number, true, an object, null or missing with
// no tool calls, parts none of which holds text, a text part with no text,
// or no choice at all (the last of two "choices" an empty list), was once
// taken for an empty reply and said nothing.
TEST_F(OpenAiClientServerTest, UnreadableAndFilteredRepliesFail) {
  // Each body arrives with status 200, so the failure comes from decoding and not from the status,
  // and the detail keeps the body for whoever looks into it.
  for (const char* body :
       {"not json", "[1,2]", R"({"choices":[{"message":{"content":12345}}]})",
        R"({"choices":[{"message":{"content":true}}]})", R"({"choices":[{"message":{"content":{"text":"Hi"}}}]})",
        R"({"choices":[{"message":{"content":[{"type":"text","text":12345}]}}]})",
        R"({"choices":[{"message":{"content":null}}]})", R"({"choices":[{"message":{"role":"assistant"}}]})",
        R"({"choices":[{"message":{"content":[1,{"type":"text"},null]}}]})",
        R"({"choices":[{"message":{"content":[1,null]}}]})",
        R"({"choices":[{"message":{"content":"Hello."}}],"choices":[]})", R"({"choices":[]})",
        R"({"choices":[{"message":"Hello."}]})", "{}"}) {
    fake.reply("/v1/chat/completions", 200, body);
    LlmException error = failureOf(client.send(simpleRequest("openai:gpt-4o")));
    EXPECT_EQ(error.message(), "The model sent a reply Tavro could not read.");
    EXPECT_EQ(error.detail(), body);
  }
  // The text that did arrive does not save this reply: a content_filter finish raises a refusal,
  // and "The gun" is not returned as if it were complete.
  fake.reply("/v1/chat/completions", 200,
             R"({"choices":[{"message":{"content":"The gun"},"finish_reason":"content_filter"}]})");
  EXPECT_THROW(waitUntilDone(client.send(simpleRequest("openai:gpt-4o"))), LlmRefusedException);
  // A refusal in its own member, the content null, is a refusal, not an
  // unreadable reply, and said as the model's declining, its words the
  // detail, not as a reply stopped partway: nothing of a reply came.
  const std::pair<const char*, std::optional<std::string>> refusals[] = {
      {R"({"choices":[{"message":{"content":null,"refusal":"I can't help with that."}}]})", "I can't help with that."},
      {R"({"choices":[{"message":{"content":null,"refusal":""}}]})", std::nullopt},
  };
  for (const auto& [body, detail] : refusals) {
    fake.reply("/v1/chat/completions", 200, body);
    try {
      waitUntilDone(client.send(simpleRequest("openai:gpt-4o")));
      // ADD_FAILURE records the problem and goes on, so the second body is still tried; FAIL would
      // leave the test.
      ADD_FAILURE() << "a refusal was taken for a reply: " << body;
    } catch (const LlmRefusedException& refused) {
      EXPECT_EQ(refused.detail(), detail) << body;
      EXPECT_EQ(refused.message(),
                detail ? LlmRefusedException::kDeclinedMessage : LlmRefusedException::kNothingCameMessage)
          << body;
    }
  }
}

TEST_F(OpenAiClientServerTest, CancelledBeforeSendingSendsNothing) {
  CancelToken cancel;
  cancel.cancel();
  // Both checks are needed: the exception shows what the caller gets, and the request count shows
  // that nothing reached the server.
  EXPECT_THROW(waitUntilDone(client.send(simpleRequest("openai:gpt-4o"), cancel)), LlmCancelledException);
  EXPECT_EQ(fake.requestCount(), 0u);
}

// A server that was reached and has not answered within the deadline is
// said not to have answered within it (it was once said to be unreachable),
// one whose reply fell silent to have stopped answering, and one that took
// the request and hung up to have closed the connection; one never reached
// is named as unreachable.
TEST(OpenAiCompatibleClientErrors, NetworkFailuresSayWhoCouldNotBeReached) {
  {
    // The deadline runs on this clock, so twenty seconds pass without the test waiting for them.
    platform::testing::FakeClock clock;
    platform::testing::SilentPeer silent;
    OpenAiCompatibleClient openAi(
        openAiSettings(silent.url(""), ReasoningEffort::none),
        std::make_shared<HttpPackageTransport>(20s, std::make_shared<platform::HttpClient>(clock), ServerSilence{5s}));
    platform::Task<ChatResponse> waiting = openAi.send(simpleRequest("openai:gpt-4o"));
    // The clock may move only after the peer has the request; moved earlier, the deadline could
    // pass before the server was reached, which is a different failure.
    ASSERT_TRUE(platform::testing::waitUntil([&] { return silent.heard(); }, 10s));
    // At 19.999 s the 5 s allowed for silence are long over, yet the request must still be
    // waiting: no reply has begun, so the deadline alone counts.
    clock.advance(20s - 1ms);
    EXPECT_FALSE(waiting.isDone()) << "a server writing its reply was cut before the deadline";
    clock.advance(1ms);
    // The task is moved because failureOf takes it over and waits for its end.
    LlmException unanswered = failureOf(std::move(waiting));
    EXPECT_EQ(unanswered.message(),
              "The server did not answer within 20 seconds, so Tavro stopped waiting for it. Try again?");
    EXPECT_EQ(unanswered.detail(), "The server did not answer within 20 seconds.");
    EXPECT_TRUE(testing::keyStaysOut(unanswered, kOpenAiKey));
  }
  {
    // The body begun and then silent; its limit runs on the real clock, as
    // only the server's silence can pass it.
    platform::testing::SilentPeer silent(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 40\r\n\r\n{\"id\"");
    // Five of the 40 promised bytes have come, so the reply has begun, and 100 ms of silence ends
    // it long before the 20 s deadline.
    OpenAiCompatibleClient openAi(
        openAiSettings(silent.url(""), ReasoningEffort::none),
        std::make_shared<HttpPackageTransport>(20s, std::make_shared<platform::HttpClient>(), ServerSilence{100ms}));
    LlmException stopped = failureOf(openAi.send(simpleRequest("openai:gpt-4o")));
    EXPECT_EQ(stopped.message(), "The server stopped answering, so Tavro stopped waiting for it. Try again?");
    // The length of the silence is given in the detail only; the sentence for the author does
    // without it.
    EXPECT_EQ(stopped.detail(), "The server stopped answering: nothing came from it for 100 ms.");
    EXPECT_TRUE(testing::keyStaysOut(stopped, kOpenAiKey));
  }

  OpenAiCompatibleClient::Settings custom;
  // A different key from the one above, so the checks below must look for this value.
  custom.headers = {{"Authorization", "Bearer own-server-key"}};
  {
    platform::testing::SilentPeer hangsUp;
    custom.baseUri = hangsUp.url();
    OpenAiCompatibleClient own(custom, testTransport());
    platform::Task<ChatResponse> waiting = own.send(simpleRequest("custom:llama"));
    ASSERT_TRUE(platform::testing::waitUntil([&] { return hangsUp.heard(); }, 10s));
    // The peer hangs up only once the request is in. That makes this a connection closed without
    // an answer and not a server that could not be reached.
    hangsUp.answer();
    LlmException closed = failureOf(std::move(waiting));
    EXPECT_EQ(closed.message(), "The server closed the connection without answering. Try again?");
    EXPECT_EQ(closed.detail(), "The server closed the connection without answering.");
    EXPECT_TRUE(testing::keyStaysOut(closed, "own-server-key"));
  }
  // Relies on nothing listening at port 1 of this computer, so that the connection is refused at
  // once.
  custom.baseUri = "http://127.0.0.1:1/";
  OpenAiCompatibleClient own(custom, testTransport());
  LlmException refused = failureOf(own.send(simpleRequest("custom:llama")));
  // The address is shown as host and port, without the scheme and the slash of the base.
  EXPECT_EQ(refused.message(), "Could not reach the model at 127.0.0.1:1. Is the server running?");
  EXPECT_TRUE(testing::keyStaysOut(refused, "own-server-key"));
}

// With no provider label set, a 402 must still give the sentence used for a provider's account,
// named here by the server's host and port.
TEST(OpenAiCompatibleClientErrors, TheAuthorsOwnServerIsTreatedAsAProviderNotTheRelay) {
  FakeServer fake;
  fake.reply("/v1/chat/completions", 402, R"({"error":{"message":"pay me"}})");
  OpenAiCompatibleClient::Settings custom;
  custom.baseUri = fake.url();
  OpenAiCompatibleClient own(custom, testTransport());
  try {
    waitUntilDone(own.send(simpleRequest("custom:llama")));
    // FAIL returns from the test and does not throw, so the handlers below see only what the
    // client raised.
    FAIL() << "a 402 must fail";
  } catch (const InsufficientCreditsException&) {
    // This type is for the relay's credits, so a 402 from the author's own server must not arrive
    // as one.
    FAIL() << "the author's own server has no relay credits";
  } catch (const LlmException& error) {
    EXPECT_EQ(error.message(),
              "Your " + fake.authority() + " account is out of credit or has no billing set up. (pay me)");
    EXPECT_EQ(error.status(), 402);
  }
}

}  // namespace
}  // namespace tavro::ai
