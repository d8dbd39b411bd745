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

class HttpPackageTransport final : public HttpTransport {
 public:
  // Without a client, the transport makes its own.
  explicit HttpPackageTransport(std::chrono::milliseconds timeout,
                                std::shared_ptr<platform::HttpClient> client = nullptr);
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
};

// Adds a header, replacing one of the same name (ignoring case) in place.
void setHeader(Headers& headers, std::string name, std::string value);

}  // namespace tavro::ai
