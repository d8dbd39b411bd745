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
// network errors pass through as the platform's HttpError. The deadline, a
// reply that falls silent or breaks off, a server that hangs up without one,
// a reply past its kind's size limit and a header the HTTP layer refuses
// fail with an LlmException that says so.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  virtual platform::Task<HttpResponse> postJson(std::string uri, Headers headers, Json body,
                                                std::optional<CancelToken> cancel = std::nullopt) = 0;
  virtual platform::Task<HttpResponse> getJson(std::string uri, Headers headers) = 0;
};

// How long a server may fall silent between the bytes of its reply's body
// once the body has begun. Until then it may be writing the whole reply
// (no request streams), which only the transport's deadline bounds.
struct ServerSilence {
  std::chrono::milliseconds quietWithin{std::chrono::seconds(60)};
};

class HttpPackageTransport final : public HttpTransport {
 public:
  // Without a client, the transport makes its own. The timeout is one
  // deadline for each whole exchange (zero sets none): a reply is never cut
  // within it however long it takes to start, and at it the request fails
  // with a sentence saying the server did not answer within that time. A
  // body that falls silent past the limit ends the request with a sentence
  // saying that the server stopped answering.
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
