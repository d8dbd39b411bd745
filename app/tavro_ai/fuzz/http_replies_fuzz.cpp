// Whatever a server answers, with whatever status: the reply goes to the
// chat clients of the providers, of the author's own server and of the
// relay, and to the relay's account calls. Each gives a response or fails
// with an LlmException that says what went wrong (or, from the HTTP layer,
// the platform's HttpError for a connection that failed); nothing else may
// come out of them. An input whose first byte is odd is the whole raw reply
// (status line, header lines, body) of a server on 127.0.0.1, read by the
// HTTP client itself; an even one picks, by half its value, a status for
// the rest, the body, as the transport hands it over.
#include "tavro_ai/llm/anthropic_client.hpp"
#include "tavro_ai/llm/http_transport.hpp"
#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_ai/llm/openai_compatible_client.hpp"
#include "tavro_ai/llm/tesseline.hpp"

#include <tavro_platform/http/http_client.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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

// A server on 127.0.0.1 that reads each request whole and answers it with
// the bytes it was given, then closes the connection. Its thread ends with
// it: at exit, a connection the client closed wakes the thread while the
// server is being freed.
class RawServer {
 public:
  RawServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 4);
    thread_ = std::thread([this] { serve(); });
  }

  ~RawServer() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
      if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
    }
    ::shutdown(listener_, SHUT_RDWR);  // wakes the thread waiting for a connection
    thread_.join();
    ::close(listener_);
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1/chat/completions"; }
  void answerWith(std::string reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
  }

 private:
  void serve() {
    for (;;) {
      const int connection = ::accept(listener_, nullptr, nullptr);
      {
        std::lock_guard lock(mutex_);
        if (closing_) {
          if (connection >= 0) ::close(connection);
          return;
        }
        connection_ = connection;
      }
      if (connection < 0) continue;
      readRequest(connection);
      std::string reply;
      {
        std::lock_guard lock(mutex_);
        reply = reply_;
      }
      for (std::size_t sent = 0; sent < reply.size();) {
        const ssize_t n = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::shutdown(connection, SHUT_WR);
      char drain[4096];
      while (::recv(connection, drain, sizeof drain, 0) > 0) {
      }
      {
        std::lock_guard lock(mutex_);
        connection_ = -1;
      }
      ::close(connection);
    }
  }

  // The head, then as many body bytes as it declares.
  static void readRequest(int connection) {
    std::string received;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      received.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t body = 0;
    const std::size_t field = received.find("Content-Length: ");
    if (field != std::string::npos && field < headEnd) body = std::strtoul(received.c_str() + field + 16, nullptr, 10);
    while (received.size() < headEnd + 4 + body) {
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      received.append(buffer, static_cast<std::size_t>(n));
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string reply_;
  int connection_ = -1;   // the one being served, shut down to end the thread
  bool closing_ = false;  // the server is being freed
};

// The raw reply through the HTTP client and the transport to a chat client.
void throughTheHttpClient(std::string raw) {
  static RawServer server;
  static const auto transport =
      std::make_shared<HttpPackageTransport>(std::chrono::seconds(5), std::make_shared<tavro::platform::HttpClient>());
  server.answerWith(std::move(raw));
  OpenAiCompatibleClient::Settings own;
  own.baseUri = server.url().substr(0, server.url().find("/v1/"));
  try {
    tavro::platform::testing::waitUntilDone(OpenAiCompatibleClient(own, transport).send(request()),
                                            std::chrono::seconds(10));
  } catch (const LlmException&) {
  } catch (const tavro::platform::HttpError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<int, 16> statuses{200, 200, 200, 200, 201, 204, 301, 400,
                                                401, 402, 403, 404, 413, 429, 500, 529};
  if (size == 0) return 0;
  if (data[0] % 2 == 1) {
    throughTheHttpClient(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
  }
  HttpResponse reply{statuses[(data[0] / 2) % statuses.size()],
                     std::string(reinterpret_cast<const char*>(data) + 1, size - 1)};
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
