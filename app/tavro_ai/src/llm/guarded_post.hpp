#pragma once

#include "tavro_ai/llm/chat_types.hpp"
#include "tavro_ai/llm/http_transport.hpp"

#include <functional>
#include <optional>
#include <string>

// The sending step every client shares: AI errors pass through, any other
// failure (no connection, the time-out) becomes the client's own sentence
// with the error's text as the detail.
namespace tavro::ai::detail {

platform::Task<HttpResponse> guardedPost(HttpTransport& transport, std::string uri, Headers headers, Json body,
                                         std::optional<CancelToken> cancel, std::string unreachableMessage);

// A 200 body as a JSON object, or an LlmException with this message.
Json replyObject(const HttpResponse& response, const std::string& unreadableMessage);

// A 200 body decoded, or an LlmException with this message: the body is no
// JSON object, or the decoder finds it no reply (UnreadableReply).
ChatResponse decodedReply(const HttpResponse& response, const std::string& unreadableMessage,
                          const std::function<ChatResponse(Json)>& decode);

}  // namespace tavro::ai::detail
