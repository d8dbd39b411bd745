#pragma once

#include "tavro_ai/json.hpp"
#include "tavro_ai/llm/cancel_token.hpp"
#include "tavro_platform/async/task.hpp"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::platform {
class HttpClient;
}

namespace tavro::ai {

// Headers in the caller's order.
using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
  int status = 0;
  std::string body;  // UTF-8, malformed sequences replaced
};

// JSON over HTTP for the AI clients. Every status comes back as data;
// network errors and the time-out pass through as the platform's HttpError.
// A reply past its kind's size limit, or a header the HTTP layer refuses,
// fails with an LlmException that says so.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  virtual platform::Task<HttpResponse> postJson(std::string uri, Headers headers, Json body,
                                                std::optional<CancelToken> cancel = std::nullopt) = 0;
  virtual platform::Task<HttpResponse> getJson(std::string uri, Headers headers) = 0;
};

// How long a server may be silent: before the headers of its reply, and
// between the bytes of its body once they come.
struct ServerSilence {
  std::chrono::milliseconds answerWithin{std::chrono::seconds(60)};
  std::chrono::milliseconds quietWithin{std::chrono::seconds(60)};
};

class HttpPackageTransport final : public HttpTransport {
 public:
  // Without a client, the transport makes its own. The timeout is one
  // deadline for each whole exchange; zero sets none, for servers that may
  // take long to write a reply (a slow model on the author's machine).
  // Whatever the deadline, a server that falls silent past the limits ends
  // the request with a sentence saying that it stopped answering.
  explicit HttpPackageTransport(std::chrono::milliseconds timeout,
                                std::shared_ptr<platform::HttpClient> client = nullptr, ServerSilence silence = {});
  ~HttpPackageTransport() override;

  platform::Task<HttpResponse> postJson(std::string uri, Headers headers, Json body,
                                        std::optional<CancelToken> cancel = std::nullopt) override;
  platform::Task<HttpResponse> getJson(std::string uri, Headers headers) override;

  std::chrono::milliseconds timeout() const { return timeout_; }

  // The most a reply may hold once inflated: chat replies and their error
  // bodies, and model lists (a few hundred models with their descriptions).
  static constexpr std::size_t kChatReplyLimit = std::size_t{4} << 20;
  static constexpr std::size_t kListLimit = std::size_t{8} << 20;

 private:
  std::chrono::milliseconds timeout_;
  std::shared_ptr<platform::HttpClient> client_;
  ServerSilence silence_;
};

// Adds a header, replacing one of the same name (ignoring case) in place.
void setHeader(Headers& headers, std::string name, std::string value);

}  // namespace tavro::ai
