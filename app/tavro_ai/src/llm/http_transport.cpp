#include "tavro_ai/llm/http_transport.hpp"

#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_platform/http/http_client.hpp"
#include "tavro_text/utf.hpp"

#include <algorithm>
#include <cctype>

namespace tavro::ai {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

Headers withDefaults(Headers defaults, const Headers& caller) {
  for (const auto& [name, value] : caller) setHeader(defaults, name, value);
  return defaults;
}

// The HTTP layer's refusals that no retry mends: the sentence says what
// happened, where a failed connection would blame the network.
platform::Task<platform::HttpResponse> sendChecked(platform::HttpClient& client, platform::HttpRequest request,
                                                   platform::CancellationToken abort) {
  const std::chrono::milliseconds deadline = request.timeout;
  try {
    platform::Task<platform::HttpResponse> sending = client.send(std::move(request), std::move(abort));
    co_return co_await sending;
  } catch (const platform::HttpError& error) {
    if (error.kind() == platform::HttpError::Kind::brokeOff) {
      throw LlmException("The reply broke off before it was complete. Try again?", std::nullopt, error.what());
    }
    if (error.kind() == platform::HttpError::Kind::timeout) {
      // Reached and waited on: the sentence says for how long, not that it could not be reached.
      throw LlmException("The server did not answer within " + platform::spokenDuration(deadline) +
                             ", so Tavro stopped waiting for it. Try again?",
                         std::nullopt, error.what());
    }
    if (error.kind() == platform::HttpError::Kind::stalled) {
      // It was reached: saying it could not be would send the author to check a server that is running.
      throw LlmException("The server stopped answering, so Tavro stopped waiting for it. Try again?", std::nullopt,
                         error.what());
    }
    if (error.kind() == platform::HttpError::Kind::tooSlow) {
      throw LlmException("The server was sending its reply too slowly to finish within " +
                             platform::spokenDuration(deadline) + ", so Tavro stopped waiting for it. Try again?",
                         std::nullopt, error.what());
    }
    if (error.kind() == platform::HttpError::Kind::closedUnanswered) {
      // It had the request: a server that is not running cannot hang up.
      throw LlmException("The server closed the connection without answering. Try again?", std::nullopt, error.what());
    }
    if (error.kind() != platform::HttpError::Kind::tooLarge &&
        error.kind() != platform::HttpError::Kind::invalidRequest) {
      throw;
    }
    throw LlmException(error.what());
  }
}

}  // namespace

void setHeader(Headers& headers, std::string name, std::string value) {
  auto it = std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return sameName(h.first, name); });
  if (it != headers.end()) {
    *it = {std::move(name), std::move(value)};
  } else {
    headers.emplace_back(std::move(name), std::move(value));
  }
}

HttpPackageTransport::HttpPackageTransport(std::chrono::milliseconds timeout,
                                           std::shared_ptr<platform::HttpClient> client, ServerSilence silence)
    : timeout_(timeout),
      client_(client ? std::move(client) : std::make_shared<platform::HttpClient>()),
      silence_(silence) {}

HttpPackageTransport::~HttpPackageTransport() = default;

platform::Task<HttpResponse> HttpPackageTransport::postJson(std::string uri, Headers headers, Json body,
                                                            std::optional<CancelToken> cancel) {
  if (cancel && cancel->isCancelled()) throw LlmCancelledException();
  platform::HttpRequest request;
  request.method = "POST";
  request.url = std::move(uri);
  request.headers = withDefaults({{"Content-Type", "application/json; charset=UTF-8"}}, headers);
  request.body = jsonText(body);
  request.timeout = timeout_;
  request.quietWithin = silence_.quietWithin;
  request.paddedJson = true;
  request.maxBodyBytes = kChatReplyLimit;
  // Named first: g++ 12 mishandles a conditional inside a co_await expression.
  platform::CancellationToken abort;
  if (cancel) abort = cancel->token();
  platform::HttpResponse response;
  try {
    platform::Task<platform::HttpResponse> sending = sendChecked(*client_, std::move(request), abort);
    response = co_await sending;
  } catch (const platform::HttpCancelled&) {
    throw LlmCancelledException();
  }
  co_return HttpResponse{response.status, text::repairUtf8(response.body)};
}

platform::Task<HttpResponse> HttpPackageTransport::getJson(std::string uri, Headers headers) {
  platform::HttpRequest request;
  request.url = std::move(uri);
  request.headers = withDefaults({{"Accept", "application/json"}}, headers);
  request.timeout = timeout_;
  request.quietWithin = silence_.quietWithin;
  request.paddedJson = true;
  request.maxBodyBytes = kListLimit;
  platform::Task<platform::HttpResponse> sending = sendChecked(*client_, std::move(request), {});
  platform::HttpResponse response = co_await sending;
  co_return HttpResponse{response.status, text::repairUtf8(response.body)};
}

}  // namespace tavro::ai
