#include "tavro_ai/llm/provider_models.hpp"
#include "tavro_platform/http/http_client.hpp"
#include "tavro_platform/testing/late_reply.hpp"
#include "test_support.hpp"

#include <atomic>
#include <functional>
#include <thread>

namespace tavro::ai {
namespace {

using namespace std::chrono_literals;
using testing::FakeServer;
using testing::testTransport;
using testing::waitUntilDone;

class HttpTransportTest : public ::testing::Test {
 protected:
  // Each reply the handler makes, to the transport and to the clients of
  // both wire formats, fails with the message.
  void expectEveryRequestSays(const httplib::Server::Handler& handler, const std::string& message) {
    fake.post("/any", handler);
    fake.post("/v1/chat/completions", handler);
    fake.post("/v1/messages", handler);
    EXPECT_EQ(testing::failureOf(transport->postJson(fake.url("/any"), {}, Json::object())).message(), message);
    ChatRequest request;
    request.model = "local";
    request.maxTokens = 100;
    request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
    for (const ApiProvider provider : {ApiProvider::custom, ApiProvider::anthropic}) {
      auto client = providerClient(
          provider, fake.url(), std::string("k"), [] { return ReasoningEffort::low; },
          [](const std::string&) { return false; }, transport);
      const LlmException failure = testing::failureOf(client->send(request));
      EXPECT_EQ(failure.message(), message) << providerInfo(provider).label << ": " << failure.detail().value_or("");
    }
  }

  FakeServer fake;
  std::shared_ptr<HttpTransport> transport = testTransport();
};

TEST_F(HttpTransportTest, PostsCompactJsonWithDefaultAndCallerHeaders) {
  fake.reply("/chat", 200, "{\"ok\":true}");
  Json body = Json::object();
  body["z"] = 1;
  body["a"] = "\u00c9lodie";
  HttpResponse response = waitUntilDone(transport->postJson(fake.url("/chat"), {{"X-One", "1"}}, body));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "{\"ok\":true}");
  const auto seen = fake.lastRequest();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.body, "{\"z\":1,\"a\":\"\u00c9lodie\"}");
  EXPECT_EQ(seen.header("Content-Type"), "application/json; charset=UTF-8");
  EXPECT_EQ(seen.header("X-One"), "1");
}

TEST_F(HttpTransportTest, CallerContentTypeReplacesTheDefault) {
  fake.reply("/chat", 200, "{}");
  waitUntilDone(transport->postJson(fake.url("/chat"), {{"content-type", "text/plain"}}, Json::object()));
  const auto seen = fake.lastRequest();
  EXPECT_EQ(seen.header("Content-Type"), "text/plain");
  EXPECT_EQ(seen.headers.count("Content-Type"), 1u);
}

TEST_F(HttpTransportTest, ErrorStatusesComeBackAsDataWithLenientUtf8) {
  fake.reply("/chat", 500, "bad \xff byte");
  HttpResponse response = waitUntilDone(transport->postJson(fake.url("/chat"), {}, Json::object()));
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.body, "bad \xEF\xBF\xBD byte");
}

TEST_F(HttpTransportTest, GetAsksForJson) {
  fake.reply("/models", 200, "[]");
  HttpResponse response = waitUntilDone(transport->getJson(fake.url("/models"), {{"Authorization", "Bearer k"}}));
  EXPECT_EQ(response.body, "[]");
  const auto seen = fake.lastRequest();
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.header("Accept"), "application/json");
  EXPECT_EQ(seen.header("Authorization"), "Bearer k");
}

TEST_F(HttpTransportTest, ATokenCancelledBeforeSendingSendsNothing) {
  CancelToken cancel;
  cancel.cancel();
  EXPECT_THROW(waitUntilDone(transport->postJson(fake.url("/chat"), {}, Json::object(), cancel)),
               LlmCancelledException);
  EXPECT_EQ(fake.requestCount(), 0u);
}

TEST_F(HttpTransportTest, CancellingInFlightClosesTheConnectionAndRaisesCancelled) {
  std::atomic<bool> started{false}, closedSeen{false};
  fake.server().Post("/late", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
      started = true;
      // The reply would take 10 s; a failed write means the client hung up.
      for (int i = 0; i < 1000; ++i) {
        if (!sink.write(" ", 1)) {
          closedSeen = true;
          return false;
        }
        std::this_thread::sleep_for(10ms);
      }
      sink.write("{}", 2);
      sink.done();
      return true;
    });
  });
  CancelToken cancel;
  auto task = transport->postJson(fake.url("/late"), {{"Accept-Encoding", "identity"}}, Json::object(), cancel);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return started.load(); }, 5s));
  cancel.cancel();
  EXPECT_THROW(waitUntilDone(task, 5s), LlmCancelledException);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return closedSeen.load(); }, 5s))
      << "the server never saw the connection close";
}

TEST_F(HttpTransportTest, TheDeadlineCoversTheWholeExchange) {
  const platform::testing::LateReply late("{}", 600ms);
  fake.server().Post("/slow", late.handler());
  auto shortTransport = testTransport(100ms);
  try {
    waitUntilDone(shortTransport->postJson(fake.url("/slow"), {}, Json::object()));
    FAIL() << "a reply after the deadline must fail";
  } catch (const LlmException& error) {
    late.clientGaveUp();
    EXPECT_EQ(error.message(), "The server did not answer within 100 ms, so Tavro stopped waiting for it. Try again?");
    EXPECT_EQ(error.detail(), "The server did not answer within 100 ms.");
  }
  // Without one, a server that takes its time and then answers is waited for.
  fake.server().Post("/slower", platform::testing::LateReply("{\"ok\":1}", 300ms).handler());
  EXPECT_EQ(waitUntilDone(testTransport(0ms)->postJson(fake.url("/slower"), {}, Json::object())).body, "{\"ok\":1}");
}

// A provider that answers with a redirect gets no second request: the key
// would travel with it to the new host. The status is reported as the
// provider's refusal.
TEST_F(HttpTransportTest, ARedirectIsNotFollowedWithTheKey) {
  FakeServer elsewhere;
  elsewhere.reply("/v1/messages", 200, R"({"content":[{"type":"text","text":"ok"}],"stop_reason":"end_turn"})");
  fake.server().Post("/v1/messages", [&](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(elsewhere.url("/v1/messages"), 307);
  });
  auto client = providerClient(
      ApiProvider::anthropic, fake.url(), std::string("ak-secret"), [] { return ReasoningEffort::low; },
      [](const std::string&) { return false; }, transport);
  ChatRequest request;
  request.model = "claude";
  request.maxTokens = 10;
  request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
  const LlmException error = testing::failureOf(client->send(request));
  EXPECT_EQ(error.status(), 307);
  EXPECT_EQ(error.message(), "Anthropic turned the request down (error 307).");
  EXPECT_EQ(elsewhere.requestCount(), 0u);
}

// A server that answers and then stops mid-reply was reached: the author
// reads that the reply broke off, from the transport and from the clients
// of both wire formats, not that the server could not be reached.
TEST_F(HttpTransportTest, AReplyCutMidBodySaysItBrokeOff) {
  const std::string part = R"({"choices":[{"message":{"content":"Mara wa)";
  const auto brokenOff = [part](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    response.set_content_provider(part.size() + 200, "application/json",
                                  [part](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset == 0) sink.write(part.data(), part.size());
                                    return false;  // the connection closes 200 bytes short
                                  });
  };
  expectEveryRequestSays(brokenOff, "The reply broke off before it was complete. Try again?");
}

// A body that writes `first`, then `then` every 20 ms until the client hangs
// up; of a type the server sends uncompressed, each write as it is made.
std::function<bool(httplib::DataSink&)> busyLine(std::string first, std::string then) {
  return [first = std::move(first), then = std::move(then)](httplib::DataSink& sink) {
    if (!sink.write(first.data(), first.size())) return false;
    for (;;) {
      std::this_thread::sleep_for(20ms);
      if (!sink.write(then.data(), then.size())) return false;
    }
  };
}

// Replies that keep the line busy without coming, where an author would
// wait out the whole deadline: keep-alive comments, an event stream's empty
// data lines or deltas with no content once the reply has begun are
// silence, and a reply of known length coming at a pace that cannot end it
// within the deadline is given up at that pace; the author reads which,
// from the transport and from the clients of both formats.
TEST_F(HttpTransportTest, KeepAliveCommentsAfterTheReplyBeganAreSilence) {
  // The server's first handler for a path answers every request to it: it
  // sends the line of the case at hand.
  auto busy = std::make_shared<std::string>();
  for (const char* then :
       {": keep-alive\n\n", "data: \n\n", "data: {\"choices\":[{\"delta\":{\"content\":\"\"}}]}\n\n"}) {
    SCOPED_TRACE(then);
    *busy = then;
    transport = std::make_shared<HttpPackageTransport>(20s, nullptr, ServerSilence{1s});
    expectEveryRequestSays(
        [busy](const httplib::Request&, httplib::Response& response) {
          response.set_chunked_content_provider(
              "application/octet-stream",
              [send = busyLine("{\"choices\":\n", *busy)](std::size_t, httplib::DataSink& sink) { return send(sink); });
        },
        "The server stopped answering, so Tavro stopped waiting for it. Try again?");
  }
}

// A server may pad before its reply (": OPENROUTER PROCESSING" while the
// model works): the reply after such lines was once called unreadable,
// where after blank lines it was read. Both clients read it.
TEST_F(HttpTransportTest, AReplyAfterCommentLinesIsRead) {
  struct Case {
    ApiProvider provider;
    const char* path;
    std::string reply;
  };
  const Case cases[] = {
      {ApiProvider::custom, "/v1/chat/completions",
       R"({"id":"c1","object":"chat.completion","model":"local","choices":[{"index":0,)"
       R"("message":{"role":"assistant","content":"The ferry left."},"finish_reason":"stop"}]})"},
      {ApiProvider::anthropic, "/v1/messages",
       R"({"id":"m1","type":"message","role":"assistant","model":"local",)"
       R"("content":[{"type":"text","text":"The ferry left."}],"stop_reason":"end_turn"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(providerInfo(c.provider).label);
    fake.post(c.path, [reply = c.reply](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(
          "application/json", [reply, sent = 0](std::size_t, httplib::DataSink& sink) mutable {
            const std::string piece = sent < 3 ? ": OPENROUTER PROCESSING\n\n" : reply;
            if (sent++ > 0) std::this_thread::sleep_for(20ms);
            if (!sink.write(piece.data(), piece.size())) return false;
            if (piece == reply) sink.done();
            return true;
          });
    });
    ChatRequest request;
    request.model = "local";
    request.maxTokens = 100;
    request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
    auto client = providerClient(
        c.provider, fake.url(), std::string("k"), [] { return ReasoningEffort::low; },
        [](const std::string&) { return false; }, transport);
    EXPECT_EQ(waitUntilDone(client->send(request)).content, "The ferry left.");
  }
}

TEST_F(HttpTransportTest, AReplyTooSlowToEndWithinTheDeadlineIsGivenUp) {
  transport = std::make_shared<HttpPackageTransport>(20s, nullptr, ServerSilence{1s});
  expectEveryRequestSays(
      [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            100000, "application/octet-stream",
            [send = busyLine("{", "a")](std::size_t, std::size_t, httplib::DataSink& sink) { return send(sink); });
      },
      "The server was sending its reply too slowly to finish within 20 seconds, so Tavro stopped waiting for it. "
      "Try again?");
}

// A server whose reply has a header line longer than Tavro reads was
// reached: the author reads that its reply could not be read, from the
// transport and from the clients of both wire formats.
TEST_F(HttpTransportTest, AReplyWithAHeaderLineTooLongToReadSaysSo) {
  const auto longHeader = [](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    response.set_header("X-Padding", std::string(1u << 20, 'a'));
    response.set_content(R"({"choices":[]})", "application/json");
  };
  expectEveryRequestSays(
      longHeader,
      "The server answered, but its reply could not be read: one of its header lines is longer than 100 KB.");
}

// Each kind of request holds at most its own limit of reply, an error body
// included; past it the author reads why, not that the server is away.
TEST_F(HttpTransportTest, RepliesPastTheirKindsLimitFailWithASentence) {
  constexpr std::size_t chat = HttpPackageTransport::kChatReplyLimit;
  constexpr std::size_t list = HttpPackageTransport::kListLimit;
  struct Case {
    bool list;
    int status;
    std::size_t bytes;
    std::optional<std::string> failure;
  };
  const std::string chatTooLarge = "The server\u2019s reply was larger than 4 MB, so Tavro stopped reading it.";
  const std::vector<Case> cases = {
      {false, 200, chat, std::nullopt},
      {false, 200, chat + 1, chatTooLarge},
      {false, 500, chat + 1, chatTooLarge},
      {true, 200, chat + 1, std::nullopt},
      {true, 200, list + 1, "The server\u2019s reply was larger than 8 MB, so Tavro stopped reading it."},
  };
  for (const Case& c : cases) {
    fake.reply("/sized", c.status, std::string(c.bytes, 'x'));
    auto task = c.list ? transport->getJson(fake.url("/sized"), {}) : transport->postJson(fake.url("/sized"), {}, {});
    const std::string label = (c.list ? "list of " : "chat reply of ") + std::to_string(c.bytes) + " bytes";
    try {
      const HttpResponse response = waitUntilDone(task);
      EXPECT_FALSE(c.failure) << label;
      EXPECT_EQ(response.body.size(), c.bytes) << label;
    } catch (const LlmException& error) {
      EXPECT_EQ(error.message(), c.failure.value_or("(none)")) << label;
    }
  }

  // A client passes the sentence on as it is.
  fake.reply("/v1/chat/completions", 200, std::string(chat + 1, ' '));
  auto client = providerClient(
      ApiProvider::custom, fake.url(), std::nullopt, [] { return ReasoningEffort::low; },
      [](const std::string&) { return false; }, transport);
  ChatRequest request;
  request.model = "local";
  request.messages = {ChatMessage::of(ChatRole::user, "Hi")};
  EXPECT_EQ(testing::failureOf(client->send(request)).message(), chatTooLarge);
  fake.reply("/v1/models", 200, std::string(list + 1, ' '));
  EXPECT_EQ(testing::failureOf(listProviderModels(ApiProvider::custom, fake.url(), std::nullopt, transport)).message(),
            "The server\u2019s reply was larger than 8 MB, so Tavro stopped reading it.");
}

}  // namespace
}  // namespace tavro::ai
