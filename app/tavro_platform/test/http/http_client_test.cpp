#include "tavro_platform/http/http_client.hpp"
#include "live_allocations.hpp"
#include "tavro_platform/http/redirects.hpp"
#include "tavro_platform/testing/fake_clock.hpp"
#include "tavro_platform/testing/gzip_zeros.hpp"
#include "tavro_platform/testing/late_reply.hpp"
#include "tavro_platform/testing/loop.hpp"
#include "tavro_platform/testing/raw_http_recorder.hpp"
#include "tavro_platform/testing/silent_peer.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavro::platform {
namespace {

using namespace std::chrono_literals;
using testing::RawRecorder;
using testing::waitUntil;
using testing::waitUntilDone;

// A real HTTP server on 127.0.0.1 that records what reaches it.
class FakeServer {
 public:
  FakeServer() {
    // Enough threads that idle keep-alive connections never hold up a test.
    server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server_.set_keep_alive_timeout(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~FakeServer() {
    server_.stop();
    thread_.join();
  }
  httplib::Server& server() { return server_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class HttpClientTest : public ::testing::Test {
 protected:
  FakeServer fake;
  HttpClient client;
  std::atomic<int> requestsSeen{0};
};

TEST_F(HttpClientTest, SendsMethodHeadersAndBodyAndReturnsTheResponse) {
  std::mutex mutex;
  std::string seenBody, seenAuth, seenType;
  fake.server().Post("/v1/echo", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    seenBody = req.body;
    seenAuth = req.get_header_value("Authorization");
    seenType = req.get_header_value("Content-Type");
    res.set_header("X-Reply", "yes");
    res.set_content("{\"ok\":true}", "application/json");
  });
  HttpRequest request;
  request.method = "POST";
  request.url = fake.url("/v1/echo");
  request.headers = {{"Authorization", "Bearer k-1"}, {"Content-Type", "application/json"}};
  request.body = "{\"model\":\"m\"}";

  HttpResponse response = waitUntilDone(client.send(request));

  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "{\"ok\":true}");
  EXPECT_EQ(response.header("x-reply"), "yes");
  std::lock_guard lock(mutex);
  EXPECT_EQ(seenBody, "{\"model\":\"m\"}");
  EXPECT_EQ(seenAuth, "Bearer k-1");
  EXPECT_EQ(seenType, "application/json");
}

TEST_F(HttpClientTest, AHeaderWithAnEmptyValueIsStillSent) {
  RawRecorder recorder;
  HttpRequest request;
  request.url = recorder.url();
  request.headers = {{"x-api-key", ""}, {"Authorization", "Bearer "}};
  EXPECT_EQ(waitUntilDone(client.send(request)).status, 200);
  EXPECT_NE(recorder.head().find("\r\nx-api-key:"), std::string::npos) << recorder.head();
  EXPECT_NE(recorder.head().find("\r\nAuthorization: Bearer"), std::string::npos) << recorder.head();
}

// A redirect must not carry the request's secrets to another host: it is
// returned as data unless the caller asks to follow it.
TEST_F(HttpClientTest, RedirectsAreReturnedNotFollowedUnlessAsked) {
  FakeServer elsewhere;
  std::atomic<int> leaked{0};
  elsewhere.server().Get("/target", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.has_header("x-api-key")) ++leaked;
    res.set_content("moved here", "text/plain");
  });
  fake.server().Get("/moved", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(elsewhere.url("/target"), 307);
  });
  HttpRequest request;
  request.url = fake.url("/moved");
  request.headers = {{"x-api-key", "secret"}};
  HttpResponse response = waitUntilDone(client.send(request));
  EXPECT_EQ(response.status, 307);
  EXPECT_EQ(leaked.load(), 0);

  HttpRequest download;
  download.url = fake.url("/moved");
  download.followRedirects = true;
  HttpResponse followed = waitUntilDone(client.send(download));
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "moved here");
}

TEST_F(HttpClientTest, ErrorStatusesAreDataNotFailures) {
  for (int status : {401, 402, 404, 429, 500, 529}) {
    const std::string path = "/status/" + std::to_string(status);
    fake.server().Get(path, [status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content("{\"error\":\"x\"}", "application/json");
    });
    HttpRequest request;
    request.url = fake.url(path);
    HttpResponse response = waitUntilDone(client.send(request));
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.body, "{\"error\":\"x\"}");
  }
}

TEST_F(HttpClientTest, ManyRequestsRunTogether) {
  fake.server().Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.matches[1].str(), "text/plain");
  });
  std::vector<Task<HttpResponse>> tasks;
  for (int i = 0; i < 20; ++i) {
    HttpRequest request;
    request.url = fake.url("/n/" + std::to_string(i));
    tasks.push_back(client.send(request));
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(waitUntilDone(tasks[i]).body, std::to_string(i));
  EXPECT_EQ(client.activeRequests(), 0u);
}

TEST_F(HttpClientTest, DeadlineEndsASlowReplyWithATimeout) {
  const testing::LateReply late("late", 1500ms, "text/plain");
  fake.server().Get("/slow", late.handler());
  HttpRequest request;
  request.url = fake.url("/slow");
  request.timeout = 200ms;
  try {
    waitUntilDone(client.send(request));
    FAIL() << "a reply after the deadline must fail";
  } catch (const HttpError& e) {
    late.clientGaveUp();
    EXPECT_EQ(e.kind(), HttpError::Kind::timeout);
    EXPECT_NE(std::string(e.what()), "");
  }
}

TEST_F(HttpClientTest, AbortClosesTheConnectionAndFailsWithCancelled) {
  std::atomic<bool> started{false}, closedSeen{false};
  fake.server().Get("/stream", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
      started = true;
      // Drips for up to 10 s; a failed write means the client hung up.
      for (int i = 0; i < 1000; ++i) {
        if (!sink.write("x", 1)) {
          closedSeen = true;
          return false;
        }
        std::this_thread::sleep_for(10ms);
      }
      sink.done();
      return true;
    });
  });
  CancellationSource cancel;
  HttpRequest request;
  request.url = fake.url("/stream");
  // Uncompressed, so that each byte the server writes reaches the socket.
  request.headers = {{"Accept-Encoding", "identity"}};
  Task<HttpResponse> task = client.send(request, cancel.token());
  ASSERT_TRUE(waitUntil([&] { return started.load(); }, 5s));
  cancel.cancel();
  EXPECT_THROW(waitUntilDone(task, 1s), HttpCancelled);
  EXPECT_TRUE(waitUntil([&] { return client.activeRequests() == 0; }, 1s));
  EXPECT_TRUE(waitUntil([&] { return closedSeen.load(); }, 5s)) << "the server never saw the connection close";
}

TEST_F(HttpClientTest, AbortedBeforeSendingSendsNothing) {
  fake.server().Get("/never", [&](const httplib::Request&, httplib::Response& res) {
    ++requestsSeen;
    res.set_content("", "text/plain");
  });
  CancellationSource cancel;
  cancel.cancel();
  HttpRequest request;
  request.url = fake.url("/never");
  EXPECT_THROW(waitUntilDone(client.send(request, cancel.token())), HttpCancelled);
  EXPECT_EQ(client.activeRequests(), 0u);
  // A request that does reach the server proves it was listening all along.
  fake.server().Get("/ping",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("p", "text/plain"); });
  HttpRequest ping;
  ping.url = fake.url("/ping");
  EXPECT_EQ(waitUntilDone(client.send(ping)).body, "p");
  EXPECT_EQ(requestsSeen.load(), 0);
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectionError) {
  HttpRequest request;
  request.url = "http://127.0.0.1:1/nothing-listens-here";
  try {
    waitUntilDone(client.send(request));
    FAIL() << "expected a connection error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::connection);
  }
}

TEST_F(HttpClientTest, StreamsADownloadWithProgressAndResumesByRange) {
  const std::string file(300000, 'a');
  std::string content = file;
  for (size_t i = 0; i < content.size(); i += 7) content[i] = static_cast<char>('a' + i % 26);
  fake.server().Get("/model.bin", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(content, "application/octet-stream");
  });

  std::string received;
  std::uint64_t lastProgress = 0;
  std::optional<std::uint64_t> total;
  HttpRequest request;
  request.url = fake.url("/model.bin");
  request.onData = [&](std::string_view piece) { received.append(piece); };
  request.onProgress = [&](std::uint64_t bytes, std::optional<std::uint64_t> expected) {
    EXPECT_GE(bytes, lastProgress);
    lastProgress = bytes;
    total = expected;
  };
  HttpResponse whole = waitUntilDone(client.send(request));
  EXPECT_EQ(whole.status, 200);
  EXPECT_TRUE(whole.body.empty());
  EXPECT_EQ(received, content);
  EXPECT_EQ(total, content.size());

  std::string rest;
  HttpRequest resume;
  resume.url = fake.url("/model.bin");
  resume.resume = HttpRequest::Resume{100000, "\"v1\""};
  resume.onData = [&](std::string_view piece) { rest.append(piece); };
  HttpResponse partial = waitUntilDone(client.send(resume));
  EXPECT_EQ(partial.status, 206);
  EXPECT_EQ(rest, content.substr(100000));
}

// The rest of a file is asked for only of the version that gave the first
// part: the validator goes out as If-Range, and without one the whole file
// is asked for, so no download joins two versions of a file.
TEST_F(HttpClientTest, AResumeIsTiedToTheFilesVersion) {
  struct Case {
    std::string validator;
    std::string range;    // the Range header the server saw
    std::string ifRange;  // the If-Range header the server saw
  };
  const std::vector<Case> cases{
      {"\"v1\"", "bytes=5-", "\"v1\""},
      {"Tue, 01 Dec 2026 10:00:00 GMT", "bytes=5-", "Tue, 01 Dec 2026 10:00:00 GMT"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string range;
    std::string ifRange;
    fake.server().Get("/versioned.bin", [&](const httplib::Request& req, httplib::Response& res) {
      range = req.get_header_value("Range");
      ifRange = req.get_header_value("If-Range");
      res.set_content("0123456789", "application/octet-stream");
    });
    HttpRequest request;
    request.url = fake.url("/versioned.bin");
    request.resume = HttpRequest::Resume{5, c.validator};
    HttpResponse response = waitUntilDone(client.send(request));
    EXPECT_EQ(range, c.range) << c.validator;
    EXPECT_EQ(ifRange, c.ifRange) << c.validator;
    EXPECT_EQ(response.body, c.range.empty() ? "0123456789" : "56789") << c.validator;
  }
}

// A download may be sent on within its host and to the domains its caller
// names; anywhere else, or round in circles, it ends with the reason and no
// request reaches the other host.
TEST_F(HttpClientTest, FollowedRedirectsStayWhereTheDownloadBelongs) {
  FakeServer elsewhere;
  std::atomic<int> reached{0};
  elsewhere.server().Get("/file", [&](const httplib::Request&, httplib::Response& res) {
    ++reached;
    res.set_content("the file", "text/plain");
  });
  // "localhost" is another host name than the 127.0.0.1 the request used.
  const std::string otherHost = "http://localhost:" + elsewhere.url("").substr(elsewhere.url("").rfind(':') + 1);
  fake.server().Get(
      "/away", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(otherHost + "/file", 302); });
  fake.server().Get(
      "/near", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(elsewhere.url("/file"), 302); });
  fake.server().Get(R"(/loop/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect("/loop/" + std::to_string(std::stoi(req.matches[1].str()) + 1), 302);
  });
  struct Case {
    std::string path;
    std::vector<std::string> domains;
    std::string failure;  // part of the message, "" when the file comes
  };
  const std::vector<Case> cases{
      {"/near", {}, ""},
      {"/away", {}, "on to localhost, which is not where Tavro downloads from"},
      {"/away", {"example.org"}, "on to localhost, which is not where Tavro downloads from"},
      {"/away", {"LOCALHOST"}, ""},
      {"/loop/0", {}, "more than 5 times"},
  };
  for (const Case& c : cases) {
    reached = 0;
    HttpRequest request;
    request.url = fake.url(c.path);
    request.followRedirects = true;
    request.redirectDomains = c.domains;
    if (c.failure.empty()) {
      EXPECT_EQ(waitUntilDone(client.send(request)).body, "the file") << c.path;
      EXPECT_EQ(reached.load(), 1) << c.path;
      continue;
    }
    try {
      waitUntilDone(client.send(request));
      ADD_FAILURE() << c.path << " was followed";
    } catch (const HttpError& error) {
      EXPECT_EQ(error.kind(), HttpError::Kind::redirect) << c.path;
      EXPECT_NE(std::string(error.what()).find(c.failure), std::string::npos) << error.what();
    }
    EXPECT_EQ(reached.load(), 0) << c.path;
  }
}

TEST(RedirectRulesTest, ARedirectIsFollowedOnlyOverHttpsToTheOriginOrANamedDomain) {
  struct Case {
    std::string origin;
    std::string target;
    std::vector<std::string> domains;
    bool followed;
  };
  const std::vector<Case> cases{
      {"https://hub.example/a", "https://hub.example/b", {}, true},
      {"https://hub.example/a", "https://cdn.hub.example/b", {}, true},
      {"https://hub.example/a", "https://HUB.EXAMPLE:8443/b", {}, true},
      {"https://hub.example/a", "http://hub.example/b", {}, false},
      {"https://hub.example/a", "https://evilhub.example/b", {}, false},
      {"https://hub.example/a", "https://hub.example.evil.test/b", {}, false},
      {"https://hub.example/a", "https://files.cdn.test/b", {"cdn.test"}, true},
      {"https://hub.example/a", "http://files.cdn.test/b", {"cdn.test"}, false},
      {"https://hub.example/a", "https://cdn.test.evil/b", {"cdn.test"}, false},
      {"https://hub.example/a", "ftp://hub.example/b", {}, false},
      {"https://hub.example/a", "file:///etc/passwd", {}, false},
      {"http://127.0.0.1:9/a", "http://127.0.0.1:10/b", {}, true},
      {"http://127.0.0.1:9/a", "http://[::1]:10/b", {"[::1]"}, true},
      {"http://127.0.0.1:9/a", "http://hub.example/b", {"hub.example"}, false},
      {"http://127.0.0.1:9/a", "http://127.0.0.1.evil.test/b", {"127.0.0.1.evil.test"}, false},
      {"http://127.0.0.1:9/a", "https://hub.example/b", {"hub.example"}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!refusedRedirect(c.origin, c.target, c.domains).has_value(), c.followed)
        << c.origin << " -> " << c.target;
  }
  EXPECT_EQ(resolvedLocation("https://hub.example/a/b?x=1", "../c"), "https://hub.example/c");
  EXPECT_EQ(resolvedLocation("https://hub.example/a", "//cdn.test/f"), "https://cdn.test/f");
}

// A gigabyte of zeros gzipped to a megabyte: small enough on the wire to
// pass any limit on what arrives, so only counting what it inflates to
// stops it. The client must give up at its limit, holding no more.
TEST_F(HttpClientTest, AReplyThatInflatesPastTheLimitFailsAndIsNotHeld) {
  const std::string bomb = testing::gzipOfZeros(std::uint64_t{1} << 30);
  ASSERT_LT(bomb.size(), 2u << 20);
  RawRecorder server(bomb, "Content-Type: application/json\r\nContent-Encoding: gzip\r\n");
  HttpRequest request;
  request.url = server.url();
  ASSERT_GT(std::uint64_t{1} << 30, request.maxBodyBytes);
  ASSERT_LT(bomb.size(), request.maxBodyBytes);

  const std::size_t before = testing::liveAllocatedBytes();
  testing::resetPeakAllocatedBytes();
  try {
    waitUntilDone(client.send(request));
    FAIL() << "a reply past the limit must fail";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::tooLarge);
    EXPECT_STREQ(e.what(), "The server\u2019s reply was larger than 8 MB, so Tavro stopped reading it.");
  }
  // The body kept grows by doubling: at worst twice the limit, plus curl's
  // own buffers (which it takes from malloc, not counted here).
  EXPECT_LT(testing::peakAllocatedBytes() - before, 2 * request.maxBodyBytes + (1u << 20));
  EXPECT_EQ(client.activeRequests(), 0u);
}

TEST_F(HttpClientTest, TheBodyLimitHoldsForEveryStatusAndNotForStreamedBodies) {
  struct Case {
    int status;
    std::size_t bodyBytes;
    std::size_t limit;
    bool streamed;
    bool fits;
  };
  const std::vector<Case> cases = {
      {200, 4096, 4096, false, true},  {200, 4097, 4096, false, false},
      {500, 4097, 4096, false, false},                                       // an error body is held like any other
      {404, 0, 0, false, true},        {200, 3 << 20, 1 << 20, true, true},  // a download goes to its sink whole
  };
  for (const Case& c : cases) {
    const std::string path = "/sized/" + std::to_string(&c - cases.data());
    fake.server().Get(path, [c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(std::string(c.bodyBytes, 'x'), "application/octet-stream");
    });
    HttpRequest request;
    request.url = fake.url(path);
    request.maxBodyBytes = c.limit;
    std::size_t streamedBytes = 0;
    if (c.streamed) request.onData = [&](std::string_view piece) { streamedBytes += piece.size(); };
    const std::string label = path + " (" + std::to_string(c.bodyBytes) + " bytes)";
    try {
      HttpResponse response = waitUntilDone(client.send(request));
      EXPECT_TRUE(c.fits) << label;
      EXPECT_EQ(response.status, c.status) << label;
      EXPECT_EQ(response.body.size() + streamedBytes, c.bodyBytes) << label;
    } catch (const HttpError& e) {
      EXPECT_FALSE(c.fits) << label << ": " << e.what();
      EXPECT_EQ(e.kind(), HttpError::Kind::tooLarge) << label;
    }
  }
}

// A line break in a header would let whoever supplied the value (a pasted
// key, a stored one) add headers or a whole request of their own.
TEST_F(HttpClientTest, AHeaderThatWouldSplitTheRequestIsRefusedBeforeSending) {
  fake.server().Get("/headers", [&](const httplib::Request&, httplib::Response& res) {
    ++requestsSeen;
    res.set_content("seen", "text/plain");
  });
  using namespace std::string_literals;
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"Authorization", "Bearer sk\r\nX-Injected: 1"},
      {"Authorization", "Bearer sk\nX-Injected: 1"},
      {"Authorization", "Bearer sk\r"},
      {"x-api-key", "sk\0tail"s},
      {"X-Name\r\nX-Injected", "1"},
      {"X-Name\0"s, "1"},
  };
  for (const auto& header : refused) {
    HttpRequest request;
    request.url = fake.url("/headers");
    request.headers = {{"Accept", "application/json"}, header};
    try {
      waitUntilDone(client.send(request));
      ADD_FAILURE() << "sent with the header " << ::testing::PrintToString(header);
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::invalidRequest);
      EXPECT_STREQ(e.what(), "A request header held a line break or a NUL character, so the request was not sent.");
    }
  }
  EXPECT_EQ(client.activeRequests(), 0u);
  // A tab is allowed inside a value; the server was listening all along.
  HttpRequest fine;
  fine.url = fake.url("/headers");
  fine.headers = {{"X-Note", "a\tb"}};
  EXPECT_EQ(waitUntilDone(client.send(fine)).body, "seen");
  EXPECT_EQ(requestsSeen.load(), 1);
}

// A reply on 127.0.0.1 that comes in pieces, each only when the test lets it
// go, so that the test sets the time between them on a fake clock.
class PacedReply {
 public:
  // promised: a length the reply announces, sent then with it in place of chunks.
  explicit PacedReply(std::vector<std::string> pieces, std::optional<std::size_t> promised = std::nullopt)
      : state_(std::make_shared<State>()) {
    state_->pieces = std::move(pieces);
    fake_.server().Get("/paced", [state = state_, promised](const httplib::Request&, httplib::Response& res) {
      const auto sendAll = [state](httplib::DataSink& sink) {
        state->heard = true;
        for (std::size_t i = 0; i < state->pieces.size(); ++i) {
          while (state->allowed <= i && !state->ending) std::this_thread::sleep_for(1ms);
          if (state->ending || !sink.write(state->pieces[i].data(), state->pieces[i].size())) return false;
        }
        return true;
      };
      // Of a type the server sends uncompressed, each piece as it is written.
      if (promised) {
        res.set_content_provider(*promised, "application/octet-stream",
                                 [sendAll](size_t, size_t, httplib::DataSink& sink) { return sendAll(sink); });
        return;
      }
      res.set_chunked_content_provider("application/octet-stream", [sendAll](size_t, httplib::DataSink& sink) {
        if (!sendAll(sink)) return false;
        sink.done();
        return true;
      });
    });
  }
  ~PacedReply() { state_->ending = true; }

  std::string url() const { return fake_.url("/paced"); }
  // A request for the reply with these limits, counting the body's bytes.
  HttpRequest request(std::chrono::milliseconds timeout, std::chrono::milliseconds quietWithin) const {
    HttpRequest request;
    request.url = url();
    request.timeout = timeout;
    request.quietWithin = quietWithin;
    request.onProgress = [state = state_](std::uint64_t bytes, std::optional<std::uint64_t>) {
      state->received = bytes;
    };
    return request;
  }
  bool heard() const { return state_->heard; }
  std::uint64_t received() const { return state_->received; }
  // The next piece goes out.
  void sendNext() { ++state_->allowed; }

 private:
  struct State {
    std::vector<std::string> pieces;
    std::atomic<std::size_t> allowed{0};
    std::atomic<bool> heard{false};
    std::atomic<bool> ending{false};
    std::atomic<std::uint64_t> received{0};
  };
  std::shared_ptr<State> state_;
  FakeServer fake_;
};

// The deadline bounds the whole exchange however long the server takes to
// start its reply, timed on the client's clock: a server silent for longer
// than the body's limit on silence, before its headers or between them and
// the body, is waited on until the deadline and then given up, saying so.
TEST(HttpClientDeadline, AServerThatHasNotAnsweredIsWaitedOnUntilTheDeadlineAndNoLonger) {
  struct Case {
    const char* name;
    std::string start;
  };
  const Case cases[] = {
      {"accepts and never answers", ""},
      {"dribbles its headers", "HTTP/1.1 200 OK\r\nContent-Ty"},
      {"sends its headers and no body yet",
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 10\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeClock clock;
    HttpClient client(clock);
    testing::SilentPeer peer(c.start);
    HttpRequest request;
    request.url = peer.url();
    request.timeout = 15min;
    request.quietWithin = 60s;
    Task<HttpResponse> task = client.send(request);
    ASSERT_TRUE(waitUntil([&] { return peer.heard(); }, 10s));
    clock.advance(15min - 1ms);
    EXPECT_FALSE(task.isDone()) << "a server still writing its reply was cut before the deadline";
    clock.advance(1ms);
    try {
      waitUntilDone(task);
      ADD_FAILURE() << "a server was waited on past the deadline";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::timeout);
      EXPECT_EQ(std::string(e.what()), "The server did not answer within 15 minutes.");
    }
    EXPECT_TRUE(waitUntil([&] { return client.activeRequests() == 0 && peer.hungUp(); }, 10s));
    EXPECT_EQ(clock.pendingTimers(), 0u);
  }
}

// Both sides of the deadline with a reply that comes in pieces: begun long
// after the body's limit on silence would allow and finished within the
// deadline, it is whole; still coming at the deadline, it is given up.
TEST(HttpClientDeadline, AReplyFinishedWithinTheDeadlineIsWholeAndOneStillComingAtItEnds) {
  for (const bool inTime : {true, false}) {
    SCOPED_TRACE(inTime ? "finished within the deadline" : "still coming at the deadline");
    testing::FakeClock clock;
    PacedReply reply({"the ", "ferry ", "left"});
    HttpClient client(clock);  // ends before the server, so no idle connection holds up its end
    Task<HttpResponse> task = client.send(reply.request(15min, 60s));
    ASSERT_TRUE(waitUntil([&] { return reply.heard(); }, 10s));
    clock.advance(14min);  // writing the whole reply before its first byte
    reply.sendNext();
    ASSERT_TRUE(waitUntil([&] { return reply.received() >= 4; }, 10s));
    clock.advance(50s);
    reply.sendNext();
    ASSERT_TRUE(waitUntil([&] { return reply.received() >= 10; }, 10s));
    clock.advance(inTime ? 9s : 10s);
    if (inTime) {
      EXPECT_FALSE(task.isDone());
      reply.sendNext();
      const HttpResponse response = waitUntilDone(task);
      EXPECT_EQ(response.status, 200);
      EXPECT_EQ(response.body, "the ferry left");
    } else {
      EXPECT_THROW(
          {
            try {
              waitUntilDone(task);
            } catch (const HttpError& e) {
              EXPECT_EQ(e.kind(), HttpError::Kind::timeout);
              throw;
            }
          },
          HttpError);
    }
    EXPECT_TRUE(waitUntil([&] { return client.activeRequests() == 0; }, 10s));
    EXPECT_EQ(clock.pendingTimers(), 0u) << "the request's timers end with it";
  }
}

// Both sides of the body's limit on silence: a reply whose pieces come over
// far longer than the limit, each pause shorter than it, finishes whole; one
// that stops sending for the limit is given up, saying so. No deadline
// applies here, as for a download.
TEST(HttpClientSilence, ABodyThatKeepsComingIsWholeAndOneThatStopsForTheLimitEnds) {
  struct Case {
    const char* name;
    std::vector<std::chrono::milliseconds> pauses;  // before each piece after the first
    bool whole;
  };
  const Case cases[] = {
      {"pieces 59 s apart over three minutes", {59s, 59s, 59s}, true},
      {"pieces at once, then silent for the limit", {0ms, 60s}, false},
      {"steady, then silent for the limit", {40s, 40s, 60s}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> pieces;
    std::string whole;
    for (std::size_t i = 0; i <= c.pauses.size(); ++i) {
      pieces.push_back("piece " + std::to_string(i) + ";");
      whole += pieces.back();
    }
    testing::FakeClock clock;
    PacedReply reply(pieces);
    HttpClient client(clock);  // ends before the server, so no idle connection holds up its end
    Task<HttpResponse> task = client.send(reply.request(0ms, 60s));
    ASSERT_TRUE(waitUntil([&] { return reply.heard(); }, 10s));
    clock.advance(10min);  // no limit on silence before the body begins
    std::uint64_t sent = 0;
    reply.sendNext();
    sent += pieces[0].size();
    ASSERT_TRUE(waitUntil([&] { return reply.received() >= sent; }, 10s));
    for (std::size_t i = 0; i < c.pauses.size(); ++i) {
      clock.advance(c.pauses[i]);
      if (task.isDone()) break;
      reply.sendNext();
      sent += pieces[i + 1].size();
      ASSERT_TRUE(waitUntil([&] { return reply.received() >= sent || task.isDone(); }, 10s));
    }
    if (c.whole) {
      const HttpResponse response = waitUntilDone(task);
      EXPECT_EQ(response.body, whole);
    } else {
      try {
        waitUntilDone(task);
        ADD_FAILURE() << "a body silent for the limit was waited on";
      } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::stalled);
        EXPECT_EQ(std::string(e.what()), "The server stopped answering: nothing came from it for 1 minute.");
      }
    }
    EXPECT_TRUE(waitUntil([&] { return client.activeRequests() == 0; }, 10s));
    EXPECT_EQ(clock.pendingTimers(), 0u);
  }
}

// Lets the reply's pieces go, the first at once and each later one after its
// pause on the fake clock, until they are all out or the request has ended.
void sendPaced(PacedReply& reply, testing::FakeClock& clock, const Task<HttpResponse>& task,
               const std::vector<std::string>& pieces, const std::vector<std::chrono::milliseconds>& pauses) {
  ASSERT_TRUE(waitUntil([&] { return reply.heard(); }, 10s));
  std::uint64_t sent = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) clock.advance(pauses.at(i - 1));
    if (task.isDone()) return;
    reply.sendNext();
    sent += pieces[i].size();
    ASSERT_TRUE(waitUntil([&] { return reply.received() >= sent || task.isDone(); }, 10s));
  }
}

// What a server sends to keep the connection open (blank space, an event
// stream's comment lines) is not its reply coming: before the reply it
// leaves the wait to the deadline, as silence does, and is left out of the
// body, whose reader once met it instead of the JSON; once the reply has
// begun it does not hold off the limit on silence, nor do an event stream's
// empty data lines or deltas with no visible character, which once held the
// wait to the deadline; and such a stream begins the limit with its first
// line, where blank deltas from the first byte were waited on as padding.
TEST(HttpClientSilence, PaddingNeitherBeginsTheLimitOnSilenceNorHoldsItOff) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::chrono::milliseconds> pauses;  // before each piece after the first
    std::optional<std::string> body;                // none: given up as stalled
  };
  const std::string emptyDelta = "data: {\"choices\":[{\"delta\":{\"content\":\"\"}}]}\n\n";
  // Word keys outside the delta, or deeper in it, hold no reply's words.
  const std::string emptyDeltaAmongWords =
      "data: {\"choices\":[{\"delta\":{\"content\": \" \",\"tool\":{\"text\":\"x\"}},\"logprobs\":"
      "{\"content\":\"Hi\"}}],\"note\":{\"text\":\"{\\\"delta\\\":{\\\"text\\\":\\\"x\\\"}}\"}}\n\n";
  // Deltas whose words are blank or invisible, written out or escaped, and
  // an empty delta beside another object's: none brings a visible character.
  const auto delta = [](const std::string& words) {
    return "data: {\"choices\":[{\"delta\":{\"content\":\"" + words + "\"}}]}\n\n";
  };
  const std::vector<std::string> blankDeltas{
      delta("\\u0020"),
      delta("\\u200b\\u200B"),
      delta("\\n"),
      delta(" \\t\\r\\n\\u00a0\u3000\u200b\ufeff"),
      delta("\\u2028\u2029"),
      delta("\\u3164\u115f\uffa0"),
      // A braille pattern of no dots, tag characters written out and
      // escaped as pairs, halves of a pair alone, and bytes that make no
      // character show nothing either.
      delta("\u2800\\u2800"),
      delta("\U000E0020\\udb40\\udc7f"),
      delta("\\ud800"),
      delta("\\udc00\\ud83d\\ud83d \\ud800\\n\\ude00"),
      delta("\xe2\x80"),
      delta("\xff"),
      delta("\xc0\x80\xed\xa0\x80\xe2\x80\\u0020"),
      "data: {\"choices\":[{\"delta\":{},\"usage\":{\"delta\":{\"content\":\"fake\"}}}]}\n\n",
      "data: {\"delta\":{},\"usage\":{\"delta\":{\"text\":\"fake\"}}}\n\n",
  };
  const Case cases[] = {
      {"keep-alive comments long apart before the reply",
       {": OPENROUTER PROCESSING\n\n", ": keep-alive\r\n\r\n", "{\"a\":1}"},
       {90s, 90s},
       "{\"a\":1}"},
      {"blank lines long apart before the reply", {"\n", " \r\n", "{\"a\":1}"}, {90s, 90s}, "{\"a\":1}"},
      {"the reply coming between comments",
       {"{\"a\":\n", ": keep-alive\n\n", "1\n", ":\n", "}"},
       {25s, 25s, 25s, 25s},
       "{\"a\":\n: keep-alive\n\n1\n:\n}"},
      {"the reply coming in lines that begin with literals",
       {"{\"a\":\n", "true,\"b\":\n", "null\n", "}"},
       {25s, 25s, 25s},
       "{\"a\":\ntrue,\"b\":\nnull\n}"},
      {"the reply begun, then keep-alive comments for the limit",
       {"{\"a\":\n", ": keep-alive\n\n", ": keep-alive\n\n", ": keep-alive\n\n", "1}"},
       {20s, 20s, 20s, 0ms},
       std::nullopt},
      {"the reply begun, then blank space for the limit",
       {"{\"a\":", "\n", " ", "\r\n", "1}"},
       {20s, 20s, 20s, 0ms},
       std::nullopt},
      {"the reply begun, then empty data lines for the limit",
       {"{\"a\":\n", "data:\n\n", "data: \n\n", "da", "ta:\n", "1}"},
       {20s, 20s, 10s, 10s, 0ms},
       std::nullopt},
      {"the reply begun, then deltas with no content for the limit",
       {"{\"a\":\n", emptyDelta, emptyDelta, emptyDelta, "1}"},
       {20s, 20s, 20s, 0ms},
       std::nullopt},
      {"the reply begun, then empty deltas among other fields' words for the limit",
       {"{\"a\":\n", emptyDeltaAmongWords, emptyDeltaAmongWords, emptyDeltaAmongWords, "1}"},
       {20s, 20s, 20s, 0ms},
       std::nullopt},
      {"the reply begun by a line of a literal alone, then keep-alive comments for the limit",
       {"true\n", ": keep-alive\n\n", ": keep-alive\n\n", ": keep-alive\n\n", "x"},
       {20s, 20s, 20s, 0ms},
       std::nullopt},
      // An event stream where JSON was asked for: its words begin the reply,
      // and what follows them with none is silence.
      {"an event stream's delta with words, then keep-alive comments and blank lines for the limit",
       {"data: {\"choices\":[{\"delta\":{\"content\": \"Hello\"}}]}\n\n", ": keep-alive\n\n", "\n", " \n", "x"},
       {20s, 20s, 20s, 0ms},
       std::nullopt},
      {"an event stream's text delta split across pieces, then empty deltas for the limit",
       {"data: {\"delta\":{\"type\":\"text_delta\",\"te", "xt\":\"Hi\"}}\n\n", emptyDelta, emptyDelta, "x"},
       {0ms, 20s, 20s, 20s},
       std::nullopt},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (const std::string& blank : blankDeltas) {
    all.push_back({"the reply begun, then blank or invisible deltas for the limit",
                   {"{\"a\":\n", blank, blank, blank, "1}"},
                   {20s, 20s, 20s, 0ms},
                   std::nullopt});
    // An event stream's line begins the stream, and so the limit, whatever
    // its delta holds.
    all.push_back({"blank or invisible deltas from the first byte for the limit",
                   {blank, blank, blank, blank, "x"},
                   {20s, 20s, 20s, 0ms},
                   std::nullopt});
  }
  // Words that begin with blank space, an escape, half of a pair alone or
  // bytes that make no character, or a choice's delta after another field,
  // are the reply coming.
  for (const std::string& words :
       {delta("\\u00e9t\\u00e9"), delta(" \\n\\u0020Hi"), delta("\\\""), delta("\\ud83d\\ude00"), delta("\u00e9"),
        delta("\xe2\x80Hi"), delta("\xff\u00e9"), delta("\\ud800Hi"), delta("\\ud800\\u00e9"),
        std::string("data: {\"id\":\"x\",\"choices\":[{\"index\":0,\"delta\":{\"content\":\"Hi\"}}]}\n\n")}) {
    all.push_back({"the reply begun, then deltas with words",
                   {"{\"a\":\n", words, words, words, "1}"},
                   {20s, 20s, 20s, 0ms},
                   "{\"a\":\n" + words + words + words + "1}"});
  }
  for (const Case& c : all) {
    SCOPED_TRACE(c.name + (" " + c.pieces[1]));
    testing::FakeClock clock;
    PacedReply reply(c.pieces);
    HttpClient client(clock);  // ends before the server, so no idle connection holds up its end
    HttpRequest request = reply.request(15min, 60s);
    request.paddedJson = true;
    Task<HttpResponse> task = client.send(request);
    sendPaced(reply, clock, task, c.pieces, c.pauses);
    if (c.body) {
      EXPECT_EQ(waitUntilDone(task).body, *c.body);
    } else {
      ASSERT_TRUE(waitUntil([&] { return task.isDone(); }, 10s)) << "padding held off the limit on silence";
      try {
        task.result();
        ADD_FAILURE() << "a reply padded past the limit on silence was taken";
      } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::stalled);
      }
    }
    EXPECT_TRUE(waitUntil([&] { return client.activeRequests() == 0; }, 10s));
    EXPECT_EQ(clock.pendingTimers(), 0u);
  }
}

// A reply of known length that keeps coming, but at a pace that would end
// it past the deadline, is given up once it has come for the limit on
// silence, saying how far it got over how long (a time under a second in
// milliseconds, where 0.6 s read "0 ms"), where it was held to the
// deadline; one whose pace ends it in time is whole.
TEST(HttpClientDeadline, AReplyTooSlowToEndWithinTheDeadlineIsGivenUpAtItsPace) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::chrono::milliseconds pause;  // between pieces
    std::size_t promised;
    std::chrono::milliseconds deadline, quiet;
    std::optional<std::string> givenUp;  // none: whole
  };
  const Case cases[] = {
      {"a byte every 2 s", std::vector<std::string>(40, "x"), 2s, 100000, 15min, 60s,
       "The server was sending its reply too slowly to finish within 15 minutes: 30 bytes of 97 KB came in 1 "
       "minute."},
      {"20,000 bytes every 20 s", std::vector<std::string>(5, std::string(20000, 'x')), 20s, 100000, 15min, 60s,
       std::nullopt},
      {"10 bytes every 200 ms", std::vector<std::string>(8, std::string(10, 'x')), 200ms, 20000, 1min, 600ms,
       "The server was sending its reply too slowly to finish within 1 minute: 30 bytes of 19 KB came in 600 ms."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::chrono::milliseconds> pauses(c.pieces.size() - 1, c.pause);
    testing::FakeClock clock;
    PacedReply reply(c.pieces, c.promised);
    HttpClient client(clock);
    Task<HttpResponse> task = client.send(reply.request(c.deadline, c.quiet));
    sendPaced(reply, clock, task, c.pieces, pauses);
    if (!c.givenUp) {
      EXPECT_EQ(waitUntilDone(task).body.size(), c.promised);
    } else {
      ASSERT_TRUE(task.isDone()) << "a reply that could not end in time was held to the deadline";
      try {
        task.result();
        ADD_FAILURE() << "a reply too slow to end in time was taken";
      } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::tooSlow);
        EXPECT_EQ(std::string(e.what()), *c.givenUp);
      }
    }
    EXPECT_TRUE(waitUntil([&] { return client.activeRequests() == 0; }, 10s));
    EXPECT_EQ(clock.pendingTimers(), 0u);
  }
}

// A limit is said as the author reads it.
TEST(HttpClientDeadline, LimitsAreSpokenInTheirLargestWholeUnit) {
  const std::pair<std::chrono::milliseconds, const char*> cases[] = {
      {15min, "15 minutes"}, {1min, "1 minute"},      {180s, "3 minutes"}, {90s, "90 seconds"},
      {1s, "1 second"},      {1800ms, "1.8 seconds"}, {200ms, "200 ms"},   {1250ms, "1250 ms"},
  };
  for (const auto& [limit, said] : cases) EXPECT_EQ(spokenDuration(limit), said) << limit.count();
}

// Cancel works at any moment of the wait, before the deadline is near.
TEST(HttpClientDeadline, CancelEndsTheWaitForASilentServer) {
  testing::FakeClock clock;
  HttpClient client(clock);
  testing::SilentPeer silent;
  CancellationSource cancel;
  HttpRequest waiting;
  waiting.url = silent.url();
  waiting.timeout = 15min;
  waiting.quietWithin = 60s;
  Task<HttpResponse> cancelled = client.send(waiting, cancel.token());
  ASSERT_TRUE(waitUntil([&] { return silent.heard(); }, 10s));
  clock.advance(10min);
  EXPECT_FALSE(cancelled.isDone());
  cancel.cancel();
  EXPECT_THROW(waitUntilDone(cancelled), HttpCancelled);
  EXPECT_TRUE(waitUntil([&] { return client.activeRequests() == 0 && silent.hungUp(); }, 10s));
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

}  // namespace
}  // namespace tavro::platform
