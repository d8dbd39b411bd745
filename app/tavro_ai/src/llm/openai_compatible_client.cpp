#include "tavro_ai/llm/openai_compatible_client.hpp"

#include "llm/guarded_post.hpp"
#include "llm/uri.hpp"
#include "tavro_ai/llm/api_provider.hpp"
#include "tavro_ai/llm/http_errors.hpp"
#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_ai/llm/openai_chat_format.hpp"

namespace tavro::ai {

OpenAiCompatibleClient::OpenAiCompatibleClient(Settings settings, std::shared_ptr<HttpTransport> transport)
    : settings_(std::move(settings)), transport_(std::move(transport)) {}

Json OpenAiCompatibleClient::requestBody(const ChatRequest& request) const {
  const std::string modelId = bareModelId(request.model);
  std::optional<ReasoningEffort> effort;
  if (settings_.reasoningEffort && settings_.modelSupportsReasoning && settings_.modelSupportsReasoning(modelId)) {
    effort = settings_.reasoningEffort();
  }
  Json extra = Json::object();
  extra["model"] = modelId;
  if (effort) extra["reasoning_effort"] = reasoningEffortName(*effort);
  extra["max_tokens"] = request.maxTokens + (effort ? reasoningExtraTokens(*effort) : 0);

  Json body = OpenAiChatFormat::encodeRequest(request, extra);
  if (!settings_.temperatureAllowed) body.erase("temperature");
  if (settings_.tokenKey != "max_tokens") {
    Json budget = body["max_tokens"];
    body.erase("max_tokens");
    body[settings_.tokenKey] = std::move(budget);
  }
  return body;
}

std::string OpenAiCompatibleClient::chatAddress() const {
  detail::UriParts parts = detail::splitUri(settings_.baseUri);
  std::string path = parts.path;
  if (!path.empty() && path.back() == '/') path.pop_back();
  return parts.prefix + path + settings_.chatPath + parts.suffix;
}

platform::Task<ChatResponse> OpenAiCompatibleClient::send(ChatRequest request, std::optional<CancelToken> cancel) {
  if (cancel && cancel->isCancelled()) throw LlmCancelledException();
  const std::string authority = detail::uriAuthority(settings_.baseUri);
  const std::string unreachable = settings_.providerLabel
                                      ? "Could not reach " + *settings_.providerLabel + "."
                                      : "Could not reach the model at " + authority + ". Is the server running?";
  Json body = requestBody(request);
  const std::int64_t limit = body.value(settings_.tokenKey, request.maxTokens);
  platform::Task<HttpResponse> sending = detail::guardedPost(*transport_, chatAddress(), settings_.headers,
                                                             std::move(body), std::move(cancel), unreachable);
  HttpResponse response = co_await sending;
  // The author's own server is a provider too: its 402 is its own, not the relay's credits.
  if (response.status != 200) {
    throw settings_.providerLabel ? providerHttpError(response, *settings_.providerLabel)
                                  : ownServerHttpError(response, authority);
  }
  ChatResponse decoded = checkRefusal(
      detail::decodedReply(response, "The model sent a reply Tavro could not read.", OpenAiChatFormat::decodeResponse));
  if (limit != request.maxTokens) decoded.replyLimit = limit;
  co_return decoded;
}

}  // namespace tavro::ai
