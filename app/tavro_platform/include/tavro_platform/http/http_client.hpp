#pragma once

#include "tavro_platform/async/cancellation.hpp"
#include "tavro_platform/async/clock.hpp"
#include "tavro_platform/async/task.hpp"

#include <chrono>
#include <cstddef>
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

// Enough for any chat reply, error body or model list; a reply past it is
// hostile or broken, and holding it could exhaust memory.
inline constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{8} << 20;

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  // One deadline for the whole exchange, from sending to the last byte,
  // timed on the client's clock; zero sets none. It fails with
  // HttpError::Kind::timeout, however long the server takes to start its
  // reply within it.
  std::chrono::milliseconds timeout{std::chrono::minutes(15)};
  // A limit on silence once the body has begun, for a server that stops
  // sending without closing the connection: a pause of longer than this
  // between two of the body's bytes fails with HttpError::Kind::stalled.
  // A server that keeps sending is never cut short by it, and the wait for
  // the first byte is the deadline's alone. None: no such limit.
  std::optional<std::chrono::milliseconds> quietWithin;
  // The body is JSON, before and between whose values a server may send
  // padding to keep the connection open: blank space, or lines beginning
  // with ':' (an event stream's comments). Padding is not the body coming:
  // it neither begins the limit on silence nor holds it off, so a server
  // that pads while it writes is waited on as a silent one is. An event
  // stream's line ("data: ...", which no JSON line begins with) is a stream
  // sent in the JSON's place: the first begins the limit, and only a data
  // line whose delta brings a visible character holds it off.
  // The padding before the JSON is left out of the response's body.
  bool paddedJson = false;
  // Redirects are not followed unless asked, because curl would send the
  // request's own headers (API keys among them) on to the new host. Ask only
  // for requests whose headers carry no secret, such as file downloads.
  bool followRedirects = false;
  // Besides the request's own host and its subdomains, the domains (each
  // with its subdomains) a followed redirect may lead to, such as the
  // delivery network a model hub hands its files to. A redirect anywhere
  // else, or to plain http (loopback to loopback excepted), or past the
  // fifth fails with HttpError::Kind::redirect and says why.
  std::vector<std::string> redirectDomains;
  // Continue a download from a byte (an HTTP range request), but only of the
  // version of the file the validator names (its ETag, else its
  // Last-Modified date, sent as If-Range): the server answers 206 with the
  // rest while that is still the file, else 200 with the whole new one.
  // Without a validator nothing ties the rest to what came before, so the
  // request asks for the whole file.
  struct Resume {
    std::uint64_t from = 0;
    std::string validator;
  };
  std::optional<Resume> resume;
  // When set, the body goes here piece by piece and the response's body
  // stays empty, so large downloads never sit in memory; no size limit
  // applies then, the caller writing the pieces where they belong.
  std::function<void(std::string_view)> onData;
  // The most body bytes kept in memory, counted after decompression: a
  // longer body ends the transfer, failing with HttpError::Kind::tooLarge.
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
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
  // invalidRequest: refused before sending (a header that would split the
  // request); tooLarge: the body passed the request's limit; brokeOff: the
  // server answered, then its reply ended before it was whole; redirect: a
  // redirect was not followed (see HttpRequest::redirectDomains); timeout:
  // the exchange passed its deadline; stalled: the body began and then
  // nothing came for longer than the request's limit on silence allows;
  // closedUnanswered: the server took the request and closed the connection
  // without a byte of reply; tooSlow: a body of known length came, over the
  // limit on silence, at a pace that would end it past the deadline.
  enum class Kind {
    connection,
    timeout,
    tooLarge,
    invalidRequest,
    brokeOff,
    redirect,
    stalled,
    closedUnanswered,
    tooSlow,
    other
  };
  HttpError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

// A server whose certificate does not prove it is the host asked for (one
// for another name, or one no trusted authority vouches for): refused
// before anything was sent, said as the author can weigh it.
class UnprovenServerError : public HttpError {
 public:
  explicit UnprovenServerError(const std::string& host)
      : HttpError(Kind::connection, "The server could not prove it is " + host +
                                        ": its certificate is for another name, or no authority Tavro trusts "
                                        "vouches for it. Nothing was sent to it.") {}
};

class HttpCancelled : public CancelledError {
 public:
  HttpCancelled() : CancelledError("The request was cancelled.") {}
};

// A limit as the messages say it: "15 minutes", "60 seconds", "1.8 seconds",
// "200 ms".
std::string spokenDuration(std::chrono::milliseconds duration);

class HttpClient {
 public:
  // The clock times the requests' deadlines and limits on silence.
  explicit HttpClient(Clock& clock = systemClock());
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Cancelling the token aborts the request and closes its connection; a
  // token cancelled before the call sends nothing, and so does a request
  // with a CR, LF or NUL in a header's name or value.
  Task<HttpResponse> send(HttpRequest request, CancellationToken cancel = {});

  // Requests still in flight, for tests and diagnostics.
  std::size_t activeRequests() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavro::platform
