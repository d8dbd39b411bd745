#include "llm/guarded_post.hpp"

#include "llm/json_read.hpp"
#include "tavro_ai/llm/llm_exception.hpp"

namespace tavro::ai::detail {

platform::Task<HttpResponse> guardedPost(HttpTransport& transport, std::string uri, Headers headers, Json body,
                                         std::optional<CancelToken> cancel, std::string unreachableMessage) {
  try {
    platform::Task<HttpResponse> posting =
        transport.postJson(std::move(uri), std::move(headers), std::move(body), std::move(cancel));
    co_return co_await posting;
  } catch (const LlmException&) {
    throw;
  } catch (const std::exception& error) {
    throw LlmException(unreachableMessage, std::nullopt, std::string(error.what()));
  }
}

Json replyObject(const HttpResponse& response, const std::string& unreadableMessage) {
  auto parsed = parseJson(response.body);
  if (!parsed || !parsed->is_object()) throw LlmException(unreadableMessage, std::nullopt, response.body);
  return std::move(*parsed);
}

ChatResponse decodedReply(const HttpResponse& response, const std::string& unreadableMessage,
                          const std::function<ChatResponse(Json)>& decode) {
  Json reply = replyObject(response, unreadableMessage);
  try {
    return decode(std::move(reply));
  } catch (const UnreadableReply&) {
    throw LlmException(unreadableMessage, std::nullopt, response.body);
  }
}

}  // namespace tavro::ai::detail
