#include "tavro_ai/llm/anthropic_client.hpp"

#include "llm/guarded_post.hpp"
#include "llm/uri.hpp"
#include "tavro_ai/llm/anthropic_messages_format.hpp"
#include "tavro_ai/llm/api_provider.hpp"
#include "tavro_ai/llm/http_errors.hpp"
#include "tavro_ai/llm/llm_exception.hpp"

namespace tavro::ai {

AnthropicClient::AnthropicClient(std::string apiKey, std::shared_ptr<HttpTransport> transport, std::string baseUri,
                                 std::function<ReasoningEffort()> reasoningEffort,
                                 std::function<bool(const std::string&)> modelSupportsReasoning)
    : apiKey_(std::move(apiKey)),
      transport_(std::move(transport)),
      baseUri_(std::move(baseUri)),
      reasoningEffort_(std::move(reasoningEffort)),
      modelSupportsReasoning_(std::move(modelSupportsReasoning)) {}

Json AnthropicClient::requestBody(const ChatRequest& request) const {
  const std::string modelId = bareModelId(request.model);
  Json body = AnthropicMessagesFormat::encodeRequest(request);
  body["model"] = modelId;
  if (modelSupportsReasoning_ && modelSupportsReasoning_(modelId)) {
    const ReasoningEffort effort = reasoningEffort_ ? reasoningEffort_() : ReasoningEffort::none;
    // Thinking models always get an effort; "none" is sent as the lowest.
    Json config = Json::object();
    config["effort"] = effort == ReasoningEffort::none ? "low" : reasoningEffortName(effort);
    body["output_config"] = std::move(config);
    body["max_tokens"] = request.maxTokens + reasoningExtraTokens(effort);
  }
  return body;
}

platform::Task<ChatResponse> AnthropicClient::send(ChatRequest request, std::optional<CancelToken> cancel) {
  if (cancel && cancel->isCancelled()) throw LlmCancelledException();
  Json body = requestBody(request);
  const std::int64_t limit = body.value("max_tokens", request.maxTokens);
  platform::Task<HttpResponse> sending =
      detail::guardedPost(*transport_, detail::withoutTrailingSlashes(baseUri_) + "/v1/messages",
                          providerHeaders(ApiProvider::anthropic, apiKey_), std::move(body), std::move(cancel),
                          "Could not reach Anthropic. Check your connection.");
  HttpResponse response = co_await sending;
  if (response.status != 200) throw providerHttpError(response, "Anthropic");
  ChatResponse decoded = checkRefusal(detail::decodedReply(response, "Anthropic sent a reply Tavro could not read.",
                                                           AnthropicMessagesFormat::decodeResponse));
  if (limit != request.maxTokens) decoded.replyLimit = limit;
  co_return decoded;
}

}  // namespace tavro::ai
