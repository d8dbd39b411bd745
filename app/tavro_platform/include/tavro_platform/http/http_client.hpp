#pragma once

#include "tavro_platform/async/cancellation.hpp"
#include "tavro_platform/async/task.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// HTTP for the application: libcurl's multi interface driven by the main
// loop, so no request blocks it and no thread is involved. A response with
// any HTTP status is data; only a request that got no complete response
// fails, with HttpError (or HttpCancelled when it was aborted).
namespace tavro::platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  // One deadline for the whole exchange, from sending to the last byte.
  std::chrono::milliseconds timeout{std::chrono::minutes(15)};
  // Redirects are not followed unless asked, because curl would send the
  // request's own headers (API keys among them) on to the new host. Ask only
  // for requests whose headers carry no secret, such as file downloads.
  bool followRedirects = false;
  // Continue a download from this byte (an HTTP range request).
  std::optional<std::uint64_t> resumeFrom;
  // When set, the body goes here piece by piece and the response's body
  // stays empty, so large downloads never sit in memory.
  std::function<void(std::string_view)> onData;
  // Bytes received so far and the expected total, when the server said.
  std::function<void(std::uint64_t, std::optional<std::uint64_t>)> onProgress;
};

struct HttpResponse {
  int status = 0;
  HttpHeaders headers;  // names in lower case, in the order received
  std::string body;

  // The first header of that name (lower case), if any.
  std::optional<std::string> header(std::string_view name) const;
};

class HttpError : public std::runtime_error {
 public:
  enum class Kind { connection, timeout, other };
  HttpError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

class HttpCancelled : public CancelledError {
 public:
  HttpCancelled() : CancelledError("The request was cancelled.") {}
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Cancelling the token aborts the request and closes its connection; a
  // token cancelled before the call sends nothing.
  Task<HttpResponse> send(HttpRequest request, CancellationToken cancel = {});

  // Requests still in flight, for tests and diagnostics.
  std::size_t activeRequests() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavro::platform
